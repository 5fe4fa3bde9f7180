// The hour loop: a whole study from its met files to its tables, and the
// loop's steps on a state set up from a runstream, with some of the
// routines it calls watched or stood in for.
#include "plumex/hourloop/hrloop.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../met/metfile_fixture.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/met/metext.hpp"
#include "plumex/output/output.hpp"
#include "plumex/plume/setsrc.hpp"
#include "plumex/results/hivals.hpp"
#include "plumex/sources/calc.hpp"

namespace {

using plumex_test::hour_of;
using plumex_test::StateTest;
using plumex_test::SurfaceHour;
using plumex_test::write_file;
namespace fs = std::filesystem;
using V = std::vector<std::string>;

struct Day {
    int month, day, jday;
};

// The days of the study: 1 to 3 March 2021.
const std::vector<Day> MARCH = {{3, 1, 60}, {3, 2, 61}, {3, 3, 62}};

// Met files of the hours first_hour to 24 of the first day and 1 to 24 of
// the others (2021), the hours 4 to 6 of 2 March calm when calm_day2 is
// set, and the ME pathway that names them.
V met_pathway(const fs::path& dir, const std::vector<Day>& days, bool calm_day2 = false,
              const V& extra = {}, int first_hour = 1)
{
    std::string sfc = plumex_test::met_header() + "\n", pfl;
    for (std::size_t d = 0; d < days.size(); ++d) {
        for (int h = d == 0 ? first_hour : 1; h <= 24; ++h) {
            SurfaceHour hr = hour_of(21, days[d].month, days[d].day, days[d].jday, h);
            if (calm_day2 && days[d].month == 3 && days[d].day == 2 && h >= 4 && h <= 6) {
                hr.uref = 0.0;
                hr.levels[0].ws = 0.0;
            }
            sfc += hr.text() + "\n";
            pfl += hr.profile();
        }
    }
    write_file(dir / "met.sfc", sfc);
    write_file(dir / "met.pfl", pfl);
    V me = {"ME STARTING", "ME SURFFILE met.sfc",
            "ME PROFFILE met.pfl", "ME SURFDATA 14735 2021",
            "ME UAIRDATA 54321 2021", "ME PROFBASE 0.0 METERS"};
    me.insert(me.end(), extra.begin(), extra.end());
    me.push_back("ME FINISHED");
    return me;
}

// The study: one stack that emits nothing, the background of group ALL 10
// micrograms per cubic metre in hours 1-12 and 20 in hours 13-24, two
// discrete receptors and a 3 x 2 grid.
struct Study {
    std::string modelopt = "CONC FLAT";
    std::string averages = "3 24 PERIOD";
    V so_extra, me_extra;
    V ou = {"OU RECTABLE 24 FIRST SECOND", "OU MAXTABLE 3 2"};
    std::vector<Day> days = MARCH;
    bool calm_day2 = true;
    int first_hour = 1;  // of the first day

    V lines(const fs::path& dir) const
    {
        V l = {"CO STARTING", "   TITLEONE Hour loop study", "   MODELOPT " + modelopt,
               "   AVERTIME " + averages, "   POLLUTID OTHER", "   RUNORNOT RUN", "CO FINISHED"};
        for (const char* r : {"SO STARTING", "   LOCATION S1 POINT 0 0 0",
                              "   SRCPARAM S1 0.0 35 420 12 2.5"})
            l.push_back(r);
        l.insert(l.end(), so_extra.begin(), so_extra.end());
        for (const char* r : {"   BACKGRND HROFDY 12*10 12*20", "   BACKUNIT UG/M3",
                              "   SRCGROUP ALL BACKGROUND", "SO FINISHED", "RE STARTING",
                              "   DISCCART 100 0", "   DISCCART 0 200", "   GRIDCART G1 STA",
                              "   GRIDCART G1 XYINC -100 3 100 -100 2 100", "   GRIDCART G1 END",
                              "RE FINISHED"})
            l.push_back(r);
        const V me = met_pathway(dir, days, calm_day2, me_extra, first_hour);
        l.insert(l.end(), me.begin(), me.end());
        l.push_back("OU STARTING");
        l.insert(l.end(), ou.begin(), ou.end());
        l.push_back("OU FINISHED");
        return l;
    }

    std::string text(const fs::path& dir) const
    {
        std::string t;
        for (const std::string& r : lines(dir)) t += r + "\n";
        return t;
    }
};

std::string without_blanks(const std::string& s)
{
    std::string t;
    for (char c : s) {
        if (c != ' ') t += c;
    }
    return t;
}

// How many lines of the report hold text, blanks not counting.
int count_in(const V& report, const std::string& text)
{
    int n = 0;
    for (const std::string& line : report) {
        const std::string l = without_blanks(line);
        for (std::size_t at = l.find(text); at != std::string::npos; at = l.find(text, at + 1)) ++n;
    }
    return n;
}

// ---------------------------------------------------------------------
// The whole study.

class HourLoopStudyTest : public StateTest {};

TEST_F(HourLoopStudyTest, BackgroundStudyGivesItsAveragesRanksAndMaxima)
{
    const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, Study{}.text(dir));
    EXPECT_EQ(run.status, 0);
    // Day 2: (9 x 10 + 12 x 20) / 21 hours that are not calm; days 1 and 3:
    // 360 / 24, the earlier day ranked first of the two.
    EXPECT_EQ(count_in(run.report, "15.71429c(21030224)"), 8);
    EXPECT_EQ(count_in(run.report, "15.00000(21030124)"), 8);
    EXPECT_EQ(count_in(run.report, "THEPERIOD(72HRS)"), 2);
    // 1050 / 69 at the eight receptors, in the PERIOD table and in the
    // ten highest of the result summary.
    EXPECT_EQ(count_in(run.report, "15.21739"), 16);
    EXPECT_EQ(count_in(run.report, "1.20.00000(21030115)AT(100.00,0.00)DC"), 1);
    EXPECT_EQ(count_in(run.report, "2.20.00000(21030115)AT(0.00,200.00)DC"), 1);
    EXPECT_EQ(count_in(run.report, "72HoursWereProcessed"), 1);
    EXPECT_EQ(run.screen, (V{"+Now Processing SETUP Information",
                             "+Now Processing Data For Day No.   60 of 2021",
                             "+Now Processing Data For Day No.   61 of 2021",
                             "+Now Processing Data For Day No.   62 of 2021",
                             "+Now Processing Output Options               "}));
    for (const plumex_test::Message& m : run.messages) EXPECT_NE(m.module, "HRLOOP") << m.fields();
}

TEST_F(HourLoopStudyTest, EndDateBeyondTheDataIsE580ButTheTablesArePrinted)
{
    struct Case {
        const char* name;
        V me_extra;
        V hrloop_messages;
        int status;
    };
    const Case cases[] = {
        {"end date beyond the data", {"ME STARTEND 2021 3 1 1 2021 3 5 24"}, {"E580 MET-DATA"}, 1},
        {"no end date", {}, {}, 0},
    };
    for (const Case& c : cases) {
        Study study;
        study.me_extra = c.me_extra;
        const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, study.text(dir));
        V mine;
        for (const plumex_test::Message& m : run.messages) {
            if (m.module == "HRLOOP") mine.push_back(m.id());
        }
        EXPECT_EQ(mine, c.hrloop_messages) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(count_in(run.report, "15.21739"), 16) << c.name;  // table and summary
        EXPECT_EQ(run.screen.back(), "+Now Processing Output Options               ") << c.name;
        for (const std::string& l : run.screen) EXPECT_EQ(l.find("Runtime"), std::string::npos) << c.name;
    }
}

// The last hour of a STARTEND window whose background record leaves its
// value out: the hour's missing value, which the sector's table stands in
// for (I453), never the next record's year (21).
TEST_F(HourLoopStudyTest, ABackgroundRecordWithoutItsValueAtTheLastHourIsMissing)
{
    std::string records;
    for (int d = 1; d <= 2; ++d) {
        for (int h = 1; h <= 24; ++h) {
            records += "21 3 " + std::to_string(d) + " " + std::to_string(h) + (d == 1 && h == 24 ? "" : " 5.0") + "\n";
        }
    }
    write_file(dir / "bg.txt", records);
    Study study;
    study.averages = "1";
    study.ou = {"OU RECTABLE 1 FIRST"};
    study.so_extra = {"   BACKGRND HOURLY bg.txt"};
    study.me_extra = {"ME STARTEND 2021 3 1 1 2021 3 1 24"};
    const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, study.text(dir));
    EXPECT_EQ(run.status, 0);
    V bgext;
    for (const plumex_test::Message& m : run.messages) {
        if (m.module == "BGEXT") bgext.push_back(m.id());
    }
    EXPECT_EQ(bgext, V{"I453 2021030124s1"});
    // Hour 24 takes the table's 20 at each of the 8 receptors: the highest
    // hour of each.
    EXPECT_EQ(count_in(run.report, "20.00000(21030124)"), 8);
    EXPECT_EQ(count_in(run.report, "21.00000"), 0);
}

// Where the met data end: a surface file that ends before the profile
// file ends the data with W461 naming the profile file, whose hours are
// not modelled; a STARTEND window that starts after the last hour is
// E478 with that hour (no E580).
TEST_F(HourLoopStudyTest, TheEndOfTheMetDataNamesItsCause)
{
    struct Case {
        const char* name;
        V me_extra;
        int surface_hours;  // kept of the 72
        V ids;              // of the met reader and the loop
        int status;
        const char* period;
    };
    const Case cases[] = {
        {"surface file shorter", {}, 48, {"W461 PROFFILE"}, 0, "THEPERIOD(48HRS)"},
        {"both files whole", {}, 72, {}, 0, "THEPERIOD(72HRS)"},
        {"window after the data", {"ME STARTEND 2021 3 5 1 2021 3 6 24"}, 72, {"E478 2021030324"}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Study study;
        study.me_extra = c.me_extra;
        const std::string text = study.text(dir);
        const V sfc = plumex_test::read_lines(dir / "met.sfc");
        std::string kept;
        for (int i = 0; i <= c.surface_hours; ++i) kept += sfc[static_cast<std::size_t>(i)] + "\n";
        write_file(dir / "met.sfc", kept);
        const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, text);
        V mine;
        for (const plumex_test::Message& m : run.messages) {
            if (m.module == "HRLOOP" || m.module == "METEXT") mine.push_back(m.id());
        }
        EXPECT_EQ(mine, c.ids);
        EXPECT_EQ(run.status, c.status);
        if (c.period) {
            EXPECT_GT(count_in(run.report, c.period), 0);
        }
    }
}

// ---------------------------------------------------------------------
// The loop's steps on a state set up from the study's runstream.

class HourLoopTest : public StateTest {
protected:
    // The runstream's records to their handlers, then what the main program
    // does before the hour loop; before_results runs ahead of the end of
    // setup and its result allocation (options set by hand that size
    // result arrays).
    void set_up(const Study& study, const std::function<void()>& before_results = {})
    {
        size_and_feed(study.lines(dir));
        ASSERT_FALSE(s->msg.FATAL) << ::testing::PrintToString(message_ids());
        if (before_results) before_results();
        finish_setup();
        setup_messages = messages().size();
    }

    // The loop, with the screen lines it writes kept in screen.
    void run()
    {
        ::testing::internal::CaptureStdout();
        plumex::hrloop(*s, r);
        const std::string out = ::testing::internal::GetCapturedStdout();
        screen.clear();
        for (std::size_t b = 0; b < out.size();) {
            const std::size_t e = std::min(out.find('\n', b), out.size());
            screen.push_back(out.substr(b, e - b));
            b = e + 1;
        }
    }

    // The messages that the loop recorded.
    V loop_ids() { return message_ids(setup_messages); }

    // Counts the calls of a routine of the table, then calls the model's.
    template <class... Args>
    static std::function<void(plumex::State&, Args...)> counted(
        int& n, std::function<void(plumex::State&, Args...)> real = {})
    {
        return [&n, real](plumex::State& st, Args... a) {
            ++n;
            if (real) real(st, a...);
        };
    }

    plumex::HourRoutines r = plumex::hour_routines({plumex::perave, plumex::pstann});
    V screen;
    std::size_t setup_messages = 0;
};

TEST_F(HourLoopTest, EachKindOfHourIsCountedAsTheTableSays)
{
    struct Case {
        const char* name;
        bool clmhr, msghr, clmpro, msgpro;
        double zi;
        // NUMHRS, NUMCLM, NUMMSG, IANHRS, IANCLM, IANMSG, and NSEAHR, NSEACM of
        // spring, hour 5
        std::vector<int> counts;
        int calcs, no2;
        V ids;
    };
    const Case cases[] = {
        {"calm", true, false, true, true, 300.0, {1, 1, 0, 1, 1, 0, 1, 1}, 0, 0, {}},
        {"missing", false, true, true, true, 300.0, {1, 0, 1, 1, 0, 1, 1, 1}, 0, 0, {}},
        {"mixing height 0", false, false, true, true, 0.0, {1, 0, 0, 1, 0, 0, 1, 0}, 0, 1,
         {"I470 21030105"}},
        {"mixing height below 0", false, false, true, true, -5.0, {1, 0, 0, 1, 0, 0, 1, 0}, 0, 1,
         {"I470 21030105"}},
        {"other", false, false, true, true, 300.0, {1, 0, 0, 1, 0, 0, 1, 0}, 1, 1, {}},
        {"missing, not processed as missing", false, true, true, false, 300.0,
         {1, 0, 0, 1, 0, 0, 1, 0}, 1, 0, {}},
        {"calm, not processed as calm", true, false, false, true, 300.0,
         {1, 0, 0, 1, 0, 0, 1, 0}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        fresh();
        Study study;
        study.averages = "24 PERIOD";
        study.ou = {"OU RECTABLE 24 FIRST"};
        study.days = {{3, 1, 60}};
        study.me_extra = {"ME STARTEND 2021 3 1 5 2021 3 1 5"};  // the hour counted
        set_up(study);
        s->opt.ARM2 = true;  // the NO2 step runs for the hours the table says
        s->out.SEASONHR = true;
        s->opt.CLMPRO = c.clmpro;
        s->opt.MSGPRO = c.msgpro;
        int calcs = 0, no2 = 0;
        r.calc = counted<plumex::Work&>(calcs);
        r.arm2_calc = counted<>(no2);
        r.metext = [&](plumex::State& st) {
            plumex::metext(st);
            if (st.met.IHOUR != 5) return;
            st.met.CLMHR = c.clmhr;
            st.met.MSGHR = c.msghr;
            st.met.ZI = c.zi;
        };
        run();
        const plumex::Results& res = s->res;
        const std::vector<int> counts = {res.NUMHRS(1), res.NUMCLM(1), res.NUMMSG(1),
                                         res.IANHRS, res.IANCLM, res.IANMSG,
                                         res.NSEAHR[1][4], res.NSEACM[1][4]};
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_EQ(calcs, c.calcs) << c.name;
        EXPECT_EQ(no2, c.no2) << c.name;
        EXPECT_EQ(loop_ids(), c.ids) << c.name;
        EXPECT_EQ(s->hr.NTOTHRS, 1) << c.name;
    }
}

TEST_F(HourLoopTest, PeriodsCloseAtTheirHoursAndMonthOnTheMonthEnd)
{
    Study study;
    study.averages = "1 8 MONTH";
    study.ou = {"OU RECTABLE ALLAVE FIRST"};
    study.days = {{2, 28, 59}, {3, 1, 60}};
    set_up(study);
    std::map<int, std::vector<int>> ends;  // KAVE: the hours (KURDAT) that close a period
    r.hivals = [&](plumex::State& st, int iave) {
        ends[st.opt.KAVE(iave)].push_back(st.met.KURDAT);
        plumex::hivals(st, iave);
    };
    run();
    ASSERT_EQ(ends[1].size(), 48u);
    EXPECT_EQ(ends[1].front(), 21022801);
    EXPECT_EQ(ends[1].back(), 21030124);
    EXPECT_EQ(ends[8], (std::vector<int>{21022808, 21022816, 21022824, 21030108, 21030116, 21030124}));
    EXPECT_EQ(ends[720], (std::vector<int>{21022824}));
    // February's average: 12 hours of 10 and 12 of 20.
    EXPECT_DOUBLE_EQ(s->res.HIVALU(1, 1, 1, 3, 1), 15.0);
}

TEST_F(HourLoopTest, DayLeftOutIsReadButCountsSumsAndClosesNothing)
{
    Study study;
    study.averages = "24 PERIOD";
    study.ou = {"OU RECTABLE 24 FIRST"};
    study.calm_day2 = false;
    study.me_extra = {"ME DAYRANGE 60 62"};
    set_up(study);
    int reads = 0, calcs = 0;
    std::vector<int> closed;
    r.metext = counted<>(reads, std::function<void(plumex::State&)>(plumex::metext));
    r.calc = counted<plumex::Work&>(calcs, r.calc);
    r.hivals = [&](plumex::State& st, int iave) {
        closed.push_back(st.met.KURDAT);
        plumex::hivals(st, iave);
    };
    run();
    EXPECT_EQ(reads, 73);  // every hour, then the end of the data
    EXPECT_EQ(s->hr.NTOTHRS, 48);
    EXPECT_EQ(s->res.IANHRS, 48);
    EXPECT_EQ(calcs, 48);
    EXPECT_EQ(closed, (std::vector<int>{21030124, 21030324}));
    // The PERIOD sums: two days of 12 x 10 + 12 x 20 at every receptor.
    for (int i = 1; i <= s->rec.NUMREC; ++i) EXPECT_DOUBLE_EQ(s->res.ANNVAL(i, 1, 1), 720.0) << i;
    EXPECT_EQ(loop_ids(), V{});
}

TEST_F(HourLoopTest, AnnualRunTakesTheFirstHourAsRemainingAndTestsTheOthersForTheYearEnd)
{
    struct Case {
        const char* name;
        std::string modelopt;
        int remain, year_tests;
        std::size_t screen_lines;
        std::string first_line;
    };
    const Case cases[] = {
        {"ANNUAL", "CONC FLAT", 1, 71, 4, "+Now Processing Data For Day No.   60 of 2021"},
        {"ANNUAL without date checks", "CONC FLAT NOCHKD", 0, 0, 73,
         "+Now Processing Data For     21030101"},
    };
    for (const Case& c : cases) {
        fresh();
        Study study;
        study.averages = "24 ANNUAL";
        study.ou = {"OU RECTABLE 24 FIRST"};
        study.modelopt = c.modelopt;
        set_up(study);
        std::vector<int> tested;
        r.chk_endyr = [&](plumex::State& st) { tested.push_back(st.met.FULLDATE); };
        run();
        EXPECT_EQ(s->hr.NREMAIN, c.remain) << c.name;
        ASSERT_EQ(tested.size(), static_cast<std::size_t>(c.year_tests)) << c.name;
        if (!tested.empty()) {
            EXPECT_EQ(tested.front(), 2021030102) << c.name;
        }
        EXPECT_EQ(screen.size(), c.screen_lines) << c.name;
        EXPECT_EQ(screen.front(), c.first_line) << c.name;
        EXPECT_EQ(s->hr.NTOTHRS, 72) << c.name;
    }
}

TEST_F(HourLoopTest, ResumedRunTakesItsHoursUpToTheRestartDateAsBeforeTheStart)
{
    Study study;
    study.averages = "24 ANNUAL";
    study.ou = {"OU RECTABLE 24 FIRST"};
    study.calm_day2 = false;
    set_up(study);
    // As rsinit leaves a run resumed at the end of 1 March, 24 hours in.
    s->ctl.RSTINP = true;
    s->met.ISDATE = s->hr.IRSDATE = 2021030124;
    s->hr.NTOTHRS = 24;
    std::vector<int> tested, modelled;
    int hourly_reads = 0;
    r.chk_endyr = [&](plumex::State& st) { tested.push_back(st.met.FULLDATE); };
    r.calc = [&](plumex::State& st, plumex::Work&) { modelled.push_back(st.met.FULLDATE); };
    r.bgext = [&](plumex::State&, int&, common::Text<5>&, common::Text<5>&) { ++hourly_reads; };
    s->bg.L_BGHOURLY = true;
    run();
    EXPECT_EQ(loop_ids(), V{});
    EXPECT_EQ(hourly_reads, 72);  // every hour read, in step with the met file
    ASSERT_EQ(modelled.size(), 48u);
    EXPECT_EQ(modelled.front(), 2021030201);
    EXPECT_EQ(s->hr.NTOTHRS, 72);
    EXPECT_EQ(s->hr.NREMAIN, 0);
    ASSERT_EQ(tested.size(), 48u);
    EXPECT_EQ(tested.front(), 2021030201);
}

TEST_F(HourLoopTest, HourlyEmissionFailureReadsEveryOtherSourceThenEndsTheLoop)
{
    struct Case {
        const char* name;
        int failing;  // the source whose record fails in hour 2
        bool end_of_file;
        V applied, ids;
        int line;  // of the last message
    };
    const Case cases[] = {
        {"date mismatch of the first source", 1, false, {"1:1", "1:2", "1:3"}, {"E455 2021030102"}, 4},
        // Each source that meets the end of the file records it.
        {"end of the file at the second source", 2, true, {"1:1", "1:2", "1:3", "2:1"},
         {"E580 HOUREMIS", "E580 HOUREMIS"}, 6},
    };
    for (const Case& c : cases) {
        fresh();
        Study study;
        study.averages = "1";
        study.ou = {"OU RECTABLE 1 FIRST"};
        study.so_extra = {"   LOCATION S2 VOLUME 10 0 0", "   SRCPARAM S2 1.0 5 2 2",
                          "   LOCATION S3 POINT 20 0 0", "   SRCPARAM S3 1.0 35 420 12 2.5"};
        set_up(study, [&] {
            s->src.HOURLY = true;
            s->out.L_MAXDCONT = true;
        });
        for (int k = 1; k <= 3; ++k) s->src.QFLAG(k) = "HOURLY";
        V reads, applied;
        std::vector<int> lines;
        r.hrqread = [&](plumex::State& st, int k) {
            st.rs.ILINE = st.hr.IQLINE;
            reads.push_back(std::to_string(st.met.IHOUR) + ":" + std::to_string(k));
            const bool fails = st.met.IHOUR == 2 && k >= c.failing;
            if (fails && c.end_of_file) {
                st.hr.HRQ_EOF = true;
                return false;
            }
            st.hr.FULLHRQ = fails && k == c.failing ? 2021030101 : st.met.FULLDATE;
            return true;
        };
        r.hrqext = [&](plumex::State& st, int k) {
            applied.push_back(std::to_string(st.met.IHOUR) + ":" + std::to_string(k));
            st.src.AQS(k) = 100.0 * st.met.IHOUR + k;
            st.src.ATS(k) = 400.0 + k;
        };
        int calcs = 0;
        r.calc = counted<plumex::Work&>(calcs);
        run();
        EXPECT_EQ(reads, (V{"1:1", "1:2", "1:3", "2:1", "2:2", "2:3"})) << c.name;
        EXPECT_EQ(applied, c.applied) << c.name;
        EXPECT_EQ(loop_ids(), c.ids) << c.name;
        // A message carries the record count of the emission file, and the
        // met record count is back once the sources are read.
        EXPECT_EQ(message_records().back().line, c.line) << c.name;
        EXPECT_EQ(s->rs.ILINE, 2) << c.name;
        // The emission file's end is its own, not the met file's.
        EXPECT_EQ(s->hr.HRQ_EOF, c.end_of_file) << c.name;
        EXPECT_FALSE(s->met.END_OF_FILE) << c.name;
        EXPECT_TRUE(s->msg.RUNERR) << c.name;
        EXPECT_EQ(calcs, 1) << c.name;
        // The stores of the MAXDCONT pass take each source's values of the
        // hour, also after the failure; exit values only for the stacks.
        const plumex::HourStores& h = s->hs;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(h.AAQS(1, 1, k), 100.0 + k) << c.name;
            const bool hour2 = std::count(c.applied.begin(), c.applied.end(), "2:" + std::to_string(k)) > 0;
            EXPECT_EQ(h.AAQS(2, 1, k), (hour2 ? 200.0 : 100.0) + k) << c.name;
        }
        EXPECT_EQ(h.AATS(2, 1, 1), 401.0) << c.name;
        EXPECT_EQ(h.AATS(2, 1, 2), 0.0) << c.name;
        EXPECT_EQ(h.AATS(2, 1, 3), 403.0) << c.name;
    }
}

// Hours 22 to 24 of 1 March with 1-hour averages, the sources of so_extra
// after S1, and the hourly emission file hourly.dat of the run's folder
// for the sources ids.
Study hourly_emission_study(V so_extra, const std::string& ids)
{
    Study study;
    study.averages = "1";
    study.ou = {"OU RECTABLE 1 FIRST"};
    study.days = {{3, 1, 60}};
    study.first_hour = 22;
    study.calm_day2 = false;
    so_extra.push_back("   HOUREMIS hourly.dat " + ids);
    study.so_extra = so_extra;
    return study;
}

TEST_F(HourLoopTest, HourlyEmissionValuesReachThePlumeEachHour)
{
    // 22 to 24 h of 1 March: a stack and a volume source with hourly
    // height and dimensions, whose first record fixes that form.
    write_file(dir / "hourly.dat",
               "SO HOUREMIS 21 3 1 22 S1 1.0 400 10\n"
               "SO HOUREMIS 21 3 1 22 S2 2.0 5 3 4\n"
               "SO HOUREMIS 21 3 1 23 S1 1.5 410 11\n"
               "SO HOUREMIS 21 3 1 23 S2 2.5 6 3.5 4.5\n"
               "SO HOUREMIS 21 3 1 24 S1 2.0 420 12\n"
               "SO HOUREMIS 21 3 1 24 S2 3.0 7 4 5\n");
    set_up(hourly_emission_study({"   LOCATION S2 VOLUME 10 0 0", "   SRCPARAM S2 1.0 5 2 2"}, "S1 S2"));
    ASSERT_TRUE(s->src.L_HRLYSIG(2));
    std::vector<std::vector<double>> seen;
    r.calc = [&seen](plumex::State& st, plumex::Work& w) {
        plumex::size_work(st, w);
        for (int k = 1; k <= 2; ++k) {
            w.ISRC = k;
            plumex::setsrc(st, w);
            if (k == 1) {
                seen.push_back({w.QS, w.TS, w.VS});
            } else {
                seen.push_back({w.QS, w.HS, w.SYINIT, w.SZINIT});
            }
        }
    };
    run();
    EXPECT_EQ(loop_ids(), V{});
    EXPECT_EQ(seen, (std::vector<std::vector<double>>{{1.0, 400, 10}, {2.0, 5, 3, 4},
                                                      {1.5, 410, 11}, {2.5, 6, 3.5, 4.5},
                                                      {2.0, 420, 12}, {3.0, 7, 4, 5}}));
}

TEST_F(HourLoopTest, AnHourlyEmissionRecordWithoutItsDateIsNoDateMismatch)
{
    write_file(dir / "hourly.dat",
               "SO HOUREMIS 21 3 1 22 S1 1.0 400 10\n"
               "SO HOUREMIS 21 3 1 23\n"
               "SO HOUREMIS 21 3 1 24 S1 2.0 420 12\n");
    set_up(hourly_emission_study({}, "S1"));
    int calcs = 0;
    r.calc = counted<plumex::Work&>(calcs);
    run();
    // The KURDAT of the hour, and the loop left after it.
    EXPECT_EQ(loop_ids(), V{"E384 21030123"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(calcs, 1);
}

TEST_F(HourLoopTest, HourlyBackgroundAndOzoneFilesThatFailEndTheLoop)
{
    struct Case {
        const char* name;
        bool ozone, end_of_file;
        V ids;
    };
    const Case cases[] = {
        {"background file ends", false, true, {"E580 BGFILE SECT1"}},
        {"background file does not read", false, false, {"E510 BGFILE SECT2"}},
        {"ozone file ends", true, true, {"E580 O3FILE SECT3"}},
        {"ozone file does not read", true, false, {"E510 O3FILE SECT4"}},
    };
    for (const Case& c : cases) {
        fresh();
        Study study;
        study.averages = "1";
        study.ou = {"OU RECTABLE 1 FIRST"};
        set_up(study);
        s->bg.L_BGHOURLY = true;
        s->opt.OLM = c.ozone;
        s->o3.L_O3HOURLY = c.ozone;
        int bg_reads = 0, o3_reads = 0, calcs = 0;
        auto failing = [&](int& reads, bool fails_here, const char* end, const char* bad) {
            return [&reads, fails_here, end, bad, &c](plumex::State& st, int& error,
                                                      common::Text<5>& readerr, common::Text<5>& enderr) {
                ++reads;
                if (!fails_here || st.met.IHOUR != 2) return;
                enderr = end;
                readerr = bad;
                if (c.end_of_file) (c.ozone ? st.hr.O3_EOF : st.hr.BG_EOF) = true;
                else error = 1;
            };
        };
        r.bgext = failing(bg_reads, !c.ozone, c.end_of_file ? "SECT1" : "", "SECT2");
        r.o3ext = failing(o3_reads, c.ozone, "SECT3", "SECT4");
        r.calc = counted<plumex::Work&>(calcs);
        r.olm_calc = [](plumex::State&) {};  // OLM is set after the sizing: no CHI to convert
        run();
        EXPECT_EQ(loop_ids(), c.ids) << c.name;
        EXPECT_TRUE(s->msg.RUNERR) << c.name;
        EXPECT_EQ(calcs, 1) << c.name;
        EXPECT_EQ(bg_reads, 2) << c.name;
        EXPECT_EQ(o3_reads, c.ozone ? 2 : 0) << c.name;
        EXPECT_EQ(s->hr.IBLINE, 2) << c.name;
        EXPECT_EQ(s->rs.ILINE, 2) << c.name;
        EXPECT_FALSE(s->met.END_OF_FILE) << c.name;
    }
}

TEST_F(HourLoopTest, ScimSamplesTheHoursOfItsIntervalAndSkipsTheRest)
{
    struct Case {
        const char* name;
        int first_hour, start, interval;
        std::vector<int> samples;  // met record numbers
    };
    std::vector<int> every_fifth, from_sixth = {3};
    for (int l = 1; l <= 46; l += 5) every_fifth.push_back(l);
    for (int l = 6; l <= 46; ++l) from_sixth.push_back(l);
    const Case cases[] = {
        {"every fifth hour from hour 1", 1, 1, 5, every_fifth},
        // The file begins at hour 3: hour 5 is the first sample, and the
        // records up to number 5 are never samples.
        {"every hour from hour 5 of a file that begins at hour 3", 3, 5, 1, from_sixth},
    };
    for (const Case& c : cases) {
        fresh();
        Study study;
        study.averages = "1 PERIOD";
        study.ou = {"OU RECTABLE 1 FIRST"};
        study.days = {{3, 1, 60}, {3, 2, 61}};
        study.calm_day2 = false;
        study.first_hour = c.first_hour;
        set_up(study);
        s->opt.SCIM = true;
        s->opt.SCIMOUT = true;
        s->met.NREGSTART = c.start;
        s->met.NREGINT = c.interval;
        std::vector<int> sampled;
        int written = 0, skipped = 0;
        r.calc = [&](plumex::State& st, plumex::Work&) { sampled.push_back(st.met.ILINE); };
        r.metsum = counted<>(written);
        r.chk_endyr = counted<>(skipped);
        run();
        const int records = 48 - (c.first_hour - 1);
        EXPECT_EQ(sampled, c.samples) << c.name;
        EXPECT_EQ(written, static_cast<int>(c.samples.size())) << c.name;
        EXPECT_EQ(skipped, records - static_cast<int>(c.samples.size())) << c.name;
        EXPECT_EQ(s->res.NSKIPTOT, records) << c.name;
        EXPECT_EQ(s->res.IANHRS, static_cast<int>(c.samples.size())) << c.name;
        EXPECT_EQ(s->hr.NTOTHRS, records) << c.name;
    }
}

TEST_F(HourLoopTest, DayEndsRankTheDailyMaximaAndSaveTheRestartState)
{
    struct Case {
        int interval;
        std::vector<int> saves;
    };
    for (const Case& c : {Case{1, {21030124, 21030224, 21030324}}, Case{2, {21030224}}}) {
        fresh();
        Study study;
        study.averages = "1";
        study.ou = {"OU RECTABLE 1 FIRST"};
        study.calm_day2 = false;
        set_up(study, [&] { s->opt.NO2AVE = true; });
        s->ctl.RSTSAV = true;
        s->ctl.INCRST = c.interval;
        std::vector<int> saves, day_ends;
        r.rsdump = [&](plumex::State& st) { saves.push_back(st.met.KURDAT); };
        r.mxdlyfl = [&](plumex::State& st) { day_ends.push_back(st.met.KURDAT); };
        r.chk_endyr = [](plumex::State&) {};
        run();
        EXPECT_EQ(saves, c.saves) << c.interval;
        EXPECT_EQ(day_ends, (std::vector<int>{21030124, 21030224, 21030324})) << c.interval;
        // The highest hour of the day is the first of the hours of 20.
        for (int i = 1; i <= s->rec.NUMREC; ++i) {
            EXPECT_EQ(s->res.MXDVAL(i, 1), 20.0) << i;
            EXPECT_EQ(s->res.IMXDHR(i, 1), 13) << i;
        }
    }
}

TEST_F(HourLoopTest, ModelTraceHeadsEachCalculatedHour)
{
    Study study;
    study.averages = "1";
    study.ou = {"OU RECTABLE 1 FIRST"};
    study.days = {{3, 1, 60}};
    study.me_extra = {"ME STARTEND 2021 3 1 1 2021 3 1 2"};
    set_up(study);
    s->ctl.DEBUG = true;
    open(s->fil.DBGUNT, dir / "trace.dbg", platform::FileStatus::replace);
    r.calc = [](plumex::State&, plumex::Work&) {};
    r.metext = [](plumex::State& st) {
        plumex::metext(st);
        if (st.met.IHOUR == 2) st.met.CLMHR = true;  // counted, not calculated
    };
    run();
    EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.DBGUNT)));
    const std::string dashes(52, '-');
    EXPECT_EQ(plumex_test::read_lines(dir / "trace.dbg"),
              (V{"", " " + dashes, " ---  JDAY, IHOUR =            60           1", " " + dashes}));
}

// The records of an unformatted file: the content of each, without the
// lengths that frame it.
std::vector<std::vector<std::uint8_t>> unformatted_records(const fs::path& p)
{
    const std::string bytes = test_files::read_bytes(p);
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        std::uint32_t n = 0;
        std::memcpy(&n, bytes.data() + at, 4);
        if (at + 8 + n > bytes.size()) break;
        out.emplace_back(bytes.begin() + static_cast<long>(at) + 4,
                         bytes.begin() + static_cast<long>(at + 4 + n));
        std::uint32_t tail = 0;
        std::memcpy(&tail, bytes.data() + at + 4 + n, 4);
        EXPECT_EQ(tail, n);
        at += 8 + n;
    }
    return out;
}

TEST_F(HourLoopTest, QrnxBuffersAreWrittenFromEachPeriodsOwnCountAndAFailedWriteIsE520)
{
    Study study;
    study.averages = "1 3 24";
    study.ou = {"OU RECTABLE ALLAVE FIRST"};
    set_up(study);
    plumex::Output& u = s->out;
    u.QXFILE = true;
    // Period 3's file cannot be written: its unit is not connected.
    u.IQRNFL(3) = 1;
    u.IQXUNT(3) = 43;
    // Period 1 holds 2 values, period 2 holds 5; what lies beyond a
    // buffer's count is stale.
    const int held[] = {2, 5};
    for (int a = 1; a <= 2; ++a) {
        u.IQRNFL(a) = 1;
        u.IQXUNT(a) = 40 + a;
        platform::OpenSpec opts;
        opts.file = (dir / ("qrnx" + std::to_string(a) + ".bin")).string();
        opts.status = platform::FileStatus::replace;
        opts.action = platform::Action::write;
        opts.form = platform::Form::unformatted;
        ASSERT_EQ(s->io.units.open(u.IQXUNT(a), opts), platform::Status::ok);
        u.IPAIR(a) = held[a - 1];
        for (int k = 1; k <= 100; ++k) {
            u.IDCONC(a, k) = k <= u.IPAIR(a) ? 100000 * a + 1000 + k : 77;
            u.QXCONC(a, k) = k <= u.IPAIR(a) ? 0.5 * k : 77.0;
        }
    }
    r.metext = [](plumex::State& st) { st.met.END_OF_FILE = true; };
    run();
    EXPECT_EQ(screen, V{"+Now Processing Output Options               "});
    EXPECT_EQ(loop_ids(), V{"E520 QRNFL043"});
    EXPECT_TRUE(s->msg.RUNERR);
    for (int a = 1; a <= 2; ++a) {
        EXPECT_FALSE(s->io.units.is_open(u.IQXUNT(a))) << a;
        const auto recs = unformatted_records(dir / ("qrnx" + std::to_string(a) + ".bin"));
        ASSERT_EQ(recs.size(), 2u) << a;
        ASSERT_EQ(recs[0].size(), 400u) << a;
        ASSERT_EQ(recs[1].size(), 800u) << a;
        for (int k = 1; k <= 100; ++k) {
            std::int32_t code = 0;
            double value = 0.0;
            std::memcpy(&code, recs[0].data() + 4 * (k - 1), 4);
            std::memcpy(&value, recs[1].data() + 8 * (k - 1), 8);
            const bool kept = k <= held[a - 1];
            EXPECT_EQ(code, kept ? 100000 * a + 1000 + k : 0) << a << " " << k;
            EXPECT_EQ(value, kept ? 0.5 * k : 0.0) << a << " " << k;
        }
    }
}

// ---------------------------------------------------------------------
// A run resumed from its restart file.

// The report from its first result page on, each page without its page
// header (run date and time), and with the lines that name the run's own
// restart files left out.
V result_pages(const V& report)
{
    V out;
    bool results = false;
    for (std::size_t i = 0; i < report.size(); ++i) {
        const std::string& l = report[i];
        if (!l.empty() && l[0] == '\f') {
            // The header: up to the model options line.
            while (i + 1 < report.size() && report[i].rfind(" *** MODELOPTs:", 0) != 0) ++i;
            continue;
        }
        if (l.find("*** THE ") != std::string::npos) results = true;
        // The messages of the setup name the lines of their runstream.
        if (results && l.find("********   WARNING MESSAGES") != std::string::npos) break;
        if (results) out.push_back(l);
    }
    return out;
}

using test_files::read_bytes;

TEST_F(HourLoopStudyTest, ResumedRunEqualsTheUninterruptedRun)
{
    // 1 to 4 March; a stack with hourly emissions and an hourly background
    // file beside the table values.
    const std::vector<Day> days = {{3, 1, 60}, {3, 2, 61}, {3, 3, 62}, {3, 4, 63}};
    std::string hourly, bg;
    for (const Day& d : days) {
        for (int h = 1; h <= 24; ++h) {
            const std::string date = "21 " + std::to_string(d.month) + " " + std::to_string(d.day) + " " +
                                     std::to_string(h);
            hourly += "SO HOUREMIS " + date + " S1 " + std::to_string(1.0 + 0.1 * ((h + d.day) % 7)) + " 400 10\n";
            bg += date + " " + std::to_string(5.0 + (h * d.day) % 11) + "\n";
        }
    }
    write_file(dir / "hourly.dat", hourly);
    write_file(dir / "bg.dat", bg);
    const auto study = [&](const std::string& name, const V& co, const V& me) {
        Study st;
        st.days = days;
        st.so_extra = {"   LOCATION S2 VOLUME 50 0 0", "   SRCPARAM S2 1.0 5 2 2",
                       "   HOUREMIS hourly.dat S1",
                       "   BACKGRND HOURLY bg.dat"};
        st.me_extra = me;
        const std::string f = (dir / name).string();
        st.ou = {"OU RECTABLE ALLAVE FIRST SECOND", "OU MAXTABLE ALLAVE 5",
                 "OU POSTFILE 3 ALL UNFORM " + f + ".pbin", "OU POSTFILE 24 ALL PLOT " + f + ".ptxt",
                 "OU MAXIFILE 3 ALL 1.0 " + f + ".max"};
        V lines = st.lines(dir);
        lines.insert(lines.begin() + 6, co.begin(), co.end());  // before CO FINISHED
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        return text;
    };
    const auto save = [&](const char* n) { return (dir / n).string(); };
    const plumex_test::PlumexRun u =
        plumex_test::run_plumex(dir, study("U", {"   SAVEFILE " + save("U.sav")}, {}), dir / "U.out");
    ASSERT_EQ(u.status, 0) << ::testing::PrintToString(u.ids());
    const plumex_test::PlumexRun a = plumex_test::run_plumex(
        dir, study("AB", {"   SAVEFILE " + save("A.sav")}, {"ME STARTEND 2021 3 1 1 2021 3 2 24"}), dir / "A.out");
    ASSERT_EQ(a.status, 0) << ::testing::PrintToString(a.ids());
    const plumex_test::PlumexRun b = plumex_test::run_plumex(
        dir, study("AB", {"   SAVEFILE " + save("B.sav"), "   INITFILE " + save("A.sav")}, {}), dir / "B.out");
    ASSERT_EQ(b.status, 0) << ::testing::PrintToString(b.ids());

    const std::string saved = read_bytes(dir / "U.sav");
    ASSERT_GE(saved.size(), 16u);
    std::int32_t date = 0, hours = 0;
    std::memcpy(&date, saved.data() + 4, 4);
    std::memcpy(&hours, saved.data() + 8, 4);
    EXPECT_EQ(date, 2021030424);
    EXPECT_EQ(hours, 96);
    EXPECT_EQ(read_bytes(dir / "B.sav"), saved);
    EXPECT_FALSE(read_bytes(dir / "U.pbin").empty());
    EXPECT_EQ(read_bytes(dir / "AB.pbin"), read_bytes(dir / "U.pbin"));
    EXPECT_EQ(plumex_test::read_lines(dir / "U.ptxt").size(), 8u + 4u * 8u);  // header, 4 days of 8 receptors
    // The first two header lines end with the run's date and time.
    const auto without_run_stamp = [](const V& lines) {
        return lines.size() < 2 ? lines : V(lines.begin() + 2, lines.end());
    };
    EXPECT_EQ(without_run_stamp(plumex_test::read_lines(dir / "AB.ptxt")),
              without_run_stamp(plumex_test::read_lines(dir / "U.ptxt")));
    EXPECT_EQ(without_run_stamp(plumex_test::read_lines(dir / "AB.max")),
              without_run_stamp(plumex_test::read_lines(dir / "U.max")));
    const V pages = result_pages(u.report);
    EXPECT_GT(count_in(pages, "THEPERIOD(96HRS)"), 0);
    EXPECT_EQ(result_pages(b.report), pages);
}

}  // namespace


namespace {

TEST_F(HourLoopStudyTest, RestartFileThatCannotBeTakenBackRunsNoHour)
{
    // A save of the study's first day, then the file cut short or empty:
    // its one message, no hour read, no day processed.
    const std::string save = "first.sav";
    Study first;
    first.me_extra = {"ME STARTEND 2021 3 1 1 2021 3 1 24"};
    const auto text = [&](const Study& st, const V& extra) {
        V lines = st.lines(dir);
        lines.insert(lines.begin() + 6, extra.begin(), extra.end());  // before CO FINISHED
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    };
    ASSERT_EQ(plumex_test::run_plumex(dir, text(first, {"   SAVEFILE " + save}), dir / "first.out").status, 0);
    const std::string saved = read_bytes(save);
    ASSERT_GT(saved.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
        std::string id;
    };
    const Case cases[] = {
        {"cut in a record", saved.substr(0, 100), "E580 INITFILE"},  // ends before the record's end
        {"empty", "", "E580 INITFILE"},
    };
    for (const Case& c : cases) {
        write_file(dir / "init.sav", c.bytes);
        const plumex_test::PlumexRun run =
            plumex_test::run_plumex(dir, text(Study{}, {"   INITFILE init.sav"}), dir / "b.out");
        EXPECT_NE(run.status, 0) << c.name;
        V errors;  // past the study's setup warnings
        for (const std::string& id : run.ids()) {
            if (id[0] == 'E') errors.push_back(id);
        }
        EXPECT_EQ(errors, V{c.id}) << c.name;
        EXPECT_FALSE(std::any_of(run.screen.begin(), run.screen.end(),
                                 [](const std::string& l) { return l.find("Processing Data For Day") != std::string::npos; }))
            << c.name;
    }
}

}  // namespace
