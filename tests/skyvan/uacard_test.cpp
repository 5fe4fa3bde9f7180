/*
 * Feeds RANGE, AUDIT and NO_MISSING records one after another to a single state and checks the QA
 * tables, the keyword status and the pathway status after them. The order matters: later records
 * build on the flags and failures left by earlier ones, and the message list at the end covers the
 * whole sequence.
 */
#include <string>
#include <vector>

#include "fixture.hpp"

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
    // UATD is the fourth name, so it has index 3 in these arrays, but number 4 in ua_flag, which
    // counts from 1.
    EXPECT_EQ(q.UAINCL[3], 1);
    EXPECT_EQ(q.UAMISS[3], -9999);
    EXPECT_EQ(q.UALB[3], -400);
    EXPECT_EQ(q.UAUB[3], 400);
    EXPECT_EQ(s->upperair.UAMISS[3], -9999);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], 0);

    take("   AUDIT XXXX UATT", 4, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::AUDIT), 2);
    EXPECT_EQ(q.ua_flag(3), 1);
    take("   NO_MISSING UATD", 5, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::NO_MISSING), 2);
    EXPECT_EQ(q.ua_flag(4), 1);  // audited without an AUDIT record naming it
    EXPECT_EQ(q.UANOMS[3], 1);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], 0);
    // An unknown name fails NO_MISSING and sets the pathway status to -1, while the same name on
    // AUDIT above left status 2 and pathway status 0.
    take("   NO_MISSING XXXX UATT", 6, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::NO_MISSING), 1);
    EXPECT_EQ(s->run.PATHSTAT[UPPERAIR - 1], -1);
    take("   NO_MISSING UAWS", 7, 1);  // an earlier failure stands
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::NO_MISSING), 1);
    take("   AUDIT UAM1", 8, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::AUDIT), 1);
    take("   AUDIT", 9, 1);
    take("   RANGE UAXX 0 < 5 -9", 10, 1);
    take("   RANGE UATT 0 < 5", 11, 1);
    EXPECT_EQ(s->run.STATUS(UPPERAIR, skyvan::RANGE), 1);
    // The comparison is exact, so the accepted records, 7 among them, must leave no message.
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
