// The plume value at a receptor: vertical and lateral terms, terrain
// weight, decay and the value of one plume for every output type. The
// expected values are worked from the formulas in a short script.
#include <gtest/gtest.h>

#include <cmath>

#include "../physics_fixture.hpp"
#include "plumex/plume/cplume.hpp"
#include "plumex/plume/qorcalc.hpp"

namespace {

using plumex_test::PhysicsTest;

class PlumeValueTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        ASSERT_TRUE(s->opt.EMIFAC.allocate({4}));
        ASSERT_TRUE(s->src.URBSRC.allocate({3}, plumex::Text<1>("N")));
        w.QTK = 50.0;
    }

    // The stable plume of the worked case: HE 70, SZ 25, lid 2000, SY 60,
    // UEFF 3.5, receptor on flat ground at the source base.
    void stable_plume(double y)
    {
        stable_hour(300.0);
        w.HE = 70.0;
        w.HV = 0.0;
        w.SZ = 25.0;
        w.HSBL = 2000.0;
        w.UEFF = 3.5;
        w.Y = y;
        w.ZRT = w.ZFLAG = 0.0;
        w.PHEE = 0.0;
        plumex::fterm(w);
        plumex::fyplm(*s, w, w, 60.0, w.FSUBY);
    }

    void types(bool conc, bool depos, bool ddep, bool wdep)
    {
        plumex_test::output_types(s->opt, conc, depos, ddep, wdep);
    }
};

TEST_F(PlumeValueTest, StablePlumeValueAtTheGround)
{
    types(true, false, false, false);
    struct Case {
        double y, fsuby, conc;
    } cases[] = {{0.0, 6.64904e-3, 60.1487}, {90.0, 2.15862e-3, 19.5274}};
    for (const Case& c : cases) {
        stable_plume(c.y);
        plumex::TypeValues out{};
        plumex::qor_pchi(*s, w, w, w.sink, 1000.0, 1.0, 0.0, 0, out);
        EXPECT_NEAR(w.FSUBZ, 6.33236e-4, 1e-9);
        EXPECT_NEAR(w.FSUBY, c.fsuby, 1e-8) << c.y;
        EXPECT_NEAR(out[0], c.conc, 1e-4) << c.y;
        EXPECT_EQ(w.D, 1.0);
        EXPECT_EQ(w.ZR, 0.0);
        // Receptor and flagpole at one height: the flat part is the other.
        EXPECT_EQ(w.CLIFT, w.CWRAP);
    }
}

TEST_F(PlumeValueTest, VerticalTermsBelowAndAboveTheLid)
{
    stable_hour(150.0);
    w.ZR = 0.0;
    plumex::vrtsbl(*s, w, w, w.sink, 120.0, 70.0, 150.0);
    EXPECT_NEAR(w.FSUBZ, 6.72586e-3, 1e-8);
    plumex::vrtsbn(*s, w, w, w.sink, 120.0, 70.0);
    EXPECT_NEAR(w.FSUBZ, 5.60878e-3, 1e-8);
    // Above the ground: the images of both terms about the receptor height.
    w.ZR = 1.5;
    plumex::vrtsbl(*s, w, w, w.sink, 25.0, 70.0, 2000.0);
    EXPECT_NEAR(w.FSUBZ, 6.41038e-4, 1e-9);
    // A receptor above the lid gets nothing from the lid form, and cplume
    // takes the ground-only form there.
    w.ZR = 200.0;
    plumex::vrtsbl(*s, w, w, w.sink, 120.0, 70.0, 150.0);
    EXPECT_EQ(w.FSUBZ, 0.0);
    w.HE = 70.0;
    w.HV = 0.0;
    w.SZ = 120.0;
    w.HSBL = 150.0;
    w.UEFF = 2.0;
    w.FSUBY = 0.01;
    double c = 0.0;
    plumex::cplume(*s, w, w, w.sink, 200.0, c);
    EXPECT_NEAR(w.FSUBZ, 2.11327e-3, 1e-8);
    EXPECT_NEAR(c, 50.0 / 2.0 * 0.01 * 2.11326505e-3, 1e-11);
}

TEST_F(PlumeValueTest, ConvectivePlumeTermsByPenetration)
{
    convective_hour(800.0);
    w.HS = 40.0;
    w.LAMDA1 = 0.350437;
    w.LAMDA2 = 1.0 - w.LAMDA1;
    w.ZR = 0.0;
    plumex::vrtcbl(*s, w, w, w.sink, 252.2, 17.9, 300.0, 160.0, 1.0);
    EXPECT_NEAR(w.FSUBZ, 3.87360e-3, 3.87360e-3 * 1e-5);

    w.HED1 = 252.2;
    w.HED2 = 17.9;
    w.SZD1 = 300.0;
    w.SZD2 = 160.0;
    w.HEN1 = 196.8;
    w.HEN2 = 9.3;
    w.SZN1 = 700.0;
    w.SZN2 = 500.0;
    w.HE3 = 300.0;
    w.SZ3 = 250.0;
    w.HPEN = 1500.0;
    w.HV = 0.0;
    w.UEFFD = 4.0;
    w.UEFFN = 5.0;
    w.UEFF3 = 6.0;
    w.FSUBYD = w.FSUBYN = 2.0e-3;
    w.FSUBY3 = 1.0e-3;
    struct Case {
        double ppf, cout;
        bool direct, penetrated;
    } cases[] = {
        {0.0, 9.80437e-5, true, false},
        {0.4, 6.40045e-5, true, true},
        {1.0, 1.29457e-5, false, true},
    };
    for (const Case& k : cases) {
        w.PPF = k.ppf;
        w.HPEN = 1500.0;
        double c = 0.0;
        plumex::cplume(*s, w, w, w.sink, 0.0, c);
        EXPECT_NEAR(c, k.cout, 1e-10) << k.ppf;
        EXPECT_EQ(w.FSUBZD != 0.0, k.direct) << k.ppf;
        EXPECT_EQ(w.FSUBZN != 0.0, k.direct) << k.ppf;
        EXPECT_EQ(w.FSUBZ3 != 0.0, k.penetrated) << k.ppf;
        if (!k.penetrated) {
            EXPECT_EQ(w.HPEN, 0.0);
        }
    }
    // Above the mixing height the direct and indirect plumes give nothing.
    w.PPF = 0.0;
    double c = 1.0;
    plumex::cplume(*s, w, w, w.sink, 850.0, c);
    EXPECT_EQ(c, 0.0);
    // On an hour that is neither, nothing is computed.
    neither_hour();
    c = 7.0;
    plumex::cplume(*s, w, w, w.sink, 0.0, c);
    EXPECT_EQ(c, 7.0);
}

TEST_F(PlumeValueTest, LateralTerms)
{
    w.Y = 90.0;
    double fy = 0.0;
    plumex::fyplm(*s, w, w, 60.0, fy);
    EXPECT_NEAR(fy, 2.15862e-3, 1e-8);
    // Beyond the exponent floor: 0, not an underflow.
    w.Y = 600.0;
    plumex::fyplm(*s, w, w, 60.0, fy);
    EXPECT_EQ(fy, 0.0);
    w.DISTR = 500.0;
    plumex::fypan(*s, w, w, fy);
    EXPECT_DOUBLE_EQ(fy, 1.0 / (2.0 * M_PI * 500.0));
}

TEST_F(PlumeValueTest, DecayByPollutantAndUrbanSource)
{
    stable_hour(300.0);
    w.UEFF = 3.5;
    struct Case {
        const char* pollut;
        bool urban_run, urban_source, dfault;
        int halflife, dcaycoef;
        double decoef, x, d;
    } cases[] = {
        // Urban SO2: the 4-hour half-life, also with a user coefficient
        // under the regulatory default, and without any user input.
        {"SO2", true, true, true, 0, 1, 1.0e-3, 2000.0, 0.972889},
        {"SO2", true, true, false, 0, 0, 0.0, 2000.0, 0.972889},
        // ...but the user's coefficient without it.
        {"SO2", true, true, false, 0, 1, 1.0e-4, 2000.0, std::exp(-1.0e-4 * 2000.0 / 3.5)},
        // Rural SO2 in an urban run, and in a rural run: no decay.
        {"SO2", true, false, false, 1, 0, 1.0e-3, 2000.0, 1.0},
        {"SO2", false, false, false, 1, 0, 1.0e-3, 2000.0, 1.0},
        // Any other pollutant: the user's coefficient, none under the
        // default, and the exponent floor far out.
        {"NOX", false, false, false, 0, 1, 1.0e-4, 2000.0, std::exp(-1.0e-4 * 2000.0 / 3.5)},
        {"NOX", false, false, true, 0, 1, 1.0e-4, 2000.0, 1.0},
        {"PM10", false, false, false, 0, 1, 1.0e-4, 1.0e6 * 3.5, std::exp(-50.0)},
    };
    for (const Case& c : cases) {
        s->opt.POLLUT = c.pollut;
        s->urb.URBAN = c.urban_run;
        w.URBSRC_Y = c.urban_source;
        s->opt.DFAULT = c.dfault;
        s->kw.ICSTAT[6] = c.halflife;
        s->kw.ICSTAT[7] = c.dcaycoef;
        s->opt.DECOEF = c.decoef;
        w.DECAYK = plumex::decay_coefficient(*s, w);
        plumex::decay(*s, w, w, w.sink, c.x);
        EXPECT_NEAR(w.D, c.d, 1e-6 * c.d) << c.pollut << " " << c.urban_source << c.dfault;
        // The coefficient of the rule is used for the call only.
        EXPECT_EQ(s->opt.DECOEF, c.decoef);
    }
    EXPECT_NEAR(w.D, 1.92875e-22, 1e-27);
}

TEST_F(PlumeValueTest, TerrainWeightSkipsTheTermItZeroes)
{
    types(true, false, false, false);
    stable_plume(0.0);
    w.ZRT = 30.0;  // the receptor's ground above the source base
    w.ZFLAG = 0.0;
    struct Case {
        double fopt;
        bool wrap, lift;
    } cases[] = {{0.0, false, true}, {0.5, true, true}, {1.0, true, false}};
    for (const Case& c : cases) {
        w.FOPT = c.fopt;
        w.CWRAP = w.CLIFT = -1.0;
        plumex::TypeValues out{};
        plumex::qor_pchi(*s, w, w, w.sink, 1000.0, 1.0, 0.0, 0, out);
        EXPECT_EQ(w.CWRAP > 0.0, c.wrap) << c.fopt;
        EXPECT_EQ(w.CLIFT > 0.0, c.lift) << c.fopt;
        if (!c.wrap) {
            EXPECT_EQ(w.CWRAP, 0.0);
        }
        if (!c.lift) {
            EXPECT_EQ(w.CLIFT, 0.0);
        }
        EXPECT_NEAR(out[0], 1.0e6 * ((1.0 - c.fopt) * w.CLIFT + c.fopt * w.CWRAP), 1e-9);
    }
    // The terrain-following part is at ZRT, the flat part at the flagpole.
    w.FOPT = 0.5;
    w.ZRT = w.ZFLAG = 0.0;
    plumex::TypeValues out{};
    plumex::qor_pchi(*s, w, w, w.sink, 1000.0, 1.0, 0.0, 0, out);
    const double flat = w.CWRAP;
    w.ZRT = 30.0;
    plumex::qor_pchi(*s, w, w, w.sink, 1000.0, 1.0, 0.0, 0, out);
    EXPECT_EQ(w.CLIFT, flat);
    EXPECT_NEAR(w.CWRAP, 4.219467e-4, 1e-10);
}

TEST_F(PlumeValueTest, EveryOutputTypeOfAParticleSizeAndOfAGas)
{
    types(true, true, true, true);
    s->met.PRATE = 2.0;
    w.ZRDEP = 1.5;
    w.ZSUBP = 600.0;
    w.WASHOUT[0] = 3.0e-4;
    w.FRACSAT = 0.9;
    w.DENOM = 1.2;
    w.TA = 290.0;
    s->dep.HENRY(1) = 50.0;
    struct Case {
        int kiter;
        double adj, conc, depos, ddep, wdep;
    } cases[] = {
        {1, 0.6, 36.0892378, 1.31522074e-3, 1.31522068e-3, 5.69917543e-11},
        {0, 0.8, 48.1189837, 1.76278883e-3, 1.75362758e-3, 9.16125354e-6},
    };
    for (const Case& c : cases) {
        stable_plume(0.0);
        plumex::TypeValues out{};
        plumex::qor_pchi(*s, w, w, w.sink, 1000.0, c.adj, 0.01, c.kiter, out);
        EXPECT_NEAR(out[0], c.conc, 1e-6) << c.kiter;
        EXPECT_NEAR(out[1], c.depos, c.depos * 1e-7) << c.kiter;
        EXPECT_NEAR(out[2], c.ddep, c.ddep * 1e-7) << c.kiter;
        EXPECT_NEAR(out[3], c.wdep, c.wdep * 1e-7) << c.kiter;
        // The dry flux is taken at the deposition reference height.
        EXPECT_EQ(w.ZR, 1.5);
    }
    // No precipitation: no wet flux, and the total is the dry part.
    s->met.PRATE = 0.0;
    plumex::TypeValues out{};
    plumex::qor_pchi(*s, w, w, w.sink, 1000.0, 0.8, 0.01, 0, out);
    EXPECT_EQ(out[3], 0.0);
    EXPECT_EQ(out[1], out[2]);
}

TEST_F(PlumeValueTest, NoValueCloserThanOneMetre)
{
    types(true, true, true, true);
    stable_plume(0.0);
    for (double x : {0.0, 0.5, 0.999}) {
        plumex::TypeValues out{1.0, 2.0, 3.0, 4.0};
        plumex::qorcalc(*s, w, w, w.sink, x, true, out);
        EXPECT_EQ(out, (plumex::TypeValues{})) << x;
        plumex::qorcalc(*s, w, w, w.sink, x, false, out);
        EXPECT_EQ(out, (plumex::TypeValues{})) << x;
    }
}

}  // namespace
