/*
 * Checks the QA of extracted soundings, from the record reader and writer up to the audit counts,
 * the report and the recomputed heights. Most tests build an extract as text from EXTRACT_HEAD and
 * level, pass it to run, and then look at the QAOUT file, the messages, the report copy or the
 * UAAUDT counts. Values are integers in file units, with pressure, temperature and dew point in
 * tenths. Audit flags must be set before run, since the counts are filled while uaqasm reads.
 */
#include <string>
#include <vector>

#include "skyvan/extract/uaqasm.hpp"
#include "skyvan/framework/sdgfile.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

const std::string EXTRACT_HEAD =
    "*  UPPERAIR\n*     *** UPPER AIR EXTRACTION\n*** EOH: END OF UPPERAIR EXTRACT HEADERS\n";

// A level record of the six values.
std::string level(int p, int z, int t, int td, int wd, int ws)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, " %6d %6d %6d %6d %6d %6d\n", p, z, t, td, wd, ws);
    return buf;
}

// Runs uaqasm on text files in the test folder. Files are opened with the default OpenSpec, which
// keeps what they hold, so the header record put into QAOUT beforehand is still its first line
// afterwards.
class UaqasmTest : public SkyvanTest {
protected:
    void open(int unit, const std::string& name)
    {
        platform::OpenSpec o;
        o.file = (dir / name).string();
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
    // uaqasm on the extract text, with a QAOUT file of one header record
    // and the runstream copy open; its status.
    int run(const std::string& extract)
    {
        write_file(dir / "extract.txt", extract);
        write_file(dir / "qaout.txt", "*  UPPERAIR\n");
        open(s->units.UA_EXTRACT, "extract.txt");
        open(s->units.UA_QAOUT, "qaout.txt");
        open(s->units.DEV70, "dev70.txt");
        // The report names this file as the place to find the messages.
        s->job.MSGNAM = "messages.out";
        int istat = -1;
        skyvan::uaqasm(*s, istat);
        // The two written files are closed so that they can be read back. The extract unit stays
        // open, and a test that calls run again has to close it first.
        for (int u : {s->units.UA_QAOUT, s->units.DEV70}) EXPECT_TRUE(platform::ok(s->io.units.close(u)));
        return istat;
    }
    // Outcome 0 is a value within bounds, 1 missing, 2 below the lower bound and 3 above the
    // upper. The array's last index starts at 1, hence the added 1.
    int audit(int v, int layer, int outcome) const { return s->qaaudit.UAAUDT(v, layer, outcome + 1); }
};

TEST_F(UaqasmTest, SoundingRecordsWrittenAndReadBack)
{
    auto& d = s->mrday;
    d.UAYR(1) = 95, d.UAMO(1) = 6, d.UADY(1) = 30, d.UAHR(1) = 19;
    const std::array<int, 6> lvl = {10132, 0, -123, -9990, 999, 75};
    for (int l = 1; l <= 3; ++l) {
        // The height gets the level number added, giving 1, 2 and 3. It is the one value that
        // differs between levels, so a mix-up of levels would show in the comparison at level 3
        // below.
        for (int v = 1; v <= 6; ++v) d.UAOBS(1, l, v) = lvl[static_cast<std::size_t>(v - 1)] + (v == 2 ? l : 0);
    }
    open(12, "out.txt");
    ASSERT_TRUE(platform::ok(skyvan::write_sounding(*s, 12, 1, 3)));
    EXPECT_TRUE(platform::ok(s->io.units.close(12)));
    const auto lines = read_lines(dir / "out.txt");
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], " 95063019    3");
    EXPECT_EQ(lines[1], "  10132      1   -123  -9990    999     75");

    // Read back into slot 2; then a short line, letters and 301 levels.
    write_file(dir / "in.txt", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n" +
                                   " 95063020    1\n  10132     12\n" + " 95063021    1\n  10132     1x\n" +
                                   " 95063022  301\n");
    open(10, "in.txt");
    skyvan::Sounding sdg;
    int got = -1;
    ASSERT_TRUE(platform::ok(skyvan::read_sounding_record(*s, 10, sdg)));
    EXPECT_EQ(std::vector<int>({sdg.yr, sdg.mo, sdg.dy, sdg.hr, sdg.nlev}), std::vector<int>({95, 6, 30, 19, 3}));
    // Slot 2 is filled so that slot 1 keeps the original values to compare with.
    ASSERT_TRUE(platform::ok(skyvan::read_levels(*s, 10, 2, 3, got)));
    EXPECT_EQ(got, 3);
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(d.UAOBS(2, 3, v), d.UAOBS(1, 3, v));
    ASSERT_TRUE(platform::ok(skyvan::read_sounding_record(*s, 10, sdg)));
    ASSERT_TRUE(platform::ok(skyvan::read_levels(*s, 10, 2, 1, got)));
    EXPECT_EQ(d.UAOBS(2, 1, 2), 12);
    EXPECT_EQ(d.UAOBS(2, 1, 6), 0);  // blank-padded
    ASSERT_TRUE(platform::ok(skyvan::read_sounding_record(*s, 10, sdg)));
    // The x in the sixth column range of the record is not needed to fail it: 1x as a height is no
    // number, and no level is counted as read.
    EXPECT_FALSE(platform::ok(skyvan::read_levels(*s, 10, 2, 1, got)));
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(platform::ok(skyvan::read_sounding_record(*s, 10, sdg)));
    // End of file here shows that the bad level line and the refused header of 301 levels were
    // both consumed, not left to be read again.
    EXPECT_EQ(skyvan::read_sounding_record(*s, 10, sdg), platform::Status::end_of_file);
}

TEST_F(UaqasmTest, SoundingsCopiedAndAssessed)
{
    // Level 1 has speed 0 with direction 360, which gives WDS; level 2 has both at 0, which gives
    // CLM. Level 2 also has dew point 19.0 above temperature 18.0. Its height of 1000 m is well
    // over 50 m from the recomputed one, which is 914 m for the similar sounding in
    // HtcalcRecomputesHeights.
    const std::string data = " 95063007    0\n 95063012    3\n" + level(10000, 0, 250, 150, 360, 0) +
                             level(9000, 1000, 180, 190, 0, 0) + level(8000, 1911, 120, 20, 10, 50);
    EXPECT_EQ(run(EXTRACT_HEAD + data), 0);
    const auto qa = read_lines(dir / "qaout.txt");
    // QAOUT keeps its own header, gains its own end-of-headers record and then repeats the
    // soundings unchanged, including the one without levels. The extract's headers are not carried
    // over.
    std::vector<std::string> want = {"*  UPPERAIR", "*** EOH: END OF UPPERAIR QA HEADERS"};
    for (const auto& l : split_lines(data)) want.push_back(l);
    EXPECT_EQ(qa, want);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "  950630 UPPERAIR   Q33 UAQASM  : NO DATA LEVELS FOR THE  0700 LST SOUNDING",
                              "  950630 UPPERAIR   Q35 HTCALC  : |CALC-OBS| SDG HTS > 50m: LVL   2, HR: 12",
                              "  950630 UPPERAIR   WDS UAQASM  : CALM WINDS FOR HR  12 AT LEVEL  1",
                              "  950630 UPPERAIR   CLM UAQASM  : CALM WINDS FOR HR  12 AT LEVEL  2",
                              "  950630 UPPERAIR   TDT UAQASM  : TD > T FOR HR  12 AT LEVEL  2",
                              "         UPPERAIR   I39 UAQASM  : EOF AFTER UPPERAIR SOUNDING #     2"}));
    const auto dev70 = read_lines(dir / "dev70.txt");
    ASSERT_GE(dev70.size(), 8U);
    EXPECT_EQ(dev70.front(), "$UAUA$  ");
    EXPECT_EQ(dev70[1], "        In addition, for the    2 soundings, SKYVAN reports that there are:");
    EXPECT_EQ(dev70[3], "              1 CALM WIND CONDITIONS (WS=0, WD=0)");
    EXPECT_EQ(dev70[4], "              1 ZERO WIND SPEEDS WITH NONZERO WIND DIRECTIONS");
    EXPECT_EQ(dev70[5], "              1 DEW POINT GREATER THAN DRY BULB TEMPERATURE");
    // The sounding that tops out at 1911 m is counted here. The one without levels is not, though
    // it is among the 2 soundings of the report's heading.
    EXPECT_EQ(dev70[6], "              1 SOUNDINGS THAT DO NOT EXTEND TO  5000 METERS");
    EXPECT_TRUE(has_line(dev70, "        can be found in the message file  messages.out"));
    EXPECT_EQ(dev70.back(), "$UAUA$  ");
}

TEST_F(UaqasmTest, HeaderOnlyExtractEndsAtOnce)
{
    EXPECT_EQ(run(EXTRACT_HEAD), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"         UPPERAIR   I39 UAQASM  : EOF AFTER UPPERAIR SOUNDING #     0"});
    // With no sounding read, nothing is written to the report.
    EXPECT_TRUE(read_lines(dir / "dev70.txt").empty());
}

TEST_F(UaqasmTest, ReadErrorsEndTheQa)
{
    struct Case {
        std::string data, line;
    };
    // The level number in the message is the count of levels read before the failure: in the last
    // two cases the second record is bad or absent, and the message says 1.
    const std::vector<Case> cases = {
        {" 95063012  301\n", "       1 UPPERAIR   E38 UAQASM  : ERROR READING UPPERAIR DATA HEADER #   1"},
        {" 95063012    2\n" + level(10000, 0, 250, 150, 360, 0) + "  9000   1x00\n",
         "  950630 UPPERAIR   E38 UAQASM  : ERROR READING LEVEL   1 FOR HR  12"},
        {" 95063012    2\n" + level(10000, 0, 250, 150, 360, 0),
         "  950630 UPPERAIR   E38 UAQASM  : PREMATURE EOF READ AT LEVEL   1 FOR HR  12"}};
    for (const auto& c : cases) {
        // Reopening the message file with replace empties it, so the comparison below sees the
        // lines of one case.
        for (int u : {s->units.UA_EXTRACT, s->units.IMSG}) EXPECT_TRUE(platform::ok(s->io.units.close(u)));
        platform::OpenSpec o;
        o.file = (dir / "messages.out").string();
        o.status = platform::FileStatus::replace;
        ASSERT_TRUE(platform::ok(s->io.units.open(s->units.IMSG, o)));
        EXPECT_EQ(run(EXTRACT_HEAD + c.data), 1) << c.line;
        EXPECT_EQ(messages(), std::vector<std::string>{c.line});
    }
}

// Gradients: zero height differences give the missing code, directions
// across north, the height layers of the levels.
TEST_F(UaqasmTest, GradientsAndLayers)
{
    auto& q = s->qaaudit;
    // Height, UASS, UADS and UADD are switched on for the audit by their numbers 2, 7, 8 and 10.
    for (int v : {2, 7, 8, 10}) q.ua_flag(v) = 1;
    const std::string data = " 95063012    3\n" + level(10000, 0, 250, 150, 350, 50) +
                             level(9000, 100, 180, 100, 10, 60) + level(8000, 100, 120, 20, 10, 70) +
                             " 95063112    3\n" + level(10000, 0, 250, 150, 10, 50) +
                             level(9000, 100, 180, 100, 10, 60) + level(8000, 0, 120, 20, 10, 70) +
                             " 95070112    3\n" + level(10000, 0, 250, 150, 10, 50) +
                             level(9000, 1250, 180, 100, 10, 60) + level(8000, 4001, 120, 20, 10, 70);
    EXPECT_EQ(run(EXTRACT_HEAD + data), 0);
    // UASS: level 2 valid in soundings 1 and 2; level 3 has DZ 0 in
    // sounding 1 (missing) and DZ -100 in sounding 2 (below 0).
    EXPECT_EQ(audit(7, 2, 0), 2);
    EXPECT_EQ(audit(7, 2, 1), 1);
    EXPECT_EQ(audit(7, 2, 2), 1);
    // UADS 350 -> 10 is 20 degrees per 100 m, within 0-90.
    EXPECT_EQ(audit(8, 2, 0), 3);
    // Layer 2 receives four direction gradients, from levels 2 and 3 of the first two soundings.
    // Three are valid and the one with DZ 0 is missing. Taken the long way round, 350 to 10 would
    // be 340 degrees and count as above the bound.
    EXPECT_EQ(audit(8, 2, 1), 1);
    EXPECT_EQ(audit(8, 2, 3), 0);
    // UADD at level 2: 0.8 in sounding 1; the interpolation span is 0 in
    // sounding 2 (missing); the last levels are not counted.
    EXPECT_EQ(audit(10, 2, 0), 1);
    EXPECT_EQ(audit(10, 2, 1), 1);
    // This is level 2 of sounding 3, at 1250 m between levels at 0 and 4001 m, so the
    // interpolation has a span to work with.
    EXPECT_EQ(audit(10, 4, 0), 1);
    EXPECT_EQ(audit(10, 10, 0) + audit(10, 10, 1), 0);
    // Layers of sounding 3: 0, 1250 and 4001 m above the first level.
    EXPECT_EQ(audit(2, 1, 0), 3);
    EXPECT_EQ(audit(2, 4, 0), 1);
    EXPECT_EQ(audit(2, 10, 0), 1);
    const auto m = messages();
    // The date 950631 marks sounding 2, where the third level falls back to the height of the
    // first.
    EXPECT_TRUE(has_line(m, "  950631 UPPERAIR   I39 UAQASM  : PROBLEM COMPUTING QA HGT RANGE FOR HR  12"));
}

TEST_F(SkyvanTest, HtcalcRecomputesHeights)
{
    auto& d = s->mrday;
    d.UALEV(1) = 3, d.UAYR(1) = 95, d.UAMO(1) = 6, d.UADY(1) = 30, d.UAHR(1) = 12;
    const int lv[3][4] = {{10000, 0, 250, 150}, {9000, 950, 180, 80}, {8000, 1911, 120, 20}};
    for (int l = 1; l <= 3; ++l) {
        for (int v = 1; v <= 4; ++v) d.UAOBS(1, l, v) = lv[l - 1][v - 1];
    }
    int istat = -1;
    skyvan::htcalc(*s, istat);
    EXPECT_EQ(istat, 0);
    // The given 950 m differs from the recomputed 914 m by 36 m, within the 50 m allowed, so no
    // message follows. The entry after the last level holds the missing code.
    EXPECT_EQ(std::vector<int>(s->work.IWORK1.begin(), s->work.IWORK1.begin() + 4), std::vector<int>({0, 914, 1911, -9999}));
    EXPECT_TRUE(messages().empty());
    // The recomputation needs the dew point, so one missing value turns the status to 1.
    d.UAOBS(1, 2, 4) = -9990;  // a missing dew point
    skyvan::htcalc(*s, istat);
    EXPECT_EQ(istat, 1);
}

}  // namespace
}  // namespace skyvan_test
