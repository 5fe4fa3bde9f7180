#include <string>
#include <vector>

#include "skyvan/framework/qa.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::ONSITE;
using skyvan::SURFACE;
using skyvan::UPPERAIR;

// With incl 2 the bounds belong to the range, so 0 and 500 pass; with 1 they do not, and 400 is
// reported as >= 400. The missing code is tested before the bounds: 999 lies above 500 and still
// gives 1 with no message.
TEST_F(SkyvanTest, InteqaTestsBothKindsOfBounds)
{
    struct Case {
        int ipath, incl, value, itype, result;
        const char* line;
    };
    // WSPD 0 <= 500, missing 999; TMPD -300 < 400, missing -9999
    const std::vector<Case> cases = {
        {SURFACE, 2, 500, 5, 0, nullptr},
        {SURFACE, 2, 0, 5, 0, nullptr},
        {SURFACE, 2, 999, 5, 1, nullptr},
        {SURFACE, 2, 501, 5, 3, "  930714 SURFACE    Q48 INTEQA  : UB: WSPD=     501 >      500 FOR HR  07"},
        {SURFACE, 2, -1, 5, 2, "  930714 SURFACE    Q47 INTEQA  : LB: WSPD=      -1 <        0 FOR HR  07"},
        {UPPERAIR, 1, 400, 5, 3, "  930714 UPPERAIR   Q38 INTEQA  : UB: WSPD=     400 >=      400 FOR HR  07"},
        {UPPERAIR, 1, -300, 6, 2, "  930714 UPPERAIR   I37 INTEQA  : LB: WSPD=    -300 <=     -300 FOR HR  07"},
        {UPPERAIR, 0, 399, 5, 0, nullptr}};
    std::vector<std::string> want;
    for (const auto& c : cases) {
        // incl also picks the set of bounds for the case. The name passed is WSPD for both sets,
        // which is why the lines for the limits of -300 and 400 show it too.
        const bool wspd = c.incl == 2;
        // A copy, because the call overwrites it with the result.
        int itype = c.itype;
        skyvan::inteqa(*s, c.ipath, c.incl, wspd ? 999 : -9999, wspd ? 0 : -300, wspd ? 500 : 400, c.value, "WSPD",
                       93, 7, 14, 7, itype);
        EXPECT_EQ(itype, c.result) << c.value;
        if (c.line) want.emplace_back(c.line);
    }
    EXPECT_EQ(messages(), want);
}

// The missing code is matched with a small tolerance: 999.005 counts as 999, but 998.98 does not
// and is then far too high. With bounds 0 and 100, 120 gets the bound message alone, while 151 and
// -60 get a second line that doubts the missing code. A level above zero is printed; without one,
// on-site lines show the minute instead.
TEST_F(SkyvanTest, RealqaNotesValuesFarOutside)
{
    struct Case {
        int ipath, incl;
        float value;
        int itype, level, result;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {SURFACE, 2, 999.005F, 5, 0, 1, {}},
        {SURFACE, 2, 998.98F, 5, 0, 3,
         {"  930714 SURFACE    Q48 REALQA  : UB: TMPD=    998.98 >      100.00 FOR HR  05",
          "  930714 SURFACE    Q48 REALQA  : Non-missing value (    998.98) much > UB; check missing data code "
          "for TMPD, HR  05"}},
        {SURFACE, 2, 120.0F, 5, 0, 3, {"  930714 SURFACE    Q48 REALQA  : UB: TMPD=    120.00 >      100.00 FOR HR  05"}},
        {SURFACE, 2, 151.0F, 5, 3, 3,
         {"  930714 SURFACE    Q48 REALQA  : UB: TMPD=    151.00 >      100.00 FOR HR  05, LVL  03",
          "  930714 SURFACE    Q48 REALQA  : Non-missing value (    151.00) much > UB; check missing data code "
          "for TMPD, HR  05, LVL  03"}},
        {UPPERAIR, 1, 0.0F, 5, -1, 2, {"  930714 UPPERAIR   Q37 REALQA  : LB: TMPD=      0.00 =<       0.00 FOR HR  05"}},
        {UPPERAIR, 1, 100.0F, 5, 0, 3, {"  930714 UPPERAIR   Q38 REALQA  : UB: TMPD=    100.00 >=     100.00 FOR HR  05"}},
        {ONSITE, 2, -60.0F, 5, 2, 2,
         {"  930714 ONSITE     Q57 REALQA  : LB: TMPD=    -60.00 <       0.00 FOR HR  05, LVL  02",
          "  930714 ONSITE     W57 REALQA  : Non-missing value (    -60.00) much < LB; check missing data code "
          "for TMPD, HR  05, LVL  02"}},
        {ONSITE, 2, 200.0F, 6, 0, 3,
         {"  930714 ONSITE     I58 REALQA  : UB: TMPD=    200.00 >      100.00 FOR HR/MN  05/ 30",
          "  930714 ONSITE     W58 REALQA  : Non-missing value (    200.00) much > UB; check missing data code "
          "for TMPD, HR/MN  05/ 30"}},
        {ONSITE, 2, 50.0F, 6, 1, 0, {}}};
    std::vector<std::string> want;
    for (const auto& c : cases) {
        int itype = c.itype;
        skyvan::realqa(*s, c.ipath, c.incl, 999.0F, 0.0F, 100.0F, c.value, "TMPD", 93, 7, 14, 5, 30, c.level, itype);
        EXPECT_EQ(itype, c.result) << c.value;
        // A case adds no line, one or two, with the bound message ahead of the note.
        want.insert(want.end(), c.lines.begin(), c.lines.end());
    }
    EXPECT_EQ(messages(), want);
}

}  // namespace
}  // namespace skyvan_test
