// The TD-6201 reader: blocking, station match, local time, levels and
// dew points, the surface elevation, MODIFY, and its failures.
#include <string>
#include <vector>

#include "skyvan/extract/get620.hpp"
#include "skyvan/extract/rdlrec.hpp"
#include "skyvan/framework/dates.hpp"
#include "tests/skyvan/sounding_fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::Blocking;

const std::string STATION = "72201   ";

// Two records a line (factor 2); a short last line is padded; a VB block
// of two records, a length of 0 and a second block.
TEST_F(SkyvanTest, RdlrecBlocking)
{
    write_file(dir / "fb.txt", std::string(5752, 'a').replace(2876, 1, "b") + "\n" + "cc\n");
    platform::OpenSpec o;
    o.file = (dir / "fb.txt").string();
    ASSERT_TRUE(platform::ok(s->io.units.open(10, o)));
    Blocking b = Blocking::fixed(2876, 5752);
    std::string rec;
    std::vector<std::string> got;
    while (platform::ok(skyvan::rdlrec(s->io, 10, b, rec))) got.push_back(rec);
    ASSERT_EQ(got.size(), 4U);
    EXPECT_EQ(got[0], std::string(2876, 'a'));
    EXPECT_EQ(got[1], "b" + std::string(2875, 'a'));
    EXPECT_EQ(got[2], "cc" + std::string(2874, ' '));
    EXPECT_EQ(got[3], std::string(2876, ' '));

    write_file(dir / "vb.txt", vb_block({"first", "second!"}) + "   0junk\n" + vb_block({"third"}) + "\n");
    o.file = (dir / "vb.txt").string();
    ASSERT_TRUE(platform::ok(s->io.units.open(11, o)));
    b = Blocking::variable(30);
    got.clear();
    platform::Status st = platform::Status::ok;
    while (platform::ok(st = skyvan::rdlrec(s->io, 11, b, rec))) got.push_back(rec);
    EXPECT_EQ(st, platform::Status::end_of_file);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second!", "third"}));
}

// A VB length field that is no number, is too small, or runs past its
// block is a read error; a 100 kB line is cut at the block length.
TEST_F(SkyvanTest, RdlrecBadLengths)
{
    for (const std::string& line : {std::string("ABCDxxxx"), std::string("   2xx"), std::string("  40short"),
                                    std::string("  -8xxxx")}) {
        write_file(dir / "vb.txt", line + "\n");
        platform::OpenSpec o;
        o.file = (dir / "vb.txt").string();
        ASSERT_TRUE(platform::ok(s->io.units.open(10, o)));
        Blocking b = Blocking::variable(30);
        std::string rec;
        EXPECT_EQ(skyvan::rdlrec(s->io, 10, b, rec), platform::Status::bad_value) << line;
        EXPECT_TRUE(platform::ok(s->io.units.close(10)));
    }
    write_file(dir / "long.txt", "  10abcdef" + std::string(100000, 'x') + "\n");
    platform::OpenSpec o;
    o.file = (dir / "long.txt").string();
    ASSERT_TRUE(platform::ok(s->io.units.open(10, o)));
    Blocking b = Blocking::variable(12000);
    std::string rec;
    ASSERT_EQ(skyvan::rdlrec(s->io, 10, b, rec), platform::Status::ok);
    EXPECT_EQ(rec, "abcdef");
    EXPECT_EQ(skyvan::rdlrec(s->io, 10, b, rec), platform::Status::bad_value);  // "xxxx" is no length
}

// FB factor 1, one record a line: the levels converted (dew points of RH
// 60 and 100, a level without height dropped, speed 999 as read whatever
// the missing code), times moved to LST (hour 0 as hour 24 of the day
// before), a repeated local day and hour extracted once, heights above
// the first sounding's surface.
TEST_F(ArchiveTest, FixedBlockedSoundings)
{
    s->qaaudit.UAMISS[5] = 9999;  // RANGE UAWS 0 < 500 9999
    const std::string arc =
        td6201(STATION, 95, 1, 1, 3, {{10000, 300, 150, 60, 180, 5}, {9500, -99999, 120, 50, 200, 6}, {9000, 1300, 100, 100, 270, 999}}) +
        "\n" + td6201(STATION, 95, 1, 1, 6, {{9800, 350, 50, 999, 90, 3}, {9700, 400, -123, 50, 999, 4}}) + "\n" +
        td6201(STATION, 95, 1, 1, 6, {{9600, 500, 10, 50, 90, 3}}) + "\n";
    EXPECT_EQ(extract_archive(arc, "6201FB"), 0);
    EXPECT_EQ(extract(), (std::vector<std::string>{" 94123121    2",
                                                   "  10000      0    150     73    180     50",
                                                   "   9000   1000    100    100    270   9990",
                                                   " 94123124    1",
                                                   "   9700    100   -123   -205    999     40"}));
    EXPECT_TRUE(coded("W31").empty());  // 72201 occurs in 00072201
    const auto m = coded("I39");
    EXPECT_EQ(m, (std::vector<std::string>{"         UPPERAIR   I39 GET620  : END-OF-FILE ENCOUNTERED",
                                           "         UPPERAIR   I39 GET620  : END-OF DATA WINDOW ENCOUNTERED",
                                           "         UPPERAIR   I39  UAEXT  :   2 SOUNDINGS EXTRACTED"}));
    EXPECT_NE(screen.find("+  Stage 1: Extracting upper air data for month/day/year 12/31/94"), std::string::npos);
}

// A VB block of two length-prefixed records yields both.
TEST_F(ArchiveTest, VariableBlockedSoundings)
{
    const std::string arc = vb_block({td6201(STATION, 95, 7, 1, 12, {{10000, 10, 250, 60, 90, 2}}, -1, 0),
                                      td6201(STATION, 95, 7, 2, 5, {{10000, 10, 200, 60, 90, 2}}, -1, 0)}) +
                            "\n";
    EXPECT_EQ(extract_archive(arc, "6201VB", "00072201", 5), 0);
    EXPECT_EQ(extract(), (std::vector<std::string>{" 95070107    1", "  10000      0    250    167     90     20",
                                                   " 95070124    1", "  10000      0    200    120     90     20"}));
}

// The station tests: the archive's text inside the LOCATION text gives no
// W31; LOCATION 72201 against 00072201 warns but matches; a LOCATION that
// is not a number never matches, and no match at all gives E31 with the
// scan report.
TEST_F(ArchiveTest, StationMatch)
{
    const std::string arc = td6201("00072201", 95, 7, 1, 12, {{10000, 10, 250, 60, 90, 2}}) + "\n";
    EXPECT_EQ(extract_archive(arc, "6201FB", "72201"), 0);
    EXPECT_EQ(extract().size(), 2U);
    EXPECT_EQ(coded("W31"), std::vector<std::string>{
                                "         UPPERAIR   W31 GET620  : UAID in file (00072201) .NE. UAID on LOCATION keyword (72201   )"});
}

TEST_F(ArchiveTest, NoMatchGivesTheScanReport)
{
    open(s->units.DEV70, "dev70.txt", platform::FileStatus::replace);
    const std::string arc = td6201(STATION, 95, 7, 1, 12, {{10000, 10, 250, 60, 90, 2}}) + "\n" +
                            td6201(STATION, 95, 7, 2, 0, {{10000, 10, 250, 60, 90, 2}}) + "\n" +
                            td6201("72202   ", 96, 1, 3, 12, {{10000, 10, 250, 60, 90, 2}}) + "\n";
    EXPECT_EQ(extract_archive(arc, "6201FB", "ABCDE"), 1);
    EXPECT_TRUE(extract().empty());
    EXPECT_EQ(coded("E31"), std::vector<std::string>{"         UPPERAIR   E31 GET620  : NO SOUNDINGS RETRIEVED; NO OTHER ERRORS"});
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.DEV70)));
    EXPECT_EQ(read_lines(dir / "dev70.txt"),
              (std::vector<std::string>{"$UASCAN$", "", "           Check the WBAN# on the LOCATION input image",
                                        "           You may need to insert 3 leading zeros ", "", "", "",
                                        "        CONTENTS FOR UNIT  10, FILE: archive.txt",
                                        "                   72201    95  7  1 12  182      7  2  0  183" + std::string(26, ' '),
                                        "                   72202    96  1  3 12    3      0  0  0    0" + std::string(26, ' '),
                                        "$UASCAN$"}));
}

// VB data that do not read: E32, then both E36.
TEST_F(ArchiveTest, VariableBlockingReadError)
{
    EXPECT_EQ(extract_archive("ABCD" + td6201(STATION, 95, 7, 1, 12, {}) + "\n", "6201VB"), 1);
    EXPECT_EQ(coded("E32"), std::vector<std::string>{"         UPPERAIR   E32 GET620  : ERROR READING ARCHIVE FILE AT SOUNDING #    1"});
    EXPECT_EQ(coded("E36"), (std::vector<std::string>{
                                "         UPPERAIR   E36 GET620  : NO SOUNDINGS RETRIEVED; EXITING WITH AN ERROR",
                                "         UPPERAIR   E36 GET620  : USER SPECIFIED 6201VB FORMAT; DATA ARE LIKELY 6201FB FORMAT"}));
}

// Level parts that do not fit the layout (250 levels; 80 levels, past a
// 2876-column record; letters) are decoding errors: W33 and the sounding
// written without levels (W35); the third stops the extraction.
TEST_F(ArchiveTest, LevelDecodingErrors)
{
    std::string letters = td6201(STATION, 95, 7, 3, 12, {{10000, 10, 250, 60, 90, 2}});
    letters.replace(40, 3, "ABC");
    const std::string arc = td6201(STATION, 95, 7, 1, 12, {{10000, 10, 250, 60, 90, 2}}, 250) + "\n" +
                            td6201(STATION, 95, 7, 2, 12, std::vector<Level6201>(80, {10000, 10, 250, 60, 90, 2}), -1, 2876) + "\n" +
                            letters + "\n";
    EXPECT_EQ(extract_archive(arc.substr(0, arc.size()), "6201FB"), 1);
    EXPECT_EQ(extract(), (std::vector<std::string>{" 95070106    0", " 95070206    0"}));
    EXPECT_EQ(coded("W33"), (std::vector<std::string>{
                                "  950701 UPPERAIR   W33 GET620  : ERROR #  1-DECODING LEVEL  0 FOR HR 06",
                                "  950702 UPPERAIR   W33 GET620  : ERROR #  2-DECODING LEVEL  0 FOR HR 06"}));
    EXPECT_EQ(coded("W35").size(), 2U);
    EXPECT_EQ(coded("E33"), std::vector<std::string>{"  950703 UPPERAIR   E33 GET620  : MAX ERRORS ( 3) DECODING DATA; PROCESSING STOPS"});
    EXPECT_EQ(coded("E35"), std::vector<std::string>{"  950703 UPPERAIR   E35 GET620  : EXTRACT NOT COMPLETED; STOPPED AFTER SDG #    3"});
}

// MODIFY: a mandatory level within 1% of a neighbour goes, the others stay.
TEST_F(SkyvanTest, MandatoryLevels)
{
    auto& r = s->uaread;
    r.yr = 95, r.mo = 7, r.dy = 1, r.hr = 7;
    struct Case {
        std::vector<float> p, kept;
    };
    for (const Case& c : {Case{{710, 700, 695, 600}, {710, 695, 600}}, Case{{750, 700, 650}, {750, 700, 650}},
                          Case{{900, 850, 848, 800}, {900, 848, 800}}}) {
        skyvan::flwrk2(*s);
        int n = static_cast<int>(c.p.size()), ndel = 0;
        for (int l = 1; l <= n; ++l) s->work.WORK2(l, 1) = c.p[static_cast<std::size_t>(l - 1)];
        skyvan::mandel(*s, n, ndel);
        std::vector<float> kept;
        for (int l = 1; l <= n; ++l) kept.push_back(s->work.WORK2(l, 1));
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(ndel, static_cast<int>(c.p.size() - c.kept.size()));
    }
    EXPECT_EQ(holding(messages(), " I32 "), (std::vector<std::string>{
                                                "       1 UPPERAIR   I32 MANDEL  : 95 7 1/ 7;   700.mb - MANDATORY LEVEL DELETED",
                                                "       1 UPPERAIR   I32 MANDEL  : 95 7 1/ 7;   850.mb - MANDATORY LEVEL DELETED"}));
}

// Calm speeds turn their direction to 0; a missing temperature between
// two known ones is interpolated in log pressure.
TEST_F(SkyvanTest, CalmsAndEstimates)
{
    auto& r = s->uaread;
    r.yr = 95, r.mo = 7, r.dy = 1, r.hr = 7;
    auto& w = s->work.WORK2;
    skyvan::flwrk2(*s);
    const float rows[3][6] = {{1000, 0, 20, 10, 90, 0.2F}, {900, 900, -9999, 5, 180, 3}, {800, 1900, 10, 0, -9999, 0}};
    for (int l = 1; l <= 3; ++l) {
        for (int v = 1; v <= 6; ++v) w(l, v) = rows[l - 1][v - 1];
    }
    int ncalm = 0, nt = 0, nd = 0;
    skyvan::calms(*s, 3, ncalm);
    skyvan::tdpest(*s, 3, nt, nd);
    EXPECT_EQ(ncalm, 2);
    EXPECT_EQ(w(1, 5), 0.0F);
    EXPECT_EQ(w(3, 5), 0.0F);
    EXPECT_EQ(nt, 1);
    EXPECT_NEAR(w(2, 3), 15.2784F, 1e-3F);
    EXPECT_EQ(holding(messages(), " I32 "), (std::vector<std::string>{
                                                "       1 UPPERAIR   I32 CALMS   : 95 7 1/ 7; LVL  1 -CALM, DIR'N SET TO 0",
                                                "       2 UPPERAIR   I32 CALMS   : 95 7 1/ 7; LVL  3 -CALM, DIR'N SET TO 0",
                                                "       2 UPPERAIR   I32 TDPEST  : 95 7 1/ 7; LVL  2 - TEMPERATURE ESTIMATED"}));
}

}  // namespace
}  // namespace skyvan_test
