// Message counts, the message summary and the detailed message file.
#include "plumex/framework/msgsum.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/errhdl.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::StateTest;
using V = std::vector<std::string>;

const std::string FATAL_HEAD = "   ******** FATAL ERROR MESSAGES ******** ";
const std::string WARN_HEAD = "   ********   WARNING MESSAGES   ******** ";
const std::string NONE_FATAL = "              ***  NONE  ***         ";
// This line has one trailing blank fewer than its fatal counterpart. Report lines are compared
// whole, so the two strings can't be trimmed or merged into one.
const std::string NONE_WARN = "              ***  NONE  ***        ";

// The tests record messages through errhdl, count them with terrst, print them with sumtbl and
// compare the report line by line, blanks included.
class MsgSumTest : public StateTest {
protected:
    void warn(int n)
    {
        // The line number and the detail both carry the running number, W1 to Wn, so a test can
        // tell which warning stands at a given place in a list.
        for (int i = 1; i <= n; ++i) {
            s->rs.ILINE = i;
            std::string detail(1, 'W');
            detail += std::to_string(i);
            plumex::errhdl(*s, "SO", "SOCARD", "W", "320", detail);
        }
    }
    V summary()
    {
        // terrst goes first because it takes the counts from the recorded messages, and sumtbl
        // prints those counts.
        plumex::terrst(*s);
        plumex::sumtbl(*s, s->fil.IOUNIT);
        return report();
    }
    // Lines from the first equal to from on.
    static V from(const V& lines, const std::string& first)
    {
        // When first is not among the lines, find returns end() and the result is empty, so the
        // caller's comparison fails without reading past the report.
        auto at = std::find(lines.begin(), lines.end(), first);
        return V(at, lines.end());
    }
};

TEST_F(MsgSumTest, NoMessagesShowNoneInBothLists)
{
    EXPECT_EQ(summary(), (V{" --------- Summary of Total Messages --------", "",
                            " A Total of            0 Fatal Error Message(s)",
                            " A Total of            0 Warning Message(s)",
                            " A Total of            0 Informational Message(s)", "", "",
                            FATAL_HEAD, NONE_FATAL, "", "", WARN_HEAD, NONE_WARN, ""}));
}

TEST_F(MsgSumTest, FatalAndWarningRecordsAreListedWithALeadingBlank)
{
    // Records are kept in the order E, I, W, so messages()[2] is the warning. The informational
    // message is counted but belongs in neither list.
    s->rs.ILINE = 12;
    plumex::errhdl(*s, "CO", "COCARD", "E", "100", "XX");
    plumex::errhdl(*s, "CO", "COCARD", "I", "440", "2016010101");
    warn(1);
    const V rep = summary();
    const std::string rec = messages()[0];
    EXPECT_EQ(from(rep, FATAL_HEAD), (V{FATAL_HEAD, " " + rec, "", WARN_HEAD,
                                         " " + messages()[2]}));
    EXPECT_EQ(rep[2], " A Total of            1 Fatal Error Message(s)");
    EXPECT_EQ(rep[3], " A Total of            1 Warning Message(s)");
    EXPECT_EQ(rep[4], " A Total of            1 Informational Message(s)");
}

TEST_F(MsgSumTest, NowarnSuppressesTheListButNotTheCount)
{
    warn(5);
    // Set only after the five warnings are recorded, so the option acts on the printed list and
    // leaves the count at 5.
    s->opt.NOWARN = true;
    const V rep = summary();
    EXPECT_EQ(s->msg.IWRN, 5);
    EXPECT_EQ(rep[3], " A Total of            5 Warning Message(s)");
    EXPECT_EQ(from(rep, WARN_HEAD),
              (V{WARN_HEAD, " ** WARNINGS SUPPRESSED BY NOWARN OPTION **", ""}));
}

TEST_F(MsgSumTest, ListStopsAfter999WarningsAndTheDetailedFileHoldsAll)
{
    warn(1200);
    const V rep = from(summary(), WARN_HEAD);
    // The heading, 999 listed warnings and the closing notice make 1001 lines.
    ASSERT_EQ(rep.size(), 1u + 999u + 1u);
    // rep[0] is the heading, so index 999 is the 999th warning. The detail is right-justified in
    // 12 characters and starts at 82 here, against 81 in the record itself, because the summary
    // puts a blank in front.
    EXPECT_EQ(rep[999].substr(82), "        W999");
    EXPECT_EQ(rep[1000],
              " More Than 999 Warning Messages Found.  See ERRORFIL Output for the Remainder.");
    EXPECT_EQ(s->msg.IWRN, 1200);

    // A message recorded after the summary is appended after the last record.
    plumex::errhdl(*s, "ME", "METEXT", "W", "320", "LATE");
    const V recs = messages();
    ASSERT_EQ(recs.size(), 1201u);
    EXPECT_EQ(recs[1199].substr(81), "       W1200");
    EXPECT_EQ(recs[1200].substr(81), "        LATE");

    // msgwrt writes to this unit, so it must be open before the call. It is closed again before
    // the file is read back, so that the output is complete.
    open(s->fil.IERWRT, dir / "errors.lst", platform::FileStatus::replace,
         platform::Action::write);
    plumex::msgwrt(*s);
    EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.IERWRT)));
    const V lst = read_lines(dir / "errors.lst");
    const V legend = {"",
                      "   ************ Error Message List *************",
                      "",
                      "   PW     --- Pathway",
                      "   Code   --- Error Type + Error Code",
                      "   L#     --- The Line Number Where Error Occurs",
                      "   ModNam --- Module Name In Which Error Occurs",
                      "   Hints  --- Hints For The Possible Solution",
                      "   *********************************************",
                      "",
                      "PW CODE    L#      MODNAM                       ERROR MESSAGES"
                      "                      HINTS",
                      "-- ---- ------- ------------- "
                      "-------------------------------------------------- ------------",
                      ""};
    // The detailed list has no 999 limit: 1200 warnings plus the late one, copied without the
    // leading blank of the summary.
    ASSERT_EQ(lst.size(), legend.size() + 1201u);
    EXPECT_EQ(V(lst.begin(), lst.begin() + static_cast<long>(legend.size())), legend);
    EXPECT_EQ(V(lst.begin() + static_cast<long>(legend.size()), lst.end()), recs);
}

TEST_F(MsgSumTest, HourCountsWithMissingHoursAboveTenPercent)
{
    s->hr.NTOTHRS = 1000;
    s->met.IPROC.fill(1);
    // Code 460 marks a missing hour and 440 a calm one. The 120 messages name the same hour and
    // still count 120 times: 120 of 1000 hours is 12.00 percent, above the 10 percent that brings
    // the caution.
    for (int i = 0; i < 120; ++i) plumex::errhdl(*s, "MX", "METEXT", "I", "460", "2016030101");
    plumex::errhdl(*s, "MX", "METEXT", "I", "440", "2016030102");
    s->opt.WDEP = true;
    // 12.7 mm divided by 25.4 gives the 0.500 inches of the report.
    s->met.TOTAL_PRECIP = 12.7;
    const V rep = summary();
    const V expect = {
        " A Total of          121 Informational Message(s)",
        "",
        " A Total of         1000 Hours Were Processed",
        "",
        " A Total of            1 Calm Hours Identified",
        "",
        " A Total of          120 Missing Hours Identified ( 12.00 Percent)",
        "",
        " CAUTION!:  Number of Missing Hours Exceeds 10 Percent of Total!",
        "            Data May Not Be Acceptable for Regulatory Applications.",
        "            See Section 5.3.2 of \"Meteorological Monitoring Guidance",
        "            for Regulatory Modeling Applications\" (agency guidance).",
        "",
        " Met Data File Includes      12.70 Millimeters (     0.500 Inches) of Precipitation",
        "",
        ""};
    // The first four lines (heading, blank, fatal and warning counts) are skipped. The size is
    // asserted first because the iterators below would otherwise run past a short report.
    ASSERT_GE(rep.size(), 4u + expect.size());
    EXPECT_EQ(V(rep.begin() + 4, rep.begin() + 4 + static_cast<long>(expect.size())), expect);
}

TEST_F(MsgSumTest, CalmAndMissingHoursCountOnlyInsideTheWindowAndOnProcessedDays)
{
    s->hr.NTOTHRS = 100;
    s->met.IPROC.fill(1);
    // The index is zero-based: 31 days of January plus 29 make day 60, which is element 59.
    s->met.IPROC[59] = 0;       // 29 February 2016 is not processed
    s->kw.IMSTAT[5] = 1;        // STARTEND given
    s->met.ISDATE = 2016020101;
    s->met.IEDATE = 2016033124;
    plumex::errhdl(*s, "MX", "METEXT", "I", "440", "2016010101");  // before the window
    plumex::errhdl(*s, "MX", "METEXT", "I", "440", "2016020501");
    plumex::errhdl(*s, "MX", "METEXT", "I", "440", "2016022901");  // day not processed
    plumex::errhdl(*s, "MX", "METEXT", "I", "460", "2016033124");
    plumex::errhdl(*s, "MX", "METEXT", "I", "460", "2016040101");  // after the window
    plumex::terrst(*s);
    // All five messages count as informational, but only 2016020501 is a calm hour in the window
    // on a processed day. The missing hour 2016033124 counts too, as the window includes its last
    // hour.
    EXPECT_EQ(s->msg.INFO, 5);
    EXPECT_EQ(s->msg.ICLM, 1);
    EXPECT_EQ(s->msg.IMSG, 1);
    // From a restart file the window does not apply.
    s->ctl.RSTINP = true;
    plumex::terrst(*s);
    // The hours of 1 January and 1 April are now added, while 29 February stays out because its
    // day is still not processed. A total of 2, not 3, shows that terrst starts its counts afresh.
    EXPECT_EQ(s->msg.ICLM, 2);
    EXPECT_EQ(s->msg.IMSG, 2);
    EXPECT_EQ(messages().size(), 5u);
}

}  // namespace
