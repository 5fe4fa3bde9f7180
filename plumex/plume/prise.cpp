#include "plumex/plume/prise.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/fluxes.hpp"
#include "plumex/plume/psrdeb.hpp"

namespace plumex {

namespace {

// BVF from its formula value, floored at 1e-10 (a value that is not a
// number, from a negative gradient, floors too), and BVPRIM = 0.7 BVF.
void set_bvf(Work& w, double bvf)
{
    if (bvf >= 1.0e-10) {
        w.BVF = bvf;
        w.BVPRIM = 0.7 * bvf;
    } else {
        w.BVF = 1.0e-10;
        w.BVPRIM = 7.0e-11;
    }
}

// Distance to the final stable rise at the current UP and BVPRIM.
double stable_rise_distance(const Work& w)
{
    return std::atan2(w.BVPRIM * w.FM, -w.FB) * w.UP / w.BVPRIM;
}

// The neutral limit of the stable rise at wind speed up.
double neutral_rise(const State& s, const Work& w, double up)
{
    const double ln = w.FB / (up * s.met.USTAR * s.met.USTAR);
    return 1.2 * std::pow(ln, 0.6) * std::pow(w.HSP + 1.2 * ln, 0.4);
}

// Distance to final rise of a convective plume.
double convective_rise_distance(double fb)
{
    return fb < 55.0 ? 49.0 * std::pow(fb, 0.625) : 119.0 * std::pow(fb, 0.4);
}

// The direct convective rise at x for wind speed u.
double direct_rise(const Work& w, double u, double x)
{
    return std::cbrt(3.0 * w.FM * x / (0.36 * u * u) + 3.0 * w.FB * x * x / (0.72 * u * u * u));
}

// HEDHH from the penetration parameter, and the penetrated fraction.
double normalised_height(double psubs) { return std::cbrt(17.576 * psubs + 0.296296); }

double penetrated_fraction(double hedhh)
{
    if (hedhh < 2.0 / 3.0) return 0.0;
    if (hedhh > 2.0) return 1.0;
    return 1.5 - 1.0 / hedhh;
}

double penetrated_rise(double zi, double hsp, double hedhh, double ppf)
{
    const double depth = zi - hsp;
    return ppf == 1.0 ? depth * hedhh : 0.5 * depth + 0.75 * depth * hedhh;
}

// The stable rise at x < XMAX: the rise formula with the meteorology
// averaged between the release height and the mid-rise height, until two
// successive estimates agree to 0.1 % (at least 5, at most 10 passes).
void stable_iteration(const State& s, Work& w, double x)
{
    sblris(s, w, std::min(x, stable_rise_distance(w)));
    double r0 = w.DHP;
    for (int n = 1;; ++n) {
        const double zp = w.HSP + 0.5 * r0;
        rise_met_at(s, w, zp);
        sblris(s, w, std::min(x, stable_rise_distance(w)));
        if (s.ctl.DEBUG) rise_pass_record(s, w, n, r0, w.DHP, zp);

        if (w.DHP > 0.0 && std::fabs((r0 - w.DHP) / w.DHP) < 0.001) {
            if (n >= 5) {
                if (w.DHP <= 1.0e-5) w.DHP = 1.0e-5;
                break;
            }
        } else if (n == 10) {
            w.DHP = 0.5 * (w.DHP + r0);
            if (s.ctl.DEBUG) rise_failed_record(s, w);
            break;
        }
        r0 = w.DHP;
    }

    rise_met_at_release(w);
    w.DHP1 = direct_rise(w, w.US, x);
    w.DHP = std::min({w.DHP, w.DHP1, w.DHFQOR});
}

}  // namespace

void rise_met_at(const State& s, Work& w, double zp)
{
    const Met& m = s.met;
    const int k = std::max(grid_level(m, zp), 1);
    const auto at = [&](const std::array<double, MXGLVL>& g) {
        const std::size_t lo = static_cast<std::size_t>(k - 1);
        return gintrp(m.GRIDHT[lo], g[lo], m.GRIDHT[lo + 1], g[lo + 1], zp);
    };
    double sv = at(m.GRIDSV);
    double ws = at(m.GRIDWS);
    const double tg = at(m.GRIDTG);
    const double pt = at(m.GRIDPT);
    sv = std::max(std::max(sv, s.opt.SVMIN), 0.05 * ws);
    if (s.opt.L_VECTORWS) ws = std::sqrt(ws * ws + 2.0 * sv * sv);
    ws = std::max(ws, s.opt.WSMIN);

    w.UP = 0.5 * (ws + w.US);
    w.TGP = 0.5 * (w.TGS + tg);
    set_bvf(w, std::sqrt(GRAV * w.TGP / (0.5 * (w.PTS + pt))));
}

void rise_met_at_release(Work& w)
{
    w.UP = w.US;
    w.TGP = w.TGS;
    set_bvf(w, std::sqrt(GRAV * w.TGS / w.PTS));
}

void stable_final_rise(const State& s, Work& w, bool trace)
{
    double r0 = w.DHFQOR;
    for (int n = 1;; ++n) {
        const double zp = w.HSP + 0.5 * r0;
        rise_met_at(s, w, zp);
        distf(s, w);
        if (trace && s.ctl.DEBUG) rise_pass_record(s, w, n, r0, w.DHFQOR, zp);
        if (std::abs((r0 - w.DHFQOR) / w.DHFQOR) < 0.01) break;
        if (n == 5) {
            w.DHFQOR = 0.5 * (w.DHFQOR + r0);
            if (trace && s.ctl.DEBUG) final_rise_failed_record(s, w);
            break;
        }
        r0 = w.DHFQOR;
    }
    rise_met_at_release(w);
}

void sblris(const State& s, Work& w, double x)
{
    const double theta = w.BVPRIM * x / w.UP;
    const double a = w.FB / (w.BVF * w.BVF * w.UP);
    const double b = w.FM * w.BVPRIM / w.FB;
    // 1 - cos(theta) as 2 sin^2(theta / 2): for a nearly neutral profile
    // theta is so small that 1 - cos(theta) would round to 0 and take the
    // buoyant part of the rise with it. T is then 0 only at x = 0.
    const double half = std::sin(0.5 * theta);
    const double t = b * std::sin(theta) + 2.0 * half * half;
    const double ds = t > 0.0 ? 2.66 * std::cbrt(a * t) : 2.66 * std::cbrt(a * b * std::sin(theta));
    w.DHP = std::min(std::min(ds, w.DHFQOR), neutral_rise(s, w, w.UP));
}

void cblprd(const State&, Work& w, double x) { w.DHP1 = direct_rise(w, w.UP, x); }

void cblprn(const State& s, Work& w, double x)
{
    const double zi = s.met.ZI;
    const double up = w.UP;
    const double lid = 0.4 * (zi - w.HSP);
    const double spread = 0.08720306760659283 * s.met.WSTAR * s.met.WSTAR * x * x / (up * up);
    w.DHP2 = (x / up) * std::sqrt(2.0 * w.FB * zi / (1.4 * up * (spread + lid * lid)));
}

void cblpr3(const State& s, Work& w) { w.DHP3 = penetrated_rise(s.met.ZI, w.HSP, w.HEDHH, w.PPF); }

void penfct(const State& s, Work& w)
{
    const Met& m = s.met;
    if (m.STABLE) {
        w.PPF = 0.0;
        return;
    }
    if (m.UNSTAB && w.HS >= m.ZI) {
        w.PPF = 1.0;
        return;
    }
    const double depth = m.ZI - w.HSP;
    w.PSUBS = w.FB / ((GRAV / m.PTATZI) * m.VPTGZI * w.UP * depth * depth * depth);
    w.HEDHH = normalised_height(w.PSUBS);
    w.PPF = penetrated_fraction(w.HEDHH);
}

void distf(const State& s, Work& w)
{
    const Met& m = s.met;
    if (!stable_plume(s, w)) {
        w.XMAX = convective_rise_distance(w.FB);
        cblprd(s, w, w.XMAX);
        w.DHFQOR = w.DHP1;
        return;
    }

    w.XMAX = stable_rise_distance(w);
    const double stable = 2.66 * std::cbrt(w.FB / (w.BVF * w.BVF * w.UP));
    w.DHFQOR = std::min(stable, neutral_rise(s, w, w.UP));
    cblprd(s, w, convective_rise_distance(w.FB));
    w.DHFQOR = std::min(w.DHFQOR, w.DHP1);
    w.DHFQOR = std::min(w.DHFQOR, 4.0 * std::pow(w.FB, 0.25) / std::pow(w.BVF * w.BVF, 0.375));

    // An urban stable plume that reaches the urban mixing height partly
    // penetrates it (a fixed gradient of 0.005 K/m above the urban layer).
    if (m.URBSTAB && w.HSP + w.DHFQOR >= m.ZI) {
        const double depth = m.ZI - w.HSP;
        w.PSUBS = w.FB / ((GRAV / m.PTATZI) * 0.005 * w.UP * depth * depth * depth);
        w.HEDHH = normalised_height(w.PSUBS);
        w.PPF = penetrated_fraction(w.HEDHH);
        if (w.PPF > 0.0) w.DHFQOR = penetrated_rise(m.ZI, w.HSP, w.HEDHH, w.PPF);
    }
}

void deltah(const State& s, Work& w, double x)
{
    if (stable_plume(s, w)) {
        if (x >= w.XMAX) {
            w.DHP = w.DHFQOR;
        } else {
            stable_iteration(s, w, x);
        }
    } else if (convective_plume(s, w)) {
        cblprd(s, w, x);
        cblprn(s, w, x);
        if (w.PPF <= 0.0) {
            w.DHP3 = 0.0;
        } else {
            cblpr3(s, w);
        }
    }
}

}  // namespace plumex
