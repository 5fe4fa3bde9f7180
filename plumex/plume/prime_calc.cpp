// The building-downwash value at a receptor, its sources and their
// depletion, and its weight in the receptor's hourly value.
#include "plumex/plume/prime_calc.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/deplete.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/plume/prime_dfsn.hpp"
#include "plumex/plume/prime_flow.hpp"
#include "plumex/plume/prime_rise.hpp"
#include "plumex/plume/prime_wake.hpp"
#include "plumex/plume/psrdeb.hpp"

namespace plumex {

namespace {

// Builds the downwash value of a receptor from up to three sources. wake_layer prepares the layer
// meteorology per source; prmcalc then copies it, finds the plume rise and spreads, lets cav_src
// place the cavity sources, and has add_source pass each source to prm_pchi, which accumulates
// into PRMVAL. Where downwash does not apply, prmcalc falls back to QORVAL. ReceptorWork is shared
// scratch: the depletion integrals run prm_f2int, which overwrites the plume in it, so the
// source's values must be put back afterwards. gamcalc computes the weight separately.
constexpr double SRT2PI = 2.506628274631;  // sqrt(2 pi)

// Copies what wake_layer stored in the source into the receptor's work. It must precede prm_pchi
// and prm_f2int, which divide by UEFF.
void wake_layer_met(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink)
{
    const PrimeWork& p = src.prm;
    w.UEFF = p.LAYER_UEFF;
    w.SVEFF = p.LAYER_SVEFF;
    w.SWEFF = p.LAYER_SWEFF;
    w.TGEFF = p.LAYER_TGEFF;
    if (!s.ctl.PRIMEDBG) return;
    using F = PrimeFormat;
    const int u = s.fil.PRMDBUNT;
    prm_rec(s, sink, u, F::a, {"PRIME Effective Parameters: "});
    prm_rec(s, sink, u, F::arr, {"ZLO, ZHI     = ", p.LAYER_ZLO, p.LAYER_ZHI});
    prm_rec(s, sink, u, F::arr, {"SWEFF, SVEFF = ", w.SWEFF, w.SVEFF});
    prm_rec(s, sink, u, F::arr, {"UEFF,  TGEFF = ", w.UEFF, w.TGEFF});
}

// Source k's geometry and spreads in place (entry i = k - 1).
void put_source(ReceptorWork& w, const PrimeSources& c, std::size_t i)
{
    w.Y = c.yc[i];
    w.SY = c.sy[i];
    w.SZ = c.sz[i];
    w.HE = c.h[i];
    w.ZFLAG = c.zc[i];
}

// The contribution of source k of c to PRMVAL.
void add_source(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, const PrimeSources& c, int k)
{
    const auto i = static_cast<std::size_t>(k - 1);
    const double qtk = c.q[i];
    put_source(w, c, i);
    fyplm(s, src, w, w.SY, w.FSUBY);
    // Dry and wet terms are both proportional to FSUBY, so leaving here loses nothing and spares
    // the depletion integrals.
    if (w.FSUBY == 0.0) return;
    w.FOPT = 0.5;

    // The depletion integral rebuilds the plume along the way; the cavity
    // near the building is not depleted.
    const Deposition& d = s.dep;
    const bool depleted = k != 3 && w.X > 1.0;
    // prm_f2int leaves the spreads and height of its last evaluation point in w; without this the
    // source would be evaluated with those.
    const auto restore = [&] {
        w.SY = c.sy[i];
        w.SZ = c.sz[i];
        w.HE = c.h[i];
    };
    if (src.NPD > 0) {
        if ((d.LDPART || d.LWPART) && depleted) {
            prm_pdep(s, src, w, sink, w.X);
            restore();
        } else {
            // Factors of 1 leave the size fraction PHI as the only weight, and clear values from a
            // source that was depleted.
            std::fill(w.DQCOR.begin(), w.DQCOR.end(), 1.0);
            std::fill(w.WQCOR.begin(), w.WQCOR.end(), 1.0);
        }
        for (int n = 1; n <= src.NPD; ++n) {
            const auto j = static_cast<std::size_t>(n - 1);
            w.HV = src.VGRAV[j] * w.X / src.US;
            // Settling starts from the source height c.h each time, not from w.HE, so drops do not
            // accumulate over the sizes. Cavity sources have height 0 and stay at the ground.
            w.HE = std::max(c.h[i] - w.HV, 0.0);
            prm_pchi(s, src, w, sink, qtk, src.PHI[j] * w.DQCOR[j] * w.WQCOR[j], src.VDEP[j], n);
        }
    } else {
        w.DQCORG = w.WQCORG = 1.0;
        if ((d.LDGAS || d.LWGAS) && depleted) {
            gas_depletion(s, src, w, sink, prm_f2int, w.X);
            restore();
        }
        prm_pchi(s, src, w, sink, qtk, w.DQCORG * w.WQCORG, src.VDEPG, 0);
    }
}

// FSUBZ of the downwash plume at receptor height zr: reflected at the
// ground on a stable hour, at the ground and ZI on a convective hour with
// the plume at or below ZI, else 0.
double vertical_term(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double zr)
{
    const Met& m = s.met;
    w.ZR = zr;
    if (m.STABLE) {
        vrtsbn(s, src, w, sink, w.SZ, w.HE);
    } else if (m.UNSTAB && w.HE <= m.ZI) {
        vrtsbl(s, src, w, sink, w.SZ, w.HE, m.ZI);
    } else {
        w.FSUBZ = 0.0;
    }
    return w.FSUBZ;
}

// The downwash plume at receptor height zr, with the stack-height speed.
double plume_term(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double qtk, double zr)
{
    return qtk * w.FSUBY * vertical_term(s, src, w, sink, zr) / src.US;
}

// Which cavity sources count at a distance: near uses source 3 (mass inside the cavity), far uses
// source 2 (mass carried downwind), and blend uses both with fractions that add to 1.
enum class CavityMode { near, blend, far };

}  // namespace

void wake_layer(const State& s, SourceWork& w)
{
    PrimeWork& p = w.prm;
    const double r = 1.2 * w.RSCALE;
    const double h = w.DSBH / r;
    p.LAYER_ZLO = 0.0;
    // With RSCALE 10 and DSBH 12, r is 12 and h is 1, so the top is 12 times the cube root of 16,
    // about 30.2 m. The cap at ZI has to come before layer_values, which works on the final
    // bounds.
    p.LAYER_ZHI = r * std::pow(h * h * h + 15.0, s.cst.THIRD);
    if (s.met.UNSTAB) p.LAYER_ZHI = std::min(p.LAYER_ZHI, s.met.ZI);
    layer_values(s, p.LAYER_ZLO, p.LAYER_ZHI, p.LAYER_UEFF, p.LAYER_SVEFF, p.LAYER_SWEFF, p.LAYER_TGEFF);
}

void prmcalc(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xbrec, double ybrec)
{
    // Cleared first so that the return on a fatal rise error leaves zeros.
    w.PRMVAL.fill(0.0);
    const int ipos = position(src.prm, xbrec, ybrec, w.ZFLAG);
    if ((ipos == 4 && w.X <= 0.0) || !src.WAKE) {
        w.PRMVAL = w.QORVAL;
        return;
    }
    wake_layer_met(s, src, w, sink);

    bool inwake = false;
    prmdelh(s, src, w, sink, w.X, inwake);
    // Tested before inwake, because a failed rise must not be taken for a plume outside the wake
    // and given QORVAL.
    if (sink.runerr) return;
    if (!inwake) {
        w.PRMVAL = w.QORVAL;
        return;
    }
    w.HE = std::max(src.HS + w.DHP, 0.0);
    // A convective plume at or above ZI takes QORVAL; vertical_term would give 0 above ZI.
    if (s.met.UNSTAB && w.HE >= s.met.ZI) {
        w.PRMVAL = w.QORVAL;
        return;
    }

    const WakeXsig g = wake_xsig(s, src, w, sink, w.X, src.HS, w.DHP, s.opt.NOBID);
    w.SY = g.sy;
    w.SZ = g.sz;
    PrimeSources c;
    c.q[0] = src.QTK;
    c.h[0] = w.HE;
    c.yc[0] = w.Y;
    c.zc[0] = w.ZFLAG;
    c.sy[0] = w.SY;
    c.sz[0] = w.SZ;
    const double qtk = src.QTK;

    cav_src(s, src, w, sink, w.X, w.Y, w.ZFLAG, c);
    // Screening puts the receptor on the centre line of all three sources, whatever offsets
    // cav_src chose.
    if (s.opt.SCREEN) c.yc.fill(0.0);
    if (c.fqcav > 0.0) {
        // With qtk 10, a captured fraction of 0.3 and f of 0.4 and 0.6, the rates are 7, 1.2 and
        // 1.8, which add up to 10. The fractions can sum to less than 1, as over the building, and
        // then part of the captured mass adds nothing at this receptor.
        c.q[0] = (1.0 - c.fqcav) * qtk;
        c.q[1] = c.f[1] * c.fqcav * qtk;
        c.q[2] = c.f[2] * c.fqcav * qtk;
    }

    w.PRMVAL.fill(0.0);
    for (int k = c.first; k <= c.last; ++k) {
        if (c.q[static_cast<std::size_t>(k - 1)] != 0.0) add_source(s, src, w, sink, c, k);
    }
    // add_source leaves the last source and its settled height in w, while callers expect the
    // primary plume.
    put_source(w, c, 0);
}

void cav_src(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double y, double z,
             PrimeSources& c)
{
    const PrimeWork& p = src.prm;
    c.h[1] = c.h[2] = 0.0;
    c.fqcav = p.FQCAV;
    // Without a primary plume upwind of the source or with all of the
    // emission captured.
    const auto primary = [&] {
        // Moving first to 2 drops the primary plume. If last is 1, the range becomes empty and
        // PRMVAL stays 0.
        if (c.first == 1 && (x <= 0.0 || c.fqcav == 1.0)) c.first = 2;
    };
    // Sources 2 and 3 on the receptor with the initial cavity spreads.
    const auto on_receptor = [&](double f2, double f3) {
        c.f[1] = f2;
        c.f[2] = f3;
        c.yc[1] = c.yc[2] = y;
        c.zc[1] = c.zc[2] = z;
        c.sz[1] = c.sz[2] = p.SZCAV[0];
        c.sy[1] = c.sy[2] = p.SYCAV[0];
        c.first = c.last = 1;
    };
    if (c.fqcav <= 0.0) {
        on_receptor(0.0, 0.0);
        primary();
        return;
    }

    // From source-relative to building-relative coordinates; the table lookups below still take
    // the source distance x.
    const double xb = x - p.XBADJ, yb = y - p.YBADJ;
    const int ipos = position(p, xb, yb, z);
    const double a = p.XLB + 0.85 * p.XLR;
    const double b = p.XLB + 1.15 * p.XLR;
    CavityMode mode = CavityMode::near;
    double f2 = 0.0, f3 = 0.0;
    if (xb >= b) {
        mode = CavityMode::far;
        f2 = 1.0;
    } else if (xb > a) {
        mode = CavityMode::blend;
        // With XLB 20 and XLR 40 the blend runs from 54 to 66, so at xb 57 f2 is 0.25 and f3 is
        // 0.75.
        f2 = (xb - a) / (b - a);
        f3 = 1.0 - f2;
    } else {
        // Over the building the fraction grows linearly from 0 at the upwind face to 1 at the lee
        // face: xb 5 with XLB 20 gives 0.25.
        f3 = xb > p.XLB ? 1.0 : std::max(xb / p.XLB, 0.0);
    }
    if (ipos == 4) {
        on_receptor(0.0, 0.0);
        primary();
        return;
    }

    c.f[1] = f2;
    c.f[2] = f3;
    // On the source's crosswind position, but no farther from the building
    // centre line than the room the cavity leaves.
    const double room = 0.5 * (p.WB - SRT2PI * p.SYCAV[0]);
    double yc = yb;
    // Adding the whole YBADJ to yb gives back y, the offset from the source itself. With WB 40 and
    // SYCAV 10 the room is about 7.5 m, so a YBADJ of 12 shifts yb by only 7.5; without room the
    // offset stays relative to the building centre line.
    if (room > 0.0 && p.YBADJ != 0.0) yc = yb + std::copysign(std::min(std::abs(p.YBADJ), room), p.YBADJ);
    c.yc[1] = c.yc[2] = yc;
    c.sz[1] = c.sz[2] = p.SZCAV[0];
    c.sy[1] = c.sy[2] = p.SYCAV[0];
    const auto carried = [&] {
        // Height and rise 0 with no buoyancy-induced spread, since only the cavity spreads szc and
        // syc of the result are used.
        const WakeXsig g = wake_xsig(s, src, w, sink, x, 0.0, 0.0, true);
        c.sz[1] = g.szc;
        c.sy[1] = g.syc;
    };

    if (ipos == 3) {
        c.first = 1;
        c.last = mode == CavityMode::far ? 2 : 3;
        double zr = z;
        if (xb < p.XLB + p.XLR) {
            // Up to the end of the cavity, the receptor height is counted from the cavity top, and
            // a receptor below that top counts as at the ground.
            zr = std::max(z - cavity_ht(p.HB, p.WB, p.XLB, p.RB, p.XLC, p.XLR, p.HR, xb).zcav, 0.0);
        }
        c.zc[1] = c.zc[2] = zr;
        if (mode == CavityMode::far || (mode == CavityMode::blend && x >= 0.0)) carried();
        primary();
        return;
    }
    // Inside the building or the cavity: the cavity sources alone, at the
    // ground.
    c.first = mode == CavityMode::near ? 3 : 2;
    c.last = mode == CavityMode::far ? 2 : 3;
    c.zc[1] = c.zc[2] = 0.0;
    if (mode != CavityMode::near && x > 0.0) carried();
}

void prm_pchi(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double qtk, double adj, double vdinp,
              int kiter)
{
    const Options& o = s.opt;
    decay(s, src, w, sink, w.X);
    // ((1 - FOPT) C(flat) + FOPT C(terrain-following)) at the two heights.
    const auto weighted = [&](double z_terrain, double z_flat) {
        w.CWRAP = plume_term(s, src, w, sink, qtk, z_terrain);
        // Equal ZFLAG and ZRT make the two heights equal in both uses of this lambda, so the
        // second vertical term is skipped.
        w.CLIFT = w.ZFLAG != w.ZRT ? plume_term(s, src, w, sink, qtk, z_flat) : w.CWRAP;
        return (1.0 - w.FOPT) * w.CLIFT + w.FOPT * w.CWRAP;
    };

    // ityp advances only past enabled outputs, in the order CONC, DEPOS, DDEP, WDEP. With only
    // CONC and WDEP on, the wet flux goes to entry 1 and uses EMIFAC(2).
    std::size_t ityp = 0;
    if (o.CONC) {
        w.PRMVAL[ityp] += adj * o.EMIFAC(1) * weighted(w.ZRT, w.ZFLAG) * w.D;
        ++ityp;
    }
    double dry = 0.0;
    if (o.DEPOS || o.DDEP) dry = weighted(w.ZRT - w.ZFLAG + src.ZRDEP, src.ZRDEP) * w.D;
    const double wet = o.DEPOS || o.WDEP ? wet_flux_factor(s, src, w, adj, kiter) : 0.0;
    // The wet part has no vertical term, only the lateral one, and divides by UEFF where the dry
    // part divides by US.
    const double lateral = qtk * w.FSUBY / w.UEFF;
    const auto emifac = [&] { return o.EMIFAC(static_cast<int>(ityp) + 1); };
    if (o.DEPOS) {
        w.PRMVAL[ityp] += adj * vdinp * emifac() * dry + wet * emifac() * lateral;
        ++ityp;
    }
    if (o.DDEP) {
        w.PRMVAL[ityp] += adj * vdinp * emifac() * dry;
        ++ityp;
    }
    if (o.WDEP) w.PRMVAL[ityp] += wet * emifac() * lateral;
    if (s.ctl.DEBUG) debout(s, src, w, sink, qtk, w.PRMVAL[0]);
}

void prm_pdep(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    particle_depletion(s, src, w, sink, prm_f2int, x);
}

// Recomputes rise, spreads and settled height at x rather than at the receptor, overwriting DHP,
// SY, SZ, HV, FOPT and HE in w. VSETL must already hold the settling speed of the size being
// integrated.
double prm_f2int(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    bool inwake = false;
    prmdelh(s, src, w, sink, x, inwake);
    const WakeXsig g = wake_xsig(s, src, w, sink, x, src.HS, w.DHP, s.opt.NOBID);
    w.SY = g.sy;
    w.SZ = g.sz;
    w.HV = w.VSETL * x / src.US;
    w.FOPT = 0.5;
    // The rise is limited to the ground before settling is taken off: HS 30, DHP 5 and HV 8 give
    // 27 m.
    w.HE = std::max(std::max(src.HS + w.DHP, 0.0) - w.HV, 0.0);
    // The terrain-following part at the receptor's height above the
    // source base, the flat part at the deposition height alone.
    const double terrain = vertical_term(s, src, w, sink, src.ZRDEP + w.ZRT) / w.UEFF;
    const double flat = w.ZRT == 0.0 ? terrain : vertical_term(s, src, w, sink, src.ZRDEP) / w.UEFF;
    return w.FOPT * terrain + (1.0 - w.FOPT) * flat;
}

void gamcalc(const State& s, const SourceWork& src, ReceptorWork& w, Sink&, double xbrec, double ybrec)
{
    w.GAMFACT = 0.0;
    if (xbrec <= 0.0 || !src.WAKE) return;
    const double r = src.RSCALE;
    const WakeDim d = wake_dim(xbrec, src.DSBH, src.DSBW, r);
    const WakeXa xa = wake_xa2(s, src, w, src.DSBL, r);
    // The along-wind extent is the farther of the two turbulence decay distances, but at least 15
    // scale lengths.
    const double xamx = std::max({xa.xaz, xa.xay, 15.0 * r});
    // The Gaussian decay beyond the wake's extent e in one direction.
    const auto beyond = [](double v, double e) { return v <= e ? 0.0 : -(v - e) * (v - e) / (2.0 * e * e); };
    // Inside an extent the exponent is 0, so a receptor within all three gets weight 1. At 150 m
    // with an extent of 100 m it is -2500 / 20000 = -0.125, a factor of about 0.88.
    const double ex = beyond(xbrec, xamx);
    const double ey = beyond(std::abs(ybrec), d.halfwidth);
    const double ez = beyond(w.ZRT, d.height);
    const double lim = s.cst.EXPLIM;
    // Each exponent is tested by itself; one at or below the limit leaves the weight at 0.
    if (ex > lim && ey > lim && ez > lim) w.GAMFACT = std::exp(ex) * std::exp(ey) * std::exp(ez);
}

}  // namespace plumex
