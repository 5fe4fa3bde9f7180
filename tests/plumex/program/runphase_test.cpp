// The end-of-run steps of a normal run and the closing boxes, on a state
// set up by hand and handed to end_of_run (run_phase would clear the
// results and read met hours first).
#include "plumex/program/mainprog.hpp"

#include <algorithm>

#include "tests/plumex/fixture.hpp"

namespace {

using plumex_test::StateTest;
namespace fs = std::filesystem;

// Each test starts from the fixture's fresh state s, sets only the switches and arrays its case
// needs, calls end_of_run or finish, and then checks the flags, message records and report lines
// left behind.
class RunPhaseTest : public StateTest {
protected:
    // Codes and details of the records on the temporary message file.
    std::vector<std::string> codes()
    {
        std::vector<std::string> c;
        for (const plumex_test::Message& m : message_records())
            c.push_back(m.type + m.code + "|" + std::string(common::triml(m.detail)));
        return c;
    }
};

using V = std::vector<std::string>;

TEST_F(RunPhaseTest, LessThanOneYearIsE480WithTheDetailOfTheOption)
{
    struct Case {
        bool annual, no2, so2, pm25;
        const char* detail;
    };
    // Each row has the switch checked ahead of its own turned off but may leave later ones on, so
    // the expected detail fixes the precedence: ANNUAL, then NO2AVE, SO2AVE and PM25AVE. Row two
    // has all three hourly and daily switches on, yet only the NO2AVE detail is expected.
    for (const Case c : {Case{true, true, false, false, "NUMYRS=0"},
                         Case{false, true, true, true, "1hr NO2AVE"},
                         Case{false, false, true, true, "1hr SO2AVE"},
                         Case{false, false, false, true, "24hr PM25AVE"}}) {
        // Rebuilding the fixture by hand gives each case its own state and message file; otherwise
        // codes() would also return the records of earlier cases. The framework's own TearDown
        // then pairs with the last SetUp.
        TearDown();
        SetUp();
        s->opt.ANNUAL = c.annual;
        s->opt.NO2AVE = c.no2;
        s->opt.SO2AVE = c.so2;
        s->opt.PM25AVE = c.pm25;
        s->opt.PERIOD = true;
        s->hr.NTOTHRS = 100;
        // A run that is too short still returns true and reports its failure through RUNERR; the
        // failed allocation in the MAXDCONT test returns false.
        EXPECT_TRUE(plumex::end_of_run(*s));
        EXPECT_TRUE(s->msg.RUNERR);
        EXPECT_EQ(codes(), V{"E480|" + std::string(c.detail)});
    }
}

TEST_F(RunPhaseTest, MultiYearAveragesAndRemainingHours)
{
    s->opt.ANNUAL = true;
    s->opt.PM25AVE = true;
    s->hr.NUMYRS = 4;
    s->hr.NREMAIN = 123;
    ASSERT_TRUE(s->res.SUMANN.allocate({2, 1, 1}, 10.0));
    ASSERT_TRUE(s->res.ANNVAL.allocate({2, 1, 1}, 0.0));
    ASSERT_TRUE(s->res.SUMHNH.allocate({2, 1, 2}, 8.0));
    // One element differs from the fill, so the division by NUMYRS shows per receptor: 10 / 4 =
    // 2.5 and 6 / 4 = 1.5. SUMHNH is averaged in place, 8 / 4 = 2.
    s->res.SUMANN(2, 1, 1) = 6.0;
    EXPECT_TRUE(plumex::end_of_run(*s));
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(s->res.ANNVAL(1, 1, 1), 2.5);
    EXPECT_EQ(s->res.ANNVAL(2, 1, 1), 1.5);
    for (double v : s->res.SUMHNH) EXPECT_EQ(v, 2.0);
    const auto recs = messages();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].substr(3, 4), "W481");
    EXPECT_EQ(recs[0].substr(81), "         123");  // written with 8 digits
}

TEST_F(RunPhaseTest, FormatLimitWarningUnlessExponentialFormat)
{
    for (const char* form : {"FIX", "EXP"}) {
        TearDown();
        SetUp();
        s->out.FILE_FORMAT = form;
        s->opt.PERIOD = true;
        s->opt.NUMTYP = 1;
        s->hr.NTOTHRS = 24;
        ASSERT_TRUE(s->res.ANNVAL.allocate({2, 1, 1}, 1.0));
        // One value sits at 10000000.0 while the HIVALU entry stays just below it; FIX must give a
        // single W400, and EXP none for the same numbers.
        s->res.ANNVAL(2, 1, 1) = 10000000.0;
        ASSERT_TRUE(s->res.HIVALU.allocate({1, 1, 1, 1, 1}, 9999999.99999));
        EXPECT_TRUE(plumex::end_of_run(*s));
        if (std::string(form) == "FIX") EXPECT_EQ(codes(), V{"W400|= EXP"});
        else EXPECT_TRUE(codes().empty());
        EXPECT_EQ(s->opt.ITYP, 2);  // hiper ran for output types 1 to NUMTYP
    }
}

TEST_F(RunPhaseTest, WetDepositionWithoutPrecipitationIsW496)
{
    s->opt.WDEP = true;
    // The total is small but not zero, so the warning cannot depend on an exact comparison with
    // zero.
    s->met.TOTAL_PRECIP = 0.00005;
    EXPECT_TRUE(plumex::end_of_run(*s));
    EXPECT_EQ(codes(), V{"W496|WetDepos"});
}

TEST_F(RunPhaseTest, MaxdcontSaveArraysThatCannotBeAllocatedEndTheRun)
{
    s->out.L_MAXDCONT = true;
    s->opt.NO2AVE = true;
    s->hr.NUMYRS = 1;
    s->sz.NREC = 16;
    // The product is 2^30 x 2^30 x 2^30 x 16 = 2^94. Unchecked 64-bit arithmetic would wrap it to
    // 0, so the expected failure also needs the overflow to be noticed.
    s->sz.NVAL = 1 << 30;  // NVAL x NGRP x NGRP x NREC elements cannot exist
    s->sz.NGRP = 1 << 30;
    EXPECT_FALSE(plumex::end_of_run(*s));
    EXPECT_TRUE(s->sz.ALLOC_ERR);
    EXPECT_EQ(codes(), V{"E409|Setup Arrays"});
    EXPECT_EQ(report(), V{"  Error Occurred During Allocation Rec Arrays for MAXDCONT!"});
}

TEST_F(RunPhaseTest, FinalBoxesAndNotes)
{
    struct Case {
        bool fatal, runerr, maxd_note, event_note;
        V report;
    };
    const std::string ok = "    *** PLUMEX Finishes Successfully ***";
    const std::string ok_stars = "    " + std::string(36, '*');
    const std::string bad = "    *** PLUMEX Finishes UN-successfully ***";
    const std::string bad_stars = "    " + std::string(39, '*');
    // Notes appear only on success: the fatal row sets maxd_note but expects just the box. With
    // both notes set, only the MAXDCONT one is printed, followed by two blank lines instead of
    // one.
    const std::vector<Case> cases = {
        {false, false, false, false, {"", ok_stars, ok, ok_stars, ""}},
        {true, false, true, false, {"", bad_stars, bad, bad_stars, ""}},
        {false, true, false, false, {"", bad_stars, bad, bad_stars, ""}},
        {false, false, true, true,
         {"", "    NOTE: MAXDCONT Inconsistency Warning Issued!", "", "", ok_stars, ok, ok_stars, ""}},
        {false, false, false, true,
         {"", "    NOTE: EVENT Inconsistency Warning(s) Issued!", "", ok_stars, ok, ok_stars, ""}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        s->msg.FATAL = c.fatal;
        s->msg.RUNERR = c.runerr;
        s->out.L_MAXDCONT_ORIGCONC_WARNING = c.maxd_note;
        s->out.L_EVENT_ORIGCONC_WARNING = c.event_note;
        plumex::finish(*s);
        EXPECT_EQ(report(), c.report);
        // Success and failure alike must close the unit and remove the file, so messages have to
        // be read before finish is called.
        EXPECT_FALSE(s->io.units.is_open(s->msg.IERUNT));
        EXPECT_FALSE(fs::exists(dir / "ERRMSG.TMP"));  // deleted at the end
    }
}

}  // namespace
