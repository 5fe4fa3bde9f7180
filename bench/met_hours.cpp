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

#include "platform/units.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/met/meopen.hpp"
#include "plumex/met/metext.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int HOURS = 8760;

// A year (2010) of hours, stable at night and convective by day, with
// levels levels an hour from 10 m up; every third level carries
// turbulence data.
void generate(const fs::path& sfc, const fs::path& pfl, int levels)
{
    std::ofstream s(sfc), p(pfl);
    s << "   42.750N   73.800W        "
         "  UA_ID:    54321  SF_ID:    14735  OS_ID:              VERSION: 18081    CCVR_Sub\n";
    char line[320];
    int jday = 0, n = 0;
    for (int mo = 1; mo <= 12; ++mo) {
        for (int dy = 1; dy <= DAYS[mo - 1]; ++dy) {
            ++jday;
            for (int hr = 1; hr <= 24; ++hr, ++n) {
                const bool day = hr >= 8 && hr <= 18;
                const double uref = 1.5 + 6.0 * std::fabs(std::sin(0.37 * n));
                const double wd = 1.0 + std::fmod(47.0 * n, 359.0);
                const double ta = 283.0 + 12.0 * std::sin(jday / 58.0) + (day ? 5.0 : 0.0);
                const double zic = day ? 200.0 + 120.0 * (hr - 7) : -999.0;
                std::snprintf(line, sizeof line,
                              "10 %02d %02d %3d %02d %7.1f %6.3f %6.3f %6.3f %5.0f. %5.0f. %8.1f %6.4f "
                              "%6.2f %6.2f %7.2f %6.1f %6.1f %6.1f %6.1f %5d %6.2f %6.0f. %6.0f. %5d "
                              "NAD-SFC NoSubs\n",
                              mo, dy, jday, hr, day ? 120.0 : -15.0, 0.15 + 0.05 * uref,
                              day ? 1.4 : -9.0, day ? 0.012 : -9.0, zic, 150.0 + 30.0 * uref,
                              day ? -25.0 - uref : 40.0 + 10.0 * uref, 0.12, 0.8, day ? 0.2 : 1.0,
                              uref, wd, 10.0, ta, 2.0, 0, 0.0, 70.0, 1002.0, 6);
                s << line;
                for (int k = 1; k <= levels; ++k) {
                    const double z = levels > 10 ? 10.0 * k * k / 5.0 : 10.0 * k;
                    const bool turb = k % 3 == 0;
                    std::snprintf(line, sizeof line,
                                  "10 %02d %02d %02d %7.1f %d %6.1f %6.2f %7.2f %6.2f %6.2f\n", mo, dy,
                                  hr, z, k == levels ? 1 : 0, std::fmod(wd + 0.2 * z, 360.0) + 0.5,
                                  uref * (1.0 + 0.002 * z), ta - 273.16 - 0.0065 * z,
                                  turb ? 12.0 : 99.0, turb ? 0.45 : 99.0);
                    p << line;
                }
            }
        }
    }
}

// Every line of both files through the unit layer: the hours per second of
// reading alone.
double line_rate(const fs::path& sfc, const fs::path& pfl)
{
    platform::Units u;
    platform::OpenSpec o;
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.file = sfc.string();
    u.open(19, o);
    o.file = pfl.string();
    u.open(21, o);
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
    s.io.units.open(s.fil.IERUNT, o);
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
    s.rs.ILINE = 0;
    s.rs.END_OF_FILE = false;
    int hours = 0;
    const auto t0 = Clock::now();
    while (m.FULLDATE <= m.IEDATE && !s.rs.END_OF_FILE) {
        plumex::metext(s);
        if (s.msg.RUNERR || s.rs.END_OF_FILE) break;
        ++hours;
        s.hr.PREC2 = s.hr.PREC1;
        s.hr.PREC1 = m.PRATE;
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
        generate(sfc, pfl, y.levels);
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
