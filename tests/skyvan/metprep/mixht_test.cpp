#include <cmath>
#include <string>
#include <vector>

#include "skyvan/metprep/mixht.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

constexpr long long KEY = 20040105;

// Sounding isdg of the day's profile: heights (m) and potential
// temperatures (K) of its levels from level 1; the area table of the
// levels as the daily pass builds it.
void set_profile(skyvan::State& st, int isdg, const std::vector<float>& ht, const std::vector<float>& pt)
{
    for (std::size_t i = 0; i < ht.size(); ++i) {
        st.sdg.HT(isdg, static_cast<int>(i) + 1) = ht[i];
        st.sdg.PTMP(isdg, static_cast<int>(i) + 1) = pt[i];
    }
}

void build_areas(skyvan::State& st, int isdg, int nlev)
{
    float thrun = st.sdg.PTMP(isdg, 1);
    st.sdg.area(1) = 0.0F;
    st.sdg.ptsum(1) = 0.0F;
    for (int lev = 2; lev <= nlev; ++lev) {
        skyvan::ptarea(st, isdg, lev, thrun);
        st.sdg.ptsum(lev) = st.sdg.ptsum(lev - 1) + st.sdg.area(lev);
    }
}

class MixhtTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        set_profile(*s, 3, {0.0F, 200.0F, 800.0F, 1500.0F}, {295.0F, 296.0F, 299.0F, 305.0F});
        build_areas(*s, 3, 4);
    }
};

TEST_F(MixhtTest, AreasAndTheHeightAHeatInputReaches)
{
    EXPECT_EQ(s->sdg.PTSUM[0], 0.0F);
    EXPECT_EQ(s->sdg.PTSUM[1], 100.0F);
    EXPECT_EQ(s->sdg.PTSUM[2], 1600.0F);
    EXPECT_EQ(s->sdg.PTSUM[3], 8500.0F);
    struct Case {
        float sumhf, zi;
    };
    // A sum equal to a level's is not beyond it: the search goes on.
    for (const Case c : {Case{800.0F, 565.685425F}, Case{1600.0F, 800.0F}, Case{100.0F, 200.0F},
                         Case{9000.0F, 1500.0F}, Case{8500.0F, 1500.0F}}) {
        float zi = -1.0F;
        skyvan::cblht(*s, 3, 4, c.sumhf, zi);
        EXPECT_NEAR(zi, c.zi, 0.001F) << c.sumhf;
    }
    float zi = 77.0F;
    skyvan::cblht(*s, 3, 1, 50.0F, zi);  // one level, below its sum 0: unchanged
    EXPECT_EQ(zi, 0.0F);
    zi = 77.0F;
    skyvan::cblht(*s, 3, 1, -1.0F, zi);
    EXPECT_EQ(zi, 77.0F);
}

TEST_F(MixhtTest, SuperadiabaticLayerIsRaisedToTheRunningValue)
{
    set_profile(*s, 1, {0.0F, 100.0F, 500.0F}, {300.0F, 299.0F, 302.0F});
    build_areas(*s, 1, 3);
    EXPECT_EQ(s->sdg.PTMP(1, 2), 300.0F);
    EXPECT_EQ(s->sdg.PTSUM[1], 0.0F);
    EXPECT_EQ(s->sdg.PTSUM[2], 0.5F * 2.0F * 600.0F);
    float zi = 0.0F;
    skyvan::cblht(*s, 1, 3, 1.0F, zi);  // a small input already passes the raised level
    EXPECT_GT(zi, 100.0F);
}

TEST_F(MixhtTest, GradientAboveTheMixedLayer)
{
    float vptg = 0.0F;
    skyvan::ptgrad(*s, 3, 4, 1500.0F, 565.685425F, vptg);
    EXPECT_NEAR(vptg, 0.0068978F, 0.0000005F);
    EXPECT_EQ(s->sdg.NGRAD, 1);
    EXPECT_NEAR(s->sdg.SUMGRAD, 0.0068978F, 0.0000005F);
    skyvan::ptgrad(*s, 3, 4, 1500.0F, 1300.0F, vptg);  // 200 m of sounding left
    EXPECT_EQ(vptg, 0.005F);
    skyvan::ptgrad(*s, 3, 4, 1500.0F, 1250.0F, vptg);  // exactly 250 m
    EXPECT_EQ(vptg, 0.005F);
    EXPECT_EQ(s->sdg.NDEFGRAD, 2);
    EXPECT_EQ(s->sdg.NGRAD, 1);

    // 251 m: the gradient over 250.9 m, never below the default; a
    // cooling layer above the mixed layer counts as computed.
    set_profile(*s, 2, {0.0F, 1000.0F, 1300.0F}, {300.0F, 300.0F, 299.0F});
    skyvan::ptgrad(*s, 2, 3, 1300.0F, 1049.0F, vptg);
    EXPECT_EQ(vptg, 0.005F);
    EXPECT_EQ(s->sdg.NGRAD, 2);

    float g = 1.0F;
    skyvan::compdt(*s, 3, 0, 100.0F, 100.0F, g);
    EXPECT_EQ(g, 0.0F);
    // Below level 1 the pseudo level at -999 m, -999 K; above the top 0 K.
    skyvan::compdt(*s, 3, 4, -1.0F, 1.0F, g);
    EXPECT_NEAR(g, (295.0F - (-999.0F + 1294.0F * 998.0F / 999.0F)) / 1.0F, 0.05F);
    skyvan::compdt(*s, 3, 4, 1400.0F, 200.0F, g);
    EXPECT_NEAR(g, (0.0F - (299.0F + 6.0F * 600.0F / 700.0F)) / 200.0F, 0.0001F);
}

TEST_F(MixhtTest, ExtensionOfALowSounding)
{
    set_profile(*s, 5, {0.0F, 1000.0F, 2000.0F, 2600.0F}, {290.0F, 292.0F, 295.0F, 298.0F});
    float dthdz = 0.0F;
    int iflag = 0;
    skyvan::xtndua(*s, KEY, 2600.0F, 5, 4, dthdz, iflag);
    EXPECT_EQ(iflag, 1);
    EXPECT_NEAR(dthdz, 0.005F, 1e-6F);
    EXPECT_EQ(s->sdg.HT(5, 5), 5000.0F);
    EXPECT_NEAR(s->sdg.PTMP(5, 5), 310.0F, 0.001F);
    EXPECT_TRUE(messages().empty());

    // Too low (550 m), and no level 500 m below the top: left as it was.
    set_profile(*s, 6, {0.0F, 300.0F, 550.0F}, {290.0F, 291.0F, 292.0F});
    set_profile(*s, 7, {3600.0F, 4000.0F}, {290.0F, 291.0F});
    iflag = 0;
    dthdz = 9.0F;
    skyvan::xtndua(*s, KEY, 550.0F, 6, 3, dthdz, iflag);
    skyvan::xtndua(*s, KEY, 4000.0F, 7, 2, dthdz, iflag);
    EXPECT_EQ(iflag, 0);
    EXPECT_EQ(dthdz, 9.0F);
    EXPECT_EQ(s->sdg.HT(6, 4), 0.0F);
    const std::vector<std::string> want = {
        "20040105 METPREP    W72 XTNDUA  :( ' TOP OF SOUNDING TOO LOW TO EXTEND SOUNDING ')",
        "20040105 METPREP    W72 XTNDUA  :( ' CANNOT EXTEND A.M. SOUNDING  ')"};
    EXPECT_EQ(messages(), want);
}

TEST_F(SkyvanTest, MechanicalHeightAndItsSmoothing)
{
    EXPECT_NEAR(skyvan::sblht(0.3F), 394.360F, 0.002F);
    EXPECT_NEAR(skyvan::sblht(2.0F), 6788.22F, 0.05F);  // the caller caps it

    float zi = 0.0F;
    skyvan::smthzi(*s, 7, 400.0F, 0.2F, zi);  // nothing before: the new value
    EXPECT_EQ(zi, 400.0F);
    skyvan::smthzi(*s, 8, 300.0F, 0.2F, zi);
    EXPECT_NEAR(zi, 302.7324F, 0.001F);
    skyvan::smthzi(*s, 10, 300.0F, 0.2F, zi);  // after a gap
    EXPECT_EQ(zi, 300.0F);
    skyvan::smthzi(*s, 11, 200.0F, -9.0F, zi);  // no u*
    EXPECT_EQ(zi, 200.0F);
    skyvan::smthzi(*s, 12, 400.0F, 0.1F, zi);  // R = 3600 / (200 / 0.2) = 3.6
    EXPECT_NEAR(zi, 400.0F * (1.0F - std::exp(-3.6F)) + 200.0F * std::exp(-3.6F), 0.01F);

    // Hour 1 continues hour 24 of the day before; R above 50 takes the new value.
    skyvan::smthzi(*s, 24, 100.0F, 0.1F, zi);
    skyvan::smthzi(*s, 1, 50.0F, 0.1F, zi);
    EXPECT_NEAR(zi, 50.0F * (1.0F - std::exp(-7.2F)) + 100.0F * std::exp(-7.2F), 0.001F);
    EXPECT_EQ(s->sdg.IHRPREV, 1);
    skyvan::smthzi(*s, 2, 60.0F, 2.0F, zi);
    EXPECT_EQ(zi, 60.0F);
}

}  // namespace
}  // namespace skyvan_test
