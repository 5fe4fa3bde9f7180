#include "plumex/plume/prise.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/fluxes.hpp"
#include "plumex/plume/psrdeb.hpp"

namespace plumex {

namespace {

// BVF from its formula value, floored at 1e-10 (a value that is not a
// number, from a negative gradient, floors too), and BVPRIM = 0.7 BVF.
void set_bvf(RiseMet& r, double bvf)
{
    if (bvf >= 1.0e-10) {
        r.BVF = bvf;
        r.BVPRIM = 0.7 * bvf;
    } else {
        r.BVF = 1.0e-10;
        r.BVPRIM = 7.0e-11;
    }
}

// Distance to the final stable rise at the rise meteorology r.
double stable_rise_distance(const SourceWork& w, const RiseMet& r)
{
    return std::atan2(r.BVPRIM * w.FM, -w.FB) * r.UP / r.BVPRIM;
}

// The neutral limit of the stable rise at wind speed up.
double neutral_rise(const State& s, const SourceWork& w, double up)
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
double direct_rise(const SourceWork& w, double u, double x)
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

// The stable rise at x for the rise meteorology r (at most DHFQOR and the
// neutral limit).
double stable_rise(const SourceWork& w, const RiseMet& r, double x, double neutral)
{
    const double theta = r.BVPRIM * x / r.UP;
    const double a = w.FB / (r.BVF * r.BVF * r.UP);
    const double b = w.FM * r.BVPRIM / w.FB;
    // 1 - cos(theta) as 2 sin^2(theta / 2): for a nearly neutral profile
    // theta is so small that 1 - cos(theta) would round to 0 and take the
    // buoyant part of the rise with it. T is then 0 only at x = 0.
    const double half = std::sin(0.5 * theta);
    const double t = b * std::sin(theta) + 2.0 * half * half;
    const double ds = t > 0.0 ? 2.66 * std::cbrt(a * t) : 2.66 * std::cbrt(a * b * std::sin(theta));
    return std::min(std::min(ds, w.DHFQOR), neutral);
}

// A pass at the rise meteorology r: its distance to final rise, the
// neutral limit and the rise at that distance.
RisePass rise_pass(const State& s, const SourceWork& src, const RiseMet& r)
{
    RisePass p;
    p.met = r;
    p.distance = stable_rise_distance(src, r);
    p.neutral = neutral_rise(s, src, r.UP);
    p.rise = stable_rise(src, r, p.distance, p.neutral);
    return p;
}

// The pass at mid-rise height zp, from the memo table when it is in use.
RisePass mid_rise_pass(const State& s, const SourceWork& src, ReceptorMemos& memo, double zp)
{
    if (!s.calc.MEMO) return rise_pass(s, src, rise_met_at(s, src, zp));
    const auto key = BitsKey<1>::of({zp});
    if (const RisePass* p = memo.rise.find(key)) return *p;
    const RisePass p = rise_pass(s, src, rise_met_at(s, src, zp));
    memo.rise.insert(key, p);
    return p;
}

// The pass at the release height (the source's rise meteorology).
RisePass release_pass(const State& s, const SourceWork& src, ReceptorMemos& memo)
{
    if (!s.calc.MEMO) return rise_pass(s, src, rise_met(src));
    if (!memo.release_known) {
        memo.release = rise_pass(s, src, rise_met(src));
        memo.release_known = true;
    }
    return memo.release;
}

// The rise of pass p at x: the stable rise at the lesser of x and the
// pass's distance to final rise.
double pass_rise(const SourceWork& src, const RisePass& p, double x)
{
    return p.distance < x ? p.rise : stable_rise(src, p.met, x, p.neutral);
}

// The stable rise at x < XMAX: the rise formula with the meteorology
// averaged between the release height and the mid-rise height, until two
// successive estimates agree to 0.1 % (at least 5, at most 10 passes).
void stable_iteration(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    w.DHP = pass_rise(src, release_pass(s, src, w.memo), x);
    double r0 = w.DHP;
    // A pass at the mid-rise height of the pass before is that pass again.
    RisePass p;
    double last_zp = 0.0, last_rise = 0.0;
    for (int n = 1;; ++n) {
        const double zp = src.HSP + 0.5 * r0;
        if (n == 1 || std::bit_cast<std::uint64_t>(zp) != std::bit_cast<std::uint64_t>(last_zp)) {
            p = mid_rise_pass(s, src, w.memo, zp);
            last_zp = zp;
            last_rise = pass_rise(src, p, x);
        }
        w.DHP = last_rise;
        if (s.ctl.DEBUG) rise_pass_record(s, sink, p.met, n, r0, w.DHP, zp);

        if (w.DHP > 0.0 && std::fabs((r0 - w.DHP) / w.DHP) < 0.001) {
            if (n >= 5) {
                if (w.DHP <= 1.0e-5) w.DHP = 1.0e-5;
                break;
            }
        } else if (n == 10) {
            w.DHP = 0.5 * (w.DHP + r0);
            if (s.ctl.DEBUG) rise_failed_record(s, sink, w.DHP);
            break;
        }
        r0 = w.DHP;
    }

    w.DHP1 = direct_rise(src, src.US, x);
    w.DHP = std::min({w.DHP, w.DHP1, src.DHFQOR});
}

}  // namespace

RiseMet rise_met_at(const State& s, const SourceWork& w, double zp)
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

    RiseMet r;
    r.UP = 0.5 * (ws + w.US);
    r.TGP = 0.5 * (w.TGS + tg);
    set_bvf(r, std::sqrt(GRAV * r.TGP / (0.5 * (w.PTS + pt))));
    return r;
}

RiseMet rise_met_at_release(const SourceWork& w)
{
    RiseMet r;
    r.UP = w.US;
    r.TGP = w.TGS;
    set_bvf(r, std::sqrt(GRAV * w.TGS / w.PTS));
    return r;
}

RiseMet rise_met(const SourceWork& w) { return {w.UP, w.TGP, w.BVF, w.BVPRIM}; }

void set_rise_met(SourceWork& w, const RiseMet& r)
{
    w.UP = r.UP;
    w.TGP = r.TGP;
    w.BVF = r.BVF;
    w.BVPRIM = r.BVPRIM;
}

void stable_final_rise(const State& s, Work& w, bool trace)
{
    double r0 = w.DHFQOR;
    for (int n = 1;; ++n) {
        const double zp = w.HSP + 0.5 * r0;
        set_rise_met(w, rise_met_at(s, w, zp));
        distf(s, w);
        if (trace && s.ctl.DEBUG) rise_pass_record(s, w.sink, rise_met(w), n, r0, w.DHFQOR, zp);
        if (std::abs((r0 - w.DHFQOR) / w.DHFQOR) < 0.01) break;
        if (n == 5) {
            w.DHFQOR = 0.5 * (w.DHFQOR + r0);
            if (trace && s.ctl.DEBUG) final_rise_failed_record(s, w, w, w.sink);
            break;
        }
        r0 = w.DHFQOR;
    }
    set_rise_met(w, rise_met_at_release(w));
}

void cblprd(const State&, const SourceWork& src, ReceptorWork& w, Sink&, double x)
{
    w.DHP1 = direct_rise(src, src.UP, x);
}

void cblprn(const State& s, const SourceWork& src, ReceptorWork& w, Sink&, double x)
{
    const double zi = s.met.ZI;
    const double up = src.UP;
    const double lid = 0.4 * (zi - src.HSP);
    const double spread = 0.08720306760659283 * s.met.WSTAR * s.met.WSTAR * x * x / (up * up);
    w.DHP2 = (x / up) * std::sqrt(2.0 * src.FB * zi / (1.4 * up * (spread + lid * lid)));
}

void cblpr3(const State& s, const SourceWork& src, ReceptorWork& w, Sink&)
{
    w.DHP3 = penetrated_rise(s.met.ZI, src.HSP, src.HEDHH, src.PPF);
}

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
        cblprd(s, w, w, w.sink, w.XMAX);
        w.DHFQOR = w.DHP1;
        return;
    }

    w.XMAX = stable_rise_distance(w, rise_met(w));
    const double stable = 2.66 * std::cbrt(w.FB / (w.BVF * w.BVF * w.UP));
    w.DHFQOR = std::min(stable, neutral_rise(s, w, w.UP));
    cblprd(s, w, w, w.sink, convective_rise_distance(w.FB));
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

void deltah(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    if (stable_plume(s, src)) {
        if (x >= src.XMAX) {
            w.DHP = src.DHFQOR;
        } else {
            stable_iteration(s, src, w, sink, x);
        }
    } else if (convective_plume(s, src)) {
        cblprd(s, src, w, sink, x);
        cblprn(s, src, w, sink, x);
        if (src.PPF <= 0.0) {
            w.DHP3 = 0.0;
        } else {
            cblpr3(s, src, w, sink);
        }
    }
}

}  // namespace plumex
