// Rate of skyvan's boundary-layer stage: a generated merged file of 2004
// (8784 hours, soundings at 06 and 18 LST, 24 surface hours a day) through
// a whole METPREP run, in hours per second, beside a floor measured in the
// same run: the merged file read record by record and as many surface and
// profile records written, with the format layer alone. The runs and the
// floor alternate, five of each; the medians are printed, with a hash of
// the surface and profile files so that two builds' files can be compared.
//
// Then the records' write alone: the stage's own surface and profile
// records read back into the day arrays, day by day, and written again by
// mpout and by the reference kept here, the field-by-field check (each
// numeric field formatted on its own to test that it fits, then the
// record), interleaved; both rewritten files must be identical to the
// stage's, byte for byte. It also prints the share of the daily sounding
// pass (the 15-minute heat integration) in the stage's time. "--month"
// runs January only.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/format.hpp"
#include "platform/io.hpp"
#include "platform/system.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/framework/tables.hpp"
#include "skyvan/metprep/mpout.hpp"
#include "skyvan/metprep/sounding.hpp"
#include "skyvan/program/skyvan.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A step of the benchmark's own that must work: the benchmark fails
// when it does not.
void must(platform::Status st, const char* what)
{
    if (platform::ok(st)) return;
    std::fprintf(stderr, "%s: %s\n", what, platform::status_text(st));
    std::exit(1);
}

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
    must(io.units.open(40, o), "the floor's merged file");
    platform::OpenSpec w;
    w.status = platform::FileStatus::replace;
    w.file = (dir / "floor.sfc").string();
    must(io.units.open(41, w), "the floor's surface file");
    w.file = (dir / "floor.pfl").string();
    must(io.units.open(42, w), "the floor's profile file");
    const platform::Format* f10 = io.format(INTEGERS);
    const platform::Format* f4 = io.format("(4(I8,1X),A1)");
    const platform::Format* sfc = io.format(
        "(3(I2,1X),I3,1X,I2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F7.4,1X,2(F6.2,1X),F7.2,1X,"
        "4(F6.1,1X),I5,1X,F6.2,1X,2(F6.0,1X),I5,1X,A7,1X,A12)");
    const platform::Format* pfl = io.format("(3(I2,1X),I2,1X,F7.1,1X,I1,1X,F7.1,1X,F8.2,3(1X,F8.2))");

    const auto t0 = Clock::now();
    std::string line;
    for (int i = 0; i < 5; ++i) must(io.units.read_line(40, line), "the floor's header block");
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
        must(io.read(40, *f10, t10), "the floor's read");
        for (int k = 0; k < 2; ++k) {
            must(io.read(40, *f10, t5), "the floor's read");
            must(io.read(40, *f10, tl), "the floor's read");
        }
        for (int hr = 1; hr <= 24; ++hr) {
            must(io.read(40, *f4, t4), "the floor's read");
            must(io.read(40, *f10, ts), "the floor's read");
            const float x = static_cast<float>(hr);
            const std::vector<platform::Value> rec = {
                4, 1, 1, day + 1, hr, x, 0.3F, 1.2F, 0.005F, 800.0F, 600.0F, -40.0F, 0.1F, 1.0F, 0.18F,
                4.5F, 270.0F, 10.0F, 293.1F, 2.0F, 9999, -9.0F, 60.0F, 995.0F, 3, wind, subs};
            must(io.write(41, *sfc, rec), "the floor's write");
            const std::vector<platform::Value> prec = {4, 1, 1, hr, 10.0F, 1, 270.0F, 4.5F, 20.0F, 99.0F, 99.0F};
            must(io.write(42, *pfl, prec), "the floor's write");
        }
    }
    io.units.close_all();
    return seconds_since(t0);
}

constexpr std::string_view HOURLY_FORMAT =
    "(3(I2,1X),I3,1X,I2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F7.4,1X,2(F6.2,1X),F7.2,1X,"
    "4(F6.1,1X),I5,1X,F6.2,1X,2(F6.0,1X),I5,1X,A7,1X,A12)";
constexpr std::string_view PROFILE_FORMAT = "(3(I2,1X),I2,1X,F7.1,1X,I1,1X,F7.1,1X,F8.2,3(1X,F8.2))";

// The edit descriptors of the numeric fields of each record.
constexpr std::array<std::string_view, 25> HOURLY_EDITS = {
    "(I2)",   "(I2)",   "(I2)",   "(I3)",   "(I2)",   "(F6.1)", "(F6.3)", "(F6.3)", "(F6.3)",
    "(F5.0)", "(F5.0)", "(F8.1)", "(F7.4)", "(F6.2)", "(F6.2)", "(F7.2)", "(F6.1)", "(F6.1)",
    "(F6.1)", "(F6.1)", "(I5)",   "(F6.2)", "(F6.0)", "(F6.0)", "(I5)"};
constexpr std::array<std::string_view, 11> PROFILE_EDITS = {
    "(I2)", "(I2)", "(I2)", "(I2)", "(F7.1)", "(I1)", "(F7.1)", "(F8.2)", "(F8.2)", "(F8.2)", "(F8.2)"};

// One hour of the stage's surface file and its profile record, as read
// back: the values of the day arrays that mpout writes.
struct Hour {
    int yr = 0, mo = 0, dy = 0, jdy = 0, hr = 0, ipcode = 0, ccvr = 0, phr = 0, top = 0;
    std::array<float, 18> v{};  // HFLUX to ZTREF (15), then PAMT, RH, P
    float ht = 0.0F, wd = 0.0F, ws = 0.0F, tt = 0.0F, sa = 0.0F, sw = 0.0F;
    std::string wind = std::string(7, ' '), subs = std::string(12, ' ');
};

// The surface records after the header line, and the profile records, of
// the stage's files; false unless there are 24 of each a day.
bool read_back(const fs::path& dir, std::vector<Hour>& hours)
{
    platform::Io io;
    platform::OpenSpec o;
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.file = (dir / "s.sfc").string();
    must(io.units.open(50, o), "the stage's surface file");
    o.file = (dir / "s.pfl").string();
    must(io.units.open(51, o), "the stage's profile file");
    const platform::Format* sfc = io.format(HOURLY_FORMAT);
    const platform::Format* pfl = io.format(PROFILE_FORMAT);
    std::string line;
    must(io.units.read_line(50, line), "the stage's surface header");
    for (;;) {
        Hour h;
        float* v = h.v.data();
        std::vector<platform::Target> s = {h.yr, h.mo, h.dy, h.jdy, h.hr};
        for (int k = 0; k < 15; ++k) s.emplace_back(v[k]);
        s.emplace_back(h.ipcode);
        for (int k = 15; k < 18; ++k) s.emplace_back(v[k]);
        s.emplace_back(h.ccvr);
        s.emplace_back(h.wind);
        s.emplace_back(h.subs);
        if (io.read(50, *sfc, s) != platform::Status::ok) break;
        std::vector<platform::Target> p = {h.yr, h.mo, h.dy, h.phr, h.ht, h.top, h.wd, h.ws, h.tt, h.sa, h.sw};
        if (io.read(51, *pfl, p) != platform::Status::ok) return false;
        hours.push_back(h);
    }
    io.units.close_all();
    return !hours.empty() && hours.size() % 24 == 0;
}

// Day k of the hours into the day arrays that mpout writes from.
void load_day(skyvan::State& s, std::span<const Hour> hours, std::size_t k)
{
    skyvan::MetDay& d = s.day;
    const Hour& first = hours[k * 24];
    d.MPYR = first.yr;
    d.MPMO = first.mo;
    d.MPDY = first.dy;
    d.MPJDY = first.jdy;
    s.metprep.NWSWINDHT = first.ht;
    for (int ihr = 1; ihr <= 24; ++ihr) {
        const Hour& h = hours[k * 24 + static_cast<std::size_t>(ihr) - 1];
        const float* v = h.v.data();
        d.HFLUX(ihr) = v[0];
        d.USTAR(ihr) = v[1];
        d.WSTAR(ihr) = v[2];
        d.VPTG(ihr) = v[3];
        d.ZICONV(ihr) = v[4];
        d.ZIMECH(ihr) = v[5];
        d.MOL(ihr) = v[6];
        d.Z0(ihr) = v[7];
        d.BOWEN(ihr) = v[8];
        d.ALBEDO(ihr) = v[9];
        d.WSPD(ihr) = v[10];
        d.WDIR(ihr) = v[11];
        d.ZREF(ihr) = v[12];
        d.T(ihr) = v[13];
        d.ZTREF(ihr) = v[14];
        d.IPCODE(ihr) = h.ipcode;
        d.PAMT(ihr) = v[15];
        d.RH(ihr) = v[16];
        d.P(ihr) = v[17];
        d.CCVR(ihr) = h.ccvr;
        // The generated year's flags: "ADJ-SFC", "NoSubs".
        d.SFWNDFLG(ihr) = 1;
        s.mrday.asos(ihr) = 'A';
        s.mrday.SFOBS(ihr, skyvan::TMPD) = static_cast<int>(std::lround(h.tt * 10.0F));
    }
}

// Today's write before the change, kept here as the reference: each
// numeric field of a record formatted on its own under its edit
// descriptor to test that it fits, then the record. A value that does not
// fit fails the benchmark (the generated year has none).
class FieldByField {
public:
    explicit FieldByField(skyvan::State& s) : s_(s) {}

    bool add(std::string_view fmt, std::vector<platform::Value> items, std::span<const std::string_view> edits)
    {
        for (std::size_t k = 0; k < edits.size(); ++k) {
            if (!fits(edits[k], items[k])) return false;
        }
        const platform::Format* parsed = s_.io.format(fmt);
        if (parsed) must(platform::write_formatted(*parsed, items, text_), "the reference's record");
        return true;
    }
    void write(int unit)
    {
        must(s_.io.write_text(unit, text_), "the reference's write");
        text_.clear();
    }

private:
    bool fits(std::string_view edit, const platform::Value& v)
    {
        if (v.kind != platform::Value::Kind::integer && !std::isfinite(v.d)) return false;
        const platform::Format* parsed = s_.io.format(edit);
        if (!parsed) return false;
        std::string out;
        bool overflowed = false;
        const platform::Status st =
            platform::write_formatted(*parsed, std::span<const platform::Value>(&v, 1), out, &overflowed);
        return platform::ok(st) && !overflowed;
    }

    skyvan::State& s_;
    std::string text_;
};

// The day's hourly and (substituted NWS) profile records through the
// reference into units sfc and pfl.
bool field_by_field_day(skyvan::State& s, int sfc, int pfl)
{
    const skyvan::MetDay& d = s.day;
    FieldByField surface(s), profile(s);
    for (int ihr = 1; ihr <= 24; ++ihr) {
        const std::string wind = skyvan::wind_flag(s, ihr), subs = skyvan::substitution_flags(s, ihr);
        if (!surface.add(HOURLY_FORMAT,
                         {d.MPYR, d.MPMO, d.MPDY, d.MPJDY, ihr, d.HFLUX(ihr), d.USTAR(ihr), d.WSTAR(ihr),
                          d.VPTG(ihr), d.ZICONV(ihr), d.ZIMECH(ihr), d.MOL(ihr), d.Z0(ihr), d.BOWEN(ihr),
                          d.ALBEDO(ihr), d.WSPD(ihr), d.WDIR(ihr), d.ZREF(ihr), d.T(ihr), d.ZTREF(ihr),
                          d.IPCODE(ihr), d.PAMT(ihr), d.RH(ihr), d.P(ihr), d.CCVR(ihr), wind, subs},
                         HOURLY_EDITS)) {
            return false;
        }
    }
    for (int ihr = 1; ihr <= 24; ++ihr) {
        const float tmpd = static_cast<float>(s.mrday.SFOBS(ihr, skyvan::TMPD)) / 10.0F;
        if (!profile.add(PROFILE_FORMAT,
                         {d.MPYR, d.MPMO, d.MPDY, ihr, s.metprep.NWSWINDHT, 1, d.WDIR(ihr), d.WSPD(ihr), tmpd,
                          s.onsite.tower_missing(skyvan::SA), s.onsite.tower_missing(skyvan::SW)},
                         PROFILE_EDITS)) {
            return false;
        }
    }
    surface.write(sfc);
    profile.write(pfl);
    return true;
}

std::string file_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 64-bit FNV-1a of a text.
std::uint64_t fnv1a(std::string_view t)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : t) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// The stage's records rewritten by mpout and by the reference, day by day
// in turn, into files of their own beside the stage's.
class Rewrite {
public:
    explicit Rewrite(const fs::path& dir) : dir_(dir), s_(std::make_unique<skyvan::State>())
    {
        ready_ = read_back(dir, hours_);
        s_->metprep.REFSUBNWS = 1;
        s_->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
        open(s_->units.IMSG, "rewrite.msg");
    }
    ~Rewrite() { s_->io.units.close_all(); }

    // One pass over the year (the files of the last pass kept): the
    // seconds of mpout's and of the reference's writes; false when either
    // did not write every record.
    bool pass(double& ours, double& reference)
    {
        if (!ready_) return false;
        open(skyvan::SURFACE_FILE_UNIT, "ours.sfc");
        open(skyvan::PROFILE_FILE_UNIT, "ours.pfl");
        open(REF_SFC, "ref.sfc");
        open(REF_PFL, "ref.pfl");
        ours = reference = 0.0;
        bool all = true;
        for (std::size_t k = 0; k < hours_.size() / 24 && all; ++k) {
            load_day(*s_, hours_, k);
            auto t0 = Clock::now();
            int istat = 0;
            skyvan::mpout(*s_, istat);
            ours += seconds_since(t0);
            t0 = Clock::now();
            all = field_by_field_day(*s_, REF_SFC, REF_PFL) && istat == 0;
            reference += seconds_since(t0);
        }
        for (int unit : {skyvan::SURFACE_FILE_UNIT, skyvan::PROFILE_FILE_UNIT, REF_SFC, REF_PFL}) {
            must(s_->io.units.close(unit), "a rewritten file");
        }
        return all;
    }
    // Whether the files of both are the stage's, byte for byte, with no
    // message.
    bool identical()
    {
        must(s_->io.units.flush(s_->units.IMSG), "the rewrite's messages");
        const std::string sfc = file_text(dir_ / "s.sfc"), pfl = file_text(dir_ / "s.pfl");
        const std::string records = sfc.substr(sfc.find('\n') + 1);
        return file_text(dir_ / "ours.sfc") == records && file_text(dir_ / "ref.sfc") == records &&
               file_text(dir_ / "ours.pfl") == pfl && file_text(dir_ / "ref.pfl") == pfl &&
               file_text(dir_ / "rewrite.msg").empty();
    }

private:
    static constexpr int REF_SFC = 90, REF_PFL = 91;
    void open(int unit, const char* name)
    {
        platform::OpenSpec o;
        o.status = platform::FileStatus::replace;
        o.file = (dir_ / name).string();
        must(s_->io.units.open(unit, o), name);
    }

    fs::path dir_;
    std::unique_ptr<skyvan::State> s_;
    std::vector<Hour> hours_;
    bool ready_ = false;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Seconds of the daily pass over n days like the generated ones.
double daily_pass_seconds(const fs::path& dir, int n)
{
    auto s = std::make_unique<skyvan::State>();
    platform::OpenSpec o;
    o.status = platform::FileStatus::replace;
    o.file = (dir / "pass.msg").string();
    must(s->io.units.open(s->units.IMSG, o), "pass.msg");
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

// Seconds of one whole METPREP run of run.inp in the current folder; its
// status and the surface file's line count.
double stage_seconds(int& status, std::size_t& written)
{
    // The run's screen lines go nowhere.
    std::fflush(stdout);
    const int screen = dup(1);
    std::FILE* null = std::fopen("/dev/null", "w");
    dup2(fileno(null), 1);
    auto s = std::make_unique<skyvan::State>();
    const auto t0 = Clock::now();
    status = skyvan::main_program(*s, platform::CommandLine(std::vector<std::string>{"run.inp"}));
    const double sec = seconds_since(t0);
    s->io.units.close_all();
    std::fflush(stdout);
    dup2(screen, 1);
    close(screen);
    std::fclose(null);
    written = 0;
    std::ifstream in("s.sfc");
    std::string l;
    while (std::getline(in, l)) ++written;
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
    // Each round a stage run, the floor and a pass of the records' rewrite,
    // so that each figure beside another is measured at the same moment.
    constexpr int ROUNDS = 5;
    const fs::path home = fs::current_path();
    std::vector<double> stages, floors, ours, fields, with_fields;
    int status = 0;
    std::size_t written = 0;
    std::unique_ptr<Rewrite> rewrite;
    bool rewritten = true;
    for (int r = 0; r < ROUNDS && status == 0 && rewritten; ++r) {
        fs::current_path(dir);
        const double stage = stage_seconds(status, written);
        fs::current_path(home);
        if (status != 0 || written != static_cast<std::size_t>(hours) + 1) break;
        stages.push_back(stage);
        floors.push_back(floor_seconds(dir / "m.out", dir, hours));
        if (!rewrite) rewrite = std::make_unique<Rewrite>(dir);
        double o = 0.0, f = 0.0;
        rewritten = rewrite->pass(o, f);
        ours.push_back(o);
        fields.push_back(f);
        with_fields.push_back(stage - o + f);
    }
    if (status != 0 || written != static_cast<std::size_t>(hours) + 1) {
        fs::remove_all(dir);
        std::fprintf(stderr, "the stage ended with status %d after %zu surface-file lines\n", status, written);
        return 1;
    }
    const bool identical = rewritten && rewrite->identical();
    rewrite.reset();
    const std::uint64_t sfc_hash = fnv1a(file_text(dir / "s.sfc")), pfl_hash = fnv1a(file_text(dir / "s.pfl"));
    const double pass = daily_pass_seconds(dir, hours / 24);
    fs::remove_all(dir);
    if (!identical) {
        std::fprintf(stderr, "the records rewritten by mpout or field by field differ from the stage's\n");
        return 1;
    }
    const double stage = median(stages), floor = median(floors);
    std::printf("METPREP stage, %d hours: %.0f hours/s (%.4f s, median of %d runs)\n", hours, hours / stage, stage,
                ROUNDS);
    std::printf("floor, format layer read + write: %.0f hours/s (%.4f s, median of %d runs between them)\n",
                hours / floor, floor, ROUNDS);
    std::printf("stage / floor time: %.2f (aim: within 2)\n", stage / floor);
    std::printf("surface file FNV-1a %016llx, profile file %016llx\n", static_cast<unsigned long long>(sfc_hash),
                static_cast<unsigned long long>(pfl_hash));
    std::printf("the stage's records rewritten day by day, medians of %d passes:\n", ROUNDS);
    std::printf("  mpout            %.4f s\n", median(ours));
    std::printf("  field by field   %.4f s (the reference: the check before each record's write)\n", median(fields));
    std::printf("  mpout / field-by-field time: %.2f; both files identical to the stage's\n",
                median(ours) / median(fields));
    std::vector<double> shares;
    for (std::size_t r = 0; r < stages.size(); ++r) shares.push_back(stages[r] / with_fields[r]);
    std::printf("stage with the field-by-field write in place of mpout's: %.4f s; stage / that: %.2f (median of "
                "the runs' ratios)\n",
                median(with_fields), median(shares));
    std::printf("daily sounding pass and heat integration: %.1f%% of the stage (%.3f s)\n", 100.0 * pass / stage, pass);
    return 0;
}
