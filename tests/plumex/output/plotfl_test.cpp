// The plot files of the end of the run: the short-term files of the ranked
// values and of the design values, and the PERIOD/ANNUAL files, each a
// header block and a record per receptor; shared files, the NOHEADER
// switch and a failed write.
#include <string>
#include <vector>

#include "plumex/output/oufiles.hpp"
#include "plumex/output/output.hpp"
#include "tables_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::blanks;
using plumex_test::gridcart_records;
using plumex_test::points;
using plumex_test::read_lines;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// Record format with one output type, as the FORMAT header line prints it. The widths add up to
// 117 columns: 3 x 14 for x, y and the value, 3 x 9 for the heights, then 8, 10, 7 and 13 for
// period, group, rank and network id, and 10 for the date.
constexpr const char* PLTFRM = "(3(1X,F13.5),3(1X,F8.2),3X,A5,2X,A8,2X,A5,5X,A8,2X,I8)";

// Needs t no longer than n: the subtraction is unsigned, so a longer t would wrap round to a huge
// count and the string constructor would throw.
std::string padded(const std::string& t, std::size_t n) { return t + std::string(n - t.size(), ' '); }

std::string times(int n, const std::string& t)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += t;
    return out;
}

// Each test goes through the same stages: run() sets up the model and its result arrays,
// plot_files() feeds the PLOTFILE records and opens the files, the test stores values straight
// into s->res, and plotfl or pltann writes them. lines_of() then closes a unit and reads the file
// back. The order matters, because the records name groups and periods that run() has to have
// defined.
class PlotflTest : public TablesTest {
protected:
    // A run of the averaging periods over a 12 x 12 grid GRID1 whose first
    // receptor is (350, -1200.25) at 12.5 m, hill 40 m, flagpole 1.5 m;
    // group 1 STACKS; RECTABLE ranks 1 to nhival of every period.
    void run(const std::string& averages, int groups, int nhival, const std::string& pollutant = "OTHER",
             const std::string& options = "CONC FLAT")
    {
        // Some tests call run() several times in one body, so each call begins anew here instead
        // of relying on the fixture's one setup per test.
        fresh();
        TableRun r;
        r.options = options;
        r.averages = averages;
        r.pollutant = pollutant;
        r.groups = groups;
        r.receptors = gridcart_records("GRID1", 12, 12);
        r.ou = "OU RECTABLE ALLAVE 1-" + std::to_string(nhival) + "\n";
        start(r);
        // The rename has to come before plot_files(), whose records select the group by the name
        // STACKS. A second group is addressed as G2 in the tests.
        s->grp.GRPID(1) = "STACKS";
        // Set ahead of results(); the test of many years stores by-year dates up to year 12.
        s->met.NYEARS = 12;
        // Start and step of each axis: x runs from 350 to 350 + 11 x 100 = 1450 and y from
        // -1200.25 to -100.25, which are the coordinates expected in the last record.
        gridcart("GRID1", points(12, 350.0, 100.0), points(12, -1200.25, 100.0));
        s->rec.AZELEV(1) = 12.5;
        s->rec.AZHILL(1) = 40.0;
        s->rec.AZFLAG(1) = 1.5;
        // 70 characters, two more than the header line has room for. The closing XY would show up
        // in the file if the title were cut in the wrong place.
        s->hdr.TITLE2 = std::string(68, 'T') + "XY";
        results(nhival);
        feed("OU RECTABLE ALLAVE 1-" + std::to_string(nhival));
        // A failed ASSERT returns from this helper only, and the calling test carries on, so later
        // failures may just follow from this one.
        ASSERT_EQ(message_ids(), V{});
    }


    // Plot-file records, then the files as at the end of a good setup.
    void plot_files(const V& records)
    {
        for (const std::string& rec : records) feed("OU PLOTFILE " + rec);
        ASSERT_EQ(message_ids(), V{});
        end_setup_files();
    }

    V lines_of(int unit, const std::string& name)
    {
        // Closing comes first so that output still held in a buffer reaches the file before it is
        // read. The unit numbers the tests pass for files without a number of their own fit a
        // pattern: (rank + 3) x 100 + group x 10 + period for short-term files, so rank 2, group
        // 1, period 2 gives 512, and 300 + group x 10 for the PERIOD and ANNUAL files.
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        return read_lines(dir / name);
    }
};

TEST_F(PlotflTest, ShortTermFile)
{
    run("1 8", 1, 2);
    s->opt.ITYP = 1;
    plot_files({"8 STACKS 2 " + in_dir("a.txt")});
    // The indices are receptor, rank, group, averaging period and output type. Period 2 is the
    // 8-hour one, since the averages were given as "1 8".
    s->res.HIVALU(1, 2, 1, 2, 1) = 17.5;
    // Seven digits on purpose: the date column is I8 without zero fill, so the record shows a
    // blank where the leading zero of the year would be.
    s->res.NHIDAT(1, 2, 1, 2, 1) = 5020308;
    plumex::plotfl(*s);
    EXPECT_EQ(message_ids(), V{});
    const V lines = lines_of(512, "a.txt");
    // Eight header lines, then one record for each of the 12 x 12 receptors, including those
    // without a value.
    ASSERT_EQ(lines.size(), 8u + 144u);
    EXPECT_EQ(lines[0].substr(0, 10), "* PLUMEX (");
    // The second title's first 68 characters, then the run time at column 93.
    EXPECT_EQ(lines[1].substr(0, 10), "* SKYVAN (");
    EXPECT_EQ(lines[1].substr(16, 3), "): ");
    EXPECT_EQ(lines[1].substr(19, 70), std::string(68, 'T') + "  ");
    EXPECT_EQ(lines[2].substr(0, 25), "* MODELING OPTIONS USED: ");
    EXPECT_EQ(lines[3],
              "*         PLOT FILE OF  HIGH   2ND HIGH  8-HR VALUES FOR SOURCE GROUP: STACKS  ");
    EXPECT_EQ(lines[4], "*         FOR A TOTAL OF   144 RECEPTORS.");
    EXPECT_EQ(lines[5], "*         FORMAT: " + padded(PLTFRM, 200));
    // 18 characters up to and including "FORMAT: ", then the format in a field of 200, trailing
    // blanks kept.
    EXPECT_EQ(lines[5].size(), 218u);
    EXPECT_EQ(lines[6], "*        X             Y      AVERAGE CONC    ZELEV    ZHILL    ZFLAG    AVE     "
                        "GRP       RANK     NET ID   DATE(CONC)");
    EXPECT_EQ(lines[7], "*" + times(3, " ____________ ") + " " + times(3, " ______  ") +
                            "______  ________  ________  ________  ________");
    EXPECT_EQ(lines[8], "     350.00000   -1200.25000      17.50000    12.50    40.00     1.50    8-HR  "
                        "STACKS      2ND     GRID1      5020308");
    // The last receptor: x point 12, y point 12, no value.
    EXPECT_EQ(lines[151], "    1450.00000    -100.25000       0.00000     0.00     0.00     0.00    8-HR  "
                          "STACKS      2ND     GRID1            0");
}

TEST_F(PlotflTest, ShortTermFileOfTwoOutputTypes)
{
    // Two output types add a second value column to each record, next to the first, rather than a
    // second file or section.
    run("24", 1, 1, "OTHER", "CONC DDEP FLAT");
    ASSERT_EQ(s->opt.NUMTYP, 2);
    plot_files({"24 STACKS 1 " + in_dir("a.txt")});
    s->res.HIVALU(1, 1, 1, 1, 1) = 1.25;
    s->res.HIVALU(1, 1, 1, 1, 2) = 2.5;
    // The two types get different dates so that the record can show which is used: one date column
    // is written, headed DATE(CONC), and it holds 10010124, the date of the first type.
    s->res.NHIDAT(1, 1, 1, 1, 1) = 10010124;
    s->res.NHIDAT(1, 1, 1, 1, 2) = 10010224;
    plumex::plotfl(*s);
    const V lines = lines_of(411, "a.txt");
    ASSERT_GE(lines.size(), 9u);
    // The repeat count grows from 3 to 4: x, y and one value for each of the two output types.
    EXPECT_EQ(lines[5].substr(0, 35), "*         FORMAT: (4(1X,F13.5),3(1X");
    EXPECT_EQ(lines[6], "*        X             Y      AVERAGE CONC      DRY DEPO    ZELEV    ZHILL    "
                        "ZFLAG    AVE     GRP       RANK     NET ID   DATE(CONC)");
    EXPECT_EQ(lines[7], "*" + times(4, " ____________ ") + " " + times(3, " ______  ") +
                            "______  ________  ________  ________  ________");
    EXPECT_EQ(lines[8], "     350.00000   -1200.25000       1.25000       2.50000    12.50    40.00     1.50   "
                        "24-HR  STACKS      1ST     GRID1     10010124");
}

TEST_F(PlotflTest, DesignValueFile)
{
    run("1", 1, 4, "NO2");
    // The design-value layout depends on this switch, which the pollutant NO2 with 1-hour averages
    // turns on during setup.
    ASSERT_TRUE(s->opt.NO2AVE);
    plot_files({"1 STACKS 4 " + in_dir("a.txt")});
    s->hr.NUMYRS = 2;
    // The value column comes from SUMHNH, not HIVALU, which this test leaves alone. Here the rank
    // is the third index, while in HIVALU it is the second. 95.5 is the mean of 97.25 and 93.75,
    // but the test stores it itself, so no averaging is checked.
    s->res.SUMHNH(1, 1, 4) = 95.5;
    // The last index is the year. Each year adds a value and its date to the end of the record, in
    // year order.
    s->res.HIMXDLY_BYYR(1, 1, 4, 1) = 97.25;
    s->res.NHIDATMXD_BYYR(1, 1, 4, 1) = 21072219;
    s->res.HIMXDLY_BYYR(1, 1, 4, 2) = 93.75;
    s->res.NHIDATMXD_BYYR(1, 1, 4, 2) = 22080520;
    plumex::plotfl(*s);
    EXPECT_EQ(message_ids(), V{});
    const V lines = lines_of(711, "a.txt");
    ASSERT_EQ(lines.size(), 8u + 144u);
    EXPECT_EQ(lines[3], "*         PLOT FILE OF   4TH-HIGHEST MAX DAILY  1-HR VALUES AVERAGED OVER   2 YEARS "
                        "FOR SOURCE GROUP: STACKS  ");
    // The format text is 51 characters, a gap of 15 blanks and 22 more, 88 in all, which leaves
    // 200 - 88 blanks to fill the field. The colon in the repeated group ends the output once the
    // years run out, so 10 is an upper limit and not a fixed count.
    EXPECT_EQ(lines[5], "*         FORMAT: (3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X," + blanks(15) +
                            "10(F13.5,2X,I8.8,2X:))" + blanks(200 - 88));
    EXPECT_EQ(lines[6], "*        X             Y      AVERAGE CONC    ZELEV    ZHILL    ZFLAG    AVE     "
                        "GRP       RANK     NET ID   AVER CONC YR1  DATE YR1  AVER CONC YR2  DATE YR2");
    EXPECT_EQ(lines[7], "*" + times(3, " ____________ ") + " " + times(3, " ______  ") +
                            "______  ________  ________  ________" + times(2, "  _____________  ________"));
    // No blanks after the last pair.
    EXPECT_EQ(lines[8], "     350.00000   -1200.25000      95.50000    12.50    40.00     1.50    1-HR  "
                        "STACKS      4TH     GRID1          97.25000  21072219       93.75000  22080520");
}

TEST_F(PlotflTest, DesignValueHeadingsOfManyYears)
{
    struct Case {
        int years;
        std::string heading_end;  // of the column heads
        int pairs;                // in the heads, the underlines and a record
    };
    // From year 10 on the heads drop the R, Y10 instead of YR10, which keeps them at 13 and 8
    // characters, in line with the columns. With 12 years the pairs stop at 10.
    const std::vector<Case> cases = {
        {3, "AVER CONC YR1  DATE YR1  AVER CONC YR2  DATE YR2  AVER CONC YR3  DATE YR3", 3},
        {10, "AVER CONC YR9  DATE YR9  AVER CONC Y10  DATE Y10", 10},
        {12, "AVER CONC YR9  DATE YR9  AVER CONC Y10  DATE Y10", 10},
    };
    for (const Case& c : cases) {
        run("1", 1, 1, "NO2");
        plot_files({"1 STACKS 1 " + in_dir("a.txt")});
        s->hr.NUMYRS = c.years;
        // The last digits of each date are its year number, so the end of a record tells which
        // year was written last. All 12 are filled to make sure that the stop at ten pairs is not
        // just a lack of data.
        for (int y = 1; y <= 12; ++y) s->res.NHIDATMXD_BYYR(1, 1, 1, y) = 10000000 + y;
        plumex::plotfl(*s);
        EXPECT_EQ(message_ids(), V{}) << c.years;
        const V lines = lines_of(411, "a.txt");
        ASSERT_EQ(lines.size(), 8u + 144u) << c.years;
        const std::string count = std::to_string(c.years);
        // The year count is right-aligned in three columns, "  3" or " 12". For 12 years the title
        // still says 12, although only ten pairs follow.
        EXPECT_NE(lines[3].find("AVERAGED OVER " + blanks(3 - static_cast<int>(count.size())) + count + " YEARS"),
                  std::string::npos)
            << c.years;
        const std::string& heads = lines[6];
        ASSERT_GE(heads.size(), c.heading_end.size());
        EXPECT_EQ(heads.substr(heads.size() - c.heading_end.size()), c.heading_end) << c.years;
        // 107 columns come before the pairs and each pair takes 25, so 3 years give 182 and 10 or
        // 12 years give 357.
        EXPECT_EQ(heads.size(), 107u + 25u * static_cast<std::size_t>(c.pairs)) << c.years;
        EXPECT_EQ(lines[7].size(), 107u + 25u * static_cast<std::size_t>(c.pairs)) << c.years;
        // Each pair 2 + 13 + 2 + 8 columns, the blanks after the last left out.
        EXPECT_EQ(lines[8].size(), 107u + 25u * static_cast<std::size_t>(c.pairs)) << c.years;
        // Builds 10000003 for three pairs and 10000010 for ten. For 12 years, 10000012 here would
        // mean that the limit on pairs was lost.
        const std::string last = "1000" + (c.pairs < 10 ? "000" + std::to_string(c.pairs) : "0010");
        EXPECT_EQ(lines[8].substr(lines[8].size() - 8), last) << c.years;
    }
}

TEST_F(PlotflTest, SharedFileHoldsASectionForEachCombination)
{
    run("1 8", 2, 2);
    // All three records name the same file and unit 40, in an order that differs from the one in
    // which the sections are expected.
    plot_files({"8 G2 1 " + in_dir("a.txt") + " 40", "1 G2 2 " + in_dir("a.txt") + " 40",
                "1 STACKS 2 " + in_dir("a.txt") + " 40"});
    plumex::plotfl(*s);
    const V lines = lines_of(40, "a.txt");
    ASSERT_EQ(lines.size(), 3u * (8u + 144u));
    V kinds;
    // A section is 8 + 144 = 152 lines and its kind stands on the fourth, so the titles are at
    // indices 3, 155 and 307.
    for (std::size_t k = 0; k < 3; ++k) kinds.push_back(lines[k * 152 + 3]);
    // The sections follow the loops of plotfl, averaging period first and then group, and not the
    // order of the PLOTFILE records.
    EXPECT_EQ(kinds, (V{"*         PLOT FILE OF  HIGH   2ND HIGH  1-HR VALUES FOR SOURCE GROUP: STACKS  ",
                        "*         PLOT FILE OF  HIGH   2ND HIGH  1-HR VALUES FOR SOURCE GROUP: G2      ",
                        "*         PLOT FILE OF  HIGH   1ST HIGH  8-HR VALUES FOR SOURCE GROUP: G2      "}));
}

TEST_F(PlotflTest, NoheaderLeavesRecordsOnly)
{
    run("1", 1, 1);
    // The switch is on while the files are opened and off when they are written, and the headers
    // appear; the second half does the reverse and they are gone. What counts is its state when
    // plotfl runs.
    s->out.L_NOHEADER[2] = true;
    s->ctl.RSTINP = true;  // no bearing on the headers written at the end of the run
    plot_files({"1 STACKS 1 " + in_dir("a.txt")});
    s->out.L_NOHEADER[2] = false;
    plumex::plotfl(*s);
    EXPECT_EQ(lines_of(411, "a.txt").size(), 8u + 144u);

    run("1", 1, 1);
    plot_files({"1 STACKS 1 " + in_dir("b.txt")});
    s->out.L_NOHEADER[2] = true;
    plumex::plotfl(*s);
    const V lines = lines_of(411, "b.txt");
    // With the switch on, the first line is already the record of receptor 1, and 144 lines
    // remain.
    ASSERT_EQ(lines.size(), 144u);
    EXPECT_EQ(lines[0].substr(0, 30), "     350.00000   -1200.25000  ");
}

TEST_F(PlotflTest, FailedWriteStopsThePlotFiles)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    run("1 8", 1, 1);
    // The 1-hour file goes to the full device because period 1 is written first. The 8-hour file
    // is sound and shows whether plotfl went on after the failure.
    plot_files({"1 STACKS 1 " + in_dir("full") + " 40", "8 STACKS 1 " + in_dir("b.txt")});
    plumex::plotfl(*s);
    // One message only, naming the routine and the unit in three digits, 040 for unit 40.
    EXPECT_EQ(message_keys(), V{"E520|PLOTFL|PLTFL040"});
    // The file was opened during setup but not even its header was written, since plotfl gave up
    // at the first failure. Unit 412 is rank 1, group 1, period 2.
    EXPECT_EQ(lines_of(412, "b.txt"), V{});
}

TEST_F(PlotflTest, LongTermFiles)
{
    struct Case {
        std::string average;
        int years, hours;
        std::string kind, count_head, count;
    };
    // Both counts are set in each case, but only one goes into the records: the years for ANNUAL,
    // the hours for PERIOD. The title shows the number of years for both, hence the 0 for PERIOD.
    const std::vector<Case> cases = {
        {"ANNUAL", 2, 17520, "ANNUAL VALUES AVERAGED ACROSS   2", "NUM YRS", "00000002"},
        {"PERIOD", 0, 744, "PERIOD VALUES AVERAGED ACROSS   0", "NUM HRS", "00000744"},
    };
    // The count takes the place of the rank and stands before the network id. It is zero-filled by
    // I8.8, so 744 hours read 00000744.
    constexpr const char* PSTFRM = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)";
    for (const Case& c : cases) {
        run("1 " + c.average, 2, 1);
        plot_files({c.average + " STACKS " + in_dir("a.txt"), c.average + " G2 " + in_dir("b.txt")});
        s->out.L_NOHEADER[2] = true;  // for the short-term files alone
        s->hr.NUMYRS = c.years;
        s->res.IANHRS = c.hours;
        s->res.ANNVAL(1, 1, 1) = 3.125;
        // The indices are receptor, group and output type. Receptor 2 of group 2 must turn up in
        // the second record of the G2 file and nowhere in the first file.
        s->res.ANNVAL(2, 2, 1) = 7.5;
        plumex::pltann(*s);
        EXPECT_EQ(message_ids(), V{}) << c.average;
        const V lines = lines_of(310, "a.txt");
        ASSERT_EQ(lines.size(), 8u + 144u) << c.average;
        EXPECT_EQ(lines[0].substr(0, 10), "* PLUMEX (");
        // Without the second title: the run time at column 93.
        EXPECT_EQ(lines[1].substr(16, 76), "):" + blanks(74));
        EXPECT_EQ(lines[3], "*         PLOT FILE OF " + c.kind + " YEARS FOR SOURCE GROUP: STACKS  ");
        EXPECT_EQ(lines[4], "*         FOR A TOTAL OF   144 RECEPTORS.");
        EXPECT_EQ(lines[5], "*         FORMAT: " + padded(PSTFRM, 200));
        EXPECT_EQ(lines[6], "*        X             Y      AVERAGE CONC    ZELEV    ZHILL    ZFLAG    AVE     "
                            "GRP      " + c.count_head + "   NET ID");
        EXPECT_EQ(lines[7], "*" + times(3, " ____________ ") + " " + times(3, " ______  ") +
                                "______  ________  ________  ________");
        EXPECT_EQ(lines[8], "     350.00000   -1200.25000       3.12500    12.50    40.00     1.50  " + c.average +
                                "  STACKS    " + c.count + "  GRID1   ");
        // The count belongs to the run and not to a receptor, so it is the same in each record.
        // Offset 89 is the 87 columns up to the group plus two blanks.
        for (std::size_t k = 8; k < lines.size(); ++k) EXPECT_EQ(lines[k].substr(89, 8), c.count) << k;
        const V other = lines_of(320, "b.txt");
        ASSERT_EQ(other.size(), 8u + 144u) << c.average;
        EXPECT_EQ(other[9].substr(28, 14), "       7.50000");
    }
}

TEST_F(PlotflTest, FailedWriteStopsTheLongTermFiles)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    run("1 PERIOD", 2, 1);
    // Group STACKS is written first and fails, which leaves the file of G2 to show that pltann
    // stops there.
    plot_files({"PERIOD STACKS " + in_dir("full") + " 40", "PERIOD G2 " + in_dir("b.txt")});
    plumex::pltann(*s);
    EXPECT_EQ(message_keys(), V{"E520|PLTANN|PLTFL040"});
    // Opened, yet without header or records.
    EXPECT_EQ(lines_of(320, "b.txt"), V{});
}

// A whole run of one hour: the plot files opened during setup are written
// at its end, the PERIOD file before the short-term one.
TEST(PlotFilesOfARun, WrittenAtTheEndOfTheRun)
{
    // There is no fixture here, so the test makes its own directory and removes it in its last
    // statement. A failed ASSERT returns earlier and leaves the files behind.
    const fs::path dir = plumex_test::scratch_dir();
    const std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
    const std::string runstream =
        "CO STARTING\nCO TITLEONE Plot run\nCO MODELOPT CONC FLAT\nCO AVERTIME 1 PERIOD\n"
        "CO POLLUTID OTHER\nCO RUNORNOT RUN\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 0.0 35 420 12 2.5\n"
        "SO SRCGROUP ALL\nSO FINISHED\n"
        "RE STARTING\nRE DISCCART 100 0\nRE DISCCART 0 200\nRE FINISHED\n" +
        plumex_test::me_pathway(dir) +
        "OU STARTING\nOU RECTABLE 1 FIRST\nOU PLOTFILE 1 ALL FIRST " + a + "\nOU PLOTFILE PERIOD ALL " + b +
        "\nOU FINISHED\n";
    const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, runstream);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(run.ids());
    const V st = read_lines(a), lt = read_lines(b);
    // Eight header lines and a record for each of the two discrete receptors, so index 9 is the
    // receptor at (0, 200).
    ASSERT_EQ(st.size(), 10u);
    EXPECT_EQ(st[3], "*         PLOT FILE OF  HIGH   1ST HIGH  1-HR VALUES FOR SOURCE GROUP: ALL     ");
    EXPECT_EQ(st[9].substr(0, 56), "       0.00000     200.00000       0.00000     0.00     ");
    // No value was ranked: date 0, and a discrete receptor has no network id.
    EXPECT_EQ(st[9].substr(69), "    1-HR  ALL         1ST" + blanks(15) + "       0");
    ASSERT_EQ(lt.size(), 10u);
    EXPECT_EQ(lt[3], "*         PLOT FILE OF PERIOD VALUES AVERAGED ACROSS   0 YEARS FOR SOURCE GROUP: ALL     ");
    // The run covers a single hour, so the PERIOD count is 1 even though the title speaks of 0
    // years.
    EXPECT_EQ(lt[8].substr(69, 28), "  PERIOD  ALL       00000001");
    fs::remove_all(dir);
}

}  // namespace
