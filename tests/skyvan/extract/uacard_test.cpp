/*
 * Checks the UPPERAIR keyword cards, the completeness checks, the extraction and the pathway
 * driver by their statuses, files and exact message lines. Card tests pass a record, its number
 * and the stage to take, and the number comes back at the head of the message it causes. The uaext
 * and uapath tests skip the cards and set by hand the state that accepted cards leave behind.
 * STATUS is 2 for an accepted keyword and 1 for one in error, and a failing card can also turn the
 * pathway's PATHSTAT to -1.
 */
#include <string>
#include <vector>

#include "skyvan/extract/uapath.hpp"
#include "skyvan/framework/state.hpp"
#include "tests/skyvan/data/archives.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::UPPERAIR;

// The upper-air QA table keywords: RANGE over all twelve names, AUDIT and
// NO_MISSING over the first ten, with their E04/E06 refusals.
TEST_F(InFolderTest, UpperairTableKeywords)
{
    auto& q = s->qaaudit;
    take("UPPERAIR", 1, 1);
    take("   RANGE UAM1 50 <= 500 -9999", 2, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::RANGE), 2);
    take("   RANGE UATD -400 < 400 -9999", 3, 1);
    // UATD is the fourth name of the table, so its row is index 3 in these arrays, while ua_flag
    // below counts from 1 and uses 4 for it. The card's fields land as lower bound -400, upper
    // bound 400 and missing code -9999.
    EXPECT_EQ(q.UAINCL[3], 1);
    EXPECT_EQ(q.UAMISS[3], -9999);
    EXPECT_EQ(q.UALB[3], -400);
    EXPECT_EQ(q.UAUB[3], 400);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], 0);

    // An unknown name beside a known one costs AUDIT a message but not its status: XXXX is
    // reported, UATT is still flagged, and PATHSTAT is still 0 after record 5. NO_MISSING is
    // stricter with the same two names in record 6.
    take("   AUDIT XXXX UATT", 4, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::AUDIT), 2);
    EXPECT_EQ(q.ua_flag(3), 1);
    take("   NO_MISSING UATD", 5, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::NO_MISSING), 2);
    EXPECT_EQ(q.ua_flag(4), 1);  // audited without an AUDIT record naming it
    EXPECT_EQ(q.UANOMS[3], 1);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], 0);
    take("   NO_MISSING XXXX UATT", 6, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::NO_MISSING), 1);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], -1);
    take("   NO_MISSING UAWS", 7, 1);  // an earlier failure stands
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::NO_MISSING), 1);
    // AUDIT stood at 2 since record 4. UAM1 is a valid name for RANGE but lies outside the ten
    // that AUDIT searches, so nothing on this record matches and the status drops to 1.
    take("   AUDIT UAM1", 8, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::AUDIT), 1);
    take("   AUDIT", 9, 1);
    take("   RANGE UAXX 0 < 5 -9", 10, 1);
    take("   RANGE UATT 0 < 5", 11, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::RANGE), 1);
    // The whole list is compared, so records 1 to 3, 5 and 7 must leave no line at all.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "       4 UPPERAIR   E06 UAUDIT  : XXXX: NO MATCH WITH UPPERAIR VARIABLE NAMES",
                              "       6 UPPERAIR   E06  UATRA  : XXXX DOES NOT MATCH UPPERAIR VARIABLE NAMES",
                              "       8 UPPERAIR   E06 UAUDIT  : UAM1: NO MATCH WITH UPPERAIR VARIABLE NAMES",
                              "       9 UPPERAIR   E04 UAUDIT  : Too few fields on 'AUDIT' keyword.",
                              "      10 UPPERAIR   E06  UACHK  : UAXX DOES NOT MATCH UPPERAIR VARIABLE NAMES",
                              "      11 UPPERAIR   E04  UACHK  : Too few fields on 'RANGE' keyword."}));
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

// The completeness checks name each keyword that is missing.
TEST_F(SkyvanTest, UpperairCompletenessChecks)
{
    auto& r = s->run;
    // XDATES is left unset, so uaexst has that one to name. EXTRACT at 2 likewise leaves QAOUT as
    // the sole complaint of uaqast.
    r.STATUS(UPPERAIR, skyvan::DATA) = 2;
    r.STATUS(UPPERAIR, skyvan::EXTRACT) = 2;
    r.STATUS(UPPERAIR, skyvan::LOCATION) = 2;
    int ierr = 0;
    skyvan::uaexst(*s, ierr);
    EXPECT_EQ(ierr, 1);
    skyvan::uaqast(*s, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "         JOB        E25 UAEXST  : SUMMARY: UPPERAIR 'XDATES' MISSING/IN ERROR",
                              "         JOB        E25 UAQAST  : SUMMARY: UPPERAIR 'QAOUT' MISSING/IN ERROR"}));
}

// Puts uaext in reach without any cards: the extract unit is open on a new file, the window is
// June 1995 and DATA counts as accepted. The archive is not opened here, so a test that gets as
// far as reading soundings must open it itself.
class UaextTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        open_new(s->units.UA_EXTRACT, "extract.txt");
        auto& p = s->path(UPPERAIR);
        p.YR1 = 1995, p.MO1 = 6, p.DY1 = 1, p.YR2 = 1995, p.MO2 = 6, p.DY2 = 30;
        s->archives.UA_FORMAT = "6201FB  ";
        s->run.STATUS(UPPERAIR, skyvan::DATA) = 2;
    }
    std::vector<std::string> extract()
    {
        // Closing first makes sure that the written records are in the file before it is read. It
        // also frees the unit, which UapathRunsTheSteps needs to open it again.
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.UA_EXTRACT)));
        return read_lines(dir / "extract.txt");
    }
};

// The station matches, but the sounding is of 31 May and the window starts on 1 June, so the
// reader runs to the end of the archive. The headers are written before that, which is why status
// 1 still leaves three records in the extract.
TEST_F(UaextTest, NoSoundingInTheWindow)
{
    s->run.STATUS(UPPERAIR, skyvan::MODIFY) = 2;
    s->upperair.UASTATION = "00072201";
    s->archives.UA_BLKF = 1;  // as DATA sets it
    write_file(dir / "archive.txt", td6201("72201", 95, 5, 31, 12, {{10000, 10, 250, 60, 90, 2}}) + "\n");
    platform::OpenSpec o;
    o.file = (dir / "archive.txt").string();
    ASSERT_TRUE(platform::ok(s->io.units.open(s->archives.UA_UNIT, o)));
    int istat = 0;
    skyvan::uaext(*s, istat);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(extract(), (std::vector<std::string>{"*     *** UPPER AIR EXTRACTION",
                                                   "*     *** SOUNDING MODIFICATIONS ARE 'ON' ",
                                                   "*** EOH: END OF UPPERAIR EXTRACT HEADERS"}));
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "         UPPERAIR   I30  UAEXT  : **** UPPER AIR EXTRACTION ****",
                              "         UPPERAIR   I31  UAEXT  :*     *** SOUNDING MODIFICATIONS ARE 'ON'",
                              "         UPPERAIR   I39 GET620  : END-OF-FILE ENCOUNTERED",
                              "         UPPERAIR   E31 GET620  : NO SOUNDINGS RETRIEVED; NO OTHER ERRORS",
                              "         UPPERAIR   I39  UAEXT  :   0 SOUNDINGS EXTRACTED"}));
}

// A start in 2050 lies after the end in 1995. One E19 ends the step, and the absence of I39 lines
// shows that neither the end of the archive nor the sounding count was reached.
TEST_F(UaextTest, WindowOutOfRange)
{
    s->path(UPPERAIR).YR1 = 2050;
    int istat = 0;
    skyvan::uaext(*s, istat);
    EXPECT_EQ(istat, 1);
    const auto m = messages();
    EXPECT_EQ(holding(m, " E19 ").size(), 1U);
    EXPECT_TRUE(holding(m, " I39 ").empty());
}

// uapath: nothing under CHK_SYNTAX; the QA of a QA-only run.
TEST_F(UaextTest, UapathRunsTheSteps)
{
    // Even with PATHSTAT at 3, CHK_SYNTAX keeps the extract empty, yet the pathway is still
    // recorded in PROCESSED.
    s->run.PATHSTAT[UPPERAIR - 1] = 3;
    s->run.STATUS(skyvan::JOB, skyvan::CHK_SYNTAX) = 2;
    skyvan::uapath(*s);
    EXPECT_TRUE(extract().empty());
    EXPECT_EQ(s->pos.PROCESSED, UPPERAIR);

    write_file(dir / "extract.txt", "*  UPPERAIR\n*** EOH: END OF UPPERAIR EXTRACT HEADERS\n");
    write_file(dir / "qaout.txt", "*  UPPERAIR\n");
    for (auto [unit, name] : {std::pair{s->units.UA_EXTRACT, "extract.txt"}, std::pair{s->units.UA_QAOUT, "qaout.txt"}}) {
        platform::OpenSpec o;
        o.file = (dir / name).string();
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
    s->run.STATUS(skyvan::JOB, skyvan::CHK_SYNTAX) = 0;
    // At 2 the QA runs without the extraction, so the one message comes from UAQASM. Its count is
    // 0 because the extract holds headers and no sounding.
    s->run.PATHSTAT[UPPERAIR - 1] = 2;
    skyvan::uapath(*s);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], 2);
    EXPECT_EQ(messages(), std::vector<std::string>{"         UPPERAIR   I39 UAQASM  : EOF AFTER UPPERAIR SOUNDING #     0"});
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

// EXTRACT before DATA: the extract of an earlier run is opened for
// reading, then replaced once DATA is accepted; a second XDATES is a
// duplicate.
TEST_F(InFolderTest, ExtractBeforeDataIsReplaced)
{
    write_file(dir / "ua.ext", "old extract\n");
    write_file(dir / "ua.arc", "\n");
    take("UPPERAIR", 1, 1);
    take("   EXTRACT ua.ext", 2, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::EXTRACT), 2);
    take("   DATA ua.arc 6201FB", 3, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::DATA), 2);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::EXTRACT), 2);
    // Held: replaced only once setup has ended cleanly.
    EXPECT_TRUE(s->io.units.is_held(s->units.UA_EXTRACT));
    // Until release the old text is still on disk, so the accepted DATA card alone has not
    // destroyed the earlier extract.
    EXPECT_EQ(read_lines(dir / "ua.ext"), std::vector<std::string>{"old extract"});
    ASSERT_EQ(s->io.files.release(), platform::Status::ok);
    EXPECT_TRUE(read_lines(dir / "ua.ext").empty());
    take("   XDATES 1995/6/1 TO 1995/6/30", 4, 1);
    take("   XDATES 1995/6/1 TO 1995/6/30", 5, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::XDATES), 1);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], -1);
    EXPECT_TRUE(has_line(messages(), "       5 UPPERAIR   E03 UACARD  : XDATES     keyword duplicated on UPPERAIR pathway"));
}

}  // namespace
}  // namespace skyvan_test
