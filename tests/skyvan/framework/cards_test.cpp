/*
 * Feeds single LOCATION, XDATES and RANGE records to the routines that decode them, then compares
 * the status, the decoded values and the exact message texts. The fixture's helpers set the
 * pathway, load the record into the shared state s and keep the results in members, which are not
 * put back between calls. Status 2 means accepted, 1 refused and 0 passed over. Messages pile up
 * during a test, so an expected list or count also covers the calls before it.
 */
#include <string>
#include <vector>

#include "skyvan/framework/cards.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::ONSITE;
using skyvan::SURFACE;
using skyvan::UPPERAIR;

class CardTest : public SkyvanTest {
protected:
    // The record rec on pathway ipath decoded by loccrd.
    int location(int ipath, const std::string& rec)
    {
        // loccrd gets its pathway from s and not as an argument, so IPATH has to be set before the
        // call. The 12 passed below is the record count that starts the expected messages.
        s->pos.IPATH = ipath;
        feed(rec);
        int st = -1;
        decoded = skyvan::loccrd(*s, 12, s->card.RUNST1, site, lat, lon, iadj, st);
        return st;
    }
    // Decodes a window on SURFACE under record count 9: the start year, month and day go to d[0]
    // to d[2], the end to d[3] to d[5].
    int xdates(const std::string& rec)
    {
        s->pos.IPATH = SURFACE;
        feed(rec);
        int st = -1;
        skyvan::xdtcrd(*s, 9, s->card.RUNST1, d[0], d[1], d[2], d[3], d[4], d[5], st);
        return st;
    }
    int range(const std::string& rec)
    {
        s->pos.IPATH = SURFACE;
        feed(rec);
        int st = -1;
        skyvan::rngcrd(*s, 7, s->card.RUNST1, name, incl, missing, lower, upper, st);
        return st;
    }
    float lon_value() const { return decoded.lon; }
    float lat_value() const { return decoded.lat; }

    skyvan::LonLat decoded;
    // site and iadj start at values that no record here yields, so an untouched result can be told
    // from a decoded one.
    std::string site = "unset", lat, lon, name;
    int iadj = -99, incl = 0, missing = 0, lower = 0, upper = 0;
    std::vector<int> d = std::vector<int>(6, -1);
};

// Latitude and longitude are told apart by their letters, so the two fields may be swapped. North
// and west are positive: 42.75S becomes -42.75 and 73.80E becomes -73.80. The two texts come back
// right-justified in eight columns, the site left-justified in eight.
TEST_F(CardTest, LocationTakesEitherOrder)
{
    for (const char* rec : {"LOCATION 03860 38.37N 82.55W 5", "LOCATION 03860 82.55W 38.37N 5"}) {
        EXPECT_EQ(location(SURFACE, rec), 2) << rec;
        EXPECT_EQ(site, "03860   ");
        EXPECT_EQ(lat, "  38.37N");
        EXPECT_EQ(lon, "  82.55W");
        EXPECT_FLOAT_EQ(lat_value(), 38.37F);
        EXPECT_FLOAT_EQ(lon_value(), 82.55F);
        EXPECT_EQ(iadj, 5);
    }
    EXPECT_EQ(location(SURFACE, "LOCATION 14735 42.75S 73.80E"), 2);
    EXPECT_FLOAT_EQ(lat_value(), -42.75F);
    EXPECT_FLOAT_EQ(lon_value(), -73.80F);
    EXPECT_EQ(iadj, 0);
    EXPECT_FALSE(s->stations.elevation_given[SURFACE - 1]);
    // The sixth field is the station elevation, stored by pathway with a flag that tells a given
    // value from one left out.
    EXPECT_EQ(location(SURFACE, "LOCATION 14735 42.75N 73.80W 5 92.5"), 2);
    EXPECT_TRUE(s->stations.elevation_given[SURFACE - 1]);
    EXPECT_FLOAT_EQ(s->stations.elevation[SURFACE - 1], 92.5F);
    EXPECT_TRUE(messages().empty());
}

// A positive adjustment is expected with west longitude. An opposite sign draws a warning, and an
// error as well when it is more than one hour: 82.55E with 5 gives W06, E06 and status 1, but with
// 1 it gives just W06 and status 2.
TEST_F(CardTest, LocationChecksTheHourAdjustment)
{
    const std::string pre = "      12 SURFACE    ";
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N 82.55E 5"), 1);
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N 82.55E 1"), 2);
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N 82.55W -2"), 1);
    // 13 has the right sign for west, so it is the twelve-hour limit that refuses it.
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N 82.55W 13"), 1);
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N 82.55W X5"), 1);
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 95.00N 82.55W 5"), 1);  // bad latitude, good adjustment
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37X 82.55W 5"), 1);
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N"), 1);
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N 82.55W 5 10 11"), 1);
    // The elevation ends in the letter O, so it does not read as a number.
    EXPECT_EQ(location(SURFACE, "LOCATION 03860 38.37N 82.55W 5 1O"), 1);
    // In call order: the first two lines belong to the first record, and the record with
    // adjustment 1 adds just the third.
    const std::vector<std::string> want = {
        pre + "W06 LOCCRD  : Sign of time adjustment opposite for lon:  -82.55",
        pre + "E06 LOCCRD  :  and time adjustment exceeds one hour:    5",
        pre + "W06 LOCCRD  : Sign of time adjustment opposite for lon:  -82.55",
        pre + "W06 LOCCRD  : Sign of time adjustment opposite for lon:   82.55",
        pre + "E06 LOCCRD  :  and time adjustment exceeds one hour:   -2",
        pre + "E06 LOCCRD  : CONVERSION TO LST < -12 OR > +12:       13",
        pre + "E06 LOCCRD  : Error decoding conversion to LST:       X5",
        pre + "E06 LATLON  : LATITUDE OUT OF RANGE:   95.00N",
        pre + "E06 LOCCRD  : NO N/S or E/W WITH LAT/LONG:   38.37X   82.55W",
        pre + "E04 LOCCRD  : Too few fields on 'LOCATION' keyword.",
        pre + "E04 LOCCRD  : Too many fields on 'LOCATION' keyword.",
        pre + "E06 LOCCRD  : Error reading elevation on LOCATION keyword       1O"};
    EXPECT_EQ(messages(), want);
}

// Kind 1 asks for a latitude and 2 for a longitude; the 3 in the last case is itself the error. A
// text with the other axis's letter is refused even though its number is in range.
TEST_F(CardTest, LatlonRejectsBadTexts)
{
    struct Case {
        int kind;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {1, "  38.37W", "E06 LATLON  : NO 'N' OR 'S' IN LATITUDE:   38.37W"},
        {2, "  38.37N", "E06 LATLON  : NO 'W' OR 'E' IN LONGITUDE:   38.37N"},
        {1, "  3A.37N", "E06 LATLON  : ERROR DECODING LATITUDE:   3A.37N"},
        {2, " 181.00W", "E06 LATLON  : LONGITUDE OUT OF RANGE:  181.00W"},
        {3, "  38.37N", "E00 LATLON  : SUBR.LATLON ARGUMENT ERROR: KEY =   3"}};
    s->pos.IPATH = UPPERAIR;
    for (const auto& c : cases) {
        float v = 0.0F;
        int st = 0;
        skyvan::latlon(*s, 3, c.kind, c.text, v, st);
        EXPECT_EQ(st, 1) << c.text;
    }
    const auto m = messages();
    ASSERT_EQ(m.size(), cases.size());
    for (std::size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i], std::string("       3 UPPERAIR   ") + cases[i].message);
}

// The pathway decides what LOCATION does. METPREP uses it when OSMIX is set and UADATA is not,
// ONSITE warns when the elevation is left out, and UPPERAIR accepts the record but drops an
// elevation.
TEST_F(CardTest, LocationOnMetprepOnsiteAndUpperair)
{
    EXPECT_EQ(location(skyvan::METPREP, "LOCATION 03860 38.37N 82.55W 5"), 0);
    // A record passed over leaves the site as it was, though iadj is set to 0.
    EXPECT_EQ(site, "unset");
    EXPECT_EQ(iadj, 0);
    s->stations.OSMIX = true;
    s->stations.UADATA = true;
    EXPECT_EQ(location(skyvan::METPREP, "LOCATION 03860 38.37N 82.55W 5"), 0);
    auto m = messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], "      12 METPREP    W03 LOCCRD  : LOCATION keyword on METPREP pathway is OBSOLETE unless "
                    "OSMIX and No UADATA;");
    EXPECT_EQ(m[1], "      12 METPREP    W03 LOCCRD  :  The LOCATION used for sunrise in CBL calcs is from ONSITE "
                    "(if available) or SURFACE station.");
    s->stations.UADATA = false;
    EXPECT_EQ(location(skyvan::METPREP, "LOCATION 03860 38.37N 82.55W 5"), 2);
    EXPECT_EQ(site, "03860   ");
    EXPECT_EQ(messages().size(), 4u);

    EXPECT_EQ(location(ONSITE, "LOCATION SITE1 38.37N 82.55W 5"), 2);
    EXPECT_EQ(location(ONSITE, "LOCATION SITE1 38.37N 82.55W 5 200"), 2);
    EXPECT_FLOAT_EQ(s->stations.elevation[ONSITE - 1], 200.0F);
    EXPECT_EQ(location(UPPERAIR, "LOCATION 13841 38.37N 82.55W 5 200"), 2);
    EXPECT_FALSE(s->stations.elevation_given[UPPERAIR - 1]);
    m = messages();
    // Four from METPREP, two for the ONSITE record without elevation, none for the one with 200,
    // and one for UPPERAIR.
    ASSERT_EQ(m.size(), 7u);
    EXPECT_EQ(m[4], "      12 ONSITE     W51 LOCCRD  : NO ONSITE elevation specified on LOCATION keyword, default "
                    "of 0m assumed;");
    EXPECT_EQ(m[5], "      12 ONSITE     W51 LOCCRD  :  Recommend specifying station elevation.");
    EXPECT_EQ(m[6], "      12 UPPERAIR   W04 LOCCRD  : Station elevation not allowed for UPPERAIR   pathway: input "
                    "ignored!");
}

// Two-digit years are widened, so 01 becomes 2001, and the word TO between the dates may be left
// out.
TEST_F(CardTest, XdatesWidensYearsAndChecksTheWindow)
{
    EXPECT_EQ(xdates("XDATES 01/1/1 TO 01/12/31"), 2);
    EXPECT_EQ(d, std::vector<int>({2001, 1, 1, 2001, 12, 31}));
    EXPECT_EQ(xdates("XDATES 1999/12/1 2000/01/31"), 2);
    EXPECT_EQ(d, std::vector<int>({1999, 12, 1, 2000, 1, 31}));
    EXPECT_TRUE(messages().empty());

    d.assign(6, -1);
    EXPECT_EQ(xdates("XDATES 2003/12/31 TO 2003/1/1"), 1);
    EXPECT_EQ(d, std::vector<int>({-1, 12, 31, -1, 1, 1}));  // years kept back, months and days as read
    const std::string pre = "       9 SURFACE    ";
    struct Case {
        const char* rec;
        std::vector<std::string> texts;
    };
    // Messages are listed in the order they are written. The window 2001 to 1850 draws two, first
    // for the reversed order and then for the year before 1900. A date without a second slash,
    // such as 2001/2, is reported as an unreadable month.
    const std::vector<Case> cases = {
        {"XDATES 1899/1/1 TO 2003/1/1", {"E06 XDTCRD  : INVALID START YEAR: PRIOR TO 1900 ( 1899)"}},
        {"XDATES 2001/1/1 TO 1850/1/1",
         {"E06 XDTCRD  : START DATE (20010101) AFTER END DATE (18500101)",
          "E06 XDTCRD  : INVALID END YEAR: PRIOR TO 1900 ( 1850)"}},
        {"XDATES 01/1/1 TO 01/12/32", {"E06 XDTCRD  : XDATES - INVALID END DAY: 01/12/32"}},
        {"XDATES 01/13/1 TO 01/12/3", {"E06 XDTCRD  : XDATES - INVALID START MONTH: 01/13/1"}},
        {"XDATES 01/0/1 TO 01/12/3", {"E06 XDTCRD  : XDATES - INVALID START MONTH: 01/0/1"}},
        {"XDATES 2001-1-1 2001/2/1", {"E06 XDTCRD  : START DATE NOT PROPERLY SPECIFIED: 2001-1-1"}},
        {"XDATES 20X1/1/1 2001/2/1", {"E06 XDTCRD  : XDATES - ERROR READING START YR: 20X1/1/1"}},
        {"XDATES 2001/1/1 2001/123/1", {"E06 XDTCRD  : XDATES - ERROR READING END MONTH: 2001/123/1"}},
        {"XDATES 2001/1/1 2001/2", {"E06 XDTCRD  : XDATES - ERROR READING END MONTH: 2001/2"}},
        {"XDATES 01/1/1 1/2/3", {"E04 XDTCRD  : May be too few fields on 'XDATES' keyword."}},
        {"XDATES 2001/1/1", {"E04 XDTCRD  : Too few fields on 'XDATES' keyword."}},
        {"XDATES 2001/1/1 TO 2001/2/1 X", {"E04 XDTCRD  : Too many fields on 'XDATES' keyword."}}};
    messages();
    // The reversed window above has already left one message, so the first case's own text is at
    // index 1.
    std::size_t seen = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(xdates(c.rec), 1) << c.rec;
        const auto m = messages();
        ASSERT_EQ(m.size(), seen + c.texts.size()) << c.rec;
        for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(m[seen + i], pre + c.texts[i]);
        seen = m.size();
    }
}

// A day past its month's end is refused as a day above 31 is, 29 February
// but in a leap year (2000 one, 1900 not; a 2-digit year as widened).
TEST_F(CardTest, XdatesDaysPastTheirMonthsEnd)
{
    const std::string pre = "       9 SURFACE    E06 XDTCRD  : XDATES - INVALID ";
    struct Case {
        const char* rec;
        std::string message;  // none when the dates are accepted
    };
    // 31 February, 31 April and 31 November fail whatever the year; for 29 February 16 is taken as
    // 2016 and passes, while 15 is taken as 2015 and fails.
    const std::vector<Case> cases = {
        {"XDATES 2016/2/29 TO 2016/3/1", ""},
        {"XDATES 2000/2/29 TO 2000/3/1", ""},
        {"XDATES 16/2/29 TO 16/4/30", ""},
        {"XDATES 2016/2/31 TO 2016/3/1", "START DAY: 2016/2/31"},
        {"XDATES 2015/2/29 TO 2015/3/1", "START DAY: 2015/2/29"},
        {"XDATES 1900/2/29 TO 1900/3/1", "START DAY: 1900/2/29"},
        {"XDATES 15/2/29 TO 15/3/1", "START DAY: 15/2/29"},
        {"XDATES 2016/1/1 TO 2016/4/31", "END DAY: 2016/4/31"},
        {"XDATES 2016/1/1 TO 2016/11/31", "END DAY: 2016/11/31"},
    };
    for (const Case& c : cases) {
        const std::size_t before = messages().size();
        EXPECT_EQ(xdates(c.rec), c.message.empty() ? 2 : 1) << c.rec;
        const auto m = messages();
        const std::vector<std::string> added(m.begin() + static_cast<long>(before), m.end());
        EXPECT_EQ(added, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{pre + c.message}) << c.rec;
    }
}

// After the keyword come the name, lower bound, sign, upper bound and missing indicator. The sign
// < gives incl 1 and <= gives 2.
TEST_F(CardTest, RangeReadsItsFields)
{
    EXPECT_EQ(range("RANGE WSPD 0 <= 500 999"), 2);
    EXPECT_EQ(name, "WSPD");
    EXPECT_EQ(incl, 2);
    EXPECT_EQ(missing, 999);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 500);
    EXPECT_EQ(range("RANGE TMPD -300 < 400 -9999"), 2);
    EXPECT_EQ(incl, 1);
    EXPECT_EQ(missing, -9999);
    EXPECT_EQ(lower, -300);
    EXPECT_TRUE(messages().empty());

    const std::string pre = "       7 SURFACE    ";
    EXPECT_EQ(range("RANGE TMPD -300 => 400 -9999"), 1);
    EXPECT_EQ(range("RANGE TMPD -300 < 400 X9"), 1);
    // Bounds are read as whole numbers, so -3.5 is refused.
    EXPECT_EQ(range("RANGE TMPD -3.5 < 400 -9999"), 1);
    auto m = messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], pre + "E06 RNGCRD  :       => NOT RECOGNIZED FOR:     TMPD");
    EXPECT_EQ(m[1], pre + "E06 RNGCRD  : ERROR DECODING MISSING INDICATOR FOR:       X9");
    EXPECT_EQ(m[2], pre + "E06 RNGCRD  : ERROR DECODING THE LOWER BOUND FOR:     -3.5");
    EXPECT_EQ(range("RANGE TMPD -300 < 400"), 1);
    m = messages();
    ASSERT_EQ(m.size(), 5u);  // the blank field, then the keyword's own message
    EXPECT_EQ(m[4], pre + "E07 RNGCRD  : ERROR FROM S.GETWRD: MISSING VALUE FOR     TMPD");
}

}  // namespace
}  // namespace skyvan_test
