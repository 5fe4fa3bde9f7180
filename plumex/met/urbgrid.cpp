// Urban boundary layer.
#include "plumex/met/urbgrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "plumex/met/siggrid.hpp"
#include "plumex/met/tempgrid.hpp"

namespace plumex {

namespace {

constexpr double GRAV = 9.80616;
constexpr double KGRAV = 3.922464;  // von Karman constant times gravity
constexpr double MISSING = -99.0;

// The area takes urban profiles this hour.
bool modelled_urban(const State& s, int iurb)
{
    return s.met.STABLE || s.urb.L_MORNINGTRANS(iurb);
}

// The velocity scales and length of area iurb with mixing height ZIURB and
// urban-rural temperature difference dt.
void urban_scales(State& s, int iurb, double dt)
{
    const Met& m = s.met;
    Urban& u = s.urb;
    const double ustar = m.USTAR;
    const double zu = u.ZIURB(iurb);
    const double h = dt * 0.03 * ustar;  // kinematic heat flux
    // Without a heat flux there is no convection: the neutral limit.
    if (!(h > 0.0)) {
        u.URBWSTR(iurb) = 0.0;
        u.URBUSTR(iurb) = ustar;
        u.URBOBULEN(iurb) = -1.0e10;
        return;
    }
    u.URBWSTR(iurb) = std::pow(GRAV / m.TA * h * zu, s.cst.THIRD);
    const double z0u = std::max(u.URBZ0(iurb), m.SFCZ0);
    const double a = 7.0 * z0u / zu;
    const double b = 7.0 * z0u / std::max(m.ZIMECH, zu);
    const double us = u.URBWSTR(iurb) * std::sqrt(1.6 * std::pow(a, 2.0 * s.cst.THIRD)) /
                      (1.3 * std::sqrt(1.0 - b));
    u.URBUSTR(iurb) = us > ustar ? us : ustar;
    const double ustr = u.URBUSTR(iurb);
    u.URBOBULEN(iurb) = -(ustr * ustr * ustr * m.TA) / (h * KGRAV);
}

}  // namespace

void urbcalc(State& s)
{
    Met& m = s.met;
    Urban& u = s.urb;
    m.RURUSTR = m.USTAR;
    m.RUROBULEN = m.OBULEN;
    for (int iurb = 1; iurb <= u.NUMURB; ++iurb) {
        const double r = u.URBPOP(iurb) / 2.0e6;
        const double dt = 12.0 * (1.0 + 0.1 * std::log(r));
        if (m.STABLE || s.opt.L_URBANTRANSITION) u.ZIURB(iurb) = 400.0 * std::pow(r, 0.25);
        if (!m.STABLE && s.opt.L_URBANTRANSITION) {
            // The morning transition lasts while the rural convective layer
            // is not deeper than the urban one.
            u.L_MORNINGTRANS(iurb) = !(m.ZICONV > u.ZIURB(iurb));
            if (!u.L_MORNINGTRANS(iurb)) continue;
        }
        urban_scales(s, iurb, dt);
    }
}

void grdurban(State& s)
{
    Met& m = s.met;
    Urban& u = s.urb;
    m.GRDSVR = m.GRIDSV;
    m.GRDSWR = m.GRIDSW;
    m.GRDTGR = m.GRIDTG;
    m.GRDPTR = m.GRIDPT;
    // The urban sigma-w above the urban layer decays without a floor.
    const double nofloor = -std::numeric_limits<double>::infinity();
    for (int iurb = 1; iurb <= u.NUMURB; ++iurb) {
        const std::span<double> sv = u.GRDSVU.column(iurb);
        const std::span<double> sw = u.GRDSWU.column(iurb);
        const std::span<double> tg = u.GRDTGU.column(iurb);
        if (!modelled_urban(s, iurb)) {
            for (std::span<double> g : {sv, sw, tg, u.GRDPTU.column(iurb)}) {
                std::fill(g.begin(), g.end(), MISSING);
            }
            continue;
        }
        const double w = u.URBWSTR(iurb);
        const double zu = u.ZIURB(iurb);
        for (std::size_t i = 0; i < m.GRIDHT.size(); ++i) {
            const double z = m.GRIDHT[i];
            const double svc = convective_sv(w, zu, z);
            const double swc = convective_sw(w, zu, z, s.cst.THIRD, nofloor);
            sv[i] = std::sqrt(m.GRIDSV[i] * m.GRIDSV[i] + svc * svc);
            sw[i] = std::sqrt(swc * swc + m.GRIDSW[i] * m.GRIDSW[i]);
            tg[i] = z <= zu ? 1.0e-5 : m.GRIDTG[i];
        }
    }
    grdpturb(s);
}

void grdpturb(State& s)
{
    Urban& u = s.urb;
    for (int iurb = 1; iurb <= u.NUMURB; ++iurb) {
        if (!modelled_urban(s, iurb)) continue;
        integrate_pt(s, u.GRDTGU.column(iurb), u.GRDPTU.column(iurb));
    }
}

}  // namespace plumex
