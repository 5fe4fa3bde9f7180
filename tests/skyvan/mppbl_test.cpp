// The hourly boundary-layer pass of the METPREP day: the day set-up, the
// substitution notes and counters, a convective and a stable day from
// measured onsite values, the early ends of an hour and the failures of
// the surface-characteristics lookup.
#include <string>
#include <vector>

#include "metday_fixture.hpp"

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
        auto& o = s->osday;
        o.NL = 1;
        o.THRESHOLD = 0.5F;
        for (int m = 1; m <= 12; ++m) s->sfchar.primary.OSSFC(m, 1, 3) = 0.1F;
        for (int h = 1; h <= 24; ++h) {
            o.OSVOBS(h, 1, HT) = 10.0F;
            o.OSVOBS(h, 1, WS) = 5.0F;
            o.OSVOBS(h, 1, WD) = 180.0F;
            o.OSVOBS(h, 1, TT) = 20.0F;
            o.OSSURF(h, PRES) = 10000.0F;
            o.OSSCAL(h, 8) = rn;
            o.OSSCAL(h, 2) = ustar;
        }
    }
};

TEST_F(MppblTest, DayWithoutSurfaceOrOnsiteHours)
{
    date(8, 2, 29, 60);
    s->metprep.NUMSFC = 0;
    s->sfday.SFOBS(5, TMPD) = 150;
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
    s->sfday.SFOBS(6, TSKC) = 303;
    s->sfday.SFOBS(9, TSKC) = 606;
    for (int h = 1; h <= 22; ++h) s->sfday.SFOBS(h, TMPD) = 100;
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
    s->osday.MHGTREAD = true;
    for (int h = 1; h <= 24; ++h) s->osday.OSSCAL(h, 3) = 1200.0F;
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
    s->osday.OSSCAL(5, 8) = 0.0F;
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
        s->osday.OSSCAL(h, 8) = s->osday.scalar_missing(8);
        s->osday.OSSURF(h, TSKC) = 5.0F;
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

TEST_F(MppblTest, HoursThatEndEarly)
{
    onsite_day(400.0F, 0.5F);
    s->osday.OSVOBS(3, 1, TT) = s->osday.missing(TT);  // no temperature; hour 2 fills it
    s->osday.OSVOBS(4, 1, TT) = s->osday.missing(TT);
    s->osday.OSVOBS(5, 1, TT) = s->osday.missing(TT);
    s->metprep.TEMPSUB = 0;
    s->osday.OSSURF(8, PRES) = s->osday.surface_missing(PRES);  // pressure from the standard atmosphere
    s->osday.OSVOBS(10, 1, WS) = 0.2F;  // a calm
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
    // No direction sector for a wind from 270 at hour 24: -1 on return.
    auto& c = s->sfchar.primary;
    c.OSWDS(1, 2) = 180.0F;
    s->sfday.SFOBS(24, WSPD) = 50;
    s->sfday.SFOBS(24, WDIR) = 27;
    s->metprep.IMETH[0] = 2;
    EXPECT_EQ(run(), -1);
    // No sector at all: E90 and 1.
    c.OSNWDS = 0;
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(has_line(messages(), pbl("E90", " Error getting surface roughness for hour 01; possible programming flaw.")));
}

}  // namespace
}  // namespace skyvan_test
