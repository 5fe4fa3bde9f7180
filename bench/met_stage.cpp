// Rate of skyvan's boundary-layer stage: a generated merged file of 2004
// (8784 hours, soundings at 06 and 18 LST, 24 surface hours a day) through
// a whole METPREP run, in hours per second, beside a floor measured in the
// same run: the merged file read record by record and as many surface and
// profile records written, with the format layer alone. It also prints the
// share of the daily sounding pass (the 15-minute heat integration) in the
// stage's time. "--month" runs January only.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/io.hpp"
#include "platform/system.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/metprep/sounding.hpp"
#include "skyvan/program/skyvan.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

constexpr int LEVELS = 20;
constexpr std::string_view INTEGERS = "(10(I8,1X))";

// Integers as the merged file writes them, ten to a record.
void ints(std::string& out, const std::vector<int>& v)
{
    char b[16];
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::snprintf(b, sizeof b, "%8d ", v[i]);
        out += b;
        if (i % 10 == 9 || i + 1 == v.size()) out += '\n';
    }
}

std::vector<int> sounding_levels()
{
    std::vector<int> v;
    for (int l = 0; l < LEVELS; ++l) {
        const int p = 9900 - 250 * l, z = 180 + 280 * l, t = 220 - 18 * l;
        for (int x : {p, z, t, t - 50, 270 + l, 30 + 5 * l}) v.push_back(x);
    }
    return v;
}

std::vector<int> surface_values(int hr, int day)
{
    const int t = 200 + static_cast<int>(80.0 * std::sin((hr - 6) * 3.14159265 / 12.0));
    const int ws = 30 + (hr * 7 + day * 3) % 40;
    return {-9,   10150, 9950, 999, 303, 9999, 9999, 9999, 9999, 9999, 9999,
            9999, 9999,  3,    999, 99999, t, 999, 150, 60, 27, ws};
}

// The merged file of the days of 2004 from January 1 to month mo2's end;
// the number of hours.
int write_merged(const fs::path& file, int mo2)
{
    std::string out = "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n"
                      "*@ LOCATION 13897 36.12N 86.68W 6\n***\n";
    const std::vector<int> lev = sounding_levels();
    const int mdays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int jdy = 0;
    for (int mo = 1; mo <= mo2; ++mo) {
        for (int dy = 1; dy <= mdays[mo - 1]; ++dy) {
            ++jdy;
            ints(out, {4, mo, dy, jdy, 2, 0, 0, 24, 0, 0});
            for (int hr : {6, 18}) {
                ints(out, {4, mo, dy, hr, LEVELS});
                ints(out, lev);
            }
            for (int hr = 1; hr <= 24; ++hr) {
                char b[64];
                std::snprintf(b, sizeof b, "%8d %8d %8d %8d A\n", 4, mo, dy, hr);
                out += b;
                ints(out, surface_values(hr, dy));
            }
        }
    }
    std::ofstream(file) << out;
    return jdy * 24;
}

// The floor: every record of the merged file read with its format, and a
// surface and a profile record written per hour, through the format layer.
double floor_seconds(const fs::path& merged, const fs::path& dir, int hours)
{
    platform::Io io;
    platform::OpenSpec o;
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.file = merged.string();
    io.units.open(40, o);
    platform::OpenSpec w;
    w.status = platform::FileStatus::replace;
    w.file = (dir / "floor.sfc").string();
    io.units.open(41, w);
    w.file = (dir / "floor.pfl").string();
    io.units.open(42, w);
    const platform::Format* f10 = io.format(INTEGERS);
    const platform::Format* f4 = io.format("(4(I8,1X),A1)");
    const platform::Format* sfc = io.format(
        "(3(I2,1X),I3,1X,I2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F7.4,1X,2(F6.2,1X),F7.2,1X,"
        "4(F6.1,1X),I5,1X,F6.2,1X,2(F6.0,1X),I5,1X,A7,1X,A12)");
    const platform::Format* pfl = io.format("(3(I2,1X),I2,1X,F7.1,1X,I1,1X,F7.1,1X,F8.2,3(1X,F8.2))");

    const auto t0 = Clock::now();
    std::string line;
    for (int i = 0; i < 5; ++i) io.units.read_line(40, line);  // the header block
    std::vector<int> v(10);
    std::vector<platform::Target> t10(v.begin(), v.end());
    std::vector<platform::Target> t5(v.begin(), v.begin() + 5);
    std::string flag(1, ' ');
    std::vector<platform::Target> t4(v.begin(), v.begin() + 4);
    t4.emplace_back(flag);
    std::vector<int> big(LEVELS * 6);
    std::vector<platform::Target> tl(big.begin(), big.end());
    std::vector<int> s22(22);
    std::vector<platform::Target> ts(s22.begin(), s22.end());
    const std::string wind = "ADJ-SFC", subs = "NoSubs";
    for (int day = 0; day < hours / 24; ++day) {
        io.read(40, *f10, t10);
        for (int k = 0; k < 2; ++k) {
            io.read(40, *f10, t5);
            io.read(40, *f10, tl);
        }
        for (int hr = 1; hr <= 24; ++hr) {
            io.read(40, *f4, t4);
            io.read(40, *f10, ts);
            const float x = static_cast<float>(hr);
            const std::vector<platform::Value> rec = {
                4, 1, 1, day + 1, hr, x, 0.3F, 1.2F, 0.005F, 800.0F, 600.0F, -40.0F, 0.1F, 1.0F, 0.18F,
                4.5F, 270.0F, 10.0F, 293.1F, 2.0F, 9999, -9.0F, 60.0F, 995.0F, 3, wind, subs};
            io.write(41, *sfc, rec);
            const std::vector<platform::Value> prec = {4, 1, 1, hr, 10.0F, 1, 270.0F, 4.5F, 20.0F, 99.0F, 99.0F};
            io.write(42, *pfl, prec);
        }
    }
    io.units.close_all();
    return seconds_since(t0);
}

// Seconds of the daily pass over n days like the generated ones.
double daily_pass_seconds(const fs::path& dir, int n)
{
    auto s = std::make_unique<skyvan::State>();
    platform::OpenSpec o;
    o.status = platform::FileStatus::replace;
    o.file = (dir / "pass.msg").string();
    s->io.units.open(s->units.IMSG, o);
    s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    skyvan::Day& m = s->mrday;
    const std::vector<int> lev = sounding_levels();
    for (int i = 1; i <= 2; ++i) {
        m.UAYR(i) = 4;
        m.UAMO(i) = 7;
        m.UADY(i) = 1;
        m.UAHR(i) = i == 1 ? 6 : 18;
        m.UALEV(i) = LEVELS;
        for (int l = 1; l <= LEVELS; ++l) {
            for (int k = 1; k <= 6; ++k) m.UAOBS(i, l, k) = lev[static_cast<std::size_t>((l - 1) * 6 + k - 1)];
        }
    }
    skyvan::MetDay& d = s->day;
    d.MPYR = 4;
    d.MPMO = 7;
    d.MPDY = 1;
    s->metprep.UAWBEG = -1;
    s->metprep.UAWEND = 1;
    const skyvan::SoundingSearch where{2, 6, "86.68W", 86.68F, 4.5F};
    const auto t0 = Clock::now();
    for (int k = 0; k < n; ++k) {
        for (int h = 1; h <= 24; ++h) {
            const bool day = h >= 7 && h <= 18;
            d.HFLUX(h) = day ? 250.0F * static_cast<float>(std::sin((h - 6) * 3.14159265 / 13.0)) : -20.0F;
            d.MFLAG(h) = day ? "CBL" : "SBL";
            d.RHO(h) = 1.15F;
            d.ZICONV(h) = -999.0F;
        }
        skyvan::daily_pass(*s, where);
        skyvan::final_pass(*s);
    }
    const double sec = seconds_since(t0);
    s->io.units.close_all();
    return sec;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool month = argc > 1 && std::string_view(argv[1]) == "--month";
    const fs::path dir = fs::temp_directory_path() / ("bench_met_stage_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const int hours = write_merged(dir / "m.out", month ? 1 : 12);
    const std::string xdates = month ? "2004/1/1 TO 2004/1/31" : "2004/1/1 TO 2004/12/31";
    {
        std::ofstream(dir / "run.inp") << "JOB\n   REPORT report.out\n   MESSAGES messages.out\n"
                                          "METPREP\n   DATA m.out\n   OUTPUT s.sfc\n   PROFILE s.pfl\n"
                                          "   XDATES " << xdates << "\n"
                                          "   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n   FREQ_SECT ANNUAL 1\n"
                                          "   SECTOR 1 0 360\n   SITE_CHAR 1 1 0.18 1.0 0.1\n";
    }
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    // The run's screen lines go nowhere.
    std::fflush(stdout);
    const int screen = dup(1);
    std::FILE* null = std::fopen("/dev/null", "w");
    dup2(fileno(null), 1);
    auto s = std::make_unique<skyvan::State>();
    const auto t0 = Clock::now();
    const int status = skyvan::main_program(*s, platform::CommandLine(std::vector<std::string>{"run.inp"}));
    const double stage = seconds_since(t0);
    s->io.units.close_all();
    std::fflush(stdout);
    dup2(screen, 1);
    close(screen);
    std::fclose(null);
    std::size_t written = 0;
    {
        std::ifstream in(dir / "s.sfc");
        std::string l;
        while (std::getline(in, l)) ++written;
    }
    fs::current_path(home);
    const double floor = floor_seconds(dir / "m.out", dir, hours);
    const double pass = daily_pass_seconds(dir, hours / 24);
    fs::remove_all(dir);
    if (status != 0 || written != static_cast<std::size_t>(hours) + 1) {
        std::fprintf(stderr, "the stage ended with status %d after %zu surface-file lines\n", status, written);
        return 1;
    }
    std::printf("METPREP stage, %d hours: %.0f hours/s (%.3f s)\n", hours, hours / stage, stage);
    std::printf("floor, format layer read + write: %.0f hours/s (%.3f s)\n", hours / floor, floor);
    std::printf("stage / floor time: %.2f (aim: within 2)\n", stage / floor);
    std::printf("daily sounding pass and heat integration: %.1f%% of the stage (%.3f s)\n", 100.0 * pass / stage, pass);
    return 0;
}
