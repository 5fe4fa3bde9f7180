/*
 * Pins down the friction velocity, temperature scale and Obukhov length worked out for one hour of
 * surface data: ucalco for convective hours, ucalst and bulkri for stable ones, with the cubic
 * root finder tested alone. The scheme tests build an hour with hour_of, pass it to one scheme and
 * read the SurfaceScales it filled. Messages count as results too, because a missing wind and an
 * unsettled length are reported while a calm hour is silent. Values of -9 and -99999 mean that a
 * scale has no value.
 */
#include <string>
#include <vector>

#include "skyvan/metprep/scales.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::StableOptions;
using skyvan::SurfaceHour;
using skyvan::SurfaceScales;

// With its leading zero the date would be an octal literal; the messages pad the key to eight
// columns instead.
constexpr long long KEY = 10321;  // 2001 March 21 as YYMMDD
constexpr float SUN_DOWN = -5.0F, NO_ACRT = 94.0F;

SurfaceHour hour_of(float wspd, float z0, float t, int ccvr = 0, float rho = 1.2F, float hflux = 0.0F)
{
    SurfaceHour h;
    h.WSPD = wspd;
    h.ZREF = 10.0F;
    h.Z0 = z0;
    h.T = t;
    h.CCVR = ccvr;
    h.RHO = rho;
    h.HFLUX = hflux;
    return h;
}

TEST_F(SkyvanTest, UcalcoIteratesTheConvectiveProfile)
{
    SurfaceScales out;
    skyvan::ucalco(*s, KEY, 12, hour_of(3.0F, 0.25F, 300.0F, 0, 1.15F, 150.0F), out);
    EXPECT_NEAR(out.USTAR, 0.3844F, 0.0005F);
    EXPECT_NEAR(out.MOL, -33.43F, 0.05F);
    EXPECT_EQ(out.THSTAR, -9.0F);  // not its business

    // out still holds the first result, so the zeros show that a calm hour overwrites it.
    skyvan::ucalco(*s, KEY, 12, hour_of(0.0F, 0.25F, 300.0F, 0, 1.15F, 150.0F), out);
    EXPECT_EQ(out.USTAR, 0.0F);
    EXPECT_EQ(out.MOL, 0.0F);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SkyvanTest, UcalcoStopsWhenTheLengthNeverSettles)
{
    // A cooling surface makes the profile's root negative: the length is
    // no number and would be iterated for ever.
    SurfaceScales out;
    // Start values unlike the missing codes prove that ucalco itself writes the -9 and -99999.
    out.USTAR = 1.0F;
    out.MOL = 1.0F;
    skyvan::ucalco(*s, KEY, 5, hour_of(3.0F, 0.25F, 300.0F, 0, 1.15F, -150.0F), out);
    EXPECT_EQ(out.USTAR, -9.0F);
    EXPECT_EQ(out.MOL, -99999.0F);
    const std::vector<std::string> want = {
        "   10321 METPREP    W80 UCALCO  : u* and L not settled after 100 passes for hour: 05"};
    EXPECT_EQ(messages(), want);
}

TEST_F(SkyvanTest, UcalstDefaultScheme)
{
    struct Case {
        float wspd, angd, ustar, thstar;
    };
    // CDN = 0.4 / ln(10 / 0.05) = 0.07550, theta* = 0.09 (1 - 0.5 0.2^2) = 0.0882.
    const std::vector<Case> cases = {
        {5.0F, SUN_DOWN, 0.3448F, 0.0882F},
        {5.0F, 3.0F, 0.3536F, 0.06615F},  // half of ACRT 6: theta* times 3/4
        {5.0F, 6.0F, 0.3448F, 0.0882F},  // at ACRT: no reduction
        {1.5F, SUN_DOWN, 0.07550F * 1.5F / 2.0F, 0.04707F},  // C^2 = 3.51
    };
    // C^2 goes with 1 / wspd^2. At 1.5 m/s it is above 1, so u* drops to half the neutral 0.07550
    // x 1.5 and theta* is divided by C: 0.0882 / 1.873 = 0.0471. At 5 m/s it is 0.316, and u* =
    // 0.1888 (1 + sqrt(0.684)), about 0.345.
    for (const auto& c : cases) {
        SurfaceScales out;
        skyvan::ucalst(*s, KEY, 3, hour_of(c.wspd, 0.05F, 290.0F, 2), c.angd, 6.0F, StableOptions{}, out);
        EXPECT_NEAR(out.USTAR, c.ustar, 0.0001F) << c.wspd << " " << c.angd;
        EXPECT_NEAR(out.THSTAR, c.thstar, 0.00005F) << c.wspd << " " << c.angd;
        EXPECT_EQ(out.MOL, -99999.0F);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(SkyvanTest, UcalstWithAdjustedUstar)
{
    const StableOptions adj{true, 99.0F};
    SurfaceScales out;
    // CDN = 0.4 / ln(9.5 / 0.1) = 0.08784, theta* 0.08 whatever the cloud.
    skyvan::ucalst(*s, KEY, 3, hour_of(3.0F, 0.1F, 293.15F, 8), SUN_DOWN, NO_ACRT, adj, out);
    EXPECT_NEAR(out.USTAR, 0.2481F, 0.0002F);
    // Cloud of 8 tenths would give 0.09 (1 - 0.5 0.8^2) = 0.0612 by the default formula.
    EXPECT_NEAR(out.THSTAR, 0.08F, 1.0E-6F);
    // Low wind: C^2 = 21.5, theta* / C.
    skyvan::ucalst(*s, KEY, 3, hour_of(0.5F, 0.1F, 293.15F, 8), SUN_DOWN, NO_ACRT, adj, out);
    // Half the neutral drag would be only 0.08784 x 0.5 / 2 = 0.0220, so the adjusted option does
    // not share the default scheme's low wind limit.
    EXPECT_NEAR(out.USTAR, 0.06272F, 0.0001F);
    EXPECT_NEAR(out.THSTAR, 0.01724F, 0.00005F);
}

TEST_F(SkyvanTest, StableSchemesWithoutAWind)
{
    for (bool adjust : {false, true}) {
        const StableOptions opt{adjust, 99.0F};
        SurfaceScales out{1.0F, 1.0F, 1.0F};
        skyvan::ucalst(*s, KEY, 4, hour_of(0.0F, 0.1F, 290.0F), SUN_DOWN, NO_ACRT, opt, out);  // calm: silent
        EXPECT_EQ(out.USTAR, -9.0F);
        EXPECT_EQ(out.THSTAR, -9.0F);
        EXPECT_EQ(out.MOL, 1.0F);
        // 99.005 still counts as the missing value 99, so the match is not one of exact equality.
        skyvan::ucalst(*s, KEY, 5, hour_of(99.005F, 0.1F, 290.0F), SUN_DOWN, NO_ACRT, opt, out);
        EXPECT_EQ(out.USTAR, -9.0F);
        SurfaceScales b{1.0F, 1.0F, 1.0F};
        skyvan::bulkri(*s, KEY, 6, hour_of(99.0F, 0.1F, 290.0F), SUN_DOWN, NO_ACRT, 1.0F, 290.0F, 2.0F, 10.0F, opt,
                       b);
        EXPECT_EQ(b.USTAR, -9.0F);
        EXPECT_EQ(b.THSTAR, -9.0F);
        // ucalst left MOL at 1 for the calm hour, whereas bulkri sets the length to missing as
        // well.
        EXPECT_EQ(b.MOL, -99999.0F);
    }
    const std::vector<std::string> once = {"   10321 METPREP    I87 UCALST  : Missing wind speed for hour: 05",
                                           "   10321 METPREP    I87 BULKRI  : Missing wind speed for hour: 06"};
    // Both options run through the loop, so the pair of messages is expected twice.
    std::vector<std::string> want = once;
    want.insert(want.end(), once.begin(), once.end());
    EXPECT_EQ(messages(), want);
}

TEST_F(SkyvanTest, BulkRichardsonScheme)
{
    struct Case {
        const char* what;
        bool adjust;
        float wspd, z0, dt, zhi, angd, ustar, thstar, mol;
    };
    // Temperature difference dt between 2 m and zhi, 290 K, ACRT 6.
    const std::vector<Case> cases = {
        {"settled after 4 passes", false, 5.0F, 0.1F, 1.0F, 10.0F, SUN_DOWN, 0.36003F, 0.18206F, 52.637F},
        {"settled, sun at half ACRT", false, 5.0F, 0.1F, 1.0F, 10.0F, 3.0F, 0.37630F, 0.14859F, 70.452F},
        {"settled, ADJ_U*", true, 5.0F, 0.1F, 1.0F, 10.0F, SUN_DOWN, 0.36458F, 0.18316F, 53.647F},
        {"L below 1 m after one pass", false, 0.5F, 0.01F, 0.5F, 10.0F, SUN_DOWN, 0.015581F, 0.0031318F, 0.55352F},
        {"cycle from pass 14", true, 0.5F, 0.01F, 0.05F, 10.0F, SUN_DOWN, 0.019611F, 0.012097F, 2.3506F},
        {"capped A", true, 0.5F, 0.01F, 0.2F, 10.0F, SUN_DOWN, 0.032226F, 0.011428F, 6.7184F},
        {"capped B, no cycle", true, 0.5F, 1.0F, 0.02F, 10.0F, SUN_DOWN, 0.10530F, 0.013587F, 60.331F},
        {"no inversion", false, 5.0F, 0.1F, -0.5F, 10.0F, SUN_DOWN, 0.43429F, 1.0E-5F, 8888.0F},
        {"no inversion, ADJ_U*", true, 5.0F, 0.1F, -0.5F, 10.0F, SUN_DOWN, 0.43429F, 1.0E-5F, 8888.0F},
    };
    for (const auto& c : cases) {
        SurfaceScales out;
        skyvan::bulkri(*s, KEY, 3, hour_of(c.wspd, c.z0, 290.0F), c.angd, 6.0F, c.dt, 290.0F, 2.0F, c.zhi,
                       StableOptions{c.adjust, 99.0F}, out);
        // The tolerance is relative because the results run from 1.0E-5 to 8888. Without an
        // inversion u* is the neutral 0.4 x 5 / ln(10 / 0.1) = 0.43429, with or without the
        // adjustment.
        EXPECT_NEAR(out.USTAR, c.ustar, 2.0E-4F * c.ustar) << c.what;
        EXPECT_NEAR(out.THSTAR, c.thstar, 2.0E-4F * c.thstar) << c.what;
        EXPECT_NEAR(out.MOL, c.mol, 2.0E-4F * c.mol) << c.what;
    }
    EXPECT_TRUE(messages().empty());
}

TEST(CubicTest, Roots)
{
    EXPECT_FLOAT_EQ(skyvan::cubic(-7.0, 14.0, -8.0), 4.0F);  // roots 1, 2, 4: the largest
    EXPECT_FLOAT_EQ(skyvan::cubic(-6.0, 11.0, -6.0), 3.0F);
    // The arguments are the coefficients after x^3. Here x^3 - 3x + 4 has its real root near
    // -2.196, and a negative root is answered with -9.
    EXPECT_EQ(skyvan::cubic(0.0, -3.0, 4.0), -9.0F);  // the one real root is not usable
    EXPECT_NEAR(skyvan::cubic(0.0, 0.0, -8.0), 2.0F, 1.0E-4F);  // one root through the 0.333333 power
    EXPECT_FLOAT_EQ(skyvan::cubic(-6.0, 12.0, -8.0), 2.0F);  // a triple root
}

}  // namespace
}  // namespace skyvan_test
