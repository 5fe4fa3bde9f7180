// Whole stage-1 runs of the UPPERAIR pathway: a TD-6201 archive extracted
// (EXTRACT named before DATA, its file new) and assessed into QAOUT; the
// runs that do not extract; QAOUT in a METPREP run.
#include <string>
#include <vector>

#include "tests/skyvan/data/archives.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

const std::string JOB = "JOB\n   REPORT report.out\n   MESSAGES messages.out\n";

class UpperairRunTest : public InFolderTest {
protected:
    void SetUp() override
    {
        InFolderTest::SetUp();
        write_file(dir / "ua.arc",
                   td6201("72201", 95, 7, 1, 12,
                          {{10000, 10, 250, 60, 180, 3}, {9500, 450, 220, 60, 190, 5}, {9450, 500, 215, 60, 200, 6},
                           {9000, 950, 190, 50, 210, 7}}) +
                       "\n" + td6201("72201", 95, 7, 2, 0, {{10000, 20, 300, 40, 0, 0}, {9000, 1000, 220, 40, 90, 0}}) +
                       "\n");
    }
    SkyvanRun run(const std::string& upperair) { return run_skyvan(dir, JOB + "UPPERAIR\n" + upperair); }
    // The records of a stage file that are not header records.
    std::vector<std::string> data_records(const std::string& name)
    {
        std::vector<std::string> out;
        for (const std::string& l : read_lines(dir / name)) {
            if (!l.starts_with("*")) out.push_back(l);
        }
        return out;
    }
};

const std::string REST = "   XDATES 1995/7/1 TO 1995/7/2\n   LOCATION 00072201 30.12N 93.22W 6\n";

// The 950-mb level goes (MODIFY: within 1% of 945 mb), the calm level's
// direction becomes 0; the extract's records follow its own headers and
// QAOUT holds the same soundings.
TEST_F(UpperairRunTest, ExtractionAndQa)
{
    const SkyvanRun r = run("   EXTRACT ua.ext\n   DATA ua.arc 6201FB\n   QAOUT ua.qa\n   MODIFY\n" + REST);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> extract = read_lines(dir / "ua.ext");
    const auto at = std::find(extract.begin(), extract.end(), "*     *** UPPER AIR EXTRACTION");
    ASSERT_NE(at, extract.end());
    ASSERT_GE(extract.end() - at, 3);
    EXPECT_EQ(at[1], "*     *** SOUNDING MODIFICATIONS ARE 'ON' ");
    EXPECT_EQ(at[2], "*** EOH: END OF UPPERAIR EXTRACT HEADERS");
    const std::vector<std::string> soundings = {" 95070106    3",
                                                "  10000      0    250    167    180     30",
                                                "   9450    490    215    134    200     60",
                                                "   9000    940    190     84    210     70",
                                                " 95070118    2",
                                                "  10000     10    300    149      0      0",
                                                "   9000    990    220     78      0      0"};
    EXPECT_EQ(data_records("ua.ext"), soundings);
    EXPECT_EQ(data_records("ua.qa"), soundings);
    EXPECT_TRUE(has_line(read_lines(dir / "ua.qa"), "*** EOH: END OF UPPERAIR QA HEADERS"));
    EXPECT_EQ(holding(r.messages, " I32 "), (std::vector<std::string>{
                                                "       1 UPPERAIR   I32 MANDEL  : 95 7 1/ 6;   950.mb - MANDATORY LEVEL DELETED",
                                                "       1 UPPERAIR   I32 CALMS   : 95 7 1/18; LVL  2 -CALM, DIR'N SET TO 0"}));
    EXPECT_TRUE(has_line(r.messages, "         UPPERAIR   I39  UAEXT  :   2 SOUNDINGS EXTRACTED"));
}

// DATA without XDATES, and a CHK_SYNTAX run: no extraction.
TEST_F(UpperairRunTest, RunsThatDoNotExtract)
{
    SkyvanRun r = run("   DATA ua.arc 6201FB\n   EXTRACT ua.ext\n   LOCATION 00072201 30.12N 93.22W 6\n");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.messages, "         JOB        E25 UAEXST  : SUMMARY: UPPERAIR 'XDATES' MISSING/IN ERROR"));
    EXPECT_FALSE(has_line(read_lines(dir / "ua.ext"), "*     *** UPPER AIR EXTRACTION"));

    r = run_skyvan(dir, JOB + "   CHK_SYNTAX\nUPPERAIR\n   DATA ua.arc 6201FB\n   EXTRACT ua.ext\n" + REST);
    EXPECT_FALSE(has_line(read_lines(dir / "ua.ext"), "*     *** UPPER AIR EXTRACTION"));
    EXPECT_TRUE(holding(r.messages, " I39 ").empty());
}

// No sounding of the LOCATION station: E31 and the archive's scan report,
// which the message summary copies to the message file.
TEST_F(UpperairRunTest, ScanReportOfNoMatch)
{
    const SkyvanRun r = run("   DATA ua.arc 6201FB\n   EXTRACT ua.ext\n   XDATES 1995/7/1 TO 1995/7/2\n"
                            "   LOCATION 00072202 30.12N 93.22W 6\n");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.messages, "         UPPERAIR   E31 GET620  : NO SOUNDINGS RETRIEVED; NO OTHER ERRORS"));
    const auto scan = [&](const std::string& text) { return holding(r.messages, text).size(); };
    EXPECT_EQ(scan("   Check the WBAN# on the LOCATION input image"), 1U);
    EXPECT_EQ(scan("CONTENTS FOR UNIT  10, FILE: ua.arc"), 1U);
    EXPECT_EQ(scan("           72201    95  7  1 12  182      7  2  0  183"), 1U);
}

// A QA-only run whose EXTRACT file does not exist: E08 and the E25.
TEST_F(UpperairRunTest, QaOnlyWithoutTheExtract)
{
    const SkyvanRun r = run("   EXTRACT none.ext\n   QAOUT ua.qa\n" + REST);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.messages, "         UPPERAIR   E08 UAQAST  : Failed to open EXTRACT file on the UPPERAIR pathway"));
    EXPECT_TRUE(has_line(r.messages, "         JOB        E25 UAQAST  : SUMMARY: UPPERAIR 'EXTRACT' MISSING/IN ERROR"));
    EXPECT_FALSE(fs::exists(dir / "none.ext"));
}

// QAOUT in a METPREP run: the name kept, no file made.
TEST_F(InFolderTest, QaoutInStageThreeOpensNothing)
{
    take("UPPERAIR", 1, 3);
    take("   QAOUT ua.qa", 2, 3);
    EXPECT_EQ(s->run.STATUS(skyvan::UPPERAIR, skyvan::QAOUT), 2);
    EXPECT_EQ(common::trimr(s->path(skyvan::UPPERAIR).QAOUT_FILE), "ua.qa");
    EXPECT_FALSE(fs::exists(dir / "ua.qa"));
}

}  // namespace
}  // namespace skyvan_test
