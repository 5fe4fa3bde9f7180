// A state for the profile builders of the met hour: the shared state
// fixture with the starting values, the observed profile preset as each
// hour's reading presets it, the hour's scalars of a stable or a
// convective hour, and urban areas on request.
#pragma once

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/varini.hpp"

namespace plumex_test {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class MetHourTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        plumex::varini(*s);
        s->met.KURDAT = 90010101;
        clear_profile();
        stable_hour();
    }

    // No observed level: every profile value -99.0, as each hour's reading
    // presets them.
    void clear_profile()
    {
        plumex::Met& m = s->met;
        for (auto* a : {&m.PFLHT, &m.PFLWD, &m.PFLWS, &m.PFLTA, &m.PFLSA, &m.PFLSW, &m.PFLSV,
                        &m.PFLTG, &m.PFLTGZ}) {
            a->fill(-99.0);
        }
        m.NPLVLS = 0;
        m.NTGLVL = 0;
    }

    // A stable hour: u* 0.3, L 100, z0 0.1, 4 m/s from 270 at 10 m, 290 K
    // at 2 m, mixing height 300 m.
    void stable_hour()
    {
        plumex::Met& m = s->met;
        m.STABLE = true;
        m.UNSTAB = false;
        m.USTAR = 0.3;
        m.OBULEN = 100.0;
        m.WSTAR = -9.0;
        m.SFCZ0 = 0.1;
        m.UREF = 4.0;
        m.UREFHT = 10.0;
        m.WDREF = 270.0;
        m.TA = 290.0;
        m.TREFHT = 2.0;
        m.ZICONV = -999.0;
        m.ZIMECH = 300.0;
        m.ZI = 300.0;
        m.VPTGZI = 0.01;
        m.SWRMAX = 0.1;
    }

    // A convective hour: u* 0.4, L -30, w* 2, convective mixing height
    // 1000 m over a mechanical one of 500 m.
    void convective_hour()
    {
        stable_hour();
        plumex::Met& m = s->met;
        m.STABLE = false;
        m.UNSTAB = true;
        m.USTAR = 0.4;
        m.OBULEN = -30.0;
        m.WSTAR = 2.0;
        m.ZICONV = 1000.0;
        m.ZIMECH = 500.0;
        m.ZI = 1000.0;
        m.SWRMAX = 0.2;
    }

    // Observed level n (1-based) at height ht; the other values missing.
    void level(int n, double ht)
    {
        s->met.PFLHT[static_cast<std::size_t>(n - 1)] = ht;
        if (s->met.NPLVLS < n) s->met.NPLVLS = n;
    }
    static double& at(std::array<double, plumex::MXPLVL>& a, int n)
    {
        return a[static_cast<std::size_t>(n - 1)];
    }

    // The value of a grid at height z (which must be a grid height).
    double grid_at(const std::array<double, plumex::MXGLVL>& g, double z) const
    {
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (s->met.GRIDHT[i] == z) return g[i];
        }
        ADD_FAILURE() << "no grid level at " << z;
        return NaN;
    }

    // n urban areas with the arrays the allocation gives them.
    void urban_areas(int n)
    {
        plumex::Urban& u = s->urb;
        for (auto* a : {&u.URBPOP, &u.URBZ0, &u.ZIURB, &u.URBWSTR, &u.URBUSTR, &u.URBOBULEN}) {
            ASSERT_TRUE(a->allocate({n}, 0.0));
        }
        for (auto* a : {&u.GRDSVU, &u.GRDSWU, &u.GRDTGU, &u.GRDPTU}) {
            ASSERT_TRUE(a->allocate({plumex::MXGLVL, n}, -99.0));
        }
        ASSERT_TRUE(u.L_MORNINGTRANS.allocate({n}, false));
        u.NUMURB = n;
        u.URBAN = true;
    }

    // The lines written to the screen while f runs.
    template <class F>
    std::vector<std::string> screen_of(F f)
    {
        ::testing::internal::CaptureStdout();
        f();
        std::fflush(stdout);
        const std::string out = ::testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        for (std::size_t b = 0; b < out.size();) {
            const std::size_t e = std::min(out.find('\n', b), out.size());
            lines.push_back(out.substr(b, e - b));
            b = e + 1;
        }
        return lines;
    }
};

}  // namespace plumex_test
