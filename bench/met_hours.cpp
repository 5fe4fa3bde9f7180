// Rate of the met-hour reader: generated years of surface and profile
// records read and completed by metext, in hours per second, beside a
// plain line read of the same files measured in the same run. The first
// year has 10 levels an hour and a rural hour; the second 50 levels an
// hour, one urban area and the dissipation-rate profile, so that every
// profile of the hour is built.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "met_year.hpp"
#include "platform/units.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/met/meopen.hpp"
#include "plumex/met/metext.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file of the benchmark's own that must open: the benchmark fails when
// it does not.
void must_open(platform::Status st, const fs::path& file)
{
    if (platform::ok(st)) return;
    std::fprintf(stderr, "cannot open %s\n", file.c_str());
    std::exit(1);
}

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

constexpr int HOURS = 8760;

// Every line of both files through the unit layer: the hours per second of
// reading alone.
double line_rate(const fs::path& sfc, const fs::path& pfl)
{
    platform::Units u;
    platform::OpenSpec o;
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.file = sfc.string();
    must_open(u.open(19, o), sfc);
    o.file = pfl.string();
    must_open(u.open(21, o), pfl);
    std::string line;
    std::size_t bytes = 0;
    const auto t0 = Clock::now();
    for (int unit : {19, 21}) {
        while (platform::ok(u.read_line(unit, line))) bytes += line.size();
    }
    const double t = seconds_since(t0);
    if (bytes == 0) std::exit(1);
    return HOURS / t;
}

// One urban area of 2,000,000 people on a roughness of 1 m.
void urban_area(plumex::State& s)
{
    plumex::Urban& u = s.urb;
    for (auto* a : {&u.URBPOP, &u.URBZ0, &u.ZIURB, &u.URBWSTR, &u.URBUSTR, &u.URBOBULEN}) {
        a->allocate({1}, 0.0);
    }
    for (auto* a : {&u.GRDSVU, &u.GRDSWU, &u.GRDTGU, &u.GRDPTU}) a->allocate({plumex::MXGLVL, 1}, -99.0);
    u.L_MORNINGTRANS.allocate({1}, false);
    u.URBPOP(1) = 2.0e6;
    u.URBZ0(1) = 1.0;
    u.NUMURB = 1;
    u.URBAN = true;
    s.opt.L_URBANTRANSITION = true;
    s.opt.PVMRM = true;
}

// The year through metext as the hour loop reads it.
double metext_rate(const fs::path& dir, const fs::path& sfc, const fs::path& pfl, bool urban)
{
    plumex::State s;
    plumex::varini(s);
    platform::OpenSpec o;
    o.file = (dir / "ERRMSG.TMP").string();
    o.status = platform::FileStatus::replace;
    must_open(s.io.units.open(s.msg.IERUNT, o), o.file);
    plumex::Met& m = s.met;
    m.METINP = sfc.string();
    m.PROINP = pfl.string();
    m.IDSURF = 14735;
    m.IDUAIR = 54321;
    m.ISTRT_CENT = 20;
    m.ISTRT_WIND = 9;
    m.ISYEAR = 2010;
    s.opt.SVMIN = 0.2;
    if (urban) urban_area(s);
    plumex::meopen(s);

    m.KURDAT = m.KURPFL = m.FULLDATE = 0;
    m.ILINE = 0;
    m.END_OF_FILE = false;
    int hours = 0;
    const auto t0 = Clock::now();
    while (m.FULLDATE <= m.IEDATE && !m.END_OF_FILE) {
        plumex::metext(s);
        if (s.msg.RUNERR || m.END_OF_FILE) break;
        ++hours;
        m.PREC2 = m.PREC1;
        m.PREC1 = m.PRATE;
        m.ENDMON = false;
    }
    const double t = seconds_since(t0);
    if (hours != HOURS) {
        std::fprintf(stderr, "read %d hours of %d (RUNERR %d)\n", hours, HOURS, s.msg.RUNERR);
        std::exit(1);
    }
    return hours / t;
}

}  // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("plumex_bench_met_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Year {
        const char* name;
        int levels;
        bool urban;
        double lines = 0.0, hours = 0.0;
    };
    Year years[] = {{"10 levels an hour, rural", 10, false},
                    {"50 levels an hour, one urban area, every profile", 50, true}};
    for (Year& y : years) {
        const fs::path sfc = dir / "year.sfc", pfl = dir / "year.pfl";
        bench::generate_met(sfc, pfl, y.levels);
        for (int rep = 0; rep < 3; ++rep) {  // the best of three
            y.lines = std::max(y.lines, line_rate(sfc, pfl));
            y.hours = std::max(y.hours, metext_rate(dir, sfc, pfl, y.urban));
        }
    }
    std::printf("a year of met hours (%d):\n", HOURS);
    for (const Year& y : years) {
        std::printf("  %s:\n", y.name);
        std::printf("    plain line read of both files: %10.0f hours/s\n", y.lines);
        std::printf("    metext (read and complete):    %10.0f hours/s  (%.1f%% of the line read)\n",
                    y.hours, 100.0 * y.hours / y.lines);
    }
    std::printf("  the 50-level urban year at %.2f times the rate of the 10-level rural one\n",
                years[1].hours / years[0].hours);
    fs::remove_all(dir);
    return 0;
}
