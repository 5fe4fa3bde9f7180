// The boundary-layer stage's summary page: the files, the dates, the
// processing options with their extra lines, the surface-characteristics
// tables and the counts, in whole runs and over a prepared state.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::JOB;
using skyvan::METPREP;
using Lines = std::vector<std::string>;

// An options row: process in columns 9-23, scheme in 26-33, the
// description from column 38, 60 wide.
std::string option(const std::string& process, const std::string& scheme, const std::string& description)
{
    // The blanks that pad the description do not matter in the comparisons, since trimmed() and
    // options() both strip the end of a line.
    return std::string(8, ' ') + common::fit(process, 15) + "  " + common::fit(scheme, 8) + "    " +
           common::fit(description, 60);
}

// An extra line of the options table: text from column 38.
std::string extra(const std::string& text) { return std::string(37, ' ') + text; }

// A message line of mpfin.
std::string message(const std::string& code, const std::string& text)
{
    // The nine leading blanks are an empty eight-column key and its separator: the summary's
    // messages carry no date.
    return std::string(9, ' ') + "METPREP    " + code + "  MPFIN  :" + text;
}

// The options rows of a page, from the dashes to the section after them.
Lines options(const Lines& page)
{
    Lines out;
    bool in = false;
    // The flag is tested before it is set, so the row of dashes itself is not collected. Leading
    // blanks stay, because the column positions are part of what is checked; blank lines are
    // dropped.
    for (const auto& l : page) {
        if (l.rfind(" 4.  Locations", 0) == 0) break;
        if (in && !common::is_blank(l)) out.push_back(std::string(common::trimr(l)));
        if (l.rfind("        -------          ------", 0) == 0) in = true;
    }
    return out;
}

Lines trimmed(const Lines& v)
{
    Lines out;
    for (const auto& l : v) out.push_back(std::string(common::trimr(l)));
    return out;
}

// Whole runs have no fixture to set the sites, so both are given here as LOCATION records, and
// "***" ends the header.
const std::string MERGED = "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n"
                           "*@ LOCATION 13897 36.12N 86.68W 6\n***\n";
// A master record for 29 February 2008, day 60, in ten fields of eight columns. All its counts are
// zero, so no data records follow.
const std::string DAY = "       8        2       29       60        0        0        0        0        0        0 \n";
// The block starts with its own path name and ends with a complete line, so a test can put a JOB
// block in front and add further METPREP lines behind it.
const std::string METPREP_PATH = "METPREP\n   DATA m.out\n   OUTPUT s.out\n   PROFILE p.out\n"
                                 "   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n   FREQ_SECT ANNUAL 1\n"
                                 "   SECTOR 1 0 360\n   SITE_CHAR 1 1 0.18 1.0 0.1\n";

// These tests run the program as a whole in a scratch folder and look at its screen and report;
// they hold no state of their own.
class MpfinRunTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test_files::scratch_dir("skyvan"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(MpfinRunTest, ProcessedRunWithoutReportWritesThePageToTheScreen)
{
    write_file(dir / "m.out", MERGED + DAY);
    // The JOB block has no REPORT line, which is what sends the page to the standard output.
    const SkyvanRun run = run_skyvan(dir, "JOB\n   MESSAGES messages.out\n" + METPREP_PATH);
    EXPECT_EQ(run.status, 0);
    const Lines& page = run.screen;
    EXPECT_TRUE(has_line(page, std::string(8, ' ') + common::fit("GENERAL REPORT FILE", 50) + "> STANDARD OUTPUT UNIT"));
    EXPECT_TRUE(has_line(page, std::string(8, ' ') + common::fit("messages.out", 52) + " OPENED SUCCESSFULLY"));
    EXPECT_TRUE(has_line(page, "              ***        SKYVAN Setup Finished Successfully        ***"));
    // REFLEVEL SUBNWS is the only METHOD in the input, so the other rows show the defaults,
    // including the sounding window from -1 to 1. The height line under the reference level
    // repeats the 10 given on NWS_HGT.
    const Lines want = trimmed({option("WIND DIRECTION", "RANDOM", "NWS wind directions are RANDOMIZED"),
                                option("CLOUD COVER", "CCVR_Sub", "Missing CCVR substitutions ARE included"),
                                option("TEMPERATURE", "TEMP_Sub", "Missing TEMP substitutions ARE included"),
                                option("SBL PROCESSING", "UCALST", "The default (Holtslag) method is used"),
                                option("ASOS ADJUSTMENT", "ASOS_ADJ",
                                       "ASOS wind speeds, if present, ARE adjusted for truncation"),
                                option("SDG SELECTION", "00Z/12Z", "Sounding selection based on 00Z sdg"),
                                extra(" Selection window:  -1     1"),
                                option("REFERENCE LEVEL", "SUBNWS",
                                       "NWS WIND & TEMP data ARE SUBSTITUTED for missing ONSITE data"),
                                extra(" Anemometer height(m):   10.00")});
    EXPECT_EQ(options(page), want);
    EXPECT_TRUE(has_line(page, "        Surface Meteorology:  s.out"));
    EXPECT_TRUE(has_line(page, "        Profile Data       :  p.out"));
    // The message summary, then the counts.
    EXPECT_TRUE(has_line(page, " The number of CALM winds  encountered is:      0"));
    // If the error heading were absent, its position would be the page's length and the comparison
    // would fail, so this checks both that it is there and that it comes before the counts.
    EXPECT_LT(std::find(page.begin(), page.end(), "        ****    ERROR MESSAGES    ****") - page.begin(),
              std::find(page.begin(), page.end(), " The number of CALM winds  encountered is:      0") - page.begin());
}

TEST_F(MpfinRunTest, FailedSetupShowsTheWindowItNeverSet)
{
    write_file(dir / "m.out", MERGED + DAY);
    // The added line names a stable boundary layer method that does not exist, so setup fails, yet
    // the summary page must still be written to the report.
    const SkyvanRun run = run_skyvan(dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\n" + METPREP_PATH +
                                              "   METHOD STABLEBL WRONG\n");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(has_line(run.report, "              ***       SKYVAN Setup Finished UN-successfully      ***"));
    // The window is 0 to 0 here, not -1 to 1, because the run ended before its defaults were
    // filled in.
    EXPECT_TRUE(has_line(run.report, extra(" Selection window:   0     0")));
    EXPECT_TRUE(has_line(run.report, std::string(8, ' ') + common::fit("report.out", 52) + " OPENED SUCCESSFULLY"));
}

// These tests call mpfin directly on a state they fill by hand, so switches and tables can take
// values that a whole run would need much input to reach.
class MpfinTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        // With the REPORT keyword marked as accepted, the page goes to the report unit that page()
        // reads back.
        s->run.STATUS(JOB, skyvan::REPORT) = 2;
        s->path(skyvan::UPPERAIR).SITEID = "00013897";
        // The window a normal run would have by default; a bare state does not have it.
        s->metprep.UAWBEG = -1;
        s->metprep.UAWEND = 1;
    }
    // The page on a fresh report file.
    Lines page()
    {
        // Tests call page() several times on one state. Opening the file anew keeps an earlier
        // page out of the next result, whereas the messages of earlier calls stay in the message
        // file.
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.IRPT)));
        open_new(s->units.IRPT, "report.out");
        int istage = 3;
        ::testing::internal::CaptureStdout();
        skyvan::mpfin(*s, istage);
        ::testing::internal::GetCapturedStdout();
        // The page is read through the file system, so what the unit still buffers has to be
        // written out first.
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.IRPT)));
        return read_lines(dir / "report.out");
    }
    // A set of surface characteristics over n sectors, every month's values
    // given.
    static void fill(skyvan::SfcCharSet& set, int freq, int n)
    {
        set.OSFREQ = freq;
        set.OSNWDS = n;
        for (int k = 1; k <= n; ++k) {
            // The sectors divide the circle evenly: for n = 2 they are 0 to 180 and 180 to 360
            // degrees.
            set.OSWDS(k, 1) = 360.0F / static_cast<float>(n) * static_cast<float>(k - 1);
            set.OSWDS(k, 2) = 360.0F / static_cast<float>(n) * static_cast<float>(k);
            // All twelve rows are filled whatever the frequency code, so that a test can take out
            // single values and know that no others are missing.
            for (int p = 1; p <= 12; ++p) {
                // The last index runs over albedo, Bowen ratio and roughness length, in the order
                // of the printed columns.
                set.OSSFC(p, k, 1) = 0.18F;
                set.OSSFC(p, k, 2) = 1.0F;
                set.OSSFC(p, k, 3) = 0.125F;
            }
        }
    }
};

TEST_F(MpfinTest, OptionRowsFollowTheSwitches)
{
    auto& m = s->metprep;
    // The values differ from those of the default run, so each row of the table shows its other
    // form. The u* adjustment and the missing persistence add rows of their own; without SUBNWS
    // there is no anemometer line.
    m.UASUNRIS = 1;
    m.UAWBEG = -6;
    m.UAWEND = 2;
    m.STBADJUST = 1;
    m.IMETH[0] = 7;  // a refused WIND_DIR action: shown as RANDOM and set so
    m.CCVRNOPERS = 1;
    m.TEMPSUB = 0;
    m.ASOSADJ = 0;
    const Lines rows = options(page());
    const Lines want = trimmed({option("WIND DIRECTION", "RANDOM", "NWS wind directions are RANDOMIZED"),
                                option("CLOUD COVER", "CCVR_Sub", "Missing CCVR substitutions ARE included"),
                                option("", "NoPers", " No CCVR substitutions based on persistence"),
                                option("TEMPERATURE", "NOTSUB", "Missing TEMP substitutions NOT included"),
                                option("SBL PROCESSING", "UCALST", "The default (Holtslag) method is used"),
                                option("SBL PROCESSING", "ADJ_U*", "Adjustments to u* for low WS are used"),
                                option("ASOS ADJUSTMENT", "NO_ADJ",
                                       "ASOS wind speeds, if present, NOT adjusted for truncation"),
                                option("SDG SELECTION", "SUNRISE", "Sounding selection based on sunrise"),
                                extra(" Selection window:  -6     2"),
                                option("REFERENCE LEVEL", "NO_SUB",
                                       "NWS WIND & TEMP data NOT SUBSTITUTED for missing ONSITE data")});
    EXPECT_EQ(rows, want);
    // mpfin changes the state as well as printing: the refused value 7 has been replaced by 1.
    EXPECT_EQ(m.IMETH[0], 1);
}

TEST_F(MpfinTest, BulkRichardsonShowsTheDeltaTHeightsAndWarnsOutsideTheirRange)
{
    s->metprep.STBBULKRN = 1;
    struct Case {
        float lo, hi;
        bool warns;
    };
    // The pairs try each end in turn: a lower height of 6 m is too high, 2 and 3 m pass; an upper
    // height of 30 m is too high, 12 and 18 m pass.
    for (const Case c : {Case{6, 12, true}, Case{2, 12, false}, Case{2, 30, true}, Case{3, 18, false}}) {
        s->onsite.OSLL[0] = c.lo;
        s->onsite.OSUL[0] = c.hi;
        char heights[40];
        // The page and the warning print the heights in the same form, so one text serves both: 6
        // and 12 become "    6.00   12.00".
        std::snprintf(heights, sizeof heights, "%8.2f%8.2f", static_cast<double>(c.lo), static_cast<double>(c.hi));
        // Warnings from earlier pages remain in the file, so the case is judged by how many this
        // page adds.
        const std::size_t before = holding(messages(), "W86").size();
        const Lines rows = options(page());
        // Rows 3 and 4 are read below. They follow the wind, cloud and temperature rows, which
        // take one line each here.
        ASSERT_GE(rows.size(), 6u);
        EXPECT_EQ(rows[3], common::trimr(option("SBL PROCESSING", "BULKRN", "The Bulk Richardson method is used")));
        EXPECT_EQ(rows[4], extra(" Delta-T heights (m): " + std::string(heights)));
        const Lines w86 = holding(messages(), "W86");
        EXPECT_EQ(w86.size(), before + (c.warns ? 1 : 0)) << c.lo << " " << c.hi;
        if (c.warns && !w86.empty()) {
            EXPECT_EQ(w86.back(), message("W86", " Delta-T height range may not be appropriate for BULKRN method. "
                                                 "DT01 heights (m):" + std::string(heights)));
        }
    }
    // The warning appears once for each of the two cases that expect it, and not for the others.
    EXPECT_EQ(holding(messages(), "W86").size(), 2u);
    // Inputs from the prognostic tool name its version.
    s->sfchar.KOVADATA = 1;
    // The version is held padded to 40 characters; options() strips the padding before the
    // comparison.
    s->sfchar.KOVAVERS = common::fit("VERSION 1.2", 40);
    EXPECT_TRUE(has_line(options(page()), extra(" BULKRN inputs were generated by KOVA VERSION 1.2")));
}

TEST_F(MpfinTest, SurfaceCharacteristicTables)
{
    // Frequency code 4 is printed as Annual, and the table still lists all twelve months for each
    // sector.
    fill(s->sfchar.primary, 4, 2);
    // The two gaps are in different months and different columns of sector 2, so each must get its
    // own message.
    s->sfchar.primary.OSSFC(5, 2, 3) = -9.0F;  // a value never given
    s->sfchar.primary.OSSFC(6, 2, 1) = -9.0F;
    auto r = page();
    const auto at = std::find(r.begin(), r.end(), " 5.  Primary Site Surface Characteristics");
    ASSERT_NE(at, r.end());
    const Lines table(at, at + 35);
    EXPECT_EQ(table[2], "        User Inputs Varied by: Annual");
    EXPECT_EQ(table[4], "                  Wind Sector               Bowen  Roughness");
    EXPECT_EQ(table[5], "         Month    Start   End    Albedo     Ratio Length (m)");
    EXPECT_EQ(table[6], "        " + std::string(52, '-'));
    EXPECT_EQ(table[7], "            1        0.  180.      0.18      1.00     0.1250");
    EXPECT_EQ(table[18], "           12        0.  180.      0.18      1.00     0.1250");
    EXPECT_TRUE(common::is_blank(table[19]));
    EXPECT_EQ(table[20], "            1      180.  360.      0.18      1.00     0.1250");
    // A missing value is printed as it stands, so the reader of the page can find it in the table.
    EXPECT_EQ(table[24], "            5      180.  360.      0.18      1.00    -9.0000");
    EXPECT_EQ(table[31], "           12      180.  360.      0.18      1.00     0.1250");
    EXPECT_TRUE(holding(r, "Secondary").empty());
    EXPECT_EQ(holding(messages(), "E99"),
              (Lines{message("E99", " SITE_CHAR inputs missing for MONTH index  5 and SECT index  2!"),
                     message("E99", " SITE_CHAR inputs missing for MONTH index  6 and SECT index  2!"),
                     message("E99", " Errors in SITE_CHAR Array; Number of missing values (< 0.0) =    2")}));
}

TEST_F(MpfinTest, SecondaryTableWithItsThreeKeywordsOrASecondFile)
{
    // Code 2 is printed as Month and code 3 as Season; using both shows that each table names its
    // own frequency.
    fill(s->sfchar.primary, 2, 1);
    fill(s->sfchar.secondary, 3, 1);
    // A value below zero counts as missing, whether it is -1 or the -9 of the test above.
    s->sfchar.secondary.OSSFC(1, 1, 2) = -1.0F;
    auto& run = s->run;
    run.STATUS(METPREP, skyvan::FREQ_SECT2) = 2;
    run.STATUS(METPREP, skyvan::SITE_CHAR2) = 2;
    // Two of the three keywords are not enough. The missing value is not reported on this page
    // either, since the message list below holds one count after two pages.
    EXPECT_TRUE(holding(page(), "Secondary").empty());  // SECTOR2 missing
    run.STATUS(METPREP, skyvan::SECTOR2) = 2;
    Lines r = page();
    EXPECT_TRUE(has_line(r, "        User Inputs Varied by: Month "));
    EXPECT_TRUE(has_line(r, "   Secondary Site Surface Characteristics"));
    EXPECT_TRUE(has_line(r, "        User Inputs Varied by: Season"));
    // Only the count for the secondary set.
    EXPECT_EQ(holding(messages(), "E99"),
              Lines{message("E99", " Errors in SITE_CHAR2 Array; Number of missing values (< 0.0) =    1")});

    // With SECTOR2 withdrawn the keywords no longer bring up the secondary table; the two file
    // keywords do, and the titles then name the files.
    run.STATUS(METPREP, skyvan::SECTOR2) = 0;
    run.STATUS(METPREP, skyvan::LUCHAR) = 2;
    run.STATUS(METPREP, skyvan::LUCHAR2) = 2;
    s->sfchar.LUCHAR_FILE = "site.chr";
    s->sfchar.LUCHAR2_FILE = "nws.chr";
    r = page();
    EXPECT_TRUE(has_line(r, " 5.  Primary Site Surface Characteristics from File: "));
    EXPECT_TRUE(has_line(r, "        site.chr"));
    EXPECT_TRUE(has_line(r, "   Secondary Site Surface Characteristics from File: "));
    EXPECT_TRUE(has_line(r, "      nws.chr"));
}

TEST_F(MpfinTest, DatesFilesAndCounts)
{
    auto& mr = s->path(skyvan::MERGE);
    // The dates from the merged file's header are the ones shown as long as the run has no window
    // of its own.
    mr.YR1 = 2008, mr.MO1 = 2, mr.DY1 = 29, mr.YR2 = 2009, mr.MO2 = 12, mr.DY2 = 31;
    s->metprep.THR1MGIVEN = 1;
    s->metprep.THRSPD1M = 0.4F;
    // The two calm counts differ, so a page that mixed them up would fail.
    s->metprep.TOTCALM1M = 7;
    s->metprep.TOTCALM = 12;
    s->metprep.TEMPSUB = 0;
    Lines r = page();
    EXPECT_TRUE(has_line(r, "        The Processed Dates Are:    Starting: 29-FEB-2008"));
    EXPECT_TRUE(has_line(r, "                                      Ending: 31-DEC-2009"));
    EXPECT_TRUE(has_line(r, "        Based on the MERGE file header records."));
    // The test never opens a merged file, and the page says so in the file list.
    EXPECT_TRUE(has_line(r, std::string(8, ' ') + common::fit("INPUT FILE OF MERGED METEOROLOGICAL DATA", 52) +
                                "  ERROR OPENING FILE"));
    EXPECT_TRUE(has_line(r, " The number of CALM winds  encountered is:     12"));
    EXPECT_TRUE(has_line(r, " The number of miss CCVR substitutions is:      0"));
    // Without temperature substitution its count is left out of the page, while the cloud cover
    // count stays even at zero.
    EXPECT_TRUE(holding(r, "miss TEMP").empty());
    const auto at = std::find(r.begin(), r.end(), " A threshold of  0.40 m/s has been applied to 1-minute ASOS winds.");
    ASSERT_NE(at, r.end());
    // The list runs to the end of the page, so it also checks that nothing but two blank lines
    // follows the 1-minute wind counts.
    EXPECT_EQ(Lines(at + 1, r.end()),
              (Lines{" The number of CALM winds identified from applying the",
                     "  threshold to the 1-minute ASOS winds is:      7",
                     " These cases may be inlcuded in the CALM winds reported above.", "", ""}));

    // A window of the run's own, one in error, a model never found.
    auto& mp = s->path(METPREP);
    // Month 0 cannot be turned into a name. The end date has a proper month, March, yet both dates
    // are expected to show ERR.
    mp.YR1 = 2008, mp.MO1 = 0, mp.DY1 = 1, mp.YR2 = 2008, mp.MO2 = 3, mp.DY2 = 1;
    s->run.STATUS(METPREP, skyvan::XDATES) = 2;
    r = page();
    EXPECT_TRUE(has_line(r, "        The Processed Dates Are:    Starting:  1-ERR-2008"));
    EXPECT_TRUE(has_line(r, "                                      Ending:  1-ERR-2008"));
    // Status 1 marks a keyword that was given but not accepted; the page then prints no dates at
    // all.
    s->run.STATUS(METPREP, skyvan::XDATES) = 1;
    EXPECT_TRUE(has_line(page(), "        The Extract Dates Are: *** IN ERROR ***"));
    // A model number of 0 means that setup did not settle on a model.
    s->metprep.IMODEL = 0;
    r = page();
    EXPECT_TRUE(has_line(r, " 2.  THE DISPERSION MODEL WAS NOT SUCCESSFULLY DETERMINED DURING SETUP."));
    EXPECT_TRUE(has_line(r, "     THIS HAS RESULTED IN AN ABNORMAL JOB END."));
}

}  // namespace
}  // namespace skyvan_test
