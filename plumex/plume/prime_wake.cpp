// Building scales, wake size, wake turbulence and spread growth.
#include "plumex/plume/prime_wake.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/prime.hpp"

namespace plumex {

namespace {

// Turns building dimensions into wake scales, and those into the wake's size, its turbulence and
// the growth of the plume spread inside it. wake_ini stores the building in the shared PrimeWork
// and has wake_scales derive the lengths that wake_cav0 later reads. The turbulence functions all
// start from the same ambient intensities, and the distances of wake_xa and wake_xa2 come from
// inverting the decay law of wake_turb. wake_sig then advances the spreads step by step, with the
// wake size from wake_dim.
constexpr double one_third = 0.3333333333333333;
constexpr double srt2pi = 2.506628274631;      // sqrt(2 pi)
constexpr double srt2dpi = 0.797884560802866;  // sqrt(2 / pi)

struct Ambient {
    double az, ay;  // ambient intensities of the wake layer
    double wz, wy;  // wake reference intensities
};

Ambient ambient(const State& s, const SourceWork&, const ReceptorWork& w)
{
    Ambient a;
    a.az = w.SWEFF / w.UEFF;
    a.ay = w.SVEFF / w.UEFF;
    // The reference never exceeds the ambient value: in weak turbulence wz equals az, otherwise it
    // is WIZ0.
    a.wz = std::min(s.prime.WIZ0, a.az);
    a.wy = std::min(s.prime.WIY0, a.ay);
    return a;
}

// The far-wake levels fz, fy of the vertical and lateral intensities, and
// where the wake turbulence has decayed to them: z, y scale lengths beyond
// the point one scale length upwind of the downwind face.
struct FarWake {
    double fz, fy;
    double z, y;
};

// Solves the decay law of wake_turb for the distance at which the intensity has dropped to f,
// which holds with XDECAYI as the reciprocal of XDECAY.
FarWake far_wake(const State& s, const SourceWork& src, const ReceptorWork& w)
{
    const Prime& k = s.prime;
    const Ambient a = ambient(s, src, w);
    // The division in decay needs f above the reference intensity. When wz equals az, only the
    // factor AFAC keeps them apart.
    const double fz = std::max(a.az, k.AFAC * a.wz);
    const double fy = std::max(a.ay, k.AFAC * a.wy);
    const auto decay = [&](double wf, double wi0, double wi, double f) {
        return std::pow((wf * wi0 - (1.0 - k.DUA_UA) * wi) / (f - wi) + k.DUA_UA, k.XDECAYI);
    };
    return {fz, fy, decay(k.WFZ, k.WIZ0, a.wz, fz), decay(k.WFY, k.WIY0, a.wy, fy)};
}

}  // namespace

void wake_ini(const State& s, Work& w, int kurdat, bool dbg, int unit, bool lrurl, double hb, double wb,
              double xlb, double xbadj, double ybadj, double ub, double urh)
{
    PrimeWork& p = w.prm;
    // wake_scales uses THIRD as an exponent, so it must be set before that call, as must the
    // building dimensions.
    p.THIRD = 1.0 / 3.0;
    p.LRURL = lrurl;
    p.HB = hb;
    p.WB = wb;
    p.XLB = xlb;
    p.XBADJ = xbadj;
    p.YBADJ = ybadj;
    p.UB = ub;
    p.URH = urh;
    wake_scales(s, w, kurdat, dbg, unit);
    // The wake table restarts with a single all-zero entry.
    p.NWAK = 1;
    p.XWAK[0] = p.SZWAK[0] = p.SYWAK[0] = p.DRWAK[0] = 0.0;
}

void wake_scales(const State& s, Work& w, int kurdat, bool dbg, int unit)
{
    PrimeWork& p = w.prm;
    if (p.HB <= 0.0) {
        p.HB = p.RB = p.XLR = p.XLC = 0.0;
    } else {
        const double rw = p.WB / p.HB;
        const double rl = std::clamp(p.XLB / p.HB, 0.3, 3.0);
        // Each side counts for at most eight times the other. With HB = 10 and WB = 200, hp is 10
        // and wp is 80, so RB = 10^(2/3) * 80^(1/3) = 20, XLC = 18 and HR = 14.4.
        const double hp = std::min(p.HB, 8.0 * p.WB);
        const double wp = std::min(p.WB, 8.0 * hp);
        const double small = std::min(hp, wp), large = std::max(hp, wp);
        p.RB = std::pow(small, 2.0 * p.THIRD) * std::pow(large, p.THIRD);
        p.XLC = 0.9 * p.RB;
        p.HR = p.HB + 0.22 * p.RB;
        // The exponent rises from 0 at a width-to-height ratio of 0.33 to 0.3 at 1, meeting the
        // constant used for wider buildings; the max stops it going negative for narrower ones.
        const double e = rw < 1.0 ? std::max(0.3 * (rw - 0.33) / 0.67, 0.0) : 0.3;
        p.XLR = 1.8 * p.WB / (std::pow(rl, e) * (1.0 + 0.24 * rw));
    }
    if (!dbg) return;
    using F = PrimeFormat;
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::ai, {"YR/MN/DY/HR:      ", kurdat});
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::a, {"WAKE_SCALES inputs: "});
    prm_rec(s, w.sink, unit, F::ara, {"   HB    = ", p.HB, " (m)"});
    prm_rec(s, w.sink, unit, F::ara, {"   WB    = ", p.WB, " (m)"});
    prm_rec(s, w.sink, unit, F::ara, {"   LB    = ", p.XLB, " (m)"});
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::a, {"WAKE_SCALES output: "});
    prm_rec(s, w.sink, unit, F::ar, {"   Scale length (R)               = ", p.RB});
    prm_rec(s, w.sink, unit, F::ar, {"   Max. cavity height (HR)        = ", p.HR});
    prm_rec(s, w.sink, unit, F::ar, {"   Length of downwind cavity (LR) = ", p.XLR});
    prm_rec(s, w.sink, unit, F::ar, {"   Length of roof cavity (LC)     = ", p.XLC});
}

// The height grows with the cube root of distance and starts from h at xb = 0. For r = 20, h = 24
// and xb = 140, hr is 1 and the height is 24 * (1 + 7)^(1/3) = 48. At or upwind of xb = 0 the
// result stays as constructed.
WakeDim wake_dim(double xb, double h, double w, double r)
{
    WakeDim d;
    if (xb / r > 0.0) {
        const double hr = h / (1.2 * r);
        d.height = 1.2 * r * std::pow(hr * hr * hr + xb / r, one_third);
        d.halfwidth = 0.5 * w + one_third * r * std::pow(xb / r, one_third);
    }
    return d;
}

WakeTurb wake_turb(const State& s, const SourceWork& src, const ReceptorWork& w, double xb, double l, double r)
{
    const Prime& k = s.prime;
    const Ambient a = ambient(s, src, w);
    // Over the building the max holds the base at 1, so decay begins only beyond l. There rz comes
    // to WFZ * WIZ0 / (1 - DUA_UA), whatever the reference intensity.
    const double d = std::pow((std::max(xb - l, 0.0) + r) / r, k.XDECAY) - k.DUA_UA;
    WakeTurb t;
    t.rz = a.wz * (1.0 + (k.WFZ * k.WIZ0 / a.wz - 1.0 + k.DUA_UA) / d);
    t.ry = a.wy * (1.0 + (k.WFY * k.WIY0 / a.wy - 1.0 + k.DUA_UA) / d);
    // Along the building the intensity ramps linearly from ambient at xb = 0 to the wake value at
    // l.
    if (xb < l) {
        t.rz = a.az + (t.rz - a.az) * xb / l;
        t.ry = a.ay + (t.ry - a.ay) * xb / l;
    }
    return t;
}

WakeXa wake_xa(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double l, double r)
{
    const Prime& k = s.prime;
    const Ambient a = ambient(s, src, w);
    const FarWake f = far_wake(s, src, w);
    WakeXa x;
    // The decay distance is cut off at XBYRMAX scale lengths beyond l; wake_xa2 returns the same
    // distance without this limit.
    x.xaz = r * std::min(l / r + k.XBYRMAX, l / r - 1.0 + f.z);
    x.xay = r * std::min(l / r + k.XBYRMAX, l / r - 1.0 + f.y);
    if (s.ctl.PRIMEDBG) {
        using F = PrimeFormat;
        const int unit = s.fil.PRMDBUNT;
        prm_rec(s, sink, unit, F::blank);
        prm_rec(s, sink, unit, F::a, {"WAKE_XA Calculations:"});
        prm_rec(s, sink, unit, F::arr, {"ambiz,  ambiy  = ", a.az, a.ay});
        prm_rec(s, sink, unit, F::arr, {"farizt, fariyt = ", f.fz, f.fy});
        prm_rec(s, sink, unit, F::arr, {"xaz,    xay    = ", x.xaz, x.xay});
    }
    return x;
}

WakeXa wake_xa2(const State& s, const SourceWork& src, const ReceptorWork& w, double l, double r)
{
    const FarWake f = far_wake(s, src, w);
    return {r * f.z + l - r, r * f.y + l - r};
}

// Growth is linear up to xd and follows a square-root law beyond. kz and ky are set by the step
// that reaches or crosses xd and read by later steps, so the caller must keep them between calls
// and march downwind with x greater than xold.
WakeSig wake_sig(double x, double xd, double xold, double rz, double ry, double szold, double syold,
                 double h, double w, double r, double& kz, double& ky)
{
    const WakeDim d = wake_dim(x, h, w, r);
    const double hw = d.height, ww = 2.0 * d.halfwidth;  // wake height and full width at x
    WakeSig g;
    if (x < xd) {
        g.sz = szold + rz * (x - xold);
        g.sy = syold + ry * (x - xold);
        g.dszdx = rz;
    } else if (xold > xd) {
        g.sz = std::sqrt(szold * szold + kz * rz * hw * (x - xold));
        g.sy = std::sqrt(syold * syold + ky * ry * ww * (x - xold));
        g.dszdx = (g.sz - szold) / (x - xold);
    } else {
        const double szd = szold + rz * (xd - xold);
        const double syd = syold + ry * (xd - xold);
        // This choice makes the growth rate just past xd equal rz, so the two laws join smoothly.
        // With szold = 2, rz = 0.1, xold = 10, xd = 20 and x = 30, szd is 3 and sz = sqrt(9 + 6 *
        // 0.1 * 10) = 3.87, against 4 for linear growth.
        kz = 2.0 * szd / hw;
        ky = 2.0 * syd / ww;
        g.sz = std::sqrt(szd * szd + kz * rz * hw * (x - xd));
        g.sy = std::sqrt(syd * syd + ky * ry * ww * (x - xd));
        g.dszdx = (g.sz - szold) / (x - xold);
    }
    return g;
}

CavitySpread wake_cav0(const PrimeWork& p, double sy)
{
    CavitySpread c;
    const double b = std::min(srt2pi * sy, p.WB);
    // The lower bound is applied last and wins over WB for a building narrower than a third of its
    // height. With HB = 20 and WB = 200 the width srt2pi * sy is held between 60 and 200.
    const double lower = std::max(p.HB * p.THIRD, std::min(p.WB, 3.0 * p.HB));
    c.sy = std::max(b, lower) / srt2pi;
    // A roof longer than its cavity XLC takes the building height; a shorter one takes the larger
    // HR.
    const double hc = p.XLB > p.XLC ? p.HB : p.HR;
    c.sz = (p.UB / p.URH) * srt2dpi * hc * p.THIRD;
    return c;
}

}  // namespace plumex
