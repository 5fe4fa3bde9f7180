// The OU pathway: dispatcher (order, counting, repeats, refusals), the
// checks at FINISHED, NOHEADER, FILEFORM and the table keywords RECTABLE,
// MAXTABLE and DAYTABLE.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/input/srcindex.hpp"

namespace {

using plumex::OuSlot;
using plumex_test::StateTest;
using V = std::vector<std::string>;

// Tests feed OU records to the state `s` and compare `news()` with the message ids they expect, so
// one test can check several steps in turn. SetUp calls `start()` with its defaults. A test that
// needs other periods or output types calls `start()` again and must set its own flags, names and
// units after that call, because the call begins from a fresh state.
class OusetTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        start();
    }

    // A fresh state sized for a run with these averaging periods and output
    // types, ranks up to 10, two sources and one group, with the CO
    // MODELOPT and AVERTIME records handled.
    void start(const std::string& periods = "1 3 8 24", const std::string& options = "CONC")
    {
        fresh();
        // This text is for sizing; of its records, `start()` feeds just MODELOPT and AVERTIME
        // afterwards. The RECTABLE rank of 10 sets the rank limit that the E290 cases run into.
        size("CO STARTING\nCO MODELOPT " + options + "\nCO AVERTIME " + periods +
             "\nSO STARTING\nSO LOCATION S1 POINT 0 0\nSO LOCATION S2 POINT 0 0\n"
             "SO SRCGROUP ALL\nRE STARTING\nRE DISCCART 0 0\n"
             "OU STARTING\nOU RECTABLE ALLAVE 10\nOU FINISHED\n");
        feed({"CO MODELOPT " + options, "CO AVERTIME " + periods});
        // The SO records above were not fed, so the group and source counts are set by hand. Names
        // are not set here: a test whose record names group ALL or source S1 fills in GRPID or the
        // source id itself.
        s->grp.NUMGRP = 1;
        s->src.NUMSRC = 2;
        // Must go back to 0 with the new state, whose message list is empty again. A count left
        // from the previous state would put the start of the slice in `news()` past the end of the
        // list.
        seen = 0;
        // When this fails during SetUp, GoogleTest skips the test body. When it fails in a
        // `start()` called from a test body, it leaves just `start()` and the test goes on.
        ASSERT_EQ(message_ids(), V{});
    }

    // The messages since the last call.
    V news()
    {
        // `message_ids()` gives the whole list each time, so the part already reported is cut off
        // by position. With `seen` at 2 and five messages in the list, the last three are returned
        // and `seen` becomes 5.
        const V all = message_ids();
        const V out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return out;
    }

    int count(OuSlot k) { return plumex::counter(*s, k); }

    std::size_t seen = 0;
};

// ---------------------------------------------------------------------
// Dispatcher.

TEST_F(OusetTest, RepeatsAndOtherPathwaysKeywords)
{
    feed({"OU STARTING", "OU STARTING", "OU TITLEONE A title", "OU RECTABLE 1 FIRST",
          "OU RECTABLE 3 FIRST"});
    const auto m = message_records();
    // An ASSERT, since `m[0]` is read below and the list must not be empty there. The second
    // STARTING draws E135, while the repeated RECTABLE draws nothing.
    ASSERT_EQ(news(), (V{"E135 STARTING", "E110 TITLEONE"}));
    EXPECT_EQ(m[0].module, "OUCARD");
    EXPECT_EQ(m[0].text, "Nonrepeatable Keyword or Recursed INCLUDED: Keywrd");
    // A repeated RECTABLE is allowed and counted each time; the keyword of
    // another pathway is not counted anywhere.
    EXPECT_EQ(count(OuSlot::STARTING), 2);
    EXPECT_EQ(count(OuSlot::RECTABLE), 2);
    EXPECT_EQ(plumex::counter(*s, plumex::CoSlot::TITLEONE), 0);
}

TEST_F(OusetTest, RepeatedOnceOnlyKeywordsAreHandledBeforeE135)
{
    feed({"OU STARTING", "OU DAYTABLE 1", "OU DAYTABLE 24 5", "OU FILEFORM FIX",
          "OU FILEFORM EXP"});
    // 5 is not one of the periods 1, 3, 8 and 24, so the second DAYTABLE draws E203. That E203
    // stands before the E135, which shows that the record was handled first and reported as a
    // repeat afterwards.
    EXPECT_EQ(news(), (V{"E203 AVEPER", "E135 DAYTABLE", "E135 FILEFORM"}));
    EXPECT_EQ(s->out.IDYTAB(4), 1);  // the second record's period
    EXPECT_EQ(s->out.FILE_FORMAT, "EXP");
    EXPECT_EQ(count(OuSlot::DAYTABLE), 2);
    EXPECT_EQ(count(OuSlot::FILEFORM), 2);
}

TEST_F(OusetTest, SecondFinishedDrawsE135AndChecksAgain)
{
    start("24");
    feed(V{"OU STARTING", "OU FINISHED", "OU FINISHED"});
    // The one period, 24 hours, has no table, so each FINISHED gives E189 and W540. The E135
    // between the two pairs belongs to the second record and comes before its checks.
    EXPECT_EQ(news(), (V{"E189", "W540 024-HR", "E135 FINISHED", "E189", "W540 024-HR"}));
    EXPECT_EQ(count(OuSlot::FINISHED), 2);
    EXPECT_EQ(message_records()[0].module, "OUTQA");
}

TEST_F(OusetTest, RefusedRecordsLeaveNoTrace)
{
    struct Case {
        const char* name;
        std::string periods;
        bool scim, no2, so2, pm25;
        std::string record;
        OuSlot slot;
        V messages;
    };
    // The design value rows show that two things are needed: one of the NO2, SO2 or PM2.5 flags,
    // and a period of 1 or 24 hours. Periods 1 and 24 without a flag are refused, and so are 3 and
    // 8 with one.
    const std::vector<Case> cases = {
        {"SEASONHR under SCIM", "1", true, false, false, false, "OU SEASONHR ALL f.txt",
         OuSlot::SEASONHR, {"E154 SEASONHR", "E154 SEASONHR"}},
        {"MAXDAILY without design values", "1 24", false, false, false, false,
         "OU MAXDAILY ALL f.txt", OuSlot::MAXDAILY, {"E162 MAXDAILY", "E162 MAXDAILY"}},
        {"MAXDAILY with NO2, 3 and 8 hours", "3 8", false, true, false, false,
         "OU MAXDAILY ALL f.txt", OuSlot::MAXDAILY, {"E162 MAXDAILY", "E162 MAXDAILY"}},
        {"MXDYBYYR with SO2, 3 hours", "3", false, false, true, false, "OU MXDYBYYR ALL f.txt",
         OuSlot::MXDYBYYR, {"E162 MXDYBYYR", "E162 MXDYBYYR"}},
        {"MAXDCONT without design values", "1 24", false, false, false, false,
         "OU MAXDCONT ALL 1 2 f.txt", OuSlot::MAXDCONT, {"E163 MAXDCONT", "E163 MAXDCONT"}},
        {"MAXDCONT with PM2.5, 8 hours", "8", false, false, false, true,
         "OU MAXDCONT ALL 1 2 f.txt", OuSlot::MAXDCONT, {"E163 MAXDCONT", "E163 MAXDCONT"}},
    };
    for (const Case& c : cases) {
        start(c.periods);
        s->opt.SCIM = c.scim;
        s->opt.NO2AVE = c.no2;
        s->opt.SO2AVE = c.so2;
        s->opt.PM25AVE = c.pm25;
        // The record goes in twice to show that a refusal is not counted: the second one draws the
        // same refusal again instead of the E135 of a repeat.
        feed({"OU STARTING", c.record, c.record});
        EXPECT_EQ(news(), c.messages) << c.name;
        EXPECT_EQ(count(c.slot), 0) << c.name;
    }
}

TEST_F(OusetTest, DesignValueFilesWithA1Or24HourPeriodAreHandled)
{
    const std::string f = "f.txt";
    // The accepted side of the rule above. In "3 1" the fitting period comes second, so its place
    // in the list does not matter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3 1", "OU MAXDAILY ALL " + f},
        {"24", "OU MXDYBYYR ALL " + f},
        {"8 24", "OU MAXDCONT ALL 1 2 " + f},
    };
    for (const auto& [periods, record] : cases) {
        start(periods);
        s->opt.NO2AVE = true;
        // No RECTABLE record is fed here, so the highest rank is set by hand for the records that
        // depend on it.
        s->out.NHIVAL = 2;
        s->grp.GRPID(1) = "ALL";
        feed(V{"OU STARTING", record});
        EXPECT_EQ(news(), V{}) << record;
        // Each case feeds one of the three keywords, so a sum of 1 means that this record was
        // counted, and counted once.
        EXPECT_EQ(count(OuSlot::MAXDAILY) + count(OuSlot::MXDYBYYR) + count(OuSlot::MAXDCONT), 1)
            << record;
    }
}

// ---------------------------------------------------------------------
// Checks at FINISHED.

TEST_F(OusetTest, PathwayWithoutTablesOrFiles)
{
    // No STARTING, nothing to report: E130 and E189 with a blank detail,
    // and W540 for every period without a table.
    start("1 MONTH");
    feed("OU FINISHED");
    // A MONTH average is reported as 720 hours.
    EXPECT_EQ(news(), (V{"E130 STARTING", "E189", "W540 001-HR", "W540 720-HR"}));
    EXPECT_EQ(message_records()[1].detail, std::string(12, ' '));

    // With PERIOD averages the PERIOD tables are printed: no E189, but
    // still W540 for the short-term period; FILEFORM EXP without a file
    // draws W399.
    start("24 PERIOD");
    feed({"OU STARTING", "OU FILEFORM EXP", "OU FINISHED"});
    EXPECT_EQ(news(), (V{"W540 024-HR", "W399 FILEFORM"}));
}

TEST_F(OusetTest, W540ForThePeriodsWithoutAnyTable)
{
    start("1 3 8 24 MONTH");
    // One table of any of the three kinds is enough for a period: RECTABLE covers 1 hour, MAXTABLE
    // 3 and DAYTABLE 8. That leaves 24 hours and MONTH for W540.
    feed({"OU STARTING", "OU RECTABLE 1 FIRST", "OU MAXTABLE 3 5", "OU DAYTABLE 8",
          "OU FINISHED"});
    EXPECT_EQ(news(), (V{"W540 024-HR", "W540 720-HR"}));
}

TEST_F(OusetTest, OptionsExcludedByRestartsDesignValuesAndReceptors)
{
    s->ctl.RSTSAV = true;
    s->out.DAYTAB = true;
    s->out.QXFILE = true;
    s->src.EVAL.fill(true);  // two sources: one W190
    s->opt.NO2AVE = true;
    s->ctl.EVENTS = true;
    plumex::set_source_id(*s, 1, "S1");
    const std::string evalfile = "OU EVALFILE S1 e.txt";
    // RECTABLE ALLAVE 1 gives every period a table, which keeps E189 and W540 out of the expected
    // list. Later tests use it for the same reason.
    feed({"OU STARTING", "OU RECTABLE ALLAVE 1", evalfile, "OU FINISHED"});
    EXPECT_EQ(news(), (V{"W190 DAYTABLE", "E190 QRNXFILE", "W190 EVALFILE", "W191 EVENTFIL Opt",
                         "E256 NUMARC=0"}));
    // W191 goes with a change of state: the event option is switched off, not just reported.
    EXPECT_FALSE(s->ctl.EVENTS);

    // With a MAXIFILE the event file stays; with arcs EVALFILE is fine.
    start();
    s->opt.NO2AVE = true;
    s->ctl.EVENTS = true;
    s->out.MXFILE = true;
    s->rec.NUMARC = 1;
    plumex::set_source_id(*s, 1, "S1");
    // FILEFORM EXP draws no W399 here, since an output file has been asked for.
    feed({"OU STARTING", "OU RECTABLE ALLAVE 1", evalfile, "OU FILEFORM EXP",
          "OU FINISHED"});
    EXPECT_EQ(news(), V{});
    EXPECT_TRUE(s->ctl.EVENTS);
}

TEST_F(OusetTest, HeaderSwitchesOfFileKindsNotAskedFor)
{
    struct Case {
        std::string record;
        V messages;
    };
    // E164 follows the order of the switches, not of the record: MAXDCONT MAXIFILE reports
    // MAXIFILE first. The limit lies between the last two rows: six switches give six messages,
    // seven give none.
    const std::vector<Case> cases = {
        {"OU NOHEADER POSTFILE", {"E164 POSTFILE"}},
        {"OU NOHEADER MAXDCONT MAXIFILE", {"E164 MAXIFILE", "E164 MAXDCONT"}},
        // More than six switches set: no E164.
        {"OU NOHEADER ALL MAXIFILE", {}},
        {"OU NOHEADER MAXIFILE POSTFILE PLOTFILE SEASONHR RANKFILE MAXDAILY MXDYBYYR", {}},
        {"OU NOHEADER MAXIFILE POSTFILE PLOTFILE SEASONHR RANKFILE MAXDAILY",
         {"E164 MAXIFILE", "E164 POSTFILE", "E164 PLOTFILE", "E164 SEASONHR", "E164 RANKFILE",
          "E164 MAXDAILY"}},
    };
    for (const Case& c : cases) {
        start();
        feed({"OU STARTING", "OU RECTABLE ALLAVE 1", c.record, "OU FINISHED"});
        EXPECT_EQ(news(), c.messages) << c.record;
    }
    // A switch of a kind that has its keyword is no error.
    start();
    s->grp.GRPID(1) = "ALL";
    // NOHEADER stands before the MAXIFILE record it refers to. This is accepted because the
    // comparison waits until FINISHED.
    feed({"OU STARTING", "OU RECTABLE ALLAVE 1", "OU NOHEADER MAXIFILE",
          "OU MAXIFILE 1 ALL 5 m.txt", "OU FINISHED"});
    EXPECT_EQ(news(), V{});
}

TEST_F(OusetTest, PlotFileNamesAndUnitsAgainstTheOtherOptions)
{
    // With two periods, index 1 is the 1-hour average and index 2 the 24-hour average in the
    // arrays below.
    start("1 24");
    plumex::Output& u = s->out;
    feed(V{"OU STARTING", "OU RECTABLE ALLAVE 2"});
    // Rank 2 of group 1 and period 24 writes plot.txt on unit 40.
    u.PLTFIL(2, 1, 2) = "plot.txt";
    u.IPLUNT(2, 1, 2) = 40;
    // The 24-hour post file names it on unit 41: conflict at (1, 24).
    u.PSTFIL(1, 2) = "plot.txt";
    // Same name but another unit than the plot file, 41 against 40, is what makes the conflict.
    u.IPSUNT(1, 2) = 41;
    // The 1-hour MAXIFILE shares it: no conflict at (1, 1).
    u.THRFIL(1, 1) = "plot.txt";
    u.IMXUNT(1, 1) = 40;
    feed("OU FINISHED");
    EXPECT_EQ(news(), V{"E555 1  24"});

    // A conflict with the group's PERIOD plot file does not depend on the
    // period: it is reported for every period.
    u.PSTFIL(1, 2).clear();
    // The post file and the MAXIFILE are cleared so that the PERIOD plot file is the one thing
    // left to clash.
    u.IPSUNT(1, 2) = 0;
    u.THRFIL(1, 1).clear();
    u.IMXUNT(1, 1) = 0;
    u.ANNPLT(1) = "other.txt";
    // The reverse of the first conflict: another name on the same unit 40. The plot file exists
    // for period 2 alone, yet E555 comes for both periods. The E135 is there because this is the
    // second FINISHED.
    u.IPPUNT(1) = 40;
    feed("OU FINISHED");
    EXPECT_EQ(news(), (V{"E135 FINISHED", "E555 1   1", "E555 1  24"}));
}

// ---------------------------------------------------------------------
// NOHEADER and FILEFORM.

TEST_F(OusetTest, NoheaderRecords)
{
    struct Case {
        std::string record;
        std::string off;  // the switches set, 1 to 8
        V messages;
    };
    // Nine fields are one more than the eight switches, and that record sets none of them. A wrong
    // name is passed over: POSTFILES draws E203, and RANKFILE after it still sets switch 5. After
    // ALL, a further field draws no message.
    const std::vector<Case> cases = {
        {"OU NOHEADER", "", {"E200 NOHEADER"}},
        {"OU NOHEADER A B C D E F G H I", "", {"E202 NOHEADER"}},
        {"OU NOHEADER MAXIFILE MXDYBYYR", "17", {}},
        {"OU NOHEADER ALL SOMETHING", "12345678", {}},
        {"OU NOHEADER POSTFILES RANKFILE", "5", {"E203 POSTFILES"}},
    };
    for (const Case& c : cases) {
        start();
        feed(c.record);
        EXPECT_EQ(news(), c.messages) << c.record;
        std::string off;
        for (std::size_t k = 0; k < 8; ++k) {
            // The array counts from 0 and the expected strings from 1, so RANKFILE at index 4
            // appears as "5".
            if (s->out.L_NOHEADER[k]) off += std::to_string(k + 1);
        }
        EXPECT_EQ(off, c.off) << c.record;
    }
}

struct Formats {
    std::string thr, rnk, pst, plt, mxd, file_format;
};

Formats formats_of(const plumex::State& s)
{
    const plumex::Output& u = s.out;
    // The values must follow the member order of `Formats`. All six are strings, so two in the
    // wrong order would still compile. They are copies, so a result taken before a record is fed
    // keeps the old formats.
    return {std::string(u.THRFRM.trimmed()), std::string(u.RNKFRM.trimmed()),
            std::string(u.PSTFRM.trimmed()), std::string(u.PLTFRM.trimmed()),
            std::string(u.MXDFRM.trimmed()), std::string(u.FILE_FORMAT.trimmed())};
}

TEST_F(OusetTest, FileformExponentialWithOneOutputType)
{
    feed("OU FILEFORM EXPONENTIAL");
    const Formats f = formats_of(*s);
    EXPECT_EQ(f.file_format, "EXP");
    EXPECT_EQ(f.thr, "(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,E13.6)");
    EXPECT_EQ(f.rnk, "(1X,I6,1X,E13.6,1X,I8.8,2(1X,F13.5),3(1X,F7.2),2X,A8)");
    EXPECT_EQ(f.pst, "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)");
    EXPECT_EQ(f.plt, "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),3X,A5,2X,A8,2X,A5,5X,A8,2X,I8)");
    EXPECT_EQ(f.mxd, "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)");

    // With design values the plot file takes ten value and date pairs.
    start();
    s->opt.NO2AVE = true;
    feed("OU FILEFORM EXP");
    // In a Fortran format the colon ends the output once no items are left, so a line may hold
    // fewer than ten pairs.
    EXPECT_EQ(formats_of(*s).plt,
              "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,"
              "10(E13.6,2X,I8.8,2X:))");
}

TEST_F(OusetTest, FileformRecordsThatChangeNoFormat)
{
    struct Case {
        std::string options, record, file_format;
        V messages;
    };
    // With two output types, EXP is stored as the file format but the format strings stay as they
    // were. The refused records leave FIX in place, which is also what a fresh state holds.
    const std::vector<Case> cases = {
        {"CONC DDEP", "OU FILEFORM EXP", "EXP", {}},
        {"CONC", "OU FILEFORM FIXED", "FIX", {}},
        {"CONC", "OU FILEFORM EXP X", "FIX", {"E202 FILEFORM"}},
        {"CONC", "OU FILEFORM", "FIX", {"E200 FILEFORM"}},
        {"CONC", "OU FILEFORM E", "FIX", {"E203 FORMAT"}},
    };
    for (const Case& c : cases) {
        start("1 24", c.options);
        Formats before = formats_of(*s);
        feed(c.record);
        EXPECT_EQ(news(), c.messages) << c.record;
        const Formats after = formats_of(*s);
        EXPECT_EQ(after.file_format, c.file_format) << c.record;
        before.file_format = c.file_format;
        EXPECT_EQ(std::vector({after.thr, after.rnk, after.pst, after.plt, after.mxd}),
                  std::vector({before.thr, before.rnk, before.pst, before.plt, before.mxd}))
            << c.record;
    }
}

// ---------------------------------------------------------------------
// RECTABLE, MAXTABLE and DAYTABLE.

TEST_F(OusetTest, RectableRecords)
{
    struct Case {
        std::string record;
        std::set<std::pair<int, int>> marked;  // (rank, period index)
        // The highest rank marked, or 0 when the record marks none.
        int nhival;
        V messages;
    };
    // Periods 1, 3, 8 and 24 hours; ranks up to 10.
    const std::vector<Case> cases = {
        {"OU RECTABLE 24 FIRST SECOND", {{1, 4}, {2, 4}}, 2, {}},
        {"OU RECTABLE 24 1-2", {{1, 4}, {2, 4}}, 2, {}},
        {"OU RECTABLE 24 1ST 2ND", {{1, 4}, {2, 4}}, 2, {}},
        {"OU RECTABLE ALLAVE 2ND-4TH",
         {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4},
          {4, 4}},
         4,
         {}},
        {"OU RECTABLE 1-24 1", {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, 1, {}},
        {"OU RECTABLE 2-8 1", {{1, 2}, {1, 3}}, 1, {}},
        {"OU RECTABLE 3-1 1", {}, 0, {"E203 AVEPER"}},
        {"OU RECTABLE 24 2.9", {{2, 4}}, 2, {}},
        {"OU RECTABLE 24 3.7", {{3, 4}}, 3, {}},
        {"OU RECTABLE 2.5 1", {{1, 2}}, 1, {}},
        {"OU RECTABLE 7.6 1", {{1, 3}}, 1, {}},
        {"OU RECTABLE 24 1-TENTH",
         {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}, {10, 4}},
         10,
         {}},
        {"OU RECTABLE 24 5-3", {}, 0, {}},
        // A bad rank field is passed over; the good ones still count.
        {"OU RECTABLE 24 0 2", {{2, 4}}, 2, {"E203 HIVALU"}},
        {"OU RECTABLE 24 1000", {}, 0, {"E203 HIVALU"}},
        {"OU RECTABLE 24 ELEVENTH 1", {{1, 4}}, 1, {"E203 HIVALU"}},
        {"OU RECTABLE 24 11", {}, 0, {"E290 NVAL=     10"}},
        {"OU RECTABLE 12 1", {}, 0, {"E203 AVEPER"}},
        {"OU RECTABLE X 1", {}, 0, {"E208 RECTABLE", "E203 AVEPER"}},
        {"OU RECTABLE MONTH 1", {}, 0, {"E208 RECTABLE", "E203 AVEPER"}},
        // A range whose lower bound is no number starts at 0 hours.
        {"OU RECTABLE X-3 1", {{1, 1}, {1, 2}}, 1, {"E208 RECTABLE"}},
        {"OU RECTABLE 1-X 1", {}, 0, {"E208 RECTABLE", "E203 AVEPER"}},
        {"OU RECTABLE", {}, 0, {"E200 RECTABLE"}},
        {"OU RECTABLE 24", {}, 0, {"E201 RECTABLE"}},
        {"OU RECTABLE 24 1 2 3 4 5 6 7 8 9 10 1", {}, 0, {"E202 RECTABLE"}},
    };
    for (const Case& c : cases) {
        start();
        feed(c.record);
        EXPECT_EQ(news(), c.messages) << c.record;
        std::set<std::pair<int, int>> marked;
        // Goes over all ten ranks and four periods, so a mark in a place the case does not list
        // fails the comparison too.
        for (int n = 1; n <= 10; ++n) {
            for (int p = 1; p <= 4; ++p) {
                if (s->out.NHIAVE(n, p) == 1) marked.insert({n, p});
            }
        }
        EXPECT_EQ(marked, c.marked) << c.record;
        EXPECT_EQ(s->out.NHIVAL, c.nhival) << c.record;
    }
}

TEST_F(OusetTest, RectableRecordsAccumulate)
{
    // The bad field X draws E203, but 6TH before it is still marked for both periods of the range,
    // 3 and 8 hours. NHIVAL ends as the highest rank of the three records.
    feed({"OU RECTABLE 24 3", "OU RECTABLE 1 1", "OU RECTABLE 3-8 6TH X"});
    EXPECT_EQ(news(), V{"E203 HIVALU"});
    EXPECT_EQ(s->out.NHIVAL, 6);
    EXPECT_EQ(s->out.NHIAVE(3, 4), 1);
    EXPECT_EQ(s->out.NHIAVE(1, 1), 1);
    EXPECT_EQ(s->out.NHIAVE(6, 2) + s->out.NHIAVE(6, 3), 2);
    // Every period named keeps its high values.
    EXPECT_EQ(std::vector({s->out.INHI(1), s->out.INHI(2), s->out.INHI(3), s->out.INHI(4)}),
              std::vector({1, 1, 1, 1}));
}

TEST_F(OusetTest, RectableRankAboveTheRankDimension)
{
    // Rank 6 would pass under the limit of 10 from `start()`, so E290 here shows that the check
    // reads NVAL. The number is right-aligned in seven columns, which fills the twelve of the
    // detail.
    s->sz.NVAL = 5;  // as the pre-scan would find it
    feed("OU RECTABLE 24 6");
    EXPECT_EQ(news(), V{"E290 NVAL=      5"});
    EXPECT_EQ(message_records().back().detail, "NVAL=      5");
}

TEST_F(OusetTest, RectableMonthWithMonthlyAverages)
{
    start("24 MONTH");
    // The same keyword field draws E208 and E203 in a run without monthly averages. Here MONTH is
    // the second period, hence index 2.
    feed("OU RECTABLE MONTH SECOND");
    EXPECT_EQ(news(), V{});
    EXPECT_EQ(s->out.NHIAVE(2, 2), 1);
    EXPECT_EQ(s->out.NHIAVE(2, 1), 0);
}

TEST_F(OusetTest, MaxtableRecords)
{
    plumex::Output& u = s->out;
    feed({"OU MAXTABLE 24 5", "OU MAXTABLE 24 7", "OU MAXTABLE 3 X", "OU MAXTABLE 12 5",
          "OU MAXTABLE 24", "OU MAXTABLE 24 5 6"});
    // Repeats draw no E135. The last two records, with too few and too many fields, leave the
    // count of 7 as it was.
    EXPECT_EQ(news(), (V{"E208 MAXTABLE", "E203 AVEPER", "E201 MAXTABLE", "E202 MAXTABLE"}));
    // The second count of the 24-hour period is kept; the 3-hour period
    // is marked although its count was no number.
    EXPECT_EQ(std::vector({u.MAXAVE(1), u.MAXAVE(2), u.MAXAVE(3), u.MAXAVE(4)}),
              std::vector({0, 1, 0, 1}));
    EXPECT_EQ(std::vector({u.IMXVAL(1), u.IMXVAL(2), u.IMXVAL(3), u.IMXVAL(4)}),
              std::vector({0, 0, 0, 7}));

    feed("OU MAXTABLE ALLAVE 50.4");
    EXPECT_EQ(std::vector({u.MAXAVE(1), u.MAXAVE(2), u.MAXAVE(3), u.MAXAVE(4)}),
              std::vector({1, 1, 1, 1}));
    EXPECT_EQ(std::vector({u.IMXVAL(1), u.IMXVAL(2), u.IMXVAL(3), u.IMXVAL(4)}),
              std::vector({50, 50, 50, 50}));
    EXPECT_EQ(s->rs.INUM, 50);

    feed("OU MAXTABLE MONTH 5");  // no monthly averages
    // E208 alone, whereas RECTABLE MONTH in such a run draws E203 as well.
    EXPECT_EQ(news(), V{"E208 MAXTABLE"});
}

TEST_F(OusetTest, DaytableRecords)
{
    struct Case {
        std::string periods, record;
        std::vector<int> idytab;
        bool daytab;
        V messages;
    };
    // DAYTAB turns true when the whole record is accepted; a bad field leaves it false even though
    // periods before it are marked. Reading stops at the bad field: in 24 5 1 the final 1 is not
    // marked. MONTH without monthly averages draws E208 when it comes first, but after a good
    // period it passes without a message. Three fields for two periods are too many and mark
    // nothing.
    const std::vector<Case> cases = {
        {"1 3 8 24", "OU DAYTABLE ALLAVE 24", {1, 1, 1, 1}, true, {}},
        {"1 3 8 24", "OU DAYTABLE 24 3", {0, 1, 0, 1}, true, {}},
        // The periods before the bad one stay marked.
        {"1 3 8 24", "OU DAYTABLE 24 5 1", {0, 0, 0, 1}, false, {"E203 AVEPER"}},
        {"1 3 8 24", "OU DAYTABLE 1 X", {1, 0, 0, 0}, false, {"E208 DAYTABLE"}},
        {"1 3 8 24", "OU DAYTABLE MONTH", {0, 0, 0, 0}, false, {"E208 DAYTABLE"}},
        {"1 3 8 24", "OU DAYTABLE 1 MONTH", {1, 0, 0, 0}, true, {}},
        {"1 24 MONTH", "OU DAYTABLE MONTH", {0, 0, 1}, true, {}},
        {"1 24 MONTH", "OU DAYTABLE 24 MONTH", {0, 1, 1}, true, {}},
        {"1 24", "OU DAYTABLE 1 24 1", {0, 0}, false, {"E202 DAYTABLE"}},
        {"1 24", "OU DAYTABLE", {0, 0}, false, {"E200 DAYTABLE"}},
    };
    for (const Case& c : cases) {
        start(c.periods);
        feed(c.record);
        EXPECT_EQ(news(), c.messages) << c.record;
        std::vector<int> idytab;
        // Runs to NUMAVE, so the list has one entry for each period of the case, with MONTH
        // counted as a period: "1 24 MONTH" gives three.
        for (int p = 1; p <= s->opt.NUMAVE; ++p) idytab.push_back(s->out.IDYTAB(p));
        EXPECT_EQ(idytab, c.idytab) << c.record;
        EXPECT_EQ(s->out.DAYTAB, c.daytab) << c.record;
    }
}

}  // namespace
