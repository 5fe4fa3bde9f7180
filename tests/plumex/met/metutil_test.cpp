#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "met_fixture.hpp"
#include "plumex/met/metutil.hpp"

namespace {

using plumex_test::MetHourTest;

TEST(ZiaverTest, TrapezoidsUpToTheMixingHeight)
{
    const std::vector<double> h{0, 10, 20};
    const std::vector<double> p{1, 3, 5};
    // Layer 0-10 and the part 10-15 up to the value 4 at the mixing height.
    EXPECT_DOUBLE_EQ(plumex::ziaver(3, h, p, 15.0, 2, 4.0), 2.5);
    // Mixing height above the top level: its value carries on.
    const std::vector<double> h2{0, 10};
    const std::vector<double> p2{2, 4};
    EXPECT_DOUBLE_EQ(plumex::ziaver(2, h2, p2, 20.0, 2, 99.0), 3.5);
    // On the height grid a profile equal to the height averages to zi / 2.
    const plumex::Met met;
    std::array<double, plumex::MXGLVL> lin{};
    for (std::size_t i = 0; i < lin.size(); ++i) lin[i] = met.GRIDHT[i];
    EXPECT_NEAR(plumex::ziaver(plumex::MXGLVL, met.GRIDHT, lin, 1030.0, 38, 1030.0), 515.0, 1e-9);
}

class MetUtilTest : public MetHourTest {};

TEST_F(MetUtilTest, DissipationRate)
{
    s->met.GRIDSW.fill(0.5);
    s->met.ZI = 1000.0;
    plumex::grdeps(*s);
    for (double e : s->met.GRIDEPS) EXPECT_NEAR(e, 0.00021195652173913043, 1e-18);
}

TEST_F(MetUtilTest, PasquillGiffordClass)
{
    struct Case {
        double z0, obulen;
        int kst;
    };
    const Case cases[] = {
        {1.0, -14, 2},   // roughness above 0.5 taken as 0.5 (as 1.0 it would be 1)
        {0.5, -13, 1},  {1.0, -300, 3}, {1.0, -400, 4}, {1.0, 250, 4},
        {1.0, 100, 5},  {1.0, 50, 6},   {1.0, 0, 6},
        {0.001, -7, 1},  // roughness below 0.01 taken as 0.01 (as 0.001 it would be 2)
        {0.001, 60, 5}, {0.001, 63, 4},
    };
    for (const Case& c : cases) {
        s->met.SFCZ0 = c.z0;
        s->met.OBULEN = c.obulen;
        EXPECT_EQ(plumex::ltopg(*s), c.kst) << c.z0 << " " << c.obulen;
    }
}

}  // namespace
