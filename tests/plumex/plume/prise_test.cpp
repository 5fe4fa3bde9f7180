// Plume rise: final rise and its distance, penetration of the mixed-layer
// top, and the rise at a distance. The stack throughout is the open stack of
// 1.5 m, 12 m/s and 420 K in air of 285 K (FB 21.275865, FM 54.964286),
// released at 50 m, 48.8 m after stack-tip downwash. Expected values are
// worked from the formulas in double precision by prise_ref.py beside this
// file (python3 prise_ref.py prints them).
#include "plumex/plume/prise.hpp"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <vector>

#include "plumex/framework/state.hpp"

namespace {

constexpr double FB = 21.275865000000003;
constexpr double FM = 54.96428571428572;
constexpr double BVF = 0.02252143806273909;  // sqrt(9.80616 * 0.015 / 290)
constexpr double TOL = 1e-9;

class PriseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plumex::Met& m = s->met;
        m.STABLE = true;
        m.USTAR = 0.3;
        m.ZI = 300.0;
        m.PTATZI = 295.0;
        m.VPTGZI = 0.004;
        m.WSTAR = 1.5;
        s->opt.SVMIN = 0.2;
        s->opt.WSMIN = 0.2828;
        w.FB = FB;
        w.FM = FM;
        w.HS = 50.0;
        w.HSP = 48.8;
        w.US = w.UP = 3.0;
        w.TGS = w.TGP = 0.015;
        w.PTS = 290.0;
        w.BVF = BVF;
        w.BVPRIM = 0.7 * BVF;
        grid(0.3, 3.0, 0.015, 290.0);
    }
    void convective()
    {
        s->met.STABLE = false;
        s->met.UNSTAB = true;
    }
    // Profiles of one value at every level.
    void grid(double sv, double ws, double tg, double pt)
    {
        plumex::Met& m = s->met;
        m.GRIDSV.fill(sv);
        m.GRIDWS.fill(ws);
        m.GRIDTG.fill(tg);
        m.GRIDPT.fill(pt);
    }
    std::unique_ptr<plumex::State> s = std::make_unique<plumex::State>();
    plumex::Work w;
};

TEST_F(PriseTest, StableFinalRiseIsTheSmallestOfItsLimits)
{
    const struct {
        const char* limit;
        double up, ustar, bvf, xmax, dhfqor;
    } cases[] = {
        {"stable", 3.0, 0.3, BVF, 590.083038003776, 64.08251506842166},
        {"neutral", 3.0, 2.0, BVF, 590.083038003776, 8.15053416164326},
        {"cap", 0.1, 0.3, BVF, 19.669434600125868, 147.76946781968294},
        {"convective", 3.0, 0.3, 0.00018388677175802017, 73211.04841783797, 72.24514087626696},
    };
    for (const auto& c : cases) {
        w.UP = c.up;
        s->met.USTAR = c.ustar;
        w.BVF = c.bvf;
        w.BVPRIM = 0.7 * c.bvf;
        plumex::distf(*s, w);
        EXPECT_NEAR(w.XMAX, c.xmax, TOL * c.xmax) << c.limit;
        EXPECT_NEAR(w.DHFQOR, c.dhfqor, TOL) << c.limit;
    }
    // The convective limit is the direct rise at 49 FB^0.625 = 331.227 m,
    // left in DHP1.
    EXPECT_NEAR(w.DHP1, 72.24514087626696, TOL);
}

TEST_F(PriseTest, ConvectiveFinalRiseIsTheDirectRiseAtTheDistanceToFinalRise)
{
    convective();
    plumex::distf(*s, w);
    EXPECT_NEAR(w.XMAX, 331.22689714890845, TOL);
    EXPECT_NEAR(w.DHFQOR, 72.24514087626696, TOL);

    const struct {
        double fb, xmax;
    } cases[] = {{54.999, 599.6775986049867}, {55.0, 591.142300259558}};  // 119 FB^0.4 from 55
    for (const auto& c : cases) {
        w.FB = c.fb;
        plumex::distf(*s, w);
        EXPECT_NEAR(w.XMAX, c.xmax, TOL * c.xmax) << c.fb;
    }

    w.FB = FB;  // released above the mixing height: a stable-type plume
    s->met.ZI = 50.0;
    plumex::distf(*s, w);
    EXPECT_NEAR(w.XMAX, 590.083038003776, TOL);
}

TEST_F(PriseTest, UrbanStablePlumeReachingTheMixingHeightPenetratesIt)
{
    s->met.URBSTAB = true;
    const struct {
        double zi, psubs, hedhh, ppf, dhfqor;
    } cases[] = {
        {100.0, 0.3179136131490979, 1.8053284152852966, 0.946084163117784, 94.92461114695541},
        {52.0, 1302.174159458702, 28.392147750894484, 1.0, 90.85487280286243},
    };
    for (const auto& c : cases) {
        s->met.ZI = c.zi;
        plumex::distf(*s, w);
        EXPECT_NEAR(w.PSUBS, c.psubs, TOL * c.psubs) << c.zi;
        EXPECT_NEAR(w.HEDHH, c.hedhh, TOL) << c.zi;
        EXPECT_NEAR(w.PPF, c.ppf, TOL) << c.zi;
        EXPECT_NEAR(w.DHFQOR, c.dhfqor, TOL) << c.zi;
    }
    // Below the mixing height the stable rise stands and PPF is not touched.
    s->met.ZI = 120.0;
    w.PPF = 0.25;
    plumex::distf(*s, w);
    EXPECT_NEAR(w.DHFQOR, 64.08251506842166, TOL);
    EXPECT_EQ(w.PPF, 0.25);
}

TEST_F(PriseTest, PenetratedFractionOfAConvectivePlume)
{
    convective();
    plumex::penfct(*s, w);
    EXPECT_NEAR(w.PSUBS, 0.0033648841439768637, 1e-15);
    EXPECT_NEAR(w.HEDHH, 0.7083604326497766, TOL);
    EXPECT_NEAR(w.PPF, 0.08828930314574168, TOL);
    plumex::cblpr3(*s, w, w, w.sink);
    EXPECT_NEAR(w.DHP3, 259.0551055112179, TOL);

    w.FB = 1e-10;  // the flux floor: the plume stays below the top
    plumex::penfct(*s, w);
    EXPECT_NEAR(w.HEDHH, 0.6666664444445789, TOL);
    EXPECT_EQ(w.PPF, 0.0);

    s->met.ZI = 50.0;  // released at the mixing height
    plumex::penfct(*s, w);
    EXPECT_EQ(w.PPF, 1.0);

    s->met.UNSTAB = false;
    s->met.STABLE = true;
    plumex::penfct(*s, w);
    EXPECT_EQ(w.PPF, 0.0);
}

TEST_F(PriseTest, PenetratedRiseOfAWhollyOrPartlyPenetratedPlume)
{
    w.HEDHH = 0.9;
    const struct {
        double ppf, dhp3;
    } cases[] = {{1.0, 226.08}, {0.5, 295.16}, {0.0, 295.16}};  // PPF itself is the callers' test
    for (const auto& c : cases) {
        w.PPF = c.ppf;
        plumex::cblpr3(*s, w, w, w.sink);
        EXPECT_NEAR(w.DHP3, c.dhp3, TOL) << c.ppf;
    }
}

TEST_F(PriseTest, ConvectiveRiseAtADistanceSetsTheThreePlumes)
{
    convective();
    plumex::penfct(*s, w);
    w.DHP = -1.0;
    plumex::deltah(*s, w, w, w.sink, 500.0);
    EXPECT_NEAR(w.DHP1, 94.58822899768342, TOL);
    EXPECT_NEAR(w.DHP2, 73.69331866056152, TOL);
    EXPECT_NEAR(w.DHP3, 259.0551055112179, TOL);
    EXPECT_EQ(w.DHP, -1.0);

    w.PPF = 0.0;
    plumex::deltah(*s, w, w, w.sink, 500.0);
    EXPECT_EQ(w.DHP3, 0.0);

    s->met.UNSTAB = false;  // a calm hour: nothing is set
    w.DHP1 = w.DHP2 = w.DHP3 = -1.0;
    plumex::deltah(*s, w, w, w.sink, 500.0);
    EXPECT_EQ(w.DHP1, -1.0);
    EXPECT_EQ(w.DHP2, -1.0);
    EXPECT_EQ(w.DHP3, -1.0);
}

TEST_F(PriseTest, StableRiseAtADistanceIteratesOnTheProfiles)
{
    plumex::distf(*s, w);
    // Each call a source and hour of its own (the memo tables hold one).
    const auto rise = [&](double x) {
        w.memo.clear();
        plumex::deltah(*s, w, w, w.sink, x);
        return w.DHP;
    };
    // Profiles equal to the release-height values: the first estimate
    // stands, capped by the direct rise at x with the release-height wind.
    EXPECT_NEAR(rise(200.0), 52.111087886685475, TOL);
    EXPECT_EQ(rise(0.0), 0.0);
    // At and beyond XMAX the final rise, whatever the profiles hold.
    grid(0.3, 5.0, 0.03, 300.0);
    EXPECT_NEAR(w.DHFQOR, 64.08251506842166, TOL);
    EXPECT_EQ(rise(w.XMAX), w.DHFQOR);
    EXPECT_EQ(rise(1000.0), w.DHFQOR);

    // Faster and more stable air at mid-rise lowers the rise; afterwards
    // the rise meteorology holds the release-height values again.
    w.UP = 3.0;
    EXPECT_NEAR(rise(200.0), 39.618828919217364, TOL);
    EXPECT_EQ(w.UP, 3.0);
    EXPECT_EQ(w.TGP, 0.015);
    EXPECT_NEAR(w.BVF, BVF, 1e-15);
    EXPECT_NEAR(w.BVPRIM, 0.7 * BVF, 1e-15);
}

TEST_F(PriseTest, RepeatedPassesOfTheStableIterationComeFromTheMemo)
{
    plumex::distf(*s, w);
    plumex::Met& m = s->met;
    for (int k = 0; k < plumex::MXGLVL; ++k) m.GRIDWS[k] = 3.0 + 0.01 * (m.GRIDHT[k] - 70.0);
    // The rise at many distances of one source and hour, then each again
    // with every pass computed.
    std::vector<double> with;
    for (int i = 0; i < 60; ++i) {
        plumex::deltah(*s, w, w, w.sink, 10.0 * i);
        with.push_back(w.DHP);
    }
    EXPECT_GT(w.memo.rise.size(), 0u);
    s->calc.MEMO = false;
    for (int i = 0; i < 60; ++i) {
        plumex::deltah(*s, w, w, w.sink, 10.0 * i);
        EXPECT_EQ(w.DHP, with[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(PriseTest, StableIterationRunsFiveToTenPasses)
{
    plumex::distf(*s, w);
    plumex::Met& m = s->met;
    // Wind growing with height: the estimates agree to 0.1 % from the second
    // pass, and the result is that of the fifth.
    for (int k = 0; k < plumex::MXGLVL; ++k) m.GRIDWS[k] = 3.0 + 0.01 * (m.GRIDHT[k] - 70.0);
    plumex::deltah(*s, w, w, w.sink, 200.0);
    EXPECT_NEAR(w.DHP, 51.7719494371574, TOL);

    // A gradient that jumps between 60 and 70 m: the estimates swing and
    // the tenth pass gives the mean of the last two.
    grid(0.3, 3.0, 0.015, 290.0);
    for (int k = 0; k < plumex::MXGLVL; ++k) m.GRIDTG[k] = m.GRIDHT[k] <= 60.0 ? 0.001 : 0.5;
    w.memo.clear();  // another hour
    plumex::deltah(*s, w, w, w.sink, 200.0);
    EXPECT_NEAR(w.DHP, 35.654429651107904, TOL);

    // With vector winds the mid-rise speed takes in sigma-v (raised to SVMIN).
    grid(0.1, 3.0, 0.015, 290.0);
    s->opt.L_VECTORWS = true;
    w.memo.clear();
    plumex::deltah(*s, w, w, w.sink, 200.0);
    EXPECT_NEAR(w.DHP, 52.03522438815933, TOL);
}

TEST_F(PriseTest, NearlyNeutralStableRiseKeepsItsBuoyantPart)
{
    // No gradient: BVF at its floor. The rise formula then loses its
    // 1 - cos term to rounding unless that term is formed as 2 sin^2(theta/2).
    w.TGS = w.TGP = 0.0;
    w.BVF = 1e-10;
    w.BVPRIM = 7e-11;
    grid(0.3, 3.0, 0.0, 290.0);
    plumex::distf(*s, w);
    EXPECT_NEAR(w.DHFQOR, 72.24514087626696, TOL);
    plumex::deltah(*s, w, w, w.sink, 1000.0);
    EXPECT_NEAR(w.DHP, 72.24514087626696, TOL);  // limited by the final rise
    plumex::deltah(*s, w, w, w.sink, 200.0);
    EXPECT_NEAR(w.DHP, 52.111087886685475, TOL);  // not 22.4 m, the momentum part alone
    EXPECT_EQ(w.BVF, 1e-10);
    EXPECT_EQ(w.BVPRIM, 7e-11);

    // A negative gradient floors the frequency too, instead of giving NaN.
    grid(0.3, 3.0, -0.01, 290.0);
    w.TGS = -0.001;
    plumex::deltah(*s, w, w, w.sink, 200.0);
    EXPECT_EQ(w.BVF, 1e-10);
    EXPECT_EQ(w.BVPRIM, 7e-11);
    EXPECT_NEAR(w.DHP, 52.111087886685475, TOL);
}

}  // namespace
