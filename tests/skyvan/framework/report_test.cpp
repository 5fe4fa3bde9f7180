/*
 * Checks the setup report: date and time, page banner, and the summary that sumry1 writes after
 * the checks have judged the pathways. The fixture opens real files for the report unit and the
 * screen unit, sets keyword statuses by hand in place of a runstream, and compares the lines read
 * back. The last test gives a whole runstream to the program, to show that the conflict found by
 * the summary also stops a real run.
 */
#include <string>
#include <vector>

#include "skyvan/framework/report.hpp"
#include "skyvan/program/checks.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The box is 56 columns wide behind 14 blanks; the blanks inside GOOD and BAD differ so that both
// end at the same column.
const std::string STARS = sp(14) + std::string(56, '*');
const std::string GOOD = sp(14) + "***        SKYVAN Setup Finished Successfully        ***";
const std::string BAD = sp(14) + "***       SKYVAN Setup Finished UN-successfully      ***";

// The report on unit 50 and the screen (unit 6) written to files of the
// scratch folder.
class ReportTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        // An override replaces the base version, so it is called by hand, ahead of the lines that
        // use the state.
        SkyvanTest::SetUp();
        open_new(s->units.IRPT, "report.out");
        open_new(s->units.IPRT, "screen.out");
        // Status 2 marks the REPORT record as good, which sends the summary to the report file; a
        // test below lowers it to 1 and finds the summary on the screen.
        s->run.STATUS(JOB, REPORT) = 2;
        s->job.RPTNAM = "report.out";
        s->job.MSGNAM = "messages.out";
    }
    std::vector<std::string> lines(int unit, const char* name)
    {
        // The unit stays open while the file is read by name, so its output is flushed first.
        EXPECT_TRUE(platform::ok(s->io.units.flush(unit)));
        std::vector<std::string> out;
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::vector<std::string> report() { return lines(s->units.IRPT, "report.out"); }
    std::vector<std::string> screen() { return lines(s->units.IPRT, "screen.out"); }
    // The report after the banner of page 1.
    std::vector<std::string> summary()
    {
        const auto r = report();
        // The banner is six lines long. A shorter report gives an empty list, so the comparison
        // fails plainly and no iterator passes the end.
        return r.size() > 6 ? std::vector<std::string>(r.begin() + 6, r.end()) : std::vector<std::string>{};
    }
    // Keyword statuses set, then the checks and the summary of a stage
    // istage run.
    void run(int istage, std::initializer_list<std::array<int, 3>> statuses)
    {
        // Each entry is pathway, keyword, status. STATUS takes the pathway number as it is, while
        // PATHREC is indexed from zero and needs one less.
        for (const auto& k : statuses) {
            s->run.STATUS(k[0], k[1]) = k[2];
            s->run.PATHREC[static_cast<std::size_t>(k[0] - 1)] = 2;
        }
        // The checks come first because the summary reports on their verdict for each pathway.
        test(*s, istage);
        sumry1(*s, istage);
    }
    // Takes date and time from the state, so it is to be called after banner has filled them in.
    // The form feed, if wanted, is passed in first and shares the line with the title.
    std::vector<std::string> banner_lines(const std::string& first, int stage, int page)
    {
        return {first + sp(8) + "SKYVAN, A Meteorological Processor for the PLUMEX Dispersion Model",
                sp(35) + "Version  18081",
                "",
                sp(21) + "Data Processed on " + s->pos.RUNDAT + " at " + s->pos.RUNTIM,
                "",
                sp(38) + "Stage " + std::to_string(stage) + sp(26) + "Page" + sp(3) + std::to_string(page)};
    }
};

// The day is padded with a blank and the time with zeros, so the texts keep 11 and 8 columns: "
// 7-MAR-2026" and "09:05:03".
TEST_F(ReportTest, DaterFormsDateAndTime)
{
    std::string d, t;
    dater(*s, platform::ClockReading{2026, 3, 7, 9, 5, 3, 0}, d, t);
    EXPECT_EQ(d, " 7-MAR-2026");
    EXPECT_EQ(t, "09:05:03");
    dater(*s, platform::ClockReading{1999, 12, 31, 23, 59, 58, 0}, d, t);
    EXPECT_EQ(d, "31-DEC-1999");
    EXPECT_EQ(t, "23:59:58");
}

TEST_F(ReportTest, BannerFormFeedsOnlyAfterPageOne)
{
    banner(*s, 1, 1, VERSN, s->units.IRPT);
    ASSERT_EQ(s->pos.RUNDAT.size(), 11u);
    EXPECT_EQ(s->pos.RUNDAT[2], '-');
    EXPECT_EQ(s->pos.RUNTIM[5], ':');
    const std::string date = s->pos.RUNDAT;
    // Page 2 of stage 3: the page number comes before the stage. The date must be the one saved
    // from page 1, so that the pages of a report agree.
    banner(*s, 2, 3, VERSN, s->units.IRPT);
    EXPECT_EQ(s->pos.RUNDAT, date);
    auto want = banner_lines("", 1, 1);
    const auto page2 = banner_lines("\f", 3, 2);
    want.insert(want.end(), page2.begin(), page2.end());
    EXPECT_EQ(report(), want);
}

TEST_F(ReportTest, StageOneSummary)
{
    PathSetup& ua = s->path(UPPERAIR);
    ua.SITEID = "13841   ";
    ua.LATTXT = "  38.37N";
    ua.LONTXT = "  82.55W";
    ua.TADJ = 5;
    ua.EXTRACT_FILE = "ua.ext";
    ua.QAOUT_FILE = "ua.qa";
    ua.YR1 = ua.YR2 = 2001;
    ua.MO1 = ua.DY1 = 1;
    ua.MO2 = 12;
    ua.DY2 = 31;
    PathSetup& sf = s->path(SURFACE);
    // Copies what upper air holds so far, and the lines after it replace the station and file
    // names that differ. QAOUT_FILE stays ua.qa here, but the surface section lists no QA output,
    // as that pathway is given no QAOUT status.
    sf = ua;
    sf.SITEID = "03860   ";
    sf.EXTRACT_FILE = "sf.ext";
    // Indexed from zero, hence the pathway number less one. The 255 shows up in the elevation
    // column that only the surface heading has here.
    s->stations.elevation[SURFACE - 1] = 255.0F;
    ua.DATA_FILE = "ua.arc";
    s->archives.UA_FORMAT = "6201FB";
    sf.DATA_FILE = "sf.arc";
    s->archives.SF_FORMAT = "ISHD";
    s->archives.ISHD_ASOS = true;
    // Upper air has all it needs. Surface has XDATES at status 1 and no LOCATION, so its dates
    // read as in error, its processing as NONE, and the box tells of an unsuccessful setup
    // although upper air is good.
    run(1, {{UPPERAIR, DATA, 2}, {UPPERAIR, EXTRACT, 2}, {UPPERAIR, QAOUT, 2}, {UPPERAIR, XDATES, 2},
            {UPPERAIR, LOCATION, 2}, {SURFACE, DATA, 2}, {SURFACE, EXTRACT, 2}, {SURFACE, XDATES, 1}});
    const std::string heading = sp(5) + " Site ID  Latitude(deg.)    Longitude(deg.)  Time Adjustment";
    const std::string includes = sp(4) + " SKYVAN Has Determined That Processing For This Pathway Includes:";
    // The on-site section appears although no on-site keyword was set, and says that there is
    // nothing to process. The file names for surface are listed in spite of its errors.
    const std::vector<std::string> want = {
        "", STARS, BAD, STARS, "",
        " 1.  Job File Names", "",
        "     Listing of Messages: messages.out",
        "     Summary (this file): report.out",
        "", "",
        " 2.  Upper Air Data  ", "",
        heading,
        sp(5) + "13841   " + sp(5) + "  38.37N" + sp(10) + "  82.55W" + sp(12) + "   5", "",
        sp(5) + " Data Format: 6201FB", "",
        includes,
        sp(10) + "EXTRACT AND QUALITY ASSESSMENT", "",
        sp(10) + "Extract Input -    OPEN: ua.arc",
        sp(10) + "Extract Output-    OPEN: ua.ext",
        sp(10) + "QA Output     -    OPEN: ua.qa", "",
        sp(10) + "The Extract Dates Are:    Starting:  1-JAN-2001",
        sp(38) + "Ending: 31-DEC-2001", "",
        sp(10) + "Upper Air Data Above the First Level Above 5000 Meters Not Extracted",
        sp(10) + "Upper Air Automatic Data Checks Are: OFF",
        "", "",
        " 3.  NWS Surface Data", "",
        heading + sp(4) + "Elev. (m)",
        sp(5) + "03860   " + sp(5) + "  38.37N" + sp(10) + "  82.55W" + sp(12) + "   5" + sp(11) + " 255.0", "",
        sp(5) + " Data Format: ISHD    " + sp(5) + "User specified data as ASOS.", "",
        includes,
        sp(10) + "NONE, ERROR(S) ON INPUT FOR THIS PATH", "",
        sp(10) + "Extract Input -    OPEN: sf.arc",
        sp(10) + "Extract Output-    OPEN: sf.ext", "",
        sp(10) + "The Extract Dates Are: *** IN ERROR ***",
        "", "",
        " 4.  On-site Data    ", "",
        includes,
        sp(10) + "NONE, NO DATA TO BE PROCESSED ON THIS PATH", ""};
    EXPECT_EQ(summary(), want);
    // With the report in its file, the screen shows the result box and no more.
    EXPECT_EQ(screen(), std::vector<std::string>({"", STARS, BAD, STARS}));
}

// Upper air asks for extraction and QA while MERGE has an output file. The checks give the pathway
// status 6, and sumry1 is what turns the pair into an error, setting SETERR and logging E05.
TEST_F(ReportTest, QaWithMergeIsAnInvalidCombination)
{
    s->path(MERGE).OUTPUT_FILE = "merged.out";
    s->run.STATUS(UPPERAIR, MODIFY) = 2;
    run(2, {{UPPERAIR, DATA, 2}, {UPPERAIR, EXTRACT, 2}, {UPPERAIR, QAOUT, 2}, {UPPERAIR, XDATES, 2},
            {UPPERAIR, LOCATION, 2}, {MERGE, OUTPUT, 2}});
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], 6);
    EXPECT_EQ(s->run.SETERR, 1);
    const auto m = messages();
    ASSERT_FALSE(m.empty());
    // Key and pathway are both blank in this message: 8 and 10 columns and the blank after each
    // make 20.
    EXPECT_EQ(m.back(), "                    E05 SUMRY1  : INVALID COMBINATION OF PROCESSING OPTIONS:  QA AND MERGE");
    const auto r = summary();
    ASSERT_GE(r.size(), 16u);
    EXPECT_EQ(r[2], BAD);
    EXPECT_EQ(r[11], " 2.  Upper Air Data  ");
    EXPECT_EQ(r[12], sp(6) + "INVALID COMBINATION OF PROCESSING OPTIONS:  QA AND MERGE");
    EXPECT_EQ(r[13], "");
    // The conflict does not cut the report short: it still ends with the merge section and its
    // output file.
    EXPECT_EQ(std::vector<std::string>(r.end() - 4, r.end()),
              std::vector<std::string>({"", "", " 5.  Merged Data", sp(10) + "Merge Output  -    OPEN: merged.out"}));
}

TEST_F(ReportTest, FailedReportAndSyntaxCheck)
{
    // 1 is a REPORT record in error, 0 a MESSAGES record that was not given, and 2 a good request
    // for a syntax check.
    s->run.STATUS(JOB, REPORT) = 1;
    s->run.STATUS(JOB, MESSAGES) = 0;
    s->run.STATUS(JOB, CHK_SYNTAX) = 2;
    int istage = 1;
    // Called without the checks before it, so the result box reports success on the statuses as
    // set here.
    sumry1(*s, istage);
    EXPECT_TRUE(report().empty());
    const auto r = screen();
    // The lines up to index 19 are read below. The comparison starts at 6 to pass over the banner,
    // which is on the screen this time.
    ASSERT_GE(r.size(), 20u);
    // The box, then the sentence that the run touches no stage file.
    EXPECT_EQ(std::vector<std::string>(r.begin() + 6, r.begin() + 18),
              std::vector<std::string>({STARS, sp(14) + "***   " + " THIS RUN ONLY CHECKS THE RUNSTREAM SETUP" + sp(3) + "   ***", STARS,
                                        "", sp(14) + "No output file is touched but the report and messages.", "", STARS,
                                        GOOD, STARS, "", " 1.  Job File Names", ""}));
    EXPECT_EQ(r[18], "     THERE IS NO FILE OPEN TO WRITE MESSAGES TO");
    EXPECT_EQ(r[19], "     Summary of Run: Standard Output Device, Unit  6");
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

// A whole stage-2 run whose UPPERAIR asks for QA beside the merge.
TEST(SkyvanSetupSummary, QaAndMergeStopATheRun)
{
    // Both input files exist with a blank line each, so the run is not stopped for want of a file
    // before it gets to the conflict.
    const fs::path dir = test_files::scratch_dir("skyvan");
    write_file(dir / "ua.arc", "\n");
    write_file(dir / "ua.qa", "\n");  // the merge reads it
    const SkyvanRun run = run_skyvan(dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\n"
                                          "UPPERAIR\n   DATA ua.arc 6201FB\n   EXTRACT ua.ext\n   QAOUT ua.qa\n"
                                          "   XDATES 2001/1/1 TO 2001/12/31\n   LOCATION 13841 38.37N 82.55W 5\n"
                                          "MERGE\n   OUTPUT m.out\n");
    // The messages, report and state are already held in run, so the folder can go before the
    // checks, and a failed assertion leaves nothing behind.
    fs::remove_all(dir);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.state->run.PATHSTAT[skyvan::UPPERAIR - 1], 6);
    EXPECT_TRUE(has_line(run.messages,
                         "                    E05 SUMRY1  : INVALID COMBINATION OF PROCESSING OPTIONS:  QA AND MERGE"));
    EXPECT_TRUE(has_line(run.report, BAD));
    EXPECT_TRUE(has_line(run.report, sp(6) + "INVALID COMBINATION OF PROCESSING OPTIONS:  QA AND MERGE"));
    ASSERT_FALSE(run.report.empty());
    // Fourteen characters are the eight blanks and SKYVAN; later pages have the form feed in front
    // and need fifteen.
    EXPECT_EQ(run.report[0].substr(0, 14), sp(8) + "SKYVAN");  // page 1: no form feed
    const auto later = holding(run.report, "\f");
    ASSERT_FALSE(later.empty());  // the message summary's pages
    for (const auto& l : later) EXPECT_EQ(l.substr(0, 15), "\f" + sp(8) + "SKYVAN");
}

}  // namespace
}  // namespace skyvan_test
