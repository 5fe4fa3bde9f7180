// The hourly boundary-layer pass of the METPREP day: the day set-up, the
// substitution notes and counters, a convective and a stable day from
// measured onsite values, a scripted day of NWS hours (expected values from
// mppbl_ref.py), the early ends of an hour and the failures of the
// surface-characteristics lookup.
#include <string>
#include <vector>

#include "skyvan/metprep/metprep.hpp"
#include "tests/skyvan/metday_fixture.hpp"

namespace skyvan_test {
namespace {

class MppblTest : public MetDayTest {
protected:
    void SetUp() override
    {
        MetDayTest::SetUp();
        s->metprep.NUMSFC = 24;
        s->metprep.ANG.fill(1.0F);  // the sun 57.3 degrees up all day
    }
    int run()
    {
        int st = 0;
        mppbl(*s, st);
        return st;
    }
    std::string pbl(const std::string& code, const std::string& text)
    {
        return line(s->day.MPYR * 10000LL + s->day.MPMO * 100 + s->day.MPDY, code, " MPPBL", text);
    }
    // An onsite day: a 10 m tower level with wind 5 m/s from 180 and 20 C,
    // station pressure 1000 mb, net radiation rn and friction velocity
    // ustar every hour; roughness 0.1 m.
    void onsite_day(float rn, float ustar)
    {
        s->stations.OSDATA = true;
        s->metprep.NUMOS = 24;
        auto& o = s->onsite;
        o.NLEV = 1;
        o.OSCALM = 0.5F;
        for (int m = 1; m <= 12; ++m) s->sfchar.primary.OSSFC(m, 1, 3) = 0.1F;
        for (int h = 1; h <= 24; ++h) {
            o.OSVOBS(h, 1, HT) = 10.0F;
            o.OSVOBS(h, 1, WS) = 5.0F;
            o.OSVOBS(h, 1, WD) = 180.0F;
            o.OSVOBS(h, 1, TT) = 20.0F;
            o.OSSURF(h, PRES) = 10000.0F;
            o.OSSOBS(h, 8) = rn;
            o.OSSOBS(h, 2) = ustar;
        }
    }
    // A day of NWS hours: NORAND, roughness z0, every hour a wind of
    // 5.0 m/s from 270, 2.0 C, a clear sky and 1000 mb; the sun 0.2 radian
    // below the horizon at the ends of the hours 1 to 6 and 19 to 24, 30
    // degrees up at the ends of the hours 7 to 18.
    void nws_day(float z0)
    {
        s->metprep.IMETH[0] = 2;
        for (int m = 1; m <= 12; ++m) s->sfchar.primary.OSSFC(m, 1, 3) = z0;
        all(WSPD, 50);
        all(WDIR, 27);
        all(TMPD, 20);
        all(TSKC, 0);
        all(PRES, 10000);
        for (int h = 1; h <= 24; ++h) {
            s->metprep.ANG[static_cast<std::size_t>(h - 1)] = h >= 7 && h <= 18 ? 30.0F / 57.29578F : -0.2F;
        }
    }
};

TEST_F(MppblTest, DayWithoutSurfaceOrOnsiteHours)
{
    date(8, 2, 29, 60);
    s->metprep.NUMSFC = 0;
    s->mrday.SFOBS(5, TMPD) = 150;
    EXPECT_EQ(run(), 2);
    const auto m = messages();
    EXPECT_TRUE(has_line(m, pbl("W71", " No surf data for BL calcs on Julian day: 060")));
    const auto r = records();
    ASSERT_EQ(r.size(), 24U);
    for (const auto& rec : r) {
        EXPECT_EQ(rec.substr(16, 48), "-999.0 -9.000 -9.000 -9.000 -999. -999. -99999.0");
        EXPECT_EQ(temperature(rec), " 999.0");
    }
    // Surface hours without REFLEVEL SUBNWS are no better.
    s->metprep.NUMSFC = 24;
    s->metprep.REFSUBNWS = 0;
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(holding(messages(), " W71 ").size(), 2U);
    // With it the day is computed.
    s->metprep.REFSUBNWS = 1;
    run();
    EXPECT_EQ(holding(messages(), " W71 ").size(), 2U);
    EXPECT_NEAR(s->day.T(5), 288.15F, 1e-3F);
}

TEST_F(MppblTest, SubstitutionsAreNotedAndCounted)
{
    s->mrday.SFOBS(6, TSKC) = 303;
    s->mrday.SFOBS(9, TSKC) = 606;
    for (int h = 1; h <= 22; ++h) s->mrday.SFOBS(h, TMPD) = 100;
    EXPECT_EQ(run(), 2);
    const auto m = messages();
    EXPECT_TRUE(has_line(m, pbl("I90", " Missing CCVR substitution made for hour:  07")));
    EXPECT_TRUE(has_line(m, pbl("I90", " Missing CCVR substitution made for hour:  08")));
    EXPECT_TRUE(has_line(m, pbl("I90", " Missing TEMP substitution made for hour:  23")));
    EXPECT_TRUE(has_line(m, pbl("I90", " Missing TEMP substitution made for hour:  24")));
    EXPECT_EQ(s->day.NCCSUB, 2);
    EXPECT_EQ(s->day.NTMPSUB, 2);
    const auto r = records();
    EXPECT_EQ(cloud(r[6]), "    4");
    EXPECT_EQ(sub_flags(r[6]), "Sub_CC      ");
}

TEST_F(MppblTest, ConvectiveDayFromMeasuredNetRadiationAndFrictionVelocity)
{
    onsite_day(400.0F, 0.5F);
    read_mixing_height();
    for (int h = 1; h <= 24; ++h) s->onsite.OSSOBS(h, 3) = 1200.0F;
    EXPECT_EQ(run(), 2);
    const auto& d = s->day;
    for (int h : {1, 12, 24}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(d.MFLAG(h), "CBL");
        EXPECT_NEAR(d.RHO(h), 1.18841F, 1e-4F);
        EXPECT_NEAR(d.HFLUX(h), 180.0F, 1e-3F);
        EXPECT_NEAR(d.MOL(h), -61.9231F, 1e-3F);
        EXPECT_NEAR(d.ALBEDO(h), 0.201887F, 1e-5F);
        EXPECT_NEAR(d.ZIMECH(h), 848.528F, 1e-2F);
        EXPECT_EQ(d.ZICONV(h), 1200.0F);
        EXPECT_NEAR(d.WSTAR(h), 1.82165F, 1e-4F);
        EXPECT_EQ(d.VPTG(h), -9.0F);  // no sounding
    }
}

TEST_F(MppblTest, ConvectiveHourWithoutHeatFlux)
{
    onsite_day(400.0F, 0.5F);
    s->onsite.OSSOBS(5, 8) = 0.0F;
    run();
    EXPECT_EQ(s->day.HFLUX(5), 0.1F);
    EXPECT_EQ(s->day.MOL(5), -8888.0F);
    EXPECT_TRUE(has_line(messages(), pbl("I77", " CBL HFLUX < 0 (  0.0) set to +0.1 for hr:  5")));
}

TEST_F(MppblTest, StableDayFromMeasuredFrictionVelocity)
{
    onsite_day(0.0F, 0.2F);
    s->metprep.ANG.fill(-0.2F);
    for (int h = 1; h <= 24; ++h) {
        s->onsite.OSSOBS(h, 8) = s->onsite.missing(8);
        s->onsite.OSSURF(h, TSKC) = 5.0F;
    }
    EXPECT_EQ(run(), 2);
    const auto& d = s->day;
    for (int h : {1, 24}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(d.MFLAG(h), "SBL");
        EXPECT_EQ(d.ALBEDO(h), 1.0F);
        EXPECT_NEAR(d.THSTAR(h), 0.07875F, 1e-6F);
        EXPECT_NEAR(d.HFLUX(h), -18.7924F, 1e-3F);
        EXPECT_NEAR(d.MOL(h), 37.9597F, 1e-3F);
        EXPECT_NEAR(d.RN(h), -41.7609F, 1e-3F);
        EXPECT_NEAR(d.ZIMECH(h), 214.663F, 1e-2F);
        EXPECT_EQ(d.WSTAR(h), -9.0F);
        EXPECT_EQ(d.VPTG(h), -9.0F);
    }
}

TEST_F(MppblTest, ScriptedNwsDay)
{
    nws_day(0.5F);
    s->mrday.SFOBS(2, WSPD) = 90;
    s->mrday.SFOBS(4, WSPD) = 150;
    s->onsite.OSSOBS(12, 8) = -10.0F;  // a measured net radiation
    for (int h = 14; h <= 16; ++h) {  // too long a gap to fill
        s->mrday.SFOBS(h, TSKC) = skyvan::surface_variable(TSKC).missing;
        s->mrday.SFOBS(h, TMPD) = skyvan::surface_variable(TMPD).missing;
    }
    EXPECT_EQ(run(), 2);
    const auto& d = s->day;
    const auto m = messages();

    // Hour 2: a strong night wind; the stable flux is held at 64 W/m2.
    EXPECT_EQ(d.MFLAG(2), "SBL");
    EXPECT_NEAR(d.USTAR(2), 1.1933F, 0.002F);
    EXPECT_NEAR(d.HFLUX(2), -64.0F, 0.01F);
    EXPECT_NEAR(d.MOL(2), 2367.4F, 5.0F);
    const auto r = records();
    EXPECT_EQ(r[1].substr(16, 6), " -64.0");
    // Hour 4: stronger still; its length is limited.
    EXPECT_EQ(d.MOL(4), 8888.0F);

    // Hour 12: the measured net radiation gives a negative convective flux.
    EXPECT_EQ(d.MFLAG(12), "CBL");
    EXPECT_TRUE(has_line(m, pbl("I77", " CBL HFLUX < 0 ( -4.5) set to +0.1 for hr: 12")));
    EXPECT_EQ(d.HFLUX(12), 0.1F);
    EXPECT_EQ(d.MOL(12), -8888.0F);
    EXPECT_NEAR(d.ALBEDO(10), 0.2289F, 1e-4F);

    // Hours 14 to 16: neither cloud cover nor temperature. The critical
    // elevation takes 5 tenths and 288 K; the hours end there.
    for (int h = 14; h <= 16; ++h) {
        SCOPED_TRACE(h);
        EXPECT_NEAR(d.ACRT(h), 8.28F, 0.01F);
        EXPECT_TRUE(has_line(m, pbl("I71", " Missing temperature for hour:  " + std::to_string(h))));
        EXPECT_EQ(d.MOL(h), -99999.0F);
    }
    for (int h = 1; h <= 24; ++h) {
        if (h >= 14 && h <= 16) continue;
        SCOPED_TRACE(h);
        EXPECT_GE(d.MOL(h), -8888.0F);
        EXPECT_LE(d.MOL(h), 8888.0F);
    }

    // The DEBUG1 table: hour 2's net radiation from the limited flux.
    s->metprep.IMODEL = 2;
    const auto t = records();
    EXPECT_EQ(t[1].substr(0, 16), "   1   2    SBL ");
    EXPECT_EQ(t[1].substr(65, 16), "   -142.   -64.0");
    EXPECT_EQ(t[14].substr(41, 8), "     8.3");
}

TEST_F(MppblTest, AdjustedStableHourKeepsItsLowestLength)
{
    // ADJ_U*, roughness 0.1 m, 3.0 m/s at night: L = T u*^2 / (k g theta*)
    // is 53.84 m, below 1100 u*^2.
    nws_day(0.1F);
    s->metprep.STBADJUST = 1;
    s->mrday.SFOBS(2, WSPD) = 30;
    run();
    const auto& d = s->day;
    EXPECT_NEAR(d.USTAR(2), 0.2478F, 0.001F);
    EXPECT_NEAR(d.THSTAR(2), 0.08F, 1e-6F);
    EXPECT_NEAR(d.MOL(2), 67.54F, 0.05F);
    EXPECT_NEAR(d.MOL(2), 1100.0F * d.USTAR(2) * d.USTAR(2), 0.01F);
}

TEST_F(MppblTest, FirstHourElevationSpansMidnight)
{
    // Midsummer at 70.0N 150.0W (zone 10): the sun stays up; hour 1 takes
    // the mean of the elevations at the end of hour 24 and of hour 1.
    s->metprep.MPLAT = 70.0F;
    s->metprep.MPLON = 150.0F;
    s->metprep.MPTZ = 10;
    date(97, 6, 21, 172);
    nws_day(0.5F);
    int st = 0;
    model(*s, st);
    EXPECT_EQ(st, 2);
    EXPECT_NEAR(s->day.ANGD(1), 3.732F, 0.005F);
}

TEST_F(MppblTest, HoursThatEndEarly)
{
    onsite_day(400.0F, 0.5F);
    s->onsite.OSVOBS(3, 1, TT) = s->onsite.tower_missing(TT);  // no temperature; hour 2 fills it
    s->onsite.OSVOBS(4, 1, TT) = s->onsite.tower_missing(TT);
    s->onsite.OSVOBS(5, 1, TT) = s->onsite.tower_missing(TT);
    s->metprep.TEMPSUB = 0;
    s->onsite.OSSURF(8, PRES) = s->onsite.missing(PRES);  // pressure from the standard atmosphere
    s->onsite.OSVOBS(10, 1, WS) = 0.2F;  // a calm
    run();
    const auto m = messages();
    EXPECT_TRUE(has_line(m, pbl("I71", " Missing temperature for hour:  03")));
    EXPECT_EQ(s->day.HFLUX(3), -999.0F);
    EXPECT_EQ(s->day.USTAR(3), -9.0F);
    EXPECT_NEAR(s->day.P(8), 1013.25F, 1e-3F);  // no elevation: the standard pressure
    EXPECT_TRUE(has_line(m, pbl("I71", " Calm wind - No BL calculations for hour: 10")));
    EXPECT_EQ(s->day.NCALM, 1);
    EXPECT_NEAR(s->day.HFLUX(10), 180.0F, 1e-3F);  // the flux comes before the wind test
    EXPECT_EQ(s->day.MOL(10), -99999.0F);
}

TEST_F(MppblTest, SectorLookupFailures)
{
    // No direction sector for a wind from 270 at hour 24: E77, that hour
    // is skipped at its reset values and the day goes on (2).
    auto& c = s->sfchar.primary;
    c.OSWDS(1, 2) = 180.0F;
    s->mrday.SFOBS(24, WSPD) = 50;
    s->mrday.SFOBS(24, WDIR) = 27;
    s->metprep.IMETH[0] = 2;
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(holding(messages(), " E77 ").size(), 1U);
    EXPECT_EQ(s->day.USTAR(24), -9.0F);
    EXPECT_EQ(s->day.HFLUX(24), -999.0F);
    // No sector at all: E90 and 1.
    c.OSNWDS = 0;
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(has_line(messages(), pbl("E90", " Error getting surface roughness for hour 01; possible programming flaw.")));
}

TEST_F(MppblTest, OnsiteWindWithoutASectorAtHourTwentyFour)
{
    // The tower's wind of hour 24 blows from 400 degrees, which no sector
    // holds: E79 for that hour, which is skipped; the day goes on (2).
    onsite_day(100.0F, 0.3F);
    s->onsite.OSVOBS(24, 1, WD) = 400.0F;
    EXPECT_EQ(run(), 2);
    const auto m = messages();
    EXPECT_TRUE(has_line(m, pbl("E79", " Error assigning met variables in SUBST for hour:  24")));
    EXPECT_EQ(holding(m, " E79 ").size(), 1U);
    EXPECT_EQ(s->day.USTAR(24), -9.0F);
    EXPECT_NE(s->day.USTAR(23), -9.0F);
}

}  // namespace
}  // namespace skyvan_test
