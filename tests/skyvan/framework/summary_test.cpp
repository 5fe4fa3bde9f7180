// The message summary: the scan reports copied into the message file, the
// final box, the table of counts and the listings.
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/report.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::errhdl;

class SummaryTest : public SkyvanTest {
protected:
    // The base SetUp runs first because the lines after it use the fixture's state. Both units
    // must be open before summary() is called: sumry2 writes the report to IRPT and takes the scan
    // reports from DEV70.
    void SetUp() override
    {
        SkyvanTest::SetUp();
        open_new(s->units.IRPT, "report.out");
        s->run.STATUS(skyvan::JOB, skyvan::REPORT) = 2;
        open_new(s->units.DEV70, "dev70.tmp");
    }
    // Runs sumry2 with stdout captured, so that one call gives both outputs: the report lines are
    // returned and the console lines go to screen. The flush is needed because report.out is read
    // by path while its unit is still open.
    std::vector<std::string> summary(int istage)
    {
        ::testing::internal::CaptureStdout();
        skyvan::sumry2(*s, istage);
        screen = split_lines(::testing::internal::GetCapturedStdout());
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.IRPT)));
        return read_lines(dir / "report.out");
    }
    // The lines of report from the one that starts with from up to the one
    // before the one that starts with to.
    static std::vector<std::string> between(const std::vector<std::string>& report, const std::string& from,
                                            const std::string& to)
    {
        std::vector<std::string> out;
        // Stays false until from is met, so a line starting with to that comes earlier does not
        // end the search. If from never appears the result is empty; if to never appears the
        // result runs to the end of the report, which the warning check uses by passing "no such
        // line".
        bool in = false;
        for (const auto& l : report) {
            if (l.rfind(to, 0) == 0 && in) break;
            if (l.rfind(from, 0) == 0) in = true;
            if (in) out.push_back(l);
        }
        return out;
    }
    // Replaced at each call of summary(), so it holds the console output of the latest call.
    std::vector<std::string> screen;
};

// A table row: the class letter after 4 blanks, then each count in 7
// columns and a blank, then the total in 7 columns (the blank after it
// ends nothing and is not written).
std::string row(char letter, const std::vector<int>& counts)
{
    // The width is fixed: 5 columns up to the letter, 8 for each of the eight counts and 7 for the
    // total, 5 + 64 + 7 = 76. Counts {1, 2, 0, 0, 1, 0, 0, 1} end in a total of 5.
    std::string r = "    " + std::string(1, letter);
    int total = 0;
    for (int c : counts) {
        r += common::right(std::to_string(c), 7) + " ";
        total += c;
    }
    return r + common::right(std::to_string(total), 7);
}

// Of the eight messages logged, five reach the table: T05 in 0-9, W17 and I19 in 10-19, Q48 in
// 40-49 and E85 in 70-89. E95 lies past the last column, and WDS and TDT have no number after the
// class letter.
TEST_F(SummaryTest, CountsByPathwayClassAndCodeRangeAndListsErrorsAndWarnings)
{
    s->run.PATHSTAT[skyvan::SURFACE - 1] = 2;  // QA: the Q row is shown
    // A scan report on the copy file, copied into the message file.
    EXPECT_TRUE(
        platform::ok(s->io.write_text(s->units.DEV70, "$UASCAN$\n        STATION 12345 1990-1991\n$UASCAN$\n")));
    errhdl(*s, 3, "SURFACE", "W17", "SFCARD  ", " a warning");
    errhdl(*s, 4, "SURFACE", "E85", "SFCARD  ", " an error");
    errhdl(*s, 5, "UPPERAIR", "E95", "UACARD  ", " counted in no column");
    errhdl(*s, 6, "JOB", "WDS", " SETUP  ", " ignored");
    errhdl(*s, 7, "METPREP", "TDT", "MPCARD  ", " not counted");
    errhdl(*s, 8, "METPREP", "T05", "MPCARD  ", " a time note");
    errhdl(*s, 0, "METPREP", "I19", " SETUP  ", " end of file");
    errhdl(*s, 9, "SURFACE", "Q48", "SFQA    ", " a bound");
    // Taken after the errhdl calls and before the summary, so that whatever lies past this index
    // in the message file was added by sumry2.
    const auto msg_count = messages().size();
    const auto report = summary(1);

    const auto m = messages();
    ASSERT_EQ(m.size(), msg_count + 2);
    EXPECT_EQ(m[msg_count], " ");
    // The two $UASCAN$ marker lines are not copied, and the text between them loses its leading
    // blanks and is padded to 132 columns.
    EXPECT_EQ(m[msg_count + 1], common::fit("STATION 12345 1990-1991", 132));

    EXPECT_TRUE(has_line(report, "                     EXTRACT AND/OR QA THE METEOROLOGICAL DATA"));
    const std::vector<std::string> table = {
        "                      **** SKYVAN MESSAGE SUMMARY TABLE ****",
        "",
        "          0- 9   10-19   20-29   30-39   40-49   50-59   60-69   70-89   TOTAL",
        "       " + std::string(72, '-'),
        "",
        "  UPPERAIR  ",
        row('E', {0, 0, 0, 0, 0, 0, 0, 0}),
        row('W', {0, 0, 0, 0, 0, 0, 0, 0}),
        row('I', {0, 0, 0, 0, 0, 0, 0, 0}),
        "",
        "  SURFACE   ",
        row('E', {0, 0, 0, 0, 0, 0, 0, 1}),
        row('W', {0, 1, 0, 0, 0, 0, 0, 0}),
        row('I', {0, 0, 0, 0, 0, 0, 0, 0}),
        row('Q', {0, 0, 0, 0, 1, 0, 0, 0}),
        "",
        "  METPREP   ",
        row('E', {0, 0, 0, 0, 0, 0, 0, 0}),
        row('W', {0, 0, 0, 0, 0, 0, 0, 0}),
        row('I', {0, 1, 0, 0, 0, 0, 0, 0}),
        row('T', {1, 0, 0, 0, 0, 0, 0, 0}),
        "       " + std::string(72, '-'),
        "     " + row(' ', {1, 2, 0, 0, 1, 0, 0, 1}).substr(5),
        "",
    };
    EXPECT_EQ(between(report, "                      ****", "        ****    ERROR"), table);
    // E95 is listed although the table counts it nowhere. The list goes by pathway and not by the
    // order of logging: UPPERAIR, logged fifth, stands before SURFACE, logged fourth.
    EXPECT_EQ(between(report, "        ****    ERROR", "        ****   WARNING"),
              (std::vector<std::string>{"        ****    ERROR MESSAGES    ****",
                                        "       5 UPPERAIR   E95 UACARD  : counted in no column",
                                        "       4 SURFACE    E85 SFCARD  : an error", ""}));
    // WDS is missing here as well, so a code without a number is left out of both the table and
    // the listing.
    EXPECT_EQ(between(report, "        ****   WARNING", "no such line"),
              (std::vector<std::string>{"        ****   WARNING MESSAGES   ****",
                                        "       3 SURFACE    W17 SFCARD  : a warning"}));
    // The final box, on the screen too.
    const std::string box = "              ***   SKYVAN Data Processing Finished Successfully   ***";
    EXPECT_TRUE(has_line(report, box));
    EXPECT_TRUE(has_line(screen, box));
}

TEST_F(SummaryTest, NoErrorsListNoneAndASyntaxCheckBoxesTheReportOnly)
{
    s->run.STATUS(skyvan::JOB, skyvan::CHK_SYNTAX) = 2;
    // A warning alone, so the message file is not empty and the error list still has to print its
    // NONE block.
    errhdl(*s, 3, "JOB", "W02", " SETUP  ", " a warning");
    const auto report = summary(2);
    EXPECT_EQ(between(report, "        ****    ERROR", "        ****   WARNING"),
              (std::vector<std::string>{"        ****    ERROR MESSAGES    ****", "",
                                        "               ---  NONE  ---", "", ""}));
    const std::string box = "              ***     THIS RUN ONLY CHECKS THE RUNSTREAM SETUP     ***";
    // has_line shows that the box is there; the count shows that it was written once.
    EXPECT_EQ(holding(report, "THIS RUN ONLY").size(), 1u);
    EXPECT_TRUE(has_line(report, box));
    // Unlike the box of a finished run, which the test before finds on the screen too, this one
    // leaves stdout empty.
    EXPECT_TRUE(screen.empty());
    EXPECT_TRUE(holding(report, "EXTRACT AND/OR QA").empty());  // not stage 1
}

TEST_F(SummaryTest, BoxesOfFailedProcessingAndSetupErrors)
{
    s->run.SETERR = 1;
    EXPECT_TRUE(has_line(summary(1), "              ***   Data Processing Not Completed - Setup Errors   ***"));
    // SETERR is still 1, so the second call runs with both flags set and must give the box for
    // failed processing. The check looks for a line that is present, so boxes left in the report
    // by the first call do not disturb it.
    s->run.PRCERR = 1;
    EXPECT_TRUE(has_line(summary(1), "              ***  SKYVAN Data Processing Finished UN-successfully ***"));
}

}  // namespace
}  // namespace skyvan_test
