/*
 * Checks how observed levels are spread over the height grid, first through the general filler
 * grid_profile and then through five builders of an hour's profiles. A tracing rule object turns
 * each filled level into a number that names the rule and the observations used, so a wrong choice
 * shows up as a wrong number. The second test gives the speed, direction, sigma and gradient
 * builders a height that is not a number. It expects their screen lines and a grid that is filled
 * all the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "met_fixture.hpp"
#include "plumex/met/profgrid.hpp"
#include "plumex/met/siggrid.hpp"
#include "plumex/met/tempgrid.hpp"
#include "plumex/met/windgrid.hpp"

namespace {

using plumex_test::MetHourTest;
using plumex_test::NaN;

// Rules whose values tell which rule filled a level from which
// observation values (the observations are single digits): a match 1000 +
// v, upward 2000 + v, downward 3000 + v, between 4000 + 10 ya + yb, none
// 5000; all times sign.
struct Tracer {
    // With -1 the rule results fall below -90, where the missing marks such as -99 lie, so a
    // filler that judged a level by the value already on the grid would go wrong.
    double sign = 1.0;
    // Zero counts as valid, and a value that is not a number fails the comparison and counts as
    // missing.
    bool valid(double v) const { return v >= 0.0; }
    double match(double& v) const { return sign * (1000.0 + v); }
    double up(double, double v, double) const { return sign * (2000.0 + v); }
    double down(double, double v, double) const { return sign * (3000.0 + v); }
    double between(double, double ya, double, double yb, double) const
    {
        // The single digits keep both observations readable: values 1 and 3 give 4013.
        return sign * (4000.0 + 10.0 * ya + yb);
    }
    double none(double) const { return sign * 5000.0; }
};

class GridProfileTest : public MetHourTest {};

TEST_F(GridProfileTest, KeepsTheObservationIndexAcrossLevels)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> obs;  // height, value (< 0 missing)
        std::function<double(double)> expect;
        // Screen lines expected for the whole profile: three when a height is not a number,
        // however many grid levels are filled, otherwise none.
        std::size_t screen_lines;
    };
    // In the first case the observation at 8.05 m is 0.05 m from the grid height 8 and so counts
    // as a match. The grid height 50 coincides with a missing observation, so it is interpolated
    // from 1 and 3 like its neighbours.
    const std::vector<Case> cases = {
        {"match within 0.1 m, missing level passed, interpolation, then upward",
         {{8.05, 1}, {50, -99}, {100, 3}},
         [](double z) { return z < 8 ? 3001 : z == 8 ? 1001 : z < 100 ? 4013 : z == 100 ? 1003 : 2003; },
         0},
        {"last observation missing: upward from the last valid one",
         {{20, 2}, {60, -99}},
         [](double z) { return z < 20 ? 3002 : z == 20 ? 1002 : 2002; },
         0},
        {"no valid observation", {{20, -99}, {60, -99}}, [](double) { return 5000; }, 0},
        {"no observation at all", {}, [](double) { return 5000; }, 0},
        {"a height that is not a number is passed over",
         {{NaN, 1}, {100, 3}},
         [](double z) { return z < 100 ? 3003 : z == 100 ? 1003 : 2003; },
         3},
        {"not a number at the last observation counts as missing",
         {{20, 2}, {NaN, 4}},
         [](double z) { return z < 20 ? 3002 : z == 20 ? 1002 : 2002; },
         3},
        {"the only observation's height is not a number", {{NaN, 4}}, [](double) { return 5000; }, 3},
    };
    for (const double sign : {1.0, -1.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sign < 0 ? " (rule values below -90)" : ""));
            // Slots past the listed observations hold height 0 and value 0, which valid() accepts;
            // only the count passed to grid_profile keeps them out of the result.
            std::array<double, plumex::MXPLVL> zo{}, vo{};
            for (std::size_t i = 0; i < c.obs.size(); ++i) {
                zo[i] = c.obs[i].first;
                vo[i] = c.obs[i].second;
            }
            std::array<double, plumex::MXGLVL> g{};
            g.fill(-99.0);
            const auto lines = screen_of([&] {
                plumex::grid_profile(*s, g, zo, vo, static_cast<int>(c.obs.size()), Tracer{sign},
                                     plumex::TGRAD_LINES);
            });
            EXPECT_EQ(lines.size(), c.screen_lines);
            for (std::size_t i = 0; i < g.size(); ++i) {
                const double z = s->met.GRIDHT[i];
                // Exact comparison is possible because the rule values are small whole numbers.
                EXPECT_EQ(g[i], sign * c.expect(z)) << "z = " << z;
            }
        }
    }
}

// A height that is not a number: the three screen lines of the profile
// with KURDAT, and the hour's grid complete all the same.
TEST_F(GridProfileTest, ReportsAFailedHeightComparisonOnTheScreen)
{
    plumex::Met& m = s->met;
    level(1, NaN);
    level(2, 100.0);
    at(m.PFLWS, 1) = 3.0;
    at(m.PFLWS, 2) = 5.0;
    at(m.PFLWD, 1) = 200.0;
    at(m.PFLWD, 2) = 220.0;
    at(m.PFLSV, 1) = 0.4;
    at(m.PFLSV, 2) = 0.5;
    at(m.PFLSW, 1) = 0.2;
    at(m.PFLSW, 2) = 0.3;
    // The gradients have their own heights and count, apart from the levels of wind and sigma, so
    // the height that is not a number is planted there a second time.
    m.NTGLVL = 2;
    at(m.PFLTGZ, 1) = NaN;
    at(m.PFLTGZ, 2) = 100.0;
    at(m.PFLTG, 1) = 0.01;
    at(m.PFLTG, 2) = 0.02;
    // The gradient builder reads these three scales, which tginit would derive; they are set
    // directly because tginit is not called here.
    m.THSTAR = 0.05;
    m.TG4PFL = 0.075;
    m.TG4XTR = 0.01;
    const std::string first = " ---> ERROR: The search for data to";
    struct Case {
        const char* name;
        void (*build)(plumex::State&);
        std::array<double, plumex::MXGLVL>* grid;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"speed", plumex::grdws, &m.GRIDWS,
         {first, "             construct the gridded profile", "    of speed failed on 90010101"}},
        {"direction", plumex::grdwd, &m.GRIDWD,
         {first, "             construct the gridded profile", "      of WDIR failed on 90010101"}},
        {"sigma-v", plumex::grdsv, &m.GRIDSV,
         {first, "             construct the gridded ", "             profile failed on 90010101"}},
        {"sigma-w", plumex::grdsw, &m.GRIDSW,
         {first, "             construct the gridded ", "             profile failed on 90010101"}},
        {"gradient", plumex::grdptg, &m.GRIDTG,
         {first, "             construct the gridded profile", "             failed on 90010101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill makes a level left untouched by the builder fail the check for positive values.
        c.grid->fill(-99.0);
        EXPECT_EQ(screen_of([&] { c.build(*s); }), c.lines);
        for (double v : *c.grid) {
            EXPECT_TRUE(std::isfinite(v) && v > 0.0) << v;
        }
    }
}

}  // namespace
