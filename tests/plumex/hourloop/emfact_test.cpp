// Emission factors, the index rule of the temporally varying schemes, and
// the background table values with their unit conversion.
#include "plumex/plume/emfact.hpp"

#include <string>

#include "../results/results_fixture.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/hourloop/background.hpp"

namespace {

using plumex_test::ResultsTest;
using plumex_test::RunSize;

// Sizes the state for two sources and two background sectors. 2016 factors per source hold the
// largest scheme, MHRDOW7, and 96 background values hold SEASHR.
class EmfactTest : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        RunSize r;
        r.src = 2;
        r.nqf = 2016;
        r.nbf = 96;
        s->bg.NUMBGSECTS = 2;
        size(r);
    }
    // The keys of the hour.
    void hour(int seas, int month, int hr, int dow, int dow7, int iucat)
    {
        // The two day keys must agree, as nothing here checks them: IDAY_OF_WEEK is 1 for a
        // weekday, 2 for Saturday and 3 for Sunday, while IDAY_OF_WEEK7 runs from 1 for Monday to
        // 7 for Sunday.
        plumex::Met& m = s->met;
        m.ISEAS = seas;
        m.IMONTH = month;
        m.IHOUR = hr;
        m.IDAY_OF_WEEK = dow;
        m.IDAY_OF_WEEK7 = dow7;
        m.IUCAT = iucat;
    }
};

TEST(SchemeTest, ValuesOfEachQualifierAndWhetherTheyFollowTheDayOfWeek)
{
    // The counts are products of the keys: SHRDOW has 4 seasons x 24 hours x 3 day types = 288,
    // and MHRDOW7 has 12 x 24 x 7 = 2016. A qualifier without a table gives 0, and SEASONAL shows
    // that the whole word must match.
    struct Case { const char* qualifier; int values; bool dow; } cases[] = {
        {"ANNUAL", 1, false},   {"SEASON", 4, false},    {"MONTH", 12, false},
        {"HROFDY", 24, false},  {"WSPEED", 6, false},    {"SEASHR", 96, false},
        {"HRDOW", 72, true},    {"HRDOW7", 168, true},   {"SHRDOW", 288, true},
        {"SHRDOW7", 672, true}, {"MHRDOW", 864, true},   {"MHRDOW7", 2016, true},
        {"HOURLY", 0, false},   {"SEASONAL", 0, false},  {"", 0, false},
    };
    for (const auto& c : cases) {
        const plumex::Scheme scheme = plumex::decode_scheme(c.qualifier);
        EXPECT_EQ(plumex::scheme_values(scheme), c.values) << c.qualifier;
        EXPECT_EQ(plumex::by_day_of_week(scheme), c.dow) << c.qualifier;
    }
}

TEST_F(EmfactTest, EachSchemeTakesTheFactorOfTheHoursIndex)
{
    // QTK divided by the rate of 2.0 then tells which entry emfact picked.
    for (int i = 1; i <= 2016; ++i) s->src.QFACT(i, 1) = i;  // factor = its index
    struct Case { const char* flag; int seas, month, hr, dow, dow7, iucat, index; };
    // The hour varies fastest, then the season or month, then the day type. MHRDOW on a February
    // Sunday at hour 7 is (3-1)*288 + (2-1)*24 + 7 = 607, and SHRDOW7 on a July Wednesday at hour
    // 10 is (3-1)*96 + (3-1)*24 + 10 = 250.
    const Case cases[] = {
        {"SEASHR", 4, 10, 1, 1, 1, 1, 73},      // autumn, hour 1
        {"MHRDOW", 1, 2, 7, 3, 7, 1, 607},      // Sunday in February, hour 7
        {"HRDOW", 3, 7, 1, 2, 6, 1, 25},        // Saturday, hour 1
        {"HRDOW", 3, 7, 24, 3, 7, 1, 72},       // Sunday, hour 24
        {"SHRDOW7", 3, 7, 10, 1, 3, 1, 250},    // July, Wednesday, hour 10
        {"MHRDOW7", 1, 12, 24, 3, 7, 1, 2016},  // Sunday in December, hour 24
        {"SHRDOW", 1, 1, 5, 3, 7, 1, 197},      // (3-1)*96 + 0 + 5
        {"HRDOW7", 2, 4, 3, 1, 5, 1, 99},       // Friday: 4*24 + 3
        {"WSPEED", 2, 4, 3, 1, 1, 6, 6},        // above the fifth class bound
        {"SEASON", 2, 4, 3, 1, 1, 1, 2},
        {"MONTH", 2, 11, 3, 1, 1, 1, 11},
        {"HROFDY", 2, 4, 13, 1, 1, 1, 13},
    };
    for (const Case& c : cases) {
        s->src.QFLAG(1) = c.flag;
        // The flags are decoded again after each change, so that emfact works with this case's
        // scheme and not the previous one.
        plumex::decode_schemes(*s);
        hour(c.seas, c.month, c.hr, c.dow, c.dow7, c.iucat);
        w.ISRC = 1;
        plumex::emfact(*s, w, 2.0);
        EXPECT_EQ(w.QTK, 2.0 * c.index) << c.flag;
    }
}

TEST_F(EmfactTest, WithoutFactorsTheRateIsTheSourcesAndAnUnknownQualifierKeepsIt)
{
    // A factor applied by mistake would show as 22.5 instead of 7.5.
    s->src.QFACT.fill(3.0);
    hour(2, 4, 3, 1, 1, 1);
    w.ISRC = 2;
    for (const char* flag : {"", "HOURLY"}) {
        s->src.QFLAG(2) = flag;
        plumex::decode_schemes(*s);
        w.QTK = -1.0;
        plumex::emfact(*s, w, 7.5);
        EXPECT_EQ(w.QTK, 7.5) << '"' << flag << '"';
    }
    // Here emfact leaves QTK alone, so the preset -1 remains. ANNUAL is a valid scheme for a
    // background table but has no effect as an emission qualifier.
    for (const char* flag : {"ANNUAL", "WEEKLY"}) {
        s->src.QFLAG(2) = flag;
        plumex::decode_schemes(*s);
        w.QTK = -1.0;
        plumex::emfact(*s, w, 7.5);
        EXPECT_EQ(w.QTK, -1.0) << flag;
    }
}

TEST_F(EmfactTest, BackgroundTableValuesAreConvertedForNo2So2AndCo)
{
    struct Case { const char* pollut; const char* units; double value, ugm3; };
    // NO2 and SO2 values in PPB are divided by 0.5319 and 0.3823, while CO is multiplied by 1.144;
    // PPM values come out 1000 times larger. Other pollutants and UG/M3 pass unchanged, and NO2X
    // shows that the pollutant name must match in full.
    const Case cases[] = {
        {"SO2", "PPB", 38.23, 100.0},
        {"CO", "PPM", 2.0, 2288.0},
        {"PM25", "PPB", 7.0, 7.0},
        {"NO2", "PPB", 10.0, 18.80052641473961},
        {"NO2", "PPM", 0.01, 18.800526414739615},
        {"SO2", "PPB", 10.0, 26.157467957101755},
        {"CO", "PPB", 1000.0, 1144.0},
        {"NO2", "UG/M3", 10.0, 10.0},
        {"NO2X", "PPB", 10.0, 10.0},
    };
    s->bg.BFLAG[0] = "ANNUAL";
    s->bg.BFLAG[1] = "SEASHR";
    for (int k = 1; k <= 96; ++k) s->bg.BACKGRND(k, 2) = k;
    hour(2, 4, 5, 1, 1, 1);  // spring, hour 5: SEASHR entry 29
    for (const Case& c : cases) {
        s->opt.POLLUT = c.pollut;
        s->bg.BACKUNITS = c.units;
        s->bg.BACKGRND(1, 1) = c.value;
        s->bg.BACKGRND(2, 1) = -1.0;  // an ANNUAL table has one value
        // Decoding follows the changes to the pollutant and units, so that bgval sees this case's
        // settings.
        plumex::decode_schemes(*s);
        EXPECT_DOUBLE_EQ(plumex::bgval(*s, 1), c.ugm3) << c.pollut << " " << c.units;
    }
    // The loop ended with NO2X, for which sector 2 would return its entry 29 unconverted, so the
    // pollutant is set again.
    s->opt.POLLUT = "NO2";
    s->bg.BACKUNITS = "PPB";
    plumex::decode_schemes(*s);
    EXPECT_DOUBLE_EQ(plumex::bgval(*s, 2), 54.52152660274487);  // 29 / 0.5319
}

}  // namespace
