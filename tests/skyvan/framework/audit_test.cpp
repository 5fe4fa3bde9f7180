// The stage-1 QA audit: the sections of the upper-air, surface and onsite
// data, their rows and test values, the supplements copied from the copy
// file and the tower heights filled in from the data.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/report.hpp"
#include "skyvan/framework/state.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::JOB;
using skyvan::ONSITE;
using skyvan::SURFACE;
using skyvan::UPPERAIR;

// Runs the stage-1 audit on counts that a test puts straight into the state, with no data read. A
// test marks pathways with qa(), sets flags and counts, may supply a copy file with dev70(), and
// then compares the lines that audit() returns. In the count arrays the last index is 1 for
// accepted, 2 for missing, 3 for below the lower bound and 4 for above the upper bound.
class AuditTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        open(s->units.IRPT, "report.out");
        // The same status that an accepted REPORT record leaves, set by hand because no runstream
        // is read here.
        s->run.STATUS(JOB, skyvan::REPORT) = 2;
    }
    // The file is emptied on each open. The action matters to the read-error test, which opens the
    // copy file for writing only so that reading it fails.
    void open(int unit, const std::string& name, platform::Action action = platform::Action::readwrite)
    {
        platform::OpenSpec o;
        o.file = (dir / name).string();
        o.status = platform::FileStatus::replace;
        o.action = action;
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
    // Supplement text stands between two equal marker lines, $UAUA$ for upper air and $SFSF$ for
    // surface; lines outside the pair are not copied to the report.
    void dev70(const std::string& text)
    {
        open(s->units.DEV70, "dev70.tmp");
        EXPECT_TRUE(platform::ok(s->io.write_text(s->units.DEV70, text)));
    }
    // Pathway numbers count from 1 while PATHSTAT is indexed from 0, hence the subtraction.
    void qa(int ipath) { s->run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = 2; }
    // Returns the whole report so far. The unit stays open between calls, so a second call in one
    // test also returns the lines of the first.
    std::vector<std::string> audit()
    {
        int istage = 1;
        skyvan::audit(*s, istage, ierr);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.IRPT)));
        return read_lines(dir / "report.out");
    }
    // Starts at a value that no test expects, so a 0 found afterwards was set by the audit itself.
    int ierr = -1;
};

// A row of the table, laid out column by column: the name in 8-11, the
// total in 15-19, the missing, lower and upper counts in 24-28, 31-35 and
// 38-42, the percentage in 47-52 and the test values in 56-63, 65-71 and
// 73-79 with commas in 64 and 72.
std::string row(const std::string& name, int total, int miss, int below, int above, const std::string& pct,
                double t1, double t2, double t3)
{
    char buf[100];
    // The empty strings printed with a width make the blank gaps between columns. The line comes
    // to 79 characters, which fits the buffer with its terminator. The total is passed in, not
    // summed, and must include the accepted values as well as the three violation counts.
    std::snprintf(buf, sizeof buf, "%7s%-4s%3s%5d%4s%5d%2s%5d%2s%5d%4s%6s%3s%8.1f,%7.1f,%7.1f", "", name.c_str(), "",
                  total, "", miss, "", below, "", above, "", pct.c_str(), "", t1, t2, t3);
    return buf;
}

// The first heading line of a section: its label in columns 2-13, the
// violation summary in 23-53, the test values in 57-79.
std::string heading(const std::string& label)
{
    // The label must be exactly 12 characters, blanks included, since it is not padded here: 1 +
    // 12 + 9 = 22 columns come before the violation summary.
    return " " + label + std::string(9, ' ') + "|------VIOLATION SUMMARY------|   |-----TEST VALUES-----|";
}

// The lines from the first that is from up to the end.
std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& first)
{
    // The result is empty when the line is not found, so callers assert the size before they index
    // into it.
    auto it = std::find(lines.begin(), lines.end(), first);
    return {it, lines.end()};
}

// The label keeps its 12-column width here too, which is why several blanks stand before
// SOUNDINGS.
const std::string NO_UA_TRAIL = "     THERE IS NO AUDIT TRAIL FOR    SOUNDINGS";
const std::string CONCLUDES = "     THIS CONCLUDES THE AUDIT TRAIL";

TEST_F(AuditTest, UpperAirWithoutAuditedVariableWritesOnlyTheNoTrailLine)
{
    qa(UPPERAIR);
    const auto r = audit();
    // Compared from the end of the report, because the general summary comes before the audit and
    // its length does not matter here.
    const std::vector<std::string> tail = {"", "", "                        **** SUMMARY OF THE QA AUDIT ****", "",
                                           NO_UA_TRAIL, "", CONCLUDES};
    ASSERT_GE(r.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(r.end() - static_cast<long>(tail.size()), r.end()), tail);
    EXPECT_TRUE(has_line(r, "              ***   SKYVAN Data Processing Finished Successfully   ***"));
    EXPECT_EQ(ierr, 0);
}

TEST_F(AuditTest, UpperAirLayersRowsNoteAndSupplement)
{
    qa(UPPERAIR);
    auto& q = s->qaaudit;
    // Every variable gets one accepted value in every layer, so a row that is absent below was
    // left out by a rule of the audit and not for want of data.
    for (int v = 1; v <= 10; ++v) q.ua_flag(v) = 1;
    for (int l = 1; l <= 10; ++l) {
        for (int v = 1; v <= 10; ++v) q.UAAUDT(v, l, 1) = 1;
    }
    // Two accepted and one below the bound give a total of 3 and 2 / 3 = 66.67 percent.
    q.UAAUDT(3, 1, 1) = 2;  // UATT at the surface: 2 of 3 accepted
    q.UAAUDT(3, 1, 3) = 1;
    q.UAAUDT(7, 4, 1) = 0;  // UASS has no values in layer 4: no row there
    dev70("$UAUA$  \n        In addition, the soundings had notes\n$UAUA$  \nnot copied\n");
    const auto r = from(audit(), heading("   SOUNDINGS"));
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[1], "               TOTAL     #     LOWER  UPPER      %      MISSING   LOWER   UPPER");
    EXPECT_EQ(r[2], "               # OBS  MISSING  BOUND  BOUND  ACCEPTED     FLAG    BOUND   BOUND");
    EXPECT_EQ(r[3], "             SURFACE");
    EXPECT_EQ(r[4], row("UAPR", 1, 0, 0, 0, "100.00", 99999, 5000, 10999));
    EXPECT_EQ(r[6], row("UATT", 3, 0, 1, 0, " 66.67", -9990, -350, 350));
    EXPECT_EQ(r[9], row("UAWS", 1, 0, 0, 0, "100.00", 9990, 0, 500));
    EXPECT_EQ(r[10], "           0 -  500M");  // layer 1 stops at UAWS
    const std::vector<std::string> labels = {"           0 -  500M", "         500 - 1000M", "        1000 - 1500M",
                                             "        1500 - 2000M", "        2000 - 2500M", "        2500 - 3000M",
                                             "        3000 - 3500M", "        3500 - 4000M", "             > 4000M"};
    // A full layer takes 11 lines, its label and ten rows, so the labels fall at 10, 21 and 32.
    // Layer 4, at 32, is one row short, which puts the next label at 42 instead of 43.
    std::size_t at = 10;
    for (std::size_t i = 0; i < labels.size(); ++i, at += 11) {
        EXPECT_EQ(r[at], labels[i]);
        if (i == 2) --at;  // layer 4 lacks UASS
    }
    EXPECT_EQ(r[17], row("UASS", 1, 0, 0, 0, "100.00", -9999, 0, 5));  // layer 2
    // Label at 32, six rows at 33 to 38, and UADS directly after them because the UASS row is
    // skipped.
    EXPECT_EQ(r[39], row("UADS", 1, 0, 0, 0, "100.00", -9999, 0, 90));  // layer 4: UAWS, then UADS
    const std::vector<std::string> tail = {
        " ",
        " NOTE: Test values were also multiplied by the same factors applied to the data",
        "       (see Appendix B of the SKYVAN User's Guide)",
        " ",
        common::fit("        In addition, the soundings had notes", 80),  // copied as 80 columns
        "",
        CONCLUDES};
    EXPECT_EQ(std::vector<std::string>(r.end() - static_cast<long>(tail.size()), r.end()), tail);
}

TEST_F(AuditTest, SurfaceRowsSplitPackedVariablesAndCopyTheirSupplement)
{
    qa(SURFACE);
    auto& q = s->qaaudit;
    q.sf_flag(5) = 1;  // TSKC
    q.sf_flag(6) = 1;  // ALC1
    // A packed bound holds both halves in one number: 8300 splits into 8 for AL and 300 for C1,
    // the upper bounds expected in their two rows below.
    q.SFUB[5] = 8300;
    // The halves are counted apart, the first in SFAUD1 and the second in SFAUD2. AL has 2
    // accepted and 1 above, so 2 of 3; C1 has 4 missing out of 4, so 0.00 percent.
    q.SFAUD1(6, 1) = 2;
    q.SFAUD1(6, 4) = 1;
    q.SFAUD2(6, 2) = 4;
    q.SFAUDT(22, 1) = 2;  // WSPD: 2 of 3
    q.SFAUDT(22, 2) = 1;
    dev70("header\n$SFSF$  \n        surface notes\n$SFSF$  \n");
    const auto r = from(audit(), heading("SURFACE DATA"));
    ASSERT_GE(r.size(), 10u);
    // Unlike an upper-air row, a surface row with no values is still written, with 0.00 as its
    // percentage although the total is zero.
    EXPECT_EQ(r[3], row("TS  ", 0, 0, 0, 0, "  0.00", 99, 0, 10));
    EXPECT_EQ(r[4], row("  KC", 0, 0, 0, 0, "  0.00", 99, 0, 10));
    EXPECT_EQ(r[5], row("AL  ", 3, 0, 0, 1, " 66.67", 9, 0, 8));
    EXPECT_EQ(r[6], row("  C1", 4, 4, 0, 0, "  0.00", 999, 0, 300));
    EXPECT_EQ(r[7], row("TMPD", 0, 0, 0, 0, "  0.00", 999, -300, 400));  // audited by default, no values
    EXPECT_EQ(r[8], row("WDIR", 0, 0, 0, 0, "  0.00", 999, 0, 36));
    EXPECT_EQ(r[9], row("WSPD", 3, 1, 0, 0, " 66.67", 999, 0, 500));
    const std::vector<std::string> tail = {"       (see Appendix B of the SKYVAN User's Guide)", " ", " ",
                                           common::fit("        surface notes", 80), "", CONCLUDES};
    EXPECT_EQ(std::vector<std::string>(r.end() - static_cast<long>(tail.size()), r.end()), tail);
}

TEST_F(AuditTest, SyntaxCheckShowsTheNoAuditBoxAndDottedRowsWithoutSupplement)
{
    // With the syntax check on, the audit shows which variables and test values were set up,
    // without counts, and leaves the supplement out even though the copy file holds one.
    s->run.STATUS(JOB, skyvan::CHK_SYNTAX) = 2;
    qa(UPPERAIR);
    qa(SURFACE);
    s->qaaudit.ua_flag(1) = 1;
    s->qaaudit.sf_flag(5) = 1;
    dev70("$SFSF$  \n        surface notes\n$SFSF$  \n");
    const auto r = audit();
    const std::string stars = "                  " + std::string(46, '*');
    const auto box = from(r, stars);
    ASSERT_GE(box.size(), 4u);
    EXPECT_EQ(box[1], "                  ***   NO AUDIT; INPUT IMAGES CHECKED ONLY  ***");
    EXPECT_EQ(box[2], stars);
    // 13 + 43 = 56 columns come first, so the test values start in column 57 as in the full
    // heading.
    const auto ua = from(r, "    SOUNDINGS" + std::string(43, ' ') + "|-----TEST VALUES-----|");
    ASSERT_GE(ua.size(), 4u);
    EXPECT_EQ(ua[1], "                                                        MISSING   LOWER   UPPER");
    EXPECT_EQ(ua[2], "                                                          FLAG    BOUND   BOUND");
    EXPECT_EQ(ua[3], "             SURFACE");  // no rows: nothing was counted
    // The dots fill columns 15 to 54, where the full row has its counts and percentage.
    const std::string dots(40, '.');
    EXPECT_TRUE(has_line(r, "       TS     " + dots + "     99.0,    0.0,   10.0"));
    EXPECT_TRUE(has_line(r, "         KC   " + dots + "     99.0,    0.0,   10.0"));
    EXPECT_TRUE(holding(r, "surface notes").empty());
    EXPECT_TRUE(holding(r, "VIOLATION").empty());
}

TEST_F(AuditTest, MissingTowerHeightsAreFilledFromTheFirstHourAndChecked)
{
    qa(UPPERAIR);
    qa(ONSITE);
    dev70("");
    auto& o = s->onsite;
    o.NLEV = 3;
    o.OSHT = {};
    o.OSHT[0] = 5.0F;
    // 9999 marks a height as missing. The audit takes it from the first hour's data, 12 m for
    // level 2 and 9 m for level 3; as 9 is below 12, the filled heights are out of order and E27
    // follows.
    o.OSHT[1] = 9999.0F;
    o.OSHT[2] = 9999.0F;
    o.OSVOBS(1, 2, 1) = 12.0F;
    o.OSVOBS(1, 3, 1) = 9.0F;
    for (int l = 1; l <= 3; ++l) s->qaaudit.OSVAUD(l, 8) = 1;  // WD
    s->qaaudit.OSAUD2(2, 8, 1) = 3;
    const auto r = audit();
    // The height error is returned to the caller, yet the tables are still written in full, as the
    // checks below show.
    EXPECT_EQ(ierr, 1);
    EXPECT_FLOAT_EQ(o.OSHT[1], 12.0F);
    EXPECT_FLOAT_EQ(o.OSHT[2], 9.0F);
    EXPECT_EQ(holding(messages(), "E27"),
              std::vector<std::string>{"         ONSITE     E27    AUDIT: ONSITE height level  3 is lower than level  2;"
                                       "    9.00 vs.   12.00"});
    // With upper air and onsite both audited, the onsite part goes to a second page; onsite alone
    // stays on the first, as the next test checks.
    const auto page2 = from(r, "          THE AUDIT IS CONTINUED ON THE NEXT PAGE");
    ASSERT_FALSE(page2.empty());
    EXPECT_TRUE(has_line(page2, "                   **** SUMMARY OF THE QA AUDIT, CONTINUED ****"));
    EXPECT_TRUE(has_line(page2, "     THERE IS NO AUDIT TRAIL FOR SITE SCALARS"));
    const auto tower = from(page2, heading("SITE VECTORS"));
    ASSERT_GE(tower.size(), 10u);
    EXPECT_EQ(tower[3], "      5.00 M");
    EXPECT_EQ(tower[4], row("WD  ", 0, 0, 0, 0, "  0.00", 999, 0, 360));
    EXPECT_EQ(tower[5], "     12.00 M");
    EXPECT_EQ(tower[6], row("WD  ", 3, 0, 0, 0, "100.00", 999, 0, 360));
    EXPECT_EQ(tower[7], "      9.00 M");
    EXPECT_EQ(holding(r, "Page").size(), 2u);

    // As the main program does: the processing error ends the run
    // unsuccessfully.
    s->run.PRCERR = 1;
    int istage = 1;
    ::testing::internal::CaptureStdout();
    // The closing banner follows the error flag, so the report must now hold the unsuccessful
    // wording.
    skyvan::sumry2(*s, istage);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.IRPT)));
    EXPECT_TRUE(has_line(read_lines(dir / "report.out"),
                         "              ***  SKYVAN Data Processing Finished UN-successfully ***"));
}

TEST_F(AuditTest, GivenTowerHeightsStandAndOnsiteAloneStaysOnThePage)
{
    qa(ONSITE);
    auto& o = s->onsite;
    o.NLEV = 3;
    o.OSHT = {};
    o.OSHT[0] = 10.0F;
    // Height order is checked for heights filled from the data, not for given ones, so 5 m above a
    // 10 m level raises no E27.
    o.OSHT[1] = 5.0F;  // lower, but given
    o.OSVOBS(1, 3, 1) = 9999.0F;  // missing in the data too: 0
    o.OSHT[2] = 0.0F;
    s->qaaudit.OSVAUD(1, 7) = 1;  // TT
    s->qaaudit.os_flag(34) = 1;  // TSKC with the sky-cover range record
    // The last three values reach the TSKC row as missing flag 99, lower bound 1 and upper bound
    // 9, and the lower bound lands in OSQA(34, 3).
    o.OSQATS = {2.0F, 99.0F, 1.0F, 9.0F};
    const auto r = audit();
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(holding(r, "CONTINUED").empty());
    EXPECT_TRUE(has_line(r, row("TSKC", 0, 0, 0, 0, "  0.00", 99, 1, 9)));
    EXPECT_FLOAT_EQ(o.OSQA(34, 3), 1.0F);
    const auto tower = from(r, heading("SITE VECTORS"));
    ASSERT_GE(tower.size(), 8u);
    EXPECT_EQ(tower[3], "     10.00 M");
    EXPECT_EQ(tower[4], row("TT  ", 0, 0, 0, 0, "  0.00", 99, -30, 40));
    // TT is audited at level 1 alone, so the other two levels show their height with no row under
    // it.
    EXPECT_EQ(tower[5], "      5.00 M");
    EXPECT_EQ(tower[6], "      0.00 M");
    EXPECT_TRUE(holding(messages(), "E27").empty());
}

TEST_F(AuditTest, SupplementProblemsShortenItOnly)
{
    qa(UPPERAIR);
    qa(SURFACE);
    s->qaaudit.ua_flag(1) = 1;
    s->qaaudit.UAAUDT(1, 1, 1) = 1;
    {
        const auto r = audit();  // no copy file
        // One line for each audited pathway, upper air and surface; the audit still runs to its
        // concluding line.
        EXPECT_EQ(holding(r, "  SUPPLEMENTARY DATA ARE NOT AVAILABLE FOR PROCESSING").size(), 2u);
        EXPECT_EQ(r.back(), CONCLUDES);
    }
    // The closing marker is absent, so upper air copies its one line and then meets the end of the
    // file. Surface finds no marker of its own and meets the end too, which makes two end-of-file
    // lines.
    dev70("$UAUA$  \n        partial\n");
    {
        const auto r = audit();
        EXPECT_TRUE(has_line(r, common::fit("        partial", 80)));
        EXPECT_EQ(holding(r, "  END-OF-FILE ON DEV70 BEFORE COMPLETING SUPPLEMENTAL INFORMATION").size(), 2u);
        EXPECT_EQ(r.back(), CONCLUDES);
    }
}

TEST_F(AuditTest, CopyFileReadErrorIsAnUpperAirErrorThatTheSummaryCountsAndLists)
{
    qa(UPPERAIR);
    s->qaaudit.ua_flag(1) = 1;
    open(s->units.DEV70, "dev70.tmp", platform::Action::write);
    const auto r = audit();
    const auto err = holding(r, "  ERROR READING DEV70 WHILE PROCESSING FOR SUPPLEMENTAL INFORMATION, IOSTAT= ");
    ASSERT_EQ(err.size(), 1u);
    // The error number may differ between systems, so it is taken from the report's last 8 columns
    // and the MESSAGES line must carry the same one.
    const std::string iostat = err[0].substr(err[0].size() - 8);
    const std::string line = "         UPPERAIR   E20    AUDIT: ERROR READING DEV70, IOSTAT= " + iostat;
    EXPECT_EQ(holding(messages(), "E20"), std::vector<std::string>{line});
    EXPECT_EQ(r.back(), CONCLUDES);
    // A supplement that cannot be read is logged as an error but does not make the audit itself
    // fail.
    EXPECT_EQ(ierr, 0);

    // The message summary, on a copy file it can use.
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.DEV70)));
    // The write-only unit is closed and opened again on a new file for both reading and writing,
    // so that the summary can work with it.
    open(s->units.DEV70, "dev70b.tmp");
    int istage = 1;
    ::testing::internal::CaptureStdout();
    skyvan::sumry2(*s, istage);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.IRPT)));
    const auto rep = read_lines(dir / "report.out");
    EXPECT_TRUE(has_line(rep, line));
    EXPECT_FALSE(holding(rep, "  UPPERAIR").empty());
}

}  // namespace
}  // namespace skyvan_test
