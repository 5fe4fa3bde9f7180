// Layer averages of a gridded profile: one profile and several at once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "../physics_fixture.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/met/layeravg.hpp"

namespace {

using plumex_test::PhysicsTest;

// The average of the profile p alone.
void average(std::span<const double> h, std::span<const double> p, double& zb, int& nb, double& zt, int& nt,
            double& result)
{
    const double* profile = p.data();
    plumex::layer_averages(87, h, std::span<const double* const>(&profile, 1), zb, nb, zt, nt,
                           std::span<double>(&result, 1));
}

TEST_F(PhysicsTest, LayerAverageOfAProfileEqualToTheHeight)
{
    const auto& h = s->met.GRIDHT;
    struct Case { double zb, zt, avg, zb_out, zt_out; } cases[] = {
        {120.0, 130.0, 125.0, 120.0, 130.0},  // inside one layer
        {57.0, 100.0, 78.5, 57.0, 100.0},
        {0.0, 5.0, 2.75, 0.5, 5.0},           // raised to 0.5
        {0.2, 0.3, 0.505, 0.5, 0.51},         // both raised
        {4900.0, 5100.0, 5000.0, 4900.0, 5100.0},  // top interval extended
        {100.0, 100.0, 100.0, 100.0, 100.0},
    };
    for (const Case& c : cases) {
        double zb = c.zb, zt = c.zt, r = 0.0;
        int nb = plumex::locate(h, 1, 87, zb) + 1;
        int nt = plumex::locate(h, 1, 87, zt);
        average(h, h, zb, nb, zt, nt, r);
        EXPECT_NEAR(r, c.avg, 1e-9) << c.zb << " " << c.zt;
        EXPECT_DOUBLE_EQ(zb, c.zb_out);
        EXPECT_DOUBLE_EQ(zt, c.zt_out);
        if (c.zb < 0.5) {
            EXPECT_EQ(nb, 2);
        }
        if (c.zt < 0.51) {
            EXPECT_EQ(nt, 2);
        }
    }
}

TEST_F(PhysicsTest, LayerAverageIsTheTrapezoidSum)
{
    // p = z^2 over [57, 100]: ends interpolated linearly inside their
    // layers, the levels 60..100 summed by trapezoids.
    const auto& h = s->met.GRIDHT;
    std::array<double, 87> p{};
    for (std::size_t i = 0; i < 87; ++i) p[i] = h[i] * h[i];
    double zb = 57.0, zt = 100.0, r = 0.0;
    int nb = 12, nt = 16;
    average(h, p, zb, nb, zt, nt, r);
    // Bottom 0.5*3*(3600 + 3430) + trapezoids 60-100 (4*0.5*10*(...)).
    const double bottom = 0.5 * 3.0 * (3600.0 + (2500.0 + 1100.0 * 0.7));
    const double sum = 5.0 * ((3600.0 + 4900.0) + (4900.0 + 6400.0) + (6400.0 + 8100.0) +
                              (8100.0 + 10000.0));
    EXPECT_NEAR(r, (bottom + sum) / 43.0, 1e-9);
}

TEST_F(PhysicsTest, LayerAveragesOfSeveralProfilesAreEachProfilesOwn)
{
    // Five profiles averaged in one pass give, to the last bit, what each
    // gives alone, over layers inside one interval, across the grid and
    // beyond its ends; the raised ends come back the same.
    const auto& h = s->met.GRIDHT;
    std::array<std::array<double, 87>, 5> p{};
    for (std::size_t i = 0; i < 87; ++i) {
        const double z = h[i];
        p[0][i] = 1.0 + 0.8 * std::log1p(z);
        p[1][i] = 0.4 + 0.0002 * z;
        p[2][i] = 0.1 + std::sqrt(z) / 7.0;
        p[3][i] = z < 300.0 ? 0.02 : 0.005;
        p[4][i] = 0.001 + 1.0 / (3.0 + z);
    }
    const std::array<const double*, 5> ptr{p[0].data(), p[1].data(), p[2].data(), p[3].data(), p[4].data()};
    for (const auto& [zb0, zt0] : std::vector<std::pair<double, double>>{
             {57.0, 59.0}, {0.2, 0.3}, {0.0, 4990.0}, {13.3, 777.7}, {4900.0, 5100.0}, {100.0, 100.0}}) {
        double zb = zb0, zt = zt0;
        int nb = plumex::locate(h, 1, 87, zb) + 1, nt = plumex::locate(h, 1, 87, zt);
        std::array<double, 5> all{};
        plumex::layer_averages(87, h, ptr, zb, nb, zt, nt, all);
        for (std::size_t k = 0; k < 5; ++k) {
            double zb1 = zb0, zt1 = zt0, one = 0.0;
            int nb1 = plumex::locate(h, 1, 87, zb1) + 1, nt1 = plumex::locate(h, 1, 87, zt1);
            average(h, p[k], zb1, nb1, zt1, nt1, one);
            EXPECT_EQ(all[k], one) << zb0 << " " << zt0 << " profile " << k;
            EXPECT_EQ(zb, zb1);
            EXPECT_EQ(zt, zt1);
        }
    }
}

}  // namespace
