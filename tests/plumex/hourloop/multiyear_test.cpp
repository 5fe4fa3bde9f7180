// A MULTYEAR chain of one-year runs against one run over the same years:
// three years of met (2019, the leap year 2020, 2021) with calm and missing
// hours, a point, a volume and an area source over a small grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "../fixture.hpp"
#include "../met/metfile_fixture.hpp"
#include "plumex/framework/calendar.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::PlumexRun;
using plumex_test::SurfaceHour;
using plumex_test::read_lines;
using plumex_test::write_file;
using V = std::vector<std::string>;

// The hour's weather: the direction turns through the day and from day to
// day, the speed steps between 1.5 and 5.5 m/s; hour 3 of every tenth day is
// calm and hour 4 of every seventeenth day missing (no wind speed).
SurfaceHour study_hour(int year, int month, int day, int jday, int hour)
{
    SurfaceHour h = plumex_test::hour_of(year % 100, month, day, jday, hour);
    h.wdref = (hour * 37 + jday * 13 + year * 7) % 360 + 1;
    h.uref = 1.5 + (hour + jday) % 5;
    if (hour >= 10 && hour <= 16) {  // convective afternoons
        h.sfchf = 80.0;
        h.ustar = 0.35;
        h.wstar = 1.1;
        h.vptgzi = 0.012;
        h.ziconv = 600.0 + 20.0 * (hour - 10);
        h.zimech = 500.0;
        h.obulen = -40.0;
    }
    if (jday % 10 == 0 && hour == 3) h.uref = 0.0;
    if (jday % 17 == 0 && hour == 4) h.uref = 999.0;
    plumex_test::Level& l = h.levels[0];
    l.wd = h.wdref;
    l.ws = h.uref;
    return h;
}

// The met files of the years from to to (a header, then the hours).
void met_files(const fs::path& sfc, const fs::path& pfl, int from, int to)
{
    std::string s = plumex_test::met_header() + "\n", p;
    for (int y = from; y <= to; ++y) {
        plumex_test::each_hour_of(y, [&](int m, int d, int jday, int h) {
            const SurfaceHour hr = study_hour(y, m, d, jday, h);
            s += hr.text() + "\n";
            p += hr.profile();
        });
    }
    write_file(sfc, s);
    write_file(pfl, p);
}

// The study's runs. The chain (one run a year, each on its own met file
// with its own year on SURFDATA, the result files C.* continued from run to
// run, the save files C2019.sav to C2021.sav) is run once for the tests.
class MultiYearTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A folder of the suite's own (no test is current yet).
        dir = fs::temp_directory_path() / ("plumex_test_" + std::to_string(::getpid()) + "_MultiYear");
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int y = 2019; y <= 2021; ++y) {
            V co = {"   MULTYEAR " + f("C" + std::to_string(y) + ".sav")};
            if (y > 2019) co[0] += " " + f("C" + std::to_string(y - 1) + ".sav");
            chain.push_back(run("C" + std::to_string(y), runstream(co, met(y, y), y, "C", "C" + std::to_string(y))));
        }
    }
    static void TearDownTestSuite()
    {
        chain.clear();
        fs::remove_all(dir);
    }

    static std::string f(const std::string& name) { return (dir / name).string(); }

    // The met files of the years from to to, named by them.
    static std::string met(int from, int to)
    {
        const std::string name = "met" + std::to_string(from) + "_" + std::to_string(to);
        if (!fs::exists(dir / (name + ".sfc"))) met_files(dir / (name + ".sfc"), dir / (name + ".pfl"), from, to);
        return name;
    }

    // The runstream of a run over the met files met whose first year is
    // year, with the CO records co (MULTYEAR): the result files continued
    // through the hours named by out (none for a blank out), the PERIOD
    // PLOTFILE by plot, and the ME records me (STARTEND).
    static std::string runstream(const V& co, const std::string& met_name, int year,
                                 const std::string& out, const std::string& plot, const V& me = {})
    {
        V l = {"CO STARTING", "   TITLEONE Three years", "   MODELOPT CONC FLAT",
               "   AVERTIME 1 PERIOD", "   POLLUTID SO2", "   RUNORNOT RUN"};
        l.insert(l.end(), co.begin(), co.end());
        const V rest = {
            "CO FINISHED", "SO STARTING", "   LOCATION S1 POINT 0 0 0",
            "   SRCPARAM S1 10.0 35 420 12 2.5", "   LOCATION S2 VOLUME 60 -40 0",
            "   SRCPARAM S2 2.0 8 6 4", "   LOCATION S3 AREA -80 20 0",
            "   SRCPARAM S3 0.0005 2 30 20", "   SRCGROUP ALL", "SO FINISHED", "RE STARTING",
            "   DISCCART 150 0", "   DISCCART 0 250", "   GRIDCART G1 STA",
            "   GRIDCART G1 XYINC -200 3 200 -200 2 400", "   GRIDCART G1 END", "RE FINISHED",
            "ME STARTING", "   SURFFILE " + f(met_name + ".sfc"), "   PROFFILE " + f(met_name + ".pfl"),
            "   SURFDATA 14735 " + std::to_string(year), "   UAIRDATA 54321 " + std::to_string(year),
            "   PROFBASE 0.0 METERS"};
        l.insert(l.end(), rest.begin(), rest.end());
        l.insert(l.end(), me.begin(), me.end());
        for (const char* r : {"ME FINISHED", "OU STARTING", "   RECTABLE ALLAVE FIRST-FOURTH"}) l.push_back(r);
        if (!out.empty()) {
            for (const std::string& r :
                 {"   MAXDAILY ALL " + f(out + ".mxd"), "   MXDYBYYR ALL " + f(out + ".myr"),
                  "   POSTFILE 1 ALL PLOT " + f(out + ".pst"), "   MAXIFILE 1 ALL 2.0 " + f(out + ".max")})
                l.push_back(r);
        }
        l.push_back("   PLOTFILE PERIOD ALL " + f(plot + ".plt"));
        l.push_back("OU FINISHED");
        std::string t;
        for (const std::string& r : l) t += r + "\n";
        return t;
    }

    static PlumexRun run(const std::string& name, const std::string& text)
    {
        return plumex_test::run_plumex(dir, text, dir / (name + ".out"));
    }

    static fs::path dir;
    static std::vector<PlumexRun> chain;
};

fs::path MultiYearTest::dir;
std::vector<PlumexRun> MultiYearTest::chain;

// The data lines of a result file (its header lines left out).
V data_lines(const fs::path& p)
{
    V out;
    for (const std::string& l : read_lines(p)) {
        if (!l.empty() && l[0] != '*') out.push_back(l);
    }
    return out;
}

std::vector<std::string> codes(const PlumexRun& r, const std::string& code)
{
    std::vector<std::string> out;
    for (const std::string& id : r.ids()) {
        if (id.rfind(code, 0) == 0) out.push_back(id);
    }
    return out;
}

TEST_F(MultiYearTest, ChainOfOneYearRunsEqualsOneRunOverTheYears)
{
    const std::vector<PlumexRun>& runs = chain;
    ASSERT_EQ(runs.size(), 3u);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].status, 0) << k << ::testing::PrintToString(runs[k].ids());
        EXPECT_EQ(codes(runs[k], "E"), V{}) << k;
    }
    const PlumexRun whole = run("W", runstream({}, met(2019, 2021), 2019, "W", "W"));
    ASSERT_EQ(whole.status, 0) << ::testing::PrintToString(whole.ids());
    for (const char* ext : {".mxd", ".myr", ".pst", ".max"}) {
        const V one = data_lines(dir / (std::string("W") + ext));
        EXPECT_FALSE(one.empty()) << ext;
        EXPECT_EQ(data_lines(dir / (std::string("C") + ext)), one) << ext;
    }
    // One day of daily maxima per receptor (8) and day of the three years;
    // four ranks a year of the by-year values.
    EXPECT_EQ(data_lines(dir / "W.mxd").size(), 8u * (365 + 366 + 365));
    EXPECT_EQ(data_lines(dir / "W.myr").size(), 8u * 4 * 3);
}

// The lines of the PERIOD summary after its title holding text, as the
// value text (F14.5) and the receptor's x and y.
using Entry = std::tuple<std::string, std::string, std::string>;
std::vector<Entry> period_summary(const V& report, const std::string& title)
{
    std::vector<Entry> out;
    bool in = false;
    const std::string mark = " HIGHEST VALUE IS";
    for (const std::string& l : report) {
        if (l.find(title) != std::string::npos) {
            in = true;
            out.clear();
            continue;
        }
        const std::size_t at = l.find(mark);
        if (!in || at == std::string::npos) {
            if (in && !out.empty() && l.find("***") != std::string::npos) in = false;
            continue;
        }
        const std::string v = l.substr(at + mark.size(), 14);
        const std::size_t open = l.find('(', at);
        const std::string x = l.substr(open + 1, 11), y = l.substr(open + 14, 11);
        out.emplace_back(std::string(common::triml(v)), std::string(common::triml(x)),
                         std::string(common::triml(y)));
    }
    return out;
}

// A coordinate as the summary prints it (two decimals).
std::string metres(const std::string& text)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", std::stod(text));
    return b;
}

// The PERIOD averages of a PLOTFILE (F13.5), each with its receptor.
std::vector<Entry> plot_values(const fs::path& p)
{
    std::vector<Entry> out;
    for (const std::string& l : data_lines(p)) {
        out.emplace_back(std::string(common::triml(common::trimr(l.substr(28, 14)))),
                         metres(l.substr(0, 14)), metres(l.substr(14, 14)));
    }
    return out;
}

TEST_F(MultiYearTest, PeriodListOfADesignValueChainSpansItsYears)
{
    ASSERT_EQ(chain.size(), 3u);
    ASSERT_EQ(chain.back().status, 0) << ::testing::PrintToString(chain.back().ids());
    // The ten highest of every year's PERIOD average at every receptor.
    std::vector<Entry> all;
    for (int y = 2019; y <= 2021; ++y) {
        const std::vector<Entry> year = plot_values(dir / ("C" + std::to_string(y) + ".plt"));
        ASSERT_EQ(year.size(), 8u) << y;
        all.insert(all.end(), year.begin(), year.end());
    }
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return std::stod(std::get<0>(a)) > std::stod(std::get<0>(b));
    });
    all.resize(10);
    const std::vector<Entry> listed =
        period_summary(chain.back().report, "ACROSS      3 YEARS WITH THE MULTYEAR OPTION");
    EXPECT_EQ(listed, all);
}

TEST_F(MultiYearTest, MissingYearIsAGapAndAContiguousYearIsNot)
{
    ASSERT_EQ(chain.size(), 3u);
    for (std::size_t k = 1; k < chain.size(); ++k) EXPECT_EQ(codes(chain[k], "W485"), V{}) << k;
    // 2021 after 2019: the gap begins with the first hour of 2020.
    const V co = {"   MULTYEAR " + f("gap.sav") + " " + f("C2019.sav")};
    const PlumexRun gap = run("gap", runstream(co, met(2021, 2021), 2021, "", "gap"));
    EXPECT_EQ(gap.status, 0) << ::testing::PrintToString(gap.ids());
    EXPECT_EQ(codes(gap, "W485"), V{"W485 0020010101"});
}

// The same chain with each run's year on STARTEND: each run starts with the
// hour after the previous run's last, so no hour is missing and each year's
// PERIOD averages are those of the chain without STARTEND. A run of 2021
// after 2019 misses the year 2020.
TEST_F(MultiYearTest, StartendChainWarnsOnlyOfAMissingYear)
{
    ASSERT_EQ(chain.size(), 3u);
    const auto dated = [](int y) {
        const std::string year = std::to_string(y);
        return V{"   STARTEND " + year + " 1 1 " + year + " 12 31"};
    };
    for (int y = 2019; y <= 2021; ++y) {
        const std::string name = "D" + std::to_string(y);
        V co = {"   MULTYEAR " + f(name + ".sav")};
        if (y > 2019) co[0] += " " + f("D" + std::to_string(y - 1) + ".sav");
        const PlumexRun r = run(name, runstream(co, met(y, y), y, "", name, dated(y)));
        EXPECT_EQ(r.status, 0) << y << ::testing::PrintToString(r.ids());
        EXPECT_EQ(codes(r, "E"), V{}) << y;
        EXPECT_EQ(codes(r, "W485"), V{}) << y;
        const V plot = data_lines(dir / (name + ".plt"));
        EXPECT_FALSE(plot.empty()) << y;
        EXPECT_EQ(plot, data_lines(dir / ("C" + std::to_string(y) + ".plt"))) << y;
    }
    const V co = {"   MULTYEAR " + f("Dgap.sav") + " " + f("D2019.sav")};
    const PlumexRun gap = run("Dgap", runstream(co, met(2021, 2021), 2021, "", "Dgap", dated(2021)));
    EXPECT_EQ(gap.status, 0) << ::testing::PrintToString(gap.ids());
    EXPECT_EQ(codes(gap, "W485"), V{"W485 STARTEND"});
}

}  // namespace
