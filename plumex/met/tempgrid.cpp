// Temperature-gradient, potential-temperature and density profiles.
#include "plumex/met/tempgrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/nint.hpp"
#include "platform/format.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/met/profgrid.hpp"

namespace plumex {

namespace {

constexpr double ADIAB = 0.00977;    // dry adiabatic lapse rate, K/m
constexpr double GRAV = 9.80616;     // m/s2
constexpr double RDRY = 287.026;     // gas constant of dry air, J/(kg K)
constexpr double RHOREF = 1.2;       // reference density, kg/m3
constexpr double KGRAV = 3.922464;   // von Karman constant times gravity
constexpr double TGMIN = 0.002;      // least stable gradient, K/m

// The surface-layer gradient at height z of a stable hour.
double surface_layer_tg(const Met& m, double z)
{
    const double shape = m.L_ADJUSTAR ? 0.74 + 4.7 * z / m.OBULEN : 1.0 + 5.0 * z / m.OBULEN;
    return m.THSTAR / (0.4 * z) * shape;
}

// The length over which the gradient decays above 100 m.
double decay_length(const Met& m) { return m.ZI > 100.0 ? 0.44 * m.ZI : 44.0; }

// At least the least stable gradient; a value that is not a number fails
// the comparison and is raised too.
double at_least_tgmin(double tg) { return tg >= TGMIN ? tg : TGMIN; }

// theta* of a stable hour on a bulk-Richardson surface file without an
// observed gradient. Where the formula has no value (a wind height at or
// below five roughness lengths leaves its logarithm undefined) the value
// of the other surface files is taken.
double bulk_thstar(const Met& m)
{
    const int n = common::nint(m.NCLOUD * 0.8);
    const double p =
        std::pow(m.UREFHT / std::log((m.UREFHT - 5.0 * m.SFCZ0) / m.SFCZ0), 0.333333);
    const double q = 2.0 * m.USTAR / (0.6 * p) - 1.0;
    const double th = 1.4 * (0.05 + 0.005 / std::tan(0.17 * (2 * n + 1))) * (1.0 - q * q);
    return std::isfinite(th) ? th : 0.08;
}

struct GradientRules {
    const State& s;
    bool valid(double tg) const { return tg >= -50.0; }
    double match(double& tg) const { return tg; }
    double up(double zo, double tgo, double z) const { return xtrptg(s, zo, tgo, z); }
    double down(double, double, double z) const { return xtrpdn(s, z); }
    double between(double za, double tga, double zb, double tgb, double z) const
    {
        return ntrptg(s, za, tga, zb, tgb, z);
    }
    double none(double z) const { return refptg(s, z); }
};

}  // namespace

void comptg(State& s)
{
    s.rs.PATH = "MX";
    Met& m = s.met;
    const int n = std::clamp(m.NPLVLS, 0, MXPLVL);
    m.NTGLVL = 0;
    std::size_t l = 0;
    for (std::size_t u = 1; u < static_cast<std::size_t>(n); ++u) {
        if (!(m.PFLTA[l] > 0.0)) {
            ++l;
            continue;
        }
        // A missing temperature, or a level at the height of the lower
        // one, forms no gradient: the next level is tried.
        if (!(m.PFLTA[u] > 0.0) || m.PFLHT[u] == m.PFLHT[l]) continue;
        const auto k = static_cast<std::size_t>(m.NTGLVL++);
        m.PFLTG[k] = (m.PFLTA[u] - m.PFLTA[l]) / (m.PFLHT[u] - m.PFLHT[l]) + ADIAB;
        m.PFLTGZ[k] = 0.5 * (m.PFLHT[u] + m.PFLHT[l]);
        l = u;
    }
    if (m.STABLE) {
        for (int k = 0; k < m.NTGLVL; ++k) {
            double& tg = m.PFLTG[static_cast<std::size_t>(k)];
            if (tg < TGMIN) tg = TGMIN;
        }
    }
    if (m.NTGLVL == 0) {
        m.NTGLVL = 1;
        m.PFLTG[0] = -99.0;
        m.PFLTGZ[0] = -99.0;
    }
}

void tginit(State& s)
{
    s.rs.PATH = "MX";
    Met& m = s.met;
    if (!m.STABLE) {
        m.THSTAR = -9.0;
        m.TG4PFL = 0.0;
        return;
    }
    const double l = m.OBULEN;
    double zt = -99.0;
    double tgo = 0.0;
    for (int k = 0; k < std::min(m.NTGLVL, MXPLVL); ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (m.PFLTGZ[i] > m.SFCZ0) {
            zt = m.PFLTGZ[i];
            tgo = m.PFLTG[i];
            break;
        }
    }
    if (zt > 0.0 && zt <= 100.0) {
        m.THSTAR = 0.4 * tgo * zt / (1.0 + 5.0 * zt / l);
    } else {
        m.THSTAR = m.USTAR * m.USTAR / (KGRAV * l / m.TA);
    }
    if (!m.L_ADJUSTAR) {
        m.TG4PFL = m.THSTAR / 0.8 * (1.0 + 10.0 / l);
        m.TG4XTR = m.THSTAR / 40.0 * (1.0 + 500.0 / l);
    } else {
        if (zt < 0.0) m.THSTAR = m.L_BULKRN ? bulk_thstar(m) : 0.08;
        m.TG4PFL = m.THSTAR / 0.8 * (9.4 / l + 0.74);
        m.TG4XTR = m.THSTAR / 40.0 * (470.0 / l + 0.74);
    }
    if (m.TG4PFL > 0.5) {
        std::string detail;
        platform::ignore(platform::write_internal(s.io.formats, detail, 12, "('TG4PFL=',F5.3)", {m.TG4PFL}),
                         "twelve columns, as the detail has");
        errhdl(s, s.rs.PATH.view(), "TGINIT", "W", "479", detail);
    }
}

void grdptg(State& s)
{
    Met& m = s.met;
    if (m.UNSTAB) {
        for (std::size_t i = 0; i < m.GRIDTG.size(); ++i) {
            const double z = m.GRIDHT[i];
            double tg = refptg(s, z);
            if (z > m.ZI) tg = at_least_tgmin(tg);
            m.GRIDTG[i] = tg;
        }
        return;
    }
    grid_profile(s, m.GRIDTG, m.PFLTGZ, m.PFLTG, m.NTGLVL, GradientRules{s}, TGRAD_LINES);
    for (double& tg : m.GRIDTG) tg = at_least_tgmin(tg);
}

double refptg(const State& s, double z)
{
    const Met& m = s.met;
    if (m.UNSTAB) {
        if (z <= m.ZI) return 0.0;
        if (z <= m.ZI + 500.0) return m.VPTGZI;
        return 0.005;
    }
    double tg = 0.0;
    if (z <= 2.0) {
        tg = m.TG4PFL;
    } else if (z <= 100.0) {
        tg = surface_layer_tg(m, z);
    } else {
        const double a = -(z - 100.0) / decay_length(m);
        tg = a > s.cst.EXPLIM ? m.TG4XTR * std::exp(a) : TGMIN;
    }
    return at_least_tgmin(tg);
}

double xtrptg(const State& s, double zo, double tgo, double z)
{
    if (zo > 100.0) return tgo * std::exp(-(z - zo) / decay_length(s.met));
    const double ro = refptg(s, zo);
    const double r = std::abs(ro) < 1.0e-4 ? 1.0 : refptg(s, z) / ro;
    return r * tgo;
}

double xtrpdn(const State& s, double z)
{
    // Strictly below 2 m, where the reference takes 2 m itself.
    if (z < 2.0) return s.met.TG4PFL;
    return surface_layer_tg(s.met, z);
}

double ntrptg(const State& s, double za, double tga, double zb, double tgb, double z)
{
    auto ref = [&](double h) { return refptg(s, h); };
    if (std::abs(ref(zb) - ref(za)) > 1.0e-4) return ratio_interpolate(ref, za, tga, zb, tgb, z);
    return gintrp(za, tga, zb, tgb, z);
}

void integrate_pt(const State& s, std::span<const double> tg, std::span<double> pt)
{
    const Met& m = s.met;
    const std::span<const double> ht = m.GRIDHT;
    // A temperature height below the grid starts from the lowest layer.
    const int k = std::max(locate(ht, 1, MXGLVL, m.TREFHT), 1);
    const auto i = static_cast<std::size_t>(k - 1);
    const double theta_r = m.TA + ADIAB * (m.ZBASE + m.TREFHT);
    pt[i] = theta_r - (m.TREFHT - ht[i]) * 0.5 * (tg[i] + tg[i + 1]);
    for (std::size_t l = i; l-- > 0;) {
        pt[l] = pt[l + 1] - 0.5 * (tg[l + 1] + tg[l]) * (ht[l + 1] - ht[l]);
    }
    for (std::size_t l = i + 1; l < ht.size(); ++l) {
        pt[l] = pt[l - 1] + 0.5 * (tg[l] + tg[l - 1]) * (ht[l] - ht[l - 1]);
    }
}

void grdpt(State& s) { integrate_pt(s, s.met.GRIDTG, s.met.GRIDPT); }

void grdden(State& s)
{
    Met& m = s.met;
    for (std::size_t i = 0; i < m.GRIDRHO.size(); ++i) {
        const double z = m.GRIDHT[i];
        const double t = m.GRIDPT[i] - (m.ZBASE + z) * ADIAB;
        m.GRIDRHO[i] = RHOREF * m.TA / t * std::exp(-z * GRAV / (0.5 * (m.TA + t) * RDRY));
    }
}

}  // namespace plumex
