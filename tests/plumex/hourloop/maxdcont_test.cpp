// The MAXDCONT pass: the store rows of a replayed hour, and the replay of a
// short NO2 study's hours against the values of its main pass, with the
// pass's checks, its threshold and the file it writes.
#include "plumex/hourloop/maxdcont.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../met/metfile_fixture.hpp"
#include "common/allocate.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/results/hivals.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::write_file;
namespace fs = std::filesystem;
using V = std::vector<std::string>;

TEST(MaxdStoreRow, RowsCountFromTheFirstHourOfTheModelledYear)
{
    struct Case {
        int ismn, isdy, ishr;  // first hour of the modelled years
        int year, month, day, hour;
        int row;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 2019, 3, 1, 7, 1423},  // calendar years
        {1, 1, 1, 2020, 3, 1, 7, 1447},  // 29 February counted
        {1, 1, 1, 2020, 12, 31, 24, 8784},
        {10, 1, 1, 2021, 1, 15, 3, 2547},  // the year begun in 2020
        {10, 1, 1, 2021, 10, 1, 1, 1},
        {10, 1, 1, 2021, 9, 30, 24, 8760},
        {2, 29, 1, 2020, 2, 29, 1, 1},  // begun on 29 February, ending 28 February hour 24
        {2, 29, 1, 2021, 3, 2, 5, 29},
        {2, 29, 1, 2021, 2, 28, 24, 8784},
        {2, 29, 1, 2024, 2, 28, 24, 8760},  // the year begun 1 March 2023
        {2, 29, 1, 2024, 2, 29, 1, 1},
        {2, 29, 7, 2021, 3, 1, 7, 25},  // ending 28 February hour 6 in a common year
        {2, 29, 7, 2021, 2, 28, 7, 1},
        {2, 29, 7, 2021, 2, 28, 6, 8760},
        {2, 29, 7, 2024, 2, 29, 6, 8784},  // the year begun 28 February 2023 hour 7
        {2, 29, 7, 2024, 2, 29, 7, 1},
    };
    for (const Case& c : cases) {
        plumex::Met m;
        m.ISMN = c.ismn;
        m.ISDY = c.isdy;
        m.ISHR = c.ishr;
        EXPECT_EQ(plumex::maxd_store_row(m, c.year, c.month, c.day, c.hour), c.row)
            << c.ismn << "/" << c.isdy << " " << c.ishr << ": " << c.year << "-" << c.month << "-"
            << c.day << " " << c.hour;
    }
    plumex::Met m;
    m.ISTRT_CENT = 19;
    m.ISTRT_WIND = 30;
    EXPECT_EQ(plumex::maxd_full_year(m, 29), 2029);
    EXPECT_EQ(plumex::maxd_full_year(m, 30), 1930);
    m.ISTRT_WIND = 50;
    EXPECT_EQ(plumex::maxd_full_year(m, 8), 2008);
    EXPECT_EQ(plumex::maxd_full_year(m, 95), 1995);
}

// ---------------------------------------------------------------------
// A 1-hour NO2 study of 1 to 3 March 2021: two stacks in groups A and B,
// their sum in ALL, three discrete receptors downwind; the wind turns and
// strengthens through each day, hour 5 of 2 March is calm.

class MaxdcontTest : public StateTest {
protected:
    void set_up(const std::string& maxdcont, const std::string& pollutant = "NO2",
                const std::string& averages = "1")
    {
        plumex_test::MetText met;
        for (int d = 1; d <= 3; ++d) {
            for (int h = 1; h <= 24; ++h) {
                plumex_test::SurfaceHour x = plumex_test::hour_of(21, 3, d, 59 + d, h);
                x.wind(240.0 + 4.0 * (h % 5), d == 2 && h == 5 ? 0.0 : 1.5 + 0.2 * h + 0.3 * d);
                met.add(x);
            }
        }
        met.write(dir / "met.sfc", dir / "met.pfl");
        file = dir / "mxd.out";
        const V lines = {"CO STARTING", "   TITLEONE MAXDCONT study", "   MODELOPT CONC FLAT",
                         "   AVERTIME " + averages, "   POLLUTID " + pollutant, "   RUNORNOT RUN", "CO FINISHED",
                         "SO STARTING", "   LOCATION S1 POINT 0 0 0",
                         "   SRCPARAM S1 100.0 35 420 12 2.5", "   LOCATION S2 POINT 50 -20 0",
                         "   SRCPARAM S2 60.0 20 400 8 2.0", "   SRCGROUP A S1", "   SRCGROUP B S2",
                         "   SRCGROUP ALL", "SO FINISHED", "RE STARTING", "   DISCCART 900 400",
                         "   DISCCART 600 200", "   DISCCART 1500 500", "RE FINISHED",
                         "ME STARTING", "   SURFFILE met.sfc",
                         "   PROFFILE met.pfl", "   SURFDATA 14735 2021",
                         "   UAIRDATA 54321 2021", "   PROFBASE 0.0 METERS", "ME FINISHED",
                         "OU STARTING", "   RECTABLE " + averages + " 1-30",
                         "   MAXDCONT ALL " + maxdcont + " " + file.filename().string(),
                         "OU FINISHED"};
        size_and_feed(lines);
        ASSERT_FALSE(s->msg.FATAL) << ::testing::PrintToString(message_ids());
        finish_setup();
        // The main pass, each hour's values kept by date.
        plumex::HourRoutines main = plumex::hour_routines({});
        main.hivals = [this](plumex::State& st, int iave) {
            std::vector<double>& v = hours[st.met.KURDAT];
            for (int g = 1; g <= 3; ++g) {
                for (int i = 1; i <= 3; ++i) v.push_back(st.res.AVEVAL(i, g, 1, 1));
            }
            plumex::hivals(st, iave);
        };
        ::testing::internal::CaptureStdout();
        plumex::hrloop(*s, main);
        ::testing::internal::GetCapturedStdout();
        ASSERT_FALSE(s->msg.RUNERR) << ::testing::PrintToString(message_ids());
        ASSERT_EQ(hours.size(), averages == "1" ? 72u : 3u);
        setup_messages = messages().size();
        // The save arrays, as the main program allocates them.
        const long long n = s->sz.NREC;
        plumex::HourLoop& h = s->hr;
        for (auto* a : {&h.AXR_SAV, &h.AYR_SAV, &h.AZELEV_SAV, &h.AZFLAG_SAV, &h.AZHILL_SAV})
            ASSERT_TRUE(common::allocate_array(s->sz, *a, {n}));
        ASSERT_TRUE(common::allocate_array(s->sz, h.SUMVAL_MAXD, {s->sz.NVAL, s->sz.NGRP, s->sz.NGRP, n}));
        h.NUMYRS = 1;
        s->res.SUMHNH.fill(0.0);
        s->res.NHIDATMXD_BYYR.fill(0);
    }

    // The main pass's value of group g at receptor i in hour date (YYMMDDHH).
    double value(int date, int g, int i) { return hours.at(date)[static_cast<std::size_t>(3 * (g - 1) + i - 1)]; }

    // Rank k of group ALL (3) at receptor i: the hours of its years, the
    // design value their average over the years.
    void design(int k, int i, std::vector<int> dates)
    {
        double sum = 0.0;
        for (std::size_t y = 0; y < dates.size(); ++y) {
            s->res.NHIDATMXD_BYYR(i, 3, k, static_cast<int>(y) + 1) = dates[y];
            if (dates[y] != 0) sum += value(dates[y], 3, i);
        }
        s->res.SUMHNH(i, 3, k) = sum / static_cast<double>(dates.size());
    }

    V run_pass()
    {
        ::testing::internal::CaptureStdout();
        plumex::maxdcont_loop(*s);
        const std::string out = ::testing::internal::GetCapturedStdout();
        V screen;
        for (std::size_t b = 0; b < out.size();) {
            const std::size_t e = std::min(out.find('\n', b), out.size());
            screen.push_back(out.substr(b, e - b));
            b = e + 1;
        }
        return screen;
    }

    V pass_ids() { return message_ids(setup_messages); }
    double cont(int k, int j, int i) { return s->hr.SUMVAL_MAXD(k, j, 3, i); }

    fs::path file;
    std::map<int, std::vector<double>> hours;
    std::size_t setup_messages = 0;
};

TEST_F(MaxdcontTest, ReplayedHoursGiveTheMainPassValuesAndTheirShares)
{
    set_up("1 2");
    ASSERT_TRUE(s->opt.NO2AVE);
    ASSERT_GT(value(21030110, 3, 1), 0.0);
    // Two years: the second year's stores hold the first year's hours
    // again, under the same rows.
    s->met.NYEARS = std::max(s->met.NYEARS, 2);
    plumex::HourStores& st = s->hs;
    ASSERT_GE(st.AMETHOUR.extent(2), 2);
    for (int r = 1; r <= 72; ++r) st.AMETHOUR(r, 2) = st.AMETHOUR(r, 1);
    s->hr.NUMYRS = 2;
    const double before_x = s->rec.AXR(2), before_y = s->rec.AYR(2);
    const int isdate = s->met.ISDATE, iedate = s->met.IEDATE;
    design(1, 1, {21030110, 21030218});
    design(2, 1, {21030303, 0});  // one year without a value of the rank
    design(1, 3, {21030114, 21030114});
    const V screen = run_pass();
    EXPECT_EQ(pass_ids(), V{});
    EXPECT_FALSE(s->out.L_MAXDCONT_ORIGCONC_WARNING);
    const std::vector<std::pair<int, int>> replayed = {{1, 1}, {2, 1}, {1, 3}};
    for (const auto& [k, i] : replayed) {
        const double v = s->res.SUMHNH(i, 3, k);
        EXPECT_NEAR(cont(k, 3, i), v, 5.0e-6 * v) << k << " " << i;
        EXPECT_NEAR(cont(k, 1, i) + cont(k, 2, i), cont(k, 3, i), 1.0e-9 * v) << k << " " << i;
        EXPECT_GT(cont(k, 1, i), 0.0);
    }
    EXPECT_NEAR(cont(1, 1, 1), (value(21030110, 1, 1) + value(21030218, 1, 1)) / 2, 1.0e-9);
    EXPECT_NEAR(cont(2, 2, 1), value(21030303, 2, 1) / 2, 1.0e-9);
    // Receptor 2 had no design value: not replayed.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(cont(1, j, 2), 0.0);
    EXPECT_EQ(screen, (V{"+Now Processing MAXDCONT for Group ALL      and Rank No.    1",
                         "+Now Processing MAXDCONT for Group ALL      and Rank No.    2"}));
    // The run's state is back.
    EXPECT_EQ(s->rec.NUMREC, 3);
    EXPECT_EQ(s->rec.AXR(2), before_x);
    EXPECT_EQ(s->rec.AYR(2), before_y);
    EXPECT_EQ(s->rec.AXR(1), 900.0);
    EXPECT_EQ(s->met.ISDATE, isdate);
    EXPECT_EQ(s->met.IEDATE, iedate);
}

}  // namespace

namespace {

std::string fixed(const char* fmt, double v)
{
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A record of the file as its layout reads: x, y and the design value in
// F13.5 (E13.6 for the design value with exp), the heights in F8.2, the
// labels, then the contributions.
std::string record(double x, double y, double v, const std::string& rank,
                   const std::vector<double>& conts, bool exp = false)
{
    std::string r = fixed(" %13.5f", x) + fixed(" %13.5f", y) +
                    (exp ? fixed(" %13.6E", v) : fixed(" %13.5f", v)) + fixed(" %8.2f", 0.0) +
                    fixed(" %8.2f", 0.0) + fixed(" %8.2f", 0.0) + "    1-HR  ALL       " + rank +
                    "             ";
    for (double c : conts) r += (exp ? fixed("  %13.6E", c) : fixed("  %13.5f", c));
    return trimmed(r);
}

}  // namespace


namespace {

TEST_F(MaxdcontTest, ThresholdEndsTheRanksAtTheFirstRankBelowItWhichIsWritten)
{
    set_up("1 THRESH 5.0");
    plumex::Output& u = s->out;
    ASSERT_EQ(u.MXD_RANK(3, 1), 1);
    ASSERT_EQ(u.MXD_RANK(3, 2), 30);
    design(1, 1, {21030110});
    design(1, 3, {21030114});
    const double v1 = s->res.SUMHNH(1, 3, 1), v3 = s->res.SUMHNH(3, 3, 1);
    ASSERT_GT(v1, 0.0);
    // Receptor 1 of rank 1 exactly at the threshold: replayed; rank 2 all
    // below it: written, none replayed, and the last rank.
    u.MAXD_THRESH(3) = v1;
    s->res.SUMHNH(1, 3, 2) = v1 * 0.99;
    ASSERT_GT(v3, v1);
    const V screen = run_pass();
    EXPECT_EQ(pass_ids(), V{});
    EXPECT_EQ(screen.size(), 2u);
    EXPECT_EQ(u.MXD_RANK(3, 2), 2);
    EXPECT_NEAR(cont(1, 3, 1), v1, 5.0e-6 * v1);
    EXPECT_NEAR(cont(1, 3, 3), v3, 5.0e-6 * v3);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(cont(2, j, 1), 0.0);

    const std::vector<std::string> lines = plumex_test::read_lines(file);
    ASSERT_EQ(lines.size(), 2u * (8 + 3));
    const std::string fmt = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,   3(F13.5,2X:))";
    EXPECT_EQ(lines[0].substr(0, 19), "* PLUMEX ( 18081): ");
    EXPECT_EQ(lines[1].substr(0, 10), "* SKYVAN (");
    EXPECT_EQ(lines[2].substr(0, 25), "* MODELING OPTIONS USED: ");
    EXPECT_EQ(lines[3], "*         MAXDCONT FILE OF   1ST-HIGHEST MAX DAILY  1-HR VALUES AVERAGED OVER   1 "
                        "YEARS FOR SOURCE GROUP: ALL      ; ABOVE THRESH = " + fixed("%13.5f", v1));
    EXPECT_EQ(lines[4], "*         FOR A TOTAL OF      3 RECEPTORS AND    3 SOURCE GROUPS;  WITH "
                        "CONTRIBUTIONS FROM OTHER SOURCE GROUPS PAIRED IN TIME & SPACE");
    EXPECT_EQ(lines[5], "*         FORMAT: " + fmt + std::string(100 - fmt.size(), ' '));
    const plumex::Options& o = s->opt;
    std::string head = "*" + std::string(8, ' ') + "X" + std::string(13, ' ') + "Y" + std::string(6, ' ') +
                       std::string(o.CHIDEP(1, 1).view()) + std::string(o.CHIDEP(2, 1).view()) +
                       std::string(o.CHIDEP(3, 1).view()) +
                       "    ZELEV    ZHILL    ZFLAG    AVE     GRP       RANK     NET ID ";
    std::string rule = "*";
    for (int k = 0; k < 3; ++k) rule += " ____________ ";
    rule += " ";
    for (int k = 0; k < 3; ++k) rule += " ______  ";
    rule += "______  ________  ________  ________";
    for (const char* g : {"A       ", "B       ", "ALL     "}) {
        head += std::string("  CONT ") + g;
        rule += "  _____________";
    }
    EXPECT_EQ(trimmed(lines[6]), trimmed(head));
    EXPECT_EQ(lines[7], rule);
    EXPECT_EQ(trimmed(lines[8]), record(900, 400, v1, "  1ST", {cont(1, 1, 1), cont(1, 2, 1), cont(1, 3, 1)}));
    EXPECT_EQ(trimmed(lines[9]), record(600, 200, 0.0, "  1ST", {0.0, 0.0, 0.0}));
    EXPECT_EQ(lines[14].substr(10, 22), "MAXDCONT FILE OF   2ND");
    EXPECT_EQ(trimmed(lines[19]), record(900, 400, v1 * 0.99, "  2ND", {0.0, 0.0, 0.0}));
}

}  // namespace

namespace {

// Fortran's E13.6: a blank, then 0. and six digits, the exponent in four.
std::string e13(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.5E", v);  // d.dddddE+xx
    const std::string t = b;
    const int e = std::stoi(t.substr(8)) + (v == 0.0 ? 0 : 1);
    char out[32];
    std::snprintf(out, sizeof out, " 0.%c%sE%c%02d", t[0], t.substr(2, 5).c_str(), e < 0 ? '-' : '+',
                  e < 0 ? -e : e);
    return out;
}

TEST_F(MaxdcontTest, MismatchAndThresholdNeverReachedAreWarnedAndThePassGoesOn)
{
    set_up("1 THRESH 0.5");
    plumex::Output& u = s->out;
    u.MXD_RANK(3, 2) = 2;
    design(1, 1, {21030110});
    design(2, 1, {21030111});
    design(1, 3, {21030114});
    const double v = s->res.SUMHNH(3, 3, 1);
    ASSERT_GT(s->res.SUMHNH(1, 3, 2), 0.5);
    s->res.SUMHNH(3, 3, 1) = v * (1.0 + 2.0e-5);
    run_pass();
    EXPECT_EQ(pass_ids(), (V{"W498 G003R01R0003", "W415 GRP ALL"}));
    const std::vector<plumex_test::Message> m = message_records();
    EXPECT_EQ(m[m.size() - 2].module, "MAXDCONT_LOO");
    EXPECT_TRUE(u.L_MAXDCONT_ORIGCONC_WARNING);
    // The file carries the replayed value beside the design value.
    EXPECT_NEAR(cont(1, 3, 3), v, 5.0e-6 * v);
    EXPECT_EQ(u.MXD_RANK(3, 2), 2);
}

TEST_F(MaxdcontTest, NoHeaderWritesOnlyTheRecordsAndExpWritesTheValuesInE)
{
    set_up("1 2");
    s->out.L_NOHEADER[7] = true;
    s->out.FILE_FORMAT = "EXP";
    design(1, 1, {21030110});
    design(2, 1, {21030111});
    run_pass();
    EXPECT_EQ(pass_ids(), V{});
    const std::vector<std::string> lines = plumex_test::read_lines(file);
    ASSERT_EQ(lines.size(), 6u);
    const double v = s->res.SUMHNH(1, 3, 1);
    std::string want = fixed(" %13.5f", 900.0) + fixed(" %13.5f", 400.0) + " " + e13(v) + fixed(" %8.2f", 0.0) +
                       fixed(" %8.2f", 0.0) + fixed(" %8.2f", 0.0) + "    1-HR  ALL         1ST" +
                       std::string(13, ' ');
    for (int j = 1; j <= 3; ++j) want += "  " + e13(cont(1, j, 1));
    EXPECT_EQ(trimmed(lines[0]), want);
    EXPECT_EQ(lines[3].substr(89, 5), "  2ND");
}

TEST_F(MaxdcontTest, AFailedWriteIsE520AndThePassGoesOn)
{
    set_up("1 2");
    design(1, 1, {21030110});
    design(2, 1, {21030111});
    const int unit = s->out.IMXDCUNT(3);
    EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
    fs::remove(file);
    run_pass();
    const std::string hint = "MXDCN" + std::to_string(unit);
    EXPECT_EQ(pass_ids(), (V{"E520 " + hint, "E520 " + hint, "E520 " + hint, "E520 " + hint}));
    EXPECT_GT(cont(2, 3, 1), 0.0);
}

}  // namespace

namespace {

TEST_F(MaxdcontTest, PmDayReplaysItsTwentyFourHoursAsTheMainPassAveragedThem)
{
    set_up("1 2", "PM25", "24");
    ASSERT_TRUE(s->opt.PM25AVE);
    ASSERT_EQ(hours.size(), 3u);
    design(1, 1, {21030224});  // the day with a calm hour
    design(2, 1, {21030124});
    design(1, 3, {21030324});
    const V screen = run_pass();
    EXPECT_EQ(pass_ids(), V{});
    const std::vector<std::tuple<int, int, int>> replayed = {{1, 1, 21030224}, {2, 1, 21030124}, {1, 3, 21030324}};
    for (const auto& [k, i, date] : replayed) {
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(cont(k, j, i), value(date, j, i), 5.0e-6 * value(date, 3, i));
    }
    EXPECT_EQ(s->res.NUMHRS(1), 0);
    const std::vector<std::string> lines = plumex_test::read_lines(file);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(0, 67), "*         MAXDCONT FILE OF   1ST-HIGHEST 24-HR VALUES AVERAGED OVER");
}

}  // namespace

namespace {

// One replayed hour at a time, with the source loop and OLM stood in for.
TEST_F(MaxdcontTest, ReplayedHourRestoresOzoneAndCountsCalmAndZeroMixingHeightHours)
{
    set_up("1 2");
    s->opt.OLM = true;
    plumex::HourStores& h = s->hs;
    ASSERT_TRUE(common::allocate_array(s->sz, h.AO3CONC, {8784, s->met.NYEARS}));
    h.AO3CONC(10, 1) = -999.0;  // missing in the main pass
    h.AO3CONC(11, 1) = 0.0;
    h.AO3CONC(29, 1) = 40.0;    // the calm hour
    h.AMETHOUR(12, 1).ZICONV = -999.0;
    h.AMETHOUR(12, 1).ZIMECH = -999.0;
    h.AO3CONC(12, 1) = 30.0;
    plumex::HourRoutines r = plumex::hour_routines({});
    int calcs = 0;
    std::vector<std::pair<double, bool>> olm;
    r.calc = [&](plumex::State&, plumex::Work&) { ++calcs; };
    r.olm_calc = [&](plumex::State& st) { olm.emplace_back(st.hr.O3CONC, st.hr.O3MISS); };
    plumex::Work w;
    s->rec.NUMREC = 1;
    plumex::size_work(*s, w);
    s->out.L_SKIPMESSAGES = true;
    s->res.NUMHRS.fill(0);
    s->opt.CLMPRO = true;
    struct Case {
        int row, hour;
        int calcs;
        std::vector<std::pair<double, bool>> olm;
    };
    const std::vector<Case> cases = {
        {10, 10, 1, {{-999.0, true}}},
        {11, 11, 1, {{0.0, false}}},
        {29, 5, 0, {}},
        {12, 12, 0, {{30.0, false}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        calcs = 0;
        olm.clear();
        plumex::Met& m = s->met;
        m.IYR_NDX = 1;
        m.IHR_NDX = c.row;
        m.IHOUR = c.hour;
        plumex::maxdcalc(*s, r, w);
        if (c.row == 12) {
            EXPECT_LE(m.ZI, 0.0);
        }
        EXPECT_EQ(calcs, c.calcs) << c.row;
        EXPECT_EQ(olm, c.olm) << c.row;
        EXPECT_EQ(s->res.NUMHRS(1), ++n) << c.row;
        EXPECT_EQ(m.CLMHR, c.row == 29) << c.row;
    }
    EXPECT_EQ(pass_ids(), V{});
}

// A year's PVMRM run: two stacks, stable hours whose wind turns through the
// day and from day to day, and receptors east of the stacks. The MAXDCONT
// pass replays each receptor's highest hour alone, so it finds the main
// pass's value only when a receptor's value does not depend on the
// receptors before it; and a run over the farthest receptor alone gives
// its design value and contributions unchanged.
class MaxdcontRunTest : public StateTest {
protected:
    std::string runstream(const std::vector<std::string>& receptors)
    {
        plumex_test::MetText met;
        plumex_test::each_hour_of(2010, [&](int m, int d, int jday, int h) {
            plumex_test::SurfaceHour hour = plumex_test::hour_of(10, m, d, jday, h);
            hour.wind((h * 37 + jday * 13) % 360 + 1, 1.5 + (h + jday) % 5);
            met.add(hour);
        });
        met.write(dir / "met.sfc", dir / "met.pfl");
        std::string re;
        for (const std::string& r : receptors) re += "RE DISCCART " + r + "\n";
        return "CO STARTING\nCO TITLEONE PVMRM year\nCO MODELOPT CONC FLAT PVMRM\nCO AVERTIME 1\n"
               "CO POLLUTID NO2\nCO OZONEVAL 40 PPB\nCO NO2STACK 0.1\nCO RUNORNOT RUN\nCO FINISHED\n"
               "SO STARTING\nSO LOCATION S1 POINT 0 0\nSO SRCPARAM S1 100 30 400 10 2\n"
               "SO LOCATION S2 POINT 300 300\nSO SRCPARAM S2 50 20 380 8 1.5\nSO SRCGROUP ALL\nSO FINISHED\n"
               "RE STARTING\n" + re + "RE FINISHED\n"
               "ME STARTING\nME SURFFILE met.sfc\nME PROFFILE met.pfl\nME SURFDATA 14735 2010\nME UAIRDATA 54321 2010\nME PROFBASE 0.0 METERS\nME FINISHED\n"
               "OU STARTING\nOU RECTABLE 1 FIRST\nOU MAXDCONT ALL 1 1 maxd.out" +
               "\nOU FINISHED\n";
    }
    // The data records of the MAXDCONT file.
    std::vector<std::string> maxdcont_records()
    {
        std::vector<std::string> data;
        for (const std::string& l : plumex_test::read_lines(dir / "maxd.out")) {
            if (!l.empty() && l[0] != '*') data.push_back(l);
        }
        return data;
    }
};

TEST_F(MaxdcontRunTest, PvmrmReplayOfEachReceptorAloneFindsTheMainPassValue)
{
    const auto all = plumex_test::run_plumex(dir, runstream({"600 0", "1500 100", "3000 300"}));
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.ids(), V{});  // no W498 mismatch
    const std::vector<std::string> three = maxdcont_records();
    ASSERT_EQ(three.size(), 3u);
    // With one group, each record's contribution is its value.
    for (const std::string& r : three) {
        std::istringstream in(r);
        std::vector<std::string> f{std::istream_iterator<std::string>(in), {}};
        ASSERT_GE(f.size(), 4u) << r;
        EXPECT_EQ(f[2], f.back()) << r;
    }
    const auto alone = plumex_test::run_plumex(dir, runstream({"3000 300"}));
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(maxdcont_records(), V{three[2]});
}

}  // namespace
