/*
 * Checks the chain from the sun's position to the heat available for boundary-layer growth. sundat
 * gives sunrise, sunset and 24 hourly elevations in radians, which hour_elevation averages into
 * degrees. An elevation feeds incrad, its insolation feeds netrad, and that net radiation feeds
 * heat. sumhf then adds up a day of hourly heat flux and inthf reads the sum at a given minute.
 * The sun's position is compared with an almanac formula written out here, the rest with fixed
 * numbers and message lines.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "skyvan/metprep/radiation.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::sundat;

constexpr double PI = 3.14159265358979323846;
double sind(double d) { return std::sin(d * PI / 180.0); }
double cosd(double d) { return std::cos(d * PI / 180.0); }

// The sun's elevation (degrees) by the low-precision almanac at local
// standard hour t of day jday of year, at latitude lat and longitude lon
// (positive west) in time zone tz (hours west of Greenwich).
double almanac_elevation(int year, int jday, double t, double lat, double lon, int tz)
{
    // Serves only the years 2001 and 2004: any other year would get the date of 2004.
    const double jan1 = year == 2001 ? 2451910.5 : 2453005.5;  // Julian date of 1 January, 0h UT
    // Adding tz turns local standard time into UT. Noon of day 1 of 2001 in zone 0 gives n =
    // 2451910.5 + 0.5 - 2451545.0 = 366.
    const double n = jan1 + (jday - 1) + (t + tz) / 24.0 - 2451545.0;  // days since 2000 January 1.5
    const double mean_lon = 280.460 + 0.9856474 * n;
    const double anomaly = 357.528 + 0.9856003 * n;
    const double ecl = mean_lon + 1.915 * sind(anomaly) + 0.020 * sind(2.0 * anomaly);
    const double obliq = 23.439 - 0.0000004 * n;
    // atan2 keeps the right ascension in the same quadrant as the ecliptic longitude, which a
    // plain arctangent would lose.
    const double ra = std::atan2(cosd(obliq) * sind(ecl), cosd(ecl)) * 180.0 / PI;
    const double dec = std::asin(sind(obliq) * sind(ecl)) * 180.0 / PI;
    // Hours times 15 gives degrees. The angle grows far past 360 but needs no reduction, as it is
    // only used inside a cosine.
    const double sidereal = 15.0 * (18.697374558 + 24.06570982441908 * n);  // degrees
    // Longitude counts positive to the west, so it is subtracted from the Greenwich sidereal
    // angle.
    const double hour_angle = sidereal - lon - ra;
    return std::asin(sind(lat) * sind(dec) + cosd(lat) * cosd(dec) * cosd(hour_angle)) * 180.0 / PI;
}

// Where the almanac's elevation crosses 0 between hours a (below) and b.
double crossing(int year, int jday, double a, double b, double lat, double lon, int tz)
{
    // The sign at a is kept through the search: a midpoint of the same sign replaces a, any other
    // replaces b. b may be the earlier hour, as it is for sunset. If the sign never changes, the
    // search simply ends at the b it was given.
    const double fa = almanac_elevation(year, jday, a, lat, lon, tz);
    // Sixty halvings shrink a 12-hour bracket to the limit of a double.
    for (int i = 0; i < 60; ++i) {
        const double m = 0.5 * (a + b);
        if ((almanac_elevation(year, jday, m, lat, lon, tz) < 0.0) == (fa < 0.0)) {
            a = m;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

TEST(SundatTest, FollowsTheAlmanacAtSixSitesOverTwoYears)
{
    struct Site {
        float lat, lon;
        int tz;
    };
    // No site lies beyond 60 degrees, so the sun rises and sets every day and crossing always has
    // a change of sign to find. The list covers both hemispheres, both signs of longitude, the 180
    // degree meridian and Greenwich.
    const std::vector<Site> sites = {{38.37F, 82.55F, 5},  {60.0F, 150.0F, 10},  {-60.0F, 180.0F, 12},
                                     {-33.9F, -151.2F, -10}, {21.3F, 157.9F, 10}, {51.5F, 0.0F, 0}};
    double worst_elev = 0.0, worst_rise = 0.0;
    // Failures are counted and tested once at the end: the loops compare 6 x 731 x 24 = 105264
    // elevations.
    int elev_fails = 0, rise_fails = 0;
    for (const auto& site : sites) {
        for (int year : {2001, 2004}) {
            for (int jday = 1; jday <= (year == 2004 ? 366 : 365); ++jday) {
                float rise = 0.0F, set = 0.0F;
                std::array<float, 24> angle{};
                // sundat takes the day number but no year, so one result has to match both years;
                // the limits of 1 degree and 7 minutes leave room for that.
                sundat(site.lat, site.lon, site.tz, jday, rise, set, &angle);
                for (int i = 1; i <= 24; ++i) {
                    const double want = almanac_elevation(year, jday, i, site.lat, site.lon, site.tz);
                    const double diff = std::fabs(angle[static_cast<std::size_t>(i - 1)] * 180.0 / PI - want);
                    worst_elev = std::max(worst_elev, diff);
                    if (diff > 1.0) ++elev_fails;
                }
                // At 82.55 W in zone 5 this is 12 + 5.50 - 5 = 12.50. The true transit differs by
                // some minutes, which is no matter for a bracket 12 hours wide.
                const double noon = 12.0 + site.lon / 15.0 - site.tz;  // near the transit
                const double rise_min = 60.0 * std::fabs(rise - crossing(year, jday, noon - 12.0, noon, site.lat,
                                                                         site.lon, site.tz));
                // Sunset is searched backwards from the midnight after, because crossing wants its
                // first hour below the horizon. That hour may exceed 24; the almanac formula
                // simply runs on into the next day.
                const double set_min = 60.0 * std::fabs(set - crossing(year, jday, noon + 12.0, noon, site.lat,
                                                                       site.lon, site.tz));
                worst_rise = std::max({worst_rise, rise_min, set_min});
                if (rise_min > 7.0 || set_min > 7.0) ++rise_fails;
            }
        }
    }
    // Printed on success too, so the margin left under the limits can be seen.
    std::printf("worst elevation %.2f degrees, worst sunrise or sunset %.1f minutes\n", worst_elev, worst_rise);
    EXPECT_EQ(elev_fails, 0);
    EXPECT_EQ(rise_fails, 0);
}

TEST(SundatTest, SunriseSunsetAndThePolarDays)
{
    float rise = 0.0F, set = 0.0F;
    sundat(38.37F, 82.55F, 5, 80, rise, set);
    // Near the equinox the day lasts 18.62 - 6.64 = 11.98 hours.
    EXPECT_NEAR(rise, 6.64F, 0.01F);
    EXPECT_NEAR(set, 18.62F, 0.01F);
    sundat(75.0F, 0.0F, 0, 355, rise, set);  // polar night
    // Equal times mark a day without sunrise or sunset, 12 for no sun and 24 for no night, so
    // their difference cannot serve as the day length under the midnight sun.
    EXPECT_EQ(rise, 12.0F);
    EXPECT_EQ(set, 12.0F);
    sundat(75.0F, 0.0F, 0, 172, rise, set);  // midnight sun
    EXPECT_EQ(rise, 24.0F);
    EXPECT_EQ(set, 24.0F);
}

TEST(SundatTest, TheHoursElevationIsTheMeanOfItsEnds)
{
    float rise = 0.0F, set = 0.0F;
    std::array<float, 24> angle{};
    sundat(70.0F, 150.0F, 10, 172, rise, set, &angle);
    EXPECT_NEAR(skyvan::hour_elevation(angle, 1), 3.73F, 0.01F);  // from the end of hour 24
    // The mean of the elevations at the ends of hours 11 and 12.
    EXPECT_NEAR(skyvan::hour_elevation(angle, 12), 43.00F, 0.01F);
}

TEST(NrAngTest, AlbedoRisesAsTheSunSinks)
{
    EXPECT_NEAR(skyvan::elevation_albedo(0.2F, 30.0F), 0.229F, 0.0005F);
    // From the horizon down the albedo is exactly 1: nothing is absorbed.
    EXPECT_EQ(skyvan::elevation_albedo(0.2F, 0.0F), 1.0F);
    EXPECT_EQ(skyvan::elevation_albedo(0.2F, -10.0F), 1.0F);
}

constexpr long long KEY = 10321;  // 2001 March 21 as YYMMDD
// Passed for either cloud-cover argument to mean no value.
constexpr int CCMISS = 99;

TEST_F(SkyvanTest, InsolationNetRadiationAndHeatFlux)
{
    using skyvan::incrad;
    const float qr = incrad(*s, KEY, 7, 30.0F, 5, CCMISS, -999.0F);
    EXPECT_NEAR(qr, 431.96F, 0.01F);
    // Insolation starts between 1.74 and 1.75 degrees; below that it is exactly 0, never negative.
    EXPECT_EQ(incrad(*s, KEY, 7, 1.74F, 0, CCMISS, -999.0F), 0.0F);
    EXPECT_NEAR(incrad(*s, KEY, 7, 1.75F, 0, CCMISS, -999.0F), 0.2331F, 0.001F);
    // A full cover of 10 tenths lets through a quarter of the clear-sky insolation.
    EXPECT_NEAR(incrad(*s, KEY, 7, 30.0F, 10, CCMISS, -999.0F) / incrad(*s, KEY, 7, 30.0F, 0, CCMISS, -999.0F),
                0.25F, 1.0E-5F);
    const float rn = skyvan::netrad(*s, KEY, 7, 5, CCMISS, 0.2F, qr, 293.15F);
    EXPECT_NEAR(rn, 262.35F, 0.01F);
    // With a second argument of 1.0 the flux is 0.45 of the net radiation: 0.45 x 262.35 = 118.06.
    EXPECT_NEAR(skyvan::heat(rn, 1.0F), 118.06F, 0.01F);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SkyvanTest, MissingCloudCoverIsNoted)
{
    // Without a cloud cover incrad hands back its last argument, here 55, and notes the hour.
    EXPECT_EQ(skyvan::incrad(*s, KEY, 7, 30.0F, CCMISS, CCMISS, 55.0F), 55.0F);
    EXPECT_EQ(skyvan::incrad(*s, KEY, 7, 1.0F, CCMISS, CCMISS, 55.0F), 0.0F);  // sun too low: no note
    EXPECT_EQ(skyvan::netrad(*s, KEY, 7, CCMISS, CCMISS, 0.2F, 400.0F, 293.15F), -999.0F);
    // Three calls but two lines, since the low sun is tested before the cloud cover. The key is
    // right-aligned in eight columns, so the leading zero of the year is lost.
    const std::vector<std::string> want = {
        "   10321 METPREP    I71 INCRAD  : No estimate of insolation, cloud cover missing for hour:    7",
        "   10321 METPREP    E91 NETRAD  : Error: Missing sky cover for hour  7 - logic error should be caught "
        "prior to this point"};
    EXPECT_EQ(messages(), want);
}

TEST(NrAngTest, CriticalElevation)
{
    using skyvan::nr_ang;
    // The results 92 and 94 below lie above 90, beyond any real elevation, and so act as markers,
    // not angles.
    EXPECT_NEAR(nr_ang(0.2F, 20.0F, 5, 293.15F), 7.78F, 0.01F);
    EXPECT_NEAR(nr_ang(0.2F, 20.0F, 10, 250.0F), 13.30F, 0.01F);
    EXPECT_EQ(nr_ang(0.2F, 0.0F, 5, 293.15F), 94.0F);  // sun down
    EXPECT_EQ(nr_ang(0.2F, -3.0F, 5, 293.15F), 94.0F);
    EXPECT_EQ(nr_ang(1.0F, 20.0F, 5, 290.0F), 94.0F);  // nothing absorbed
    EXPECT_EQ(nr_ang(0.95F, 20.0F, 10, 280.0F), 92.0F);  // no elevation balances the loss
    EXPECT_EQ(nr_ang(0.2F, 20.0F, 0, 330.0F), 0.0F);  // any elevation does
}

// A day of heat flux by hour 1 to 24 and its boundary-layer types.
struct Day {
    // Hour h is kept at index h - 1 in all three arrays; at and heat take the hour itself.
    std::array<float, 24> hflux{};
    std::array<std::string, 24> bltype;
    std::array<float, 24> smh{};

    // flux must hold 24 values, one for each hour. Hours cbl_from to cbl_to, both included, are
    // convective and the others stable.
    Day(const std::vector<float>& flux, int cbl_from, int cbl_to)
    {
        for (int h = 1; h <= 24; ++h) {
            hflux[static_cast<std::size_t>(h - 1)] = flux[static_cast<std::size_t>(h - 1)];
            bltype[static_cast<std::size_t>(h - 1)] = h >= cbl_from && h <= cbl_to ? "CBL" : "SBL";
        }
    }
    // Returns a reference to the array sumhf works on, so a test sees the gaps it filled.
    float& at(int h) { return hflux[static_cast<std::size_t>(h - 1)]; }
    float heat(int h) const { return smh[static_cast<std::size_t>(h - 1)]; }
};

// The missing heat flux, as sumhf knows it.
constexpr float M = -999.0F;

TEST(SumhfTest, AccumulatesTheHeatedHoursAndFillsSingleGaps)
{
    // Heated 7 to 17; hour 8 missing between two heated hours, hour 17
    // between a heated and a cooling hour, hour 3 between two cooling hours.
    Day d({-10, -10, M, -10, -10, -10, 20, M, 60, 100, 100, 100, 100, 100, 100, 30, M, -5, -10, -10, -10, -10, -10,
           -10},
          7, 17);
    const auto hs = skyvan::sumhf(d.hflux, d.bltype, d.smh);
    EXPECT_EQ(hs.IFLAG, 2);
    // ISUN is the hour before the first convective one, 7 - 1 = 6, and MSTART the middle of hour 7
    // in minutes, 6 x 60 + 30 = 390.
    EXPECT_EQ(hs.ISUN, 6);
    EXPECT_EQ(hs.ILAST, 17);
    EXPECT_EQ(hs.MSTART, 390);
    // A gap takes the mean of its neighbours, (20 + 60) / 2 = 40 and (30 - 5) / 2 = 12.5. Hour 3
    // lies between two cooling hours and stays missing.
    EXPECT_EQ(d.at(8), 40.0F);
    EXPECT_EQ(d.at(17), 12.5F);
    EXPECT_EQ(d.at(3), M);
    // Each heated hour adds its flux times 3600 s: 20 x 3600 = 72000 at hour 7, plus 40 x 3600 =
    // 216000 at hour 8. After ILAST the sum is 0 again, not held.
    const std::vector<std::pair<int, float>> want = {{6, 0.0F},        {7, 72000.0F},    {8, 216000.0F},
                                                     {9, 432000.0F},   {10, 792000.0F},  {15, 2592000.0F},
                                                     {16, 2700000.0F}, {17, 2745000.0F}, {18, 0.0F}};
    for (const auto& [h, q] : want) EXPECT_EQ(d.heat(h), q) << h;

    // inthf along the day: interpolated, and never below the largest met.
    float hout = 0.0F, hmax = 0.0F;
    // Minute 450 lies halfway from hour 7 to hour 8: (72000 + 216000) / 2 = 144000. From minute
    // 1050 on the interpolated value drops below the largest so far, which is returned instead;
    // the second 450 shows it. hmax must therefore be kept from call to call and start at 0.
    const std::vector<std::pair<int, float>> steps = {{30, 0.0F},         {420, 72000.0F},   {450, 144000.0F},
                                                      {1020, 2745000.0F}, {1050, 2745000.0F}, {450, 2745000.0F},
                                                      {1440, 2745000.0F}};
    for (const auto& [min, q] : steps) {
        skyvan::inthf(d.smh, min, hout, hmax);
        EXPECT_EQ(hout, q) << min;
        EXPECT_EQ(hmax, q) << min;
    }
}

TEST(SumhfTest, TwoMissingHoursEndTheHeatedPeriod)
{
    Day d({-10, -10, -10, -10, -10, -10, 20, M, M, 100, 100, 100, 100, 100, 100, 30, 5, -5, -10, -10, -10, -10, -10,
           -10},
          7, 17);
    const auto hs = skyvan::sumhf(d.hflux, d.bltype, d.smh);
    // Neither hour has a valid flux on both sides, so neither is filled. The sum stops at hour 7
    // and does not resume with the heated hours from 10 on.
    EXPECT_EQ(d.at(8), M);
    EXPECT_EQ(d.at(9), M);
    EXPECT_EQ(hs.ISUN, 6);
    EXPECT_EQ(hs.ILAST, 7);
    EXPECT_EQ(d.heat(7), 72000.0F);
    EXPECT_EQ(d.heat(10), 0.0F);
}

TEST(SumhfTest, GivesUpOrKeepsNothing)
{
    // The first convective hour without its heat flux.
    Day lost({-10, -10, -10, -10, -10, -10, M, 50, 60, 100, 100, 100, 100, 100, 100, 30, 5, -5, -10, -10, -10, -10,
              -10, -10},
             7, 17);
    auto hs = skyvan::sumhf(lost.hflux, lost.bltype, lost.smh);
    // IFLAG 1 means no sum could be made; 99 and -99 are the values ISUN and ILAST hold when no
    // hour was found.
    EXPECT_EQ(hs.IFLAG, 1);
    EXPECT_EQ(hs.ISUN, 99);
    EXPECT_EQ(hs.ILAST, -99);
    EXPECT_EQ(lost.at(7), M);  // no filling either
    EXPECT_TRUE(std::all_of(lost.smh.begin(), lost.smh.end(), [](float v) { return v == 0.0F; }));

    // Heated past the end of the day.
    Day late({-10, -10, -10, -10, -10, -10, 20, 50, 60, 100, 100, 100, 100, 100, 100, 30, 5, 5, 5, 5, 5, 5, 5, 5}, 7,
             24);
    // Filled with ones so that the zeros checked below can only come from sumhf.
    late.smh.fill(1.0F);
    hs = skyvan::sumhf(late.hflux, late.bltype, late.smh);
    // The flux is still positive at hour 24, so no last heated hour is found. IFLAG is 2 all the
    // same: a caller must look at ILAST as well before using the sums.
    EXPECT_EQ(hs.IFLAG, 2);
    EXPECT_EQ(hs.ISUN, 6);
    EXPECT_EQ(hs.ILAST, -99);
    EXPECT_TRUE(std::all_of(late.smh.begin(), late.smh.end(), [](float v) { return v == 0.0F; }));
}

}  // namespace
}  // namespace skyvan_test
