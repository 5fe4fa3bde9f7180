// The hourly inputs of the METPREP day: cloud cover, temperature, the
// reference wind from tower, NWS hourly and one-minute data, pressure,
// humidity and precipitation, seen through the surface file's columns.
#include <string>
#include <vector>

#include "skyvan/framework/airprops.hpp"
#include "skyvan/metprep/irnd.hpp"
#include "skyvan/onsite/cards.hpp"
#include "tests/skyvan/metday_fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

using SubstTest = MetDayTest;

TEST(AirProps, SmallRelations)
{
    // Density follows from the ideal gas law, with pressure in mb and temperature in K: 100000 Pa
    // / (287.04 * 290) = 1.2013 kg/m3.
    EXPECT_NEAR(rhocal(1000.0F, 290.0F), 1.2013F, 5e-5F);
    EXPECT_NEAR(humid(20.0F, 10.0F), 52.06F, 0.005F);
    // The result is in tenths of sky and grows as the radiation falls below its clear-sky value.
    // At 30 degrees that value is 465, so 200 gives 9 tenths, no radiation gives full cover, and
    // 465 gives a clear sky.
    EXPECT_EQ(eq_ccvr(200.0F, 30.0F), 9);
    EXPECT_EQ(eq_ccvr(0.0F, 30.0F), 10);
    EXPECT_EQ(eq_ccvr(465.0F, 30.0F), 0);  // the clear-sky value 990 sin 30 - 30
    EXPECT_EQ(eq_ccvr(100.0F, 1.5F), 0);  // 990 sin 1.5 deg below 30: no sun to speak of
    float pstn = 0.0F, psl = 1020.0F;
    // Mode 2 brings a sea-level pressure up to the station: 1020 * exp(-9.8 * 250 / (287.04 *
    // 290)) = 990.416. Mode 1 below undoes it, so the round trip must come back to 1020.
    geo(2, 250.0F, 290.0F, pstn, psl);
    EXPECT_NEAR(pstn, 990.416F, 0.01F);
    float back = 0.0F;
    geo(1, 250.0F, 290.0F, pstn, back);
    EXPECT_NEAR(back, 1020.0F, 0.01F);
    float untouched = 5.0F;
    // A mode other than 1 or 2 must leave both pressures as they are, which is why one variable
    // can stand for both here.
    geo(3, 250.0F, 290.0F, untouched, untouched);
    EXPECT_EQ(untouched, 5.0F);
}

// The digits feed the direction spread tested in RandomisedDirections, so a changed table would
// shift modelled winds. Each string holds the 24 digits of one day with hour 1 first, hence the
// index h - 1.
TEST(RandomDigits, FixedDaysAndRange)
{
    const std::string day1 = "528776971580736851814644", day2 = "066401304595314825698912",
                      day366 = "961742691663842765872552";
    for (int h = 1; h <= 24; ++h) {
        EXPECT_EQ(irnd(h, 1), day1[static_cast<std::size_t>(h - 1)] - '0');
        EXPECT_EQ(irnd(h, 2), day2[static_cast<std::size_t>(h - 1)] - '0');
        EXPECT_EQ(irnd(h, 366), day366[static_cast<std::size_t>(h - 1)] - '0');
    }
    // Day 366 has its own row, so leap years need no wrapping. A value outside 0 to 9 would push a
    // direction out of its ten-degree sector.
    for (int d = 1; d <= 366; ++d) {
        for (int h = 1; h <= 24; ++h) {
            EXPECT_GE(irnd(h, d), 0);
            EXPECT_LE(irnd(h, d), 9);
        }
    }
}

TEST_F(SubstTest, CloudCoverFromSkyCoverAndItsGaps)
{
    // TSKC packs total cover times 100 plus opaque cover, both in tenths: 1008 is total 10 and
    // opaque 8. Opaque cover wins when present; with 999 it is missing (99) and the total of 9 is
    // used.
    s->mrday.SFOBS(1, TSKC) = 1008;  // opaque cover 8
    s->mrday.SFOBS(2, TSKC) = 999;  // opaque missing, total 9
    s->mrday.SFOBS(3, TSKC) = 9999;  // both missing, ASKY missing
    s->mrday.SFOBS(6, TSKC) = 303;
    s->mrday.SFOBS(9, TSKC) = 606;
    inputs();
    const auto r = records();
    ASSERT_EQ(r.size(), 24U);
    // Record r[h - 1] belongs to hour h. Hours 7 and 8 lie between 3 and 6 tenths and get 3 + 1 =
    // 4 and 3 + 2 = 5. Hours 3 to 5 make a gap of three, too long to fill, so hour 3 stays 99.
    EXPECT_EQ(cloud(r[0]), "    8");
    EXPECT_EQ(cloud(r[1]), "    9");
    EXPECT_EQ(cloud(r[2]), "   99");
    EXPECT_EQ(cloud(r[5]), "    3");
    EXPECT_EQ(cloud(r[6]), "    4");
    EXPECT_EQ(cloud(r[7]), "    5");
    EXPECT_EQ(sub_flags(r[6]), "Sub_CC      ");
    EXPECT_EQ(sub_flags(r[7]), "Sub_CC      ");
    EXPECT_EQ(sub_flags(r[5]), "NoSubs      ");
    EXPECT_EQ(s->day.GOTSKY(3), 0);
    // A filled hour counts as having sky cover, so later steps treat it like an observed one; the
    // record's Sub_CC flag tells them apart.
    EXPECT_EQ(s->day.GOTSKY(7), 1);
}

TEST_F(SubstTest, CloudCoverOfHourOneFromTheDayBefore)
{
    s->mrday.SFOBS(24, TSKC) = 202;
    // This call must come before date(), because the cover of hour 24 that bridges midnight is
    // kept from it.
    inputs();
    date(97, 1, 2, 2);
    s->mrday.SFOBS(2, TSKC) = 606;
    inputs();
    EXPECT_EQ(s->day.CCVR(1), 4);  // between 2 of the day before's hour 24 and 6
    EXPECT_EQ(s->day.ICCVSUB(1), 1);
}

TEST_F(SubstTest, TemperatureGapsAtTheEndOfTheDay)
{
    for (int h = 1; h <= 22; ++h) s->mrday.SFOBS(h, TMPD) = 100 + h;  // hour 22: 12.2 C
    inputs();
    const auto r = records();
    // No later hour exists to interpolate with, so both hours repeat hour 22: 12.2 + 273.15 =
    // 285.35 K. The measuring height of 2 m is carried along with the temperature.
    EXPECT_NEAR(s->day.T(23), 285.35F, 1e-3F);
    EXPECT_NEAR(s->day.T(24), 285.35F, 1e-3F);
    EXPECT_EQ(s->day.ZTREF(24), 2.0F);
    EXPECT_EQ(sub_flags(r[22]), "Sub_TT      ");
    EXPECT_EQ(sub_flags(r[23]), "Sub_TT      ");
}

TEST_F(SubstTest, TemperatureWithoutPersistence)
{
    // This switch stops the repetition shown in the test before. The same two hours stay missing
    // and are flagged NoPers_TT, so the output tells a refused fill from a plain gap.
    s->metprep.TEMPNOPERS = 1;
    for (int h = 1; h <= 22; ++h) s->mrday.SFOBS(h, TMPD) = 100;
    inputs();
    const auto r = records();
    EXPECT_EQ(temperature(r[22]), " 999.0");
    EXPECT_EQ(temperature(r[23]), " 999.0");
    EXPECT_EQ(sub_flags(r[22]), "NoPers_TT   ");
    EXPECT_EQ(sub_flags(r[23]), "NoPers_TT   ");
}

TEST_F(SubstTest, TemperatureInterpolationNeedsOneHeightAndAnUnfilledEarlierHour)
{
    for (int h = 1; h <= 24; ++h) s->mrday.SFOBS(h, TMPD) = 100;
    s->mrday.SFOBS(5, TMPD) = 130;
    s->mrday.SFOBS(6, TMPD) = 999;  // (5, 7): 13.0 and 10.0
    s->mrday.SFOBS(9, TMPD) = 999;
    s->mrday.SFOBS(10, TMPD) = 999;
    s->mrday.SFOBS(11, TMPD) = 160;
    for (int h = 14; h <= 16; ++h) s->mrday.SFOBS(h, TMPD) = 999;  // three hours: the middle one stays
    inputs();
    const auto& d = s->day;
    // Hour 6 is the mean of 13.0 and 10.0 C, that is 11.5 + 273.15 = 284.65 K.
    EXPECT_NEAR(d.T(6), 284.65F, 1e-3F);
    EXPECT_NEAR(d.T(9), 285.15F, 1e-3F);  // 10 + (16 - 10) / 3
    // Interpolating from the filled 12.0 C of hour 9 would rest one estimate on another. The code
    // goes back to hour 8 instead: 10 + (16 - 10) * 2/3 = 14 C.
    EXPECT_NEAR(d.T(10), 287.15F, 1e-3F);  // from (8, 11) with two thirds: 9 was filled
    for (int h = 14; h <= 16; ++h) {
        EXPECT_EQ(d.T(h), 999.0F);
        EXPECT_EQ(d.ITMPSUB(h), 0);
    }
}

// The source flag of a filled hour 1 comes from hour 24 of the day before, not from hour 2. Both
// sources measure at 2 m here, since hours with different heights are not interpolated.
TEST_F(SubstTest, FilledHourOneIsOnsiteOnlyWhenTheDayBeforeWasToo)
{
    auto& o = s->onsite;
    o.NLEV = 1;
    // Day 1: NWS temperatures (2 m); day 2: tower temperatures at 2 m but
    // for hour 1.
    all(TMPD, 100);
    inputs();
    date(97, 1, 2, 2);
    for (int h = 2; h <= 24; ++h) {
        o.OSVOBS(h, 1, HT) = 2.0F;
        o.OSVOBS(h, 1, TT) = 12.0F;
    }
    inputs();
    // Day 1 ended at 10 C and hour 2 has 12 C, giving 11 + 273.15 = 284.15 K. GOTOSTMP stays 0
    // because that hour 24 was an NWS value, though hour 2 is from the tower.
    EXPECT_NEAR(s->day.T(1), 284.15F, 1e-3F);  // between 10 and 12 C
    EXPECT_EQ(s->day.ITMPSUB(1), 1);
    EXPECT_EQ(s->day.GOTOSTMP(1), 0);
    EXPECT_EQ(s->day.GOTOSTMP(2), 1);
    // Day 3 the same: the day before ended with tower temperatures.
    date(97, 1, 3, 3);
    for (int h = 2; h <= 24; ++h) {
        o.OSVOBS(h, 1, HT) = 2.0F;
        o.OSVOBS(h, 1, TT) = 12.0F;
    }
    inputs();
    EXPECT_EQ(s->day.ITMPSUB(1), 1);
    EXPECT_EQ(s->day.GOTOSTMP(1), 1);
}

// One row of hourly wind input and the record columns it must give. Speeds are in tenths of m/s
// and directions in tens of degrees, so 5 and 27 mean 0.5 m/s from 270; 999 is missing in both.
struct NwsCase {
    const char* what;
    int wspd, wdir;
    char asos;
    int asosadj;
    const char* columns;  // wind speed, direction, height
    const char* flag;
    const char* code;  // of the speed reset, "" for none
};

TEST_F(SubstTest, NwsHourlyWinds)
{
    // Without this the hourly directions get a random digit added and the exact columns below
    // would not match.
    s->metprep.IMETH[0] = 2;  // NORAND
    // The adjustment adds 0.257 m/s, half a knot, and needs both an ASOS hour and the option: 0.50
    // becomes 0.757 and prints as 0.76. A missing direction with a light speed counts as variable
    // and keeps the speed; at 3.2 m/s the whole wind is dropped.
    const NwsCase cases[] = {
        {"calm", 0, 27, 'N', 1, "   0.00    0.0   10.0", "NAD    ", ""},
        {"adjusted ASOS hour", 5, 27, 'A', 1, "   0.76  270.0   10.0", "ADJ-SFC", ""},
        {"not adjusted", 5, 27, 'A', 0, "   0.50  270.0   10.0", "NAD-SFC", ""},
        {"variable on an ASOS hour", 25, 999, 'A', 1, "   2.76  999.0   10.0", "ADJ-SFC", ""},
        {"variable, raised", 1, 999, 'N', 1, "   0.28  999.0   10.0", "NAD-SFC", "W81"},
        {"raised", 2, 9, 'N', 1, "   0.28   90.0   10.0", "NAD-SFC", "I81"},
        {"too fast to be variable", 32, 999, 'N', 1, " 999.00  999.0   -9.0", "NAD    ", ""},
        {"speed missing", 999, 9, 'N', 1, " 999.00  999.0   -9.0", "NAD    ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        new_day();
        // The message file grows over all rows, so the lines of earlier rows are cut off before
        // this row's are searched.
        const std::size_t before = messages().size();
        s->metprep.ASOSADJ = c.asosadj;
        s->mrday.SFOBS(5, WSPD) = c.wspd;
        s->mrday.SFOBS(5, WDIR) = c.wdir;
        s->mrday.asos(5) = c.asos;
        inputs();
        const auto r = records();
        ASSERT_EQ(r.size(), 24U);
        EXPECT_EQ(wind(r[4]), c.columns);
        EXPECT_EQ(wind_flag(r[4]), c.flag);
        auto m = messages();
        m.erase(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(before));
        if (*c.code != 0) {
            // The message shows the speed before it was raised. The reset is a W81 when the
            // direction is variable and an I81 when it is known.
            EXPECT_TRUE(has_line(m, msg(c.code, " NWS ref WSPD (  " + std::string(c.wspd == 1 ? "0.10" : "0.20") +
                                                    ") < MIN - reset to 0.28m/s for hour:  05")));
        } else {
            EXPECT_TRUE(holding(m, "ref WSPD").empty());
        }
    }
}

TEST_F(SubstTest, VariableWindsBeginInJuly1996)
{
    // Both dates pass 183 as day of the year, so the result has to turn on the calendar date. With
    // 3.1 m/s and no direction the wind is missing on 30 June and accepted as variable on 1 July,
    // flagged by MISSFLG and not as calm.
    for (auto [yr, mo, dy, wanted] : {std::tuple{96, 6, 30, 0}, std::tuple{96, 7, 1, 1}}) {
        date(yr, mo, dy, 183);
        s->mrday.SFOBS(5, WSPD) = 31;
        inputs();
        EXPECT_EQ(s->day.GOTWND(5), wanted);
        EXPECT_EQ(s->day.MISSFLG(5), wanted);
        EXPECT_EQ(s->day.CALMFLG(5), 0);
    }
}

TEST_F(SubstTest, RandomisedDirections)
{
    // 31 Dec 2004, hour 24 (digit 2); 2 Jan, hour 2 (digit 6).
    date(4, 12, 31, 366);
    s->mrday.SFOBS(24, WSPD) = 50;
    s->mrday.SFOBS(24, WDIR) = 1;
    inputs();
    // The direction is the sector centre plus the digit less 4: 10 + 2 - 4 = 8 degrees.
    EXPECT_EQ(s->day.WDIR(24), 8.0F);
    date(5, 1, 2, 2);
    s->mrday.SFOBS(2, WSPD) = 50;
    s->mrday.SFOBS(2, WDIR) = 36;
    inputs();
    // Here 360 + 6 - 4 = 362 wraps round to 2 degrees.
    EXPECT_EQ(s->day.WDIR(2), 2.0F);
    s->metprep.IMETH[0] = 2;
    date(5, 1, 2, 2);
    s->mrday.SFOBS(2, WSPD) = 50;
    s->mrday.SFOBS(2, WDIR) = 36;
    s->mrday.SFOBS(3, WSPD) = 50;
    s->mrday.SFOBS(3, WDIR) = 1;
    inputs();
    EXPECT_EQ(s->day.WDIR(2), 360.0F);
    EXPECT_EQ(s->day.WDIR(3), 10.0F);
}

TEST_F(SubstTest, TowerWindsWithoutSubstitution)
{
    // With NWS substitution off, an hour has a reference wind from the tower or none at all.
    s->metprep.REFSUBNWS = 0;
    s->stations.OSDATA = true;
    auto& o = s->onsite;
    o.NLEV = 3;
    o.OSCALM = 0.5F;
    const float ht[] = {5.0F, 30.0F, 120.0F}, ws[] = {2.0F, 0.3F, 3.0F};
    for (int l = 1; l <= 3; ++l) {
        o.OSVOBS(5, l, HT) = ht[l - 1];
        o.OSVOBS(5, l, WS) = ws[l - 1];
        o.OSVOBS(5, l, WD) = 180.0F;
    }
    inputs();
    const auto r = records();
    // The 5 m level is below 7 roughness lengths and is passed over despite its good wind. At 30
    // m, 0.3 m/s is under the threshold of 0.5, so the hour is calm and the search ends there; 120
    // m is not tried.
    EXPECT_EQ(wind(r[4]), "   0.00    0.0   30.0");
    EXPECT_EQ(wind_flag(r[4]), "NAD    ");
    // The calm level is blanked in the tower data too, so a profile built from it later does not
    // take in the calm speed. The other levels keep theirs.
    EXPECT_EQ(o.OSVOBS(5, 2, WS), 99.0F);
    EXPECT_EQ(o.OSVOBS(5, 2, WD), 999.0F);
    EXPECT_EQ(o.OSVOBS(5, 1, WS), 2.0F);
    EXPECT_EQ(s->day.CALMFLG(5), 1);
    const auto m = messages();
    EXPECT_TRUE(has_line(m, msg("I71", " No ref wind (no SUBNWS option) for hour:  06")));
    EXPECT_TRUE(holding(m, "hour:  05").empty());
}

TEST_F(SubstTest, OsheightsReplaceTheTowerHeights)
{
    s->stations.OSDATA = true;
    auto& o = s->onsite;
    o.NLEV = 2;
    // Status 2 marks OSHEIGHTS as given without error, and the heights in OSHT then overwrite
    // those read with the data. Level 1 moves from 3 m to 10 m and becomes usable; level 2 gets
    // its height though it has no readings.
    s->run.STATUS(skyvan::ONSITE, skyvan::KEY_OSHEIGHTS) = 2;
    o.OSHT[0] = 10.0F;
    o.OSHT[1] = 50.0F;
    o.OSVOBS(5, 1, HT) = 3.0F;  // below 7 roughness lengths as read
    o.OSVOBS(5, 1, WS) = 2.0F;
    o.OSVOBS(5, 1, WD) = 90.0F;
    o.OSVOBS(5, 1, TT) = 15.0F;
    inputs();
    EXPECT_EQ(s->day.ZREF(5), 10.0F);
    EXPECT_EQ(s->day.ZTREF(5), 10.0F);
    EXPECT_EQ(o.OSVOBS(5, 2, HT), 50.0F);
}

TEST_F(SubstTest, SlowTowerWindIsRaised)
{
    s->stations.OSDATA = true;
    auto& o = s->onsite;
    o.NLEV = 1;
    o.OSCALM = 0.2F;
    o.OSVOBS(5, 1, HT) = 30.0F;
    // This speed is above the threshold of 0.2, so it is no calm, but below the least speed of
    // 0.28 m/s, so it is raised and keeps its direction.
    o.OSVOBS(5, 1, WS) = 0.25F;
    o.OSVOBS(5, 1, WD) = 90.0F;
    inputs();
    const auto r = records();
    EXPECT_EQ(wind(r[4]), "   0.28   90.0   30.0");
    EXPECT_EQ(wind_flag(r[4]), "NAD-OS ");
    const auto m = messages();
    EXPECT_TRUE(has_line(m, msg("I80", " OS ref WSPD (  0.25) < MIN - reset to 0.28m/s for hour: 05")));
    EXPECT_TRUE(holding(m, "20*Z0").empty());
    // Below 20 roughness lengths: the level is used and noted.
    new_day();
    o.OSVOBS(5, 1, HT) = 15.0F;
    o.OSVOBS(5, 1, WS) = 2.0F;
    o.OSVOBS(5, 1, WD) = 90.0F;
    inputs();
    EXPECT_EQ(s->day.ZREF(5), 15.0F);
    EXPECT_TRUE(has_line(messages(), msg("I80", " Ref level for wind below 20*Z0 for hour:  05")));
}

TEST_F(SubstTest, OneMinuteWindsBefore2000AreNotUsed)
{
    date(99, 12, 31, 365);
    for (int h = 1; h <= 24; ++h) {
        s->mrday.MNSPD(h) = 3.0F;
        s->mrday.MNDIR(h) = 200.0F;
        s->mrday.SFOBS(h, WSPD) = 30;
        s->mrday.SFOBS(h, WDIR) = 20;
    }
    // Both calls see the same winds. The hourly wind does not step in for the refused one-minute
    // wind, so WSPD stays 999.
    inputs();
    inputs();  // a second day: hours 25 on
    EXPECT_EQ(s->day.GOTWND(1), 0);
    EXPECT_EQ(s->day.WSPD(1), 999.0F);
    const auto m = messages();
    // The first 24 messages are warnings and later ones drop to information, so day 1 gives 24 W98
    // and day 2 gives 24 I98.
    EXPECT_EQ(holding(m, " W98  SUBST  : 1-min ASOS winds prior to January 1, 2000").size(), 24U);
    EXPECT_EQ(holding(m, " I98  SUBST  : 1-min ASOS winds prior to January 1, 2000").size(), 24U);
    EXPECT_TRUE(has_line(m, msg("W98", " 1-min ASOS winds prior to January 1, 2000 for hour:  24 - INVALID data "
                                       "period - winds NOT used!")));
    EXPECT_TRUE(has_line(m, line(2, "W98", " SUBST", "  NOTE: Additional messages regarding 1-min ASOS winds prior "
                                                      "to Jan 2000 included in message file.")));
    // The NOTE follows the 24th message.
    const auto w = holding(m, "SUBST");
    EXPECT_NE(w[24].find("NOTE"), std::string::npos);
}

TEST_F(SubstTest, OneMinuteWindsFrom2000)
{
    date(0, 1, 1, 1);
    s->mrday.MNSPD(5) = 2.0F;
    s->mrday.MNDIR(5) = 200.0F;
    s->mrday.SFOBS(5, WSPD) = 30;
    s->mrday.SFOBS(5, WDIR) = 20;
    inputs();
    const auto r = records();
    // The one-minute wind goes before the hourly 3.0 m/s and takes the half knot: 2.0 + 0.257 =
    // 2.26. Using it also marks the hour as ASOS.
    EXPECT_EQ(wind(r[4]), "   2.26  200.0   10.0");
    EXPECT_EQ(wind_flag(r[4]), "ADJ-A1 ");
    EXPECT_EQ(s->mrday.asos(5), 'A');
    EXPECT_TRUE(has_line(messages(), msg("W99", " 1-min ASOS winds prior to commission date for hour:  05")));
}

TEST_F(SubstTest, OneMinuteWindBelowTheThresholdGivesWayToTheHourlyWind)
{
    date(5, 6, 1, 152);
    s->metprep.THR1MGIVEN = 1;
    s->metprep.THRSPD1M = 0.5F;
    s->metprep.IMETH[0] = 2;
    s->mrday.MNSPD(5) = 0.2F;  // 0.457 adjusted
    s->mrday.MNDIR(5) = 200.0F;
    s->mrday.SFOBS(5, WSPD) = 30;
    s->mrday.SFOBS(5, WDIR) = 20;
    inputs();
    const auto r = records();
    // The threshold is compared with the adjusted speed, 0.2 + 0.257 = 0.457, which is under 0.5.
    // The hourly 3.0 m/s is used unadjusted, the rejection is counted in N1MINLOW, and the
    // one-minute speed is set to zero.
    EXPECT_EQ(wind(r[4]), "   3.00  200.0   10.0");
    EXPECT_EQ(wind_flag(r[4]), "NAD-SFC");
    EXPECT_EQ(s->persist.N1MINLOW, 1);
    EXPECT_EQ(s->mrday.MNSPD(5), 0.0F);
}

TEST_F(SubstTest, TowerTemperatureWithAnNwsWindStandsAlone)
{
    s->stations.OSDATA = true;
    auto& o = s->onsite;
    o.NLEV = 2;
    o.OSCALM = 0.5F;
    for (int l = 1; l <= 2; ++l) {
        o.OSVOBS(5, l, HT) = l == 1 ? 10.0F : 60.0F;
        o.OSVOBS(5, l, TT) = 15.0F + static_cast<float>(l);
        o.OSVOBS(5, l, SA) = 10.0F;
        o.OSVOBS(5, l, SW) = 0.5F;
    }
    s->mrday.SFOBS(5, WSPD) = 30;
    s->mrday.SFOBS(5, WDIR) = 20;
    inputs();
    // The lowest level gives the reference temperature, 16 + 273.15 = 289.15 K. As the wind comes
    // from another site, the upper temperature and the turbulence values at both levels are
    // blanked so that no tower profile is mixed with it.
    EXPECT_NEAR(s->day.T(5), 289.15F, 1e-3F);
    EXPECT_EQ(s->day.ZTREF(5), 10.0F);
    EXPECT_EQ(o.OSVOBS(5, 1, TT), 16.0F);
    EXPECT_EQ(o.OSVOBS(5, 2, TT), 99.0F);
    for (int l = 1; l <= 2; ++l) {
        EXPECT_EQ(o.OSVOBS(5, l, SA), 99.0F);
        EXPECT_EQ(o.OSVOBS(5, l, SW), 99.0F);
    }
    const auto m = messages();
    EXPECT_TRUE(has_line(m, msg("I85", " On-site reference temp only (no profile) used with off-site WS for hour:  05")));
    EXPECT_TRUE(has_line(m, msg("I81", " NWS winds used as reference wind for hour:  05")));
}

TEST_F(SubstTest, StationPressure)
{
    s->stations.elevation[SURFACE - 1] = 250.0F;
    s->stations.elevation_given[SURFACE - 1] = true;
    all(TMPD, 150);
    s->mrday.SFOBS(1, PRES) = 9876;
    s->mrday.SFOBS(2, SLVP) = 10200;
    inputs();
    const auto r = records();
    // A measured station pressure is used first: 987.6 mb prints as 988. Hour 2 brings 1020 mb at
    // sea level up 250 m at 288.15 K, about 990.2. Hour 3 has the elevation alone and starts from
    // the standard 1013.25 mb.
    EXPECT_EQ(pressure(r[0]), "  988.");
    EXPECT_EQ(pressure(r[1]), "  990.");
    EXPECT_EQ(pressure(r[2]), "  984.");
}

TEST_F(SubstTest, OnsitePressureWithTheSurfaceElevationAloneIsTakenAsItIs)
{
    s->stations.elevation[SURFACE - 1] = 250.0F;
    s->stations.elevation_given[SURFACE - 1] = true;
    all(TMPD, 150);
    s->onsite.OSSURF(3, PRES) = 9500.0F;  // onsite SLVP stays missing
    inputs();
    // The value is in tenths of a mb, so 9500 is 950.0. The surface station's elevation must not
    // be used to correct a pressure measured on site.
    EXPECT_NEAR(s->day.P(3), 950.0F, 1e-3F);
}

TEST_F(SubstTest, EveryThousandthDefaultPressureIsReported)
{
    s->persist.NPDEFAULT = 990;
    inputs();  // no temperature, no pressure, no elevations
    EXPECT_EQ(s->day.P(1), 1013.25F);
    // The count runs on from day to day. All 24 hours use the default here, 990 + 24 = 1014, and
    // the one passing of 1000 gives a single warning.
    EXPECT_EQ(s->persist.NPDEFAULT, 1014);
    const auto m = messages();
    EXPECT_EQ(holding(m, " W82 ").size(), 1U);
    EXPECT_TRUE(has_line(m, msg("W82", " Standard sea-level pressure (1013.25 mb) used by default; No. of times >/=   1000")));
}

TEST_F(SubstTest, Precipitation)
{
    s->mrday.SFOBS(1, PRCP) = 127;
    s->mrday.SFOBS(1, TMPD) = -10;
    s->mrday.SFOBS(2, PWTH) = 9;
    s->mrday.SFOBS(3, PRCP) = 0;
    s->mrday.SFOBS(3, PWTH) = 1;
    s->mrday.SFOBS(4, PRCP) = 50;
    s->mrday.SFOBS(4, TMPD) = 20;
    s->mrday.SFOBS(4, PWTH) = 2;
    inputs();
    const auto r = records();
    // The air temperature picks the type: -1.0 C gives 22, frozen, and 2.0 C in hour 4 gives 11,
    // liquid. A zero amount gives code 0 even with PWTH set, and an hour with no amount and PWTH 9
    // stays missing.
    EXPECT_EQ(pcode(r[0]), "   22");
    EXPECT_EQ(amount(r[0]), "  1.27");
    EXPECT_EQ(pcode(r[1]), "   99");
    EXPECT_EQ(amount(r[1]), " -9.00");
    EXPECT_EQ(pcode(r[2]), "    0");
    EXPECT_EQ(amount(r[2]), "  0.00");
    EXPECT_EQ(pcode(r[3]), "   11");
}

TEST_F(SubstTest, HumidityFromDewPoint)
{
    s->mrday.SFOBS(1, TMPD) = 200;
    // Column 48 is the dew point in tenths of a degree and 49 the relative humidity in percent.
    // Hour 1 gets its humidity from the dew point, hour 2 takes the reported value, and hour 3
    // stays missing as it has neither.
    s->mrday.SFOBS(1, 48) = 100;
    s->mrday.SFOBS(2, 49) = 70;
    inputs();
    EXPECT_NEAR(s->day.RH(1), 52.06F, 0.01F);
    EXPECT_NEAR(s->day.DEWPT(1), 283.15F, 1e-3F);
    EXPECT_EQ(s->day.RH(2), 70.0F);
    EXPECT_EQ(s->day.RH(3), 999.0F);
}

}  // namespace
}  // namespace skyvan_test
