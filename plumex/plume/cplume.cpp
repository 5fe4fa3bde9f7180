// Vertical and lateral terms, terrain weight, decay and the value of one
// plume at a receptor.
#include "plumex/plume/cplume.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/metdeb.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/psrdeb.hpp"

namespace plumex {

namespace {

// Computes what one plume gives a receptor: emission over wind speed, times a lateral and a
// vertical term, then terrain weighting, decay and deposition. qor_pchi drives it through cplume
// and plume_sum, which picks the vertical routine by plume class. The vertical routines take the
// receptor height from w.ZR and all leave their result in w.FSUBZ, so ZR must be set before each
// call and FSUBZ copied before the next. The lateral terms, the spreads and DECAYK must already be
// in w.
constexpr double SO2_URBAN_DECAY = 4.81e-5;  // 1/s, a half-life of about 4 hours

// exp(v), or 0 at or below the exponent floor.
inline double ex(const State& s, double v) { return v > s.cst.EXPLIM ? std::exp(v) : 0.0; }

// Sums the image terms term(1), term(2), ... of a reflection series, at
// most n of them, stopping after the first whose size is at most rel times
// the size of the sum so far (that term included).
template <class Term>
double image_sum(int first, int n, double rel, Term term)
{
    double sum = 0.0;
    for (int i = first; i <= n; ++i) {
        const double t = term(i);
        sum += t;
        // The first term is compared with itself, so with rel below 1 it ends the series only when
        // it is 0.
        if (std::abs(t) <= rel * std::abs(sum)) break;
    }
    return sum;
}

}  // namespace

// Vertical term under a lid at ziarg, with images of the plume mirrored in the ground and the lid
// at steps of twice the lid height. t0 holds the plume and its ground image, so the series starts
// at 1 and t0 plays no part in its stopping test.
void vrtsbl(const State& s, Work& w, double szarg, double hearg, double ziarg)
{
    const double a = -0.5 / (szarg * szarg);
    const double zr = w.ZR;
    const double norm = szarg * s.cst.SRT2PI;
    // At the ground each source and its mirror image contribute equally, so half the exponentials
    // and a factor of 2 suffice.
    if (zr == 0.0) {
        const double t0 = ex(s, a * hearg * hearg);
        const double sum = image_sum(1, 100, 5.0e-7, [&](int i) {
            const double t = 2.0 * i * ziarg;
            return ex(s, a * (t - hearg) * (t - hearg)) + ex(s, a * (t + hearg) * (t + hearg));
        });
        w.FSUBZ = 2.0 * (t0 + sum) / norm;
        return;
    }
    if (ziarg < zr) {
        w.FSUBZ = 0.0;
        return;
    }
    // Differs from hearg only for a negative zr: hearg 50 and zr -5 give 55. The lid height below
    // is treated alike.
    const double h = std::max(hearg, hearg - zr);
    const double l = std::max(ziarg, ziarg - zr);
    const auto g = [&](double d) { return ex(s, a * d * d); };
    const double t0 = g(zr - h) + g(h + zr);
    const double sum = image_sum(1, 100, 1.0e-6, [&](int i) {
        const double t = 2.0 * i * l;
        return g(zr - (t - h)) + g((t - h) + zr) + g(zr - (t + h)) + g(t + h + zr);
    });
    w.FSUBZ = (t0 + sum) / norm;
}

// The same term without a lid: only the plume and its ground image are summed.
void vrtsbn(const State& s, Work& w, double szarg, double hearg)
{
    const double a = -0.5 / (szarg * szarg);
    const double zr = w.ZR;
    const double norm = szarg * s.cst.SRT2PI;
    if (zr == 0.0) {
        w.FSUBZ = 2.0 * ex(s, a * hearg * hearg) / norm;
        return;
    }
    const double h = std::max(hearg, hearg - zr);
    w.FSUBZ = (ex(s, a * (zr - h) * (zr - h)) + ex(s, a * (zr + h) * (zr + h))) / norm;
}

// Sums two Gaussian parts, each weighted by its LAMDA over its own spread, which leaves only the
// root of 2 pi to divide by at the end. Both parts share one series and one stopping test.
void vrtcbl(const State& s, Work& w, double he1, double he2, double sz1, double sz2, double fsign)
{
    const double a1 = -0.5 / (sz1 * sz1);
    const double a2 = -0.5 / (sz2 * sz2);
    const double w1 = w.LAMDA1 / sz1;
    const double w2 = w.LAMDA2 / sz2;
    const double zi = s.met.ZI;
    const double zr = w.ZR;
    // A positive fsign includes the plume itself at i = 0; a negative one begins with the first
    // image. With zi 1000 and he1 200 that image has t = -2000 and an offset of -1800.
    const int first = fsign < 0.0 ? 1 : 0;
    if (std::abs(zr) < 1.0e-10) {
        const double sum = image_sum(first, 1000, 5.0e-7, [&](int i) {
            const double t = 2.0 * i * zi * fsign;
            return w1 * ex(s, a1 * (t + he1) * (t + he1)) + w2 * ex(s, a2 * (he2 + t) * (he2 + t));
        });
        w.FSUBZ = 2.0 * sum / s.cst.SRT2PI;
        return;
    }
    if (zi < zr) {
        w.FSUBZ = 0.0;
        return;
    }
    const double h1 = std::max(he1, he1 - zr);
    const double h2 = std::max(he2, he2 - zr);
    const double l = std::max(zi, zi - zr);
    const double sum = image_sum(first, 1000, 1.0e-6, [&](int i) {
        const double t = 2.0 * i * l * fsign;
        const double u = h1 + t;
        const double d = h2 + t;
        return w1 * (ex(s, a1 * (zr - u) * (zr - u)) + ex(s, a1 * (u + zr) * (u + zr))) +
               w2 * (ex(s, a2 * (zr - d) * (zr - d)) + ex(s, a2 * (d + zr) * (d + zr)));
    });
    w.FSUBZ = sum / s.cst.SRT2PI;
}

void fyplm(const State& s, const Work& w, double syarg, double& fyout)
{
    const double v = -(w.Y * w.Y / (2.0 * syarg * syarg));
    fyout = v > s.cst.EXPLIM ? std::exp(v) / (syarg * s.cst.SRT2PI) : 0.0;
}

// Spreads the plume evenly over all directions, one part in the circumference at DISTR, which must
// not be 0: a distance of 100 gives about 0.00159.
void fypan(const State& s, const Work& w, double& fyout) { fyout = 1.0 / (s.cst.TWOPI * w.DISTR); }

// Maps PHEE from 0 to 1 onto 0.5 to 1, so the weight does not fall below a half in that range.
void fterm(Work& w) { w.FOPT = (1.0 + w.PHEE) * 0.5; }

// Returns the rate that decay expects in DECAYK, with 0 for none. SO2 from a source that is not
// urban does not decay, whatever rate the user gave.
double decay_coefficient(const State& s, const Work& w)
{
    const Options& o = s.opt;
    const bool so2 = o.POLLUT == "SO2";
    if (so2 && s.urb.URBAN) {
        if (!w.URBSRC_Y) return 0.0;
        const bool user_decay = s.kw.ICSTAT[6] != 0 || s.kw.ICSTAT[7] != 0;  // HALFLIFE, DCAYCOEF
        if (!user_decay || o.DFAULT) return SO2_URBAN_DECAY;
    } else if (so2 && !w.URBSRC_Y) {
        return 0.0;
    }
    // Reached by other pollutants, and by SO2 from an urban source when no fixed rate applied;
    // DFAULT then switches the user's rate off.
    if (o.DFAULT || o.DECOEF <= 0.0) return 0.0;
    return o.DECOEF;
}

void decay(const State& s, Work& w, double xarg)
{
    if (w.DECAYK == 0.0) {
        w.D = 1.0;
        return;
    }
    const double u = plume_class(s, w) == PlumeClass::stable ? w.UEFF : w.UEFFD;
    // The exponent is rate times travel time, held at EXPLIM so that D stays above 0 for long
    // travel. A rate of 4.81e-5 over 10000 m at 5 m/s is 2000 s and gives about 0.908.
    w.D = std::exp(std::max(-w.DECAYK * xarg / u, s.cst.EXPLIM));
}

bool plume_sum(const State& s, Work& w, double zarg, double q, const LateralTerms& fy, double& cout)
{
    w.ZR = zarg;
    switch (plume_class(s, w)) {
    case PlumeClass::stable: {
        const double h = std::max(w.HE - w.HV, 0.0);
        // Above HSBL vrtsbl would return 0, so the form without a lid takes over.
        if (w.ZR <= w.HSBL) {
            vrtsbl(s, w, w.SZ, h, w.HSBL);
        } else {
            vrtsbn(s, w, w.SZ, h);
        }
        cout = q / w.UEFF * fy.y * w.FSUBZ;
        return true;
    }
    case PlumeClass::convective: {
        const double ppf = w.PPF;
        const bool below_zi = w.ZR <= s.met.ZI;
        // Cleared first because a fully penetrated plume, or a receptor above ZI, skips vrtcbl
        // while the sums below may still read both terms.
        w.FSUBZD = w.FSUBZN = 0.0;
        if (ppf < 1.0 && below_zi) {
            vrtcbl(s, w, w.HED1 - w.HV, w.HED2 - w.HV, w.SZD1, w.SZD2, 1.0);
            w.FSUBZD = w.FSUBZ;
            vrtcbl(s, w, w.HEN1 - w.HV, w.HEN2 - w.HV, w.SZN1, w.SZN2, -1.0);
            w.FSUBZN = w.FSUBZ;
        }
        if (ppf > 0.0) {
            const double h3 = std::max(w.HE3 - w.HV, 0.0);
            if (w.HPEN >= w.ZR) {
                vrtsbl(s, w, w.SZ3, h3, w.HPEN);
            } else {
                vrtsbn(s, w, w.SZ3, h3);
            }
            w.FSUBZ3 = w.FSUBZ;
            const double penetrated = q * ppf / w.UEFF3 * fy.y3 * w.FSUBZ3;
            // PPF splits the emission: at 0.3 the penetrated part carries 0.3 q, and the direct
            // and indirect terms each use 0.7 q. At 1 those two terms are left out altogether.
            cout = ppf < 1.0 ? q * (1.0 - ppf) / w.UEFFD * fy.yd * w.FSUBZD +
                                   q * (1.0 - ppf) / w.UEFFN * fy.yn * w.FSUBZN + penetrated
                             : penetrated;
        } else {
            w.FSUBZ3 = 0.0;
            w.HPEN = 0.0;
            cout = q / w.UEFFD * fy.yd * w.FSUBZD + q / w.UEFFN * fy.yn * w.FSUBZN;
        }
        return true;
    }
    case PlumeClass::none: break;
    }
    // With no plume class, cout keeps the value the caller gave it.
    return false;
}

void cplume(const State& s, Work& w, double zarg, double& cout)
{
    plume_sum(s, w, zarg, w.QTK, {w.FSUBY, w.FSUBYD, w.FSUBYN, w.FSUBY3}, cout);
}

namespace {

// The terrain-weighted value of the plume at the two receptor heights.
double weighted_value(const State& s, Work& w, double z_terrain, double z_flat)
{
    return terrain_weighted(w, z_terrain, z_flat, [&](double z, double& c) { cplume(s, w, z, c); });
}

}  // namespace

double wet_flux_factor(const State& s, const Work& w, double adj, int kiter)
{
    const double prate = s.met.PRATE;
    // Written as a negation so that a NaN rate also gives 0.
    if (!(prate > 0.0)) return 0.0;
    // kiter counts from 1 and selects a washout entry; 0 takes the form based on HENRY below.
    if (kiter > 0) return adj * w.WASHOUT[static_cast<std::size_t>(kiter - 1)] * 0.001 * prate / (3600.0 * w.ZSUBP);
    return adj * w.FRACSAT * prate * 1.0e6 * 8.3145 * w.TA / (s.dep.HENRY(w.ISRC) * w.ZSUBP * 1.0e9 * w.DENOM * 3600.0);
}

void qor_pchi(const State& s, Work& w, double xarg, double adj, double vdinp, int kiter,
              TypeValues& qorout)
{
    const Options& o = s.opt;
    const double conc = weighted_value(s, w, w.ZRT, w.ZFLAG);
    decay(s, w, xarg);

    const bool dbg = s.ctl.DEBUG;
    // Output types are packed in a fixed order without gaps: with only DDEP and WDEP on, they fill
    // qorout[0] and qorout[1].
    int ityp = 0;
    if (o.CONC) {
        qorout[0] = conc * (o.EMIFAC(1) * adj) * w.D;
        ityp = 1;
        if (dbg) output_type_record(s, w, OutputKind::conc, ityp, adj, 0.0, 0.0, 0.0, qorout[0]);
    }
    double dryflux = 0.0;
    if (o.DEPOS || o.DDEP) {
        // Swaps the receptor height ZFLAG for ZRDEP: ZRT 22, ZFLAG 2 and ZRDEP 1 give 21. decay
        // must have run already, since D is applied here, and this second evaluation overwrites
        // the vertical terms left in w by the first.
        dryflux = weighted_value(s, w, w.ZRT - w.ZFLAG + w.ZRDEP, w.ZRDEP) * w.D;
    }
    const double wetflux = o.DEPOS || o.WDEP ? wet_flux_factor(s, w, adj, kiter) : 0.0;
    // The lateral term of the wet flux per unit speed.
    double lateral = 0.0;
    if (o.DEPOS || o.WDEP) {
        // No vertical term enters the wet flux. The part below the lid and the penetrated part are
        // weighted by 1 - PPF and PPF.
        lateral = plume_class(s, w) == PlumeClass::stable
                      ? w.FSUBY / w.UEFF
                      : (1.0 - w.PPF) * w.FSUBY / w.UEFFD + w.PPF * w.FSUBY3 / w.UEFF3;
    }
    if (o.DEPOS) {
        const double e = o.EMIFAC(++ityp);
        // QTK multiplies only the wet term, as dryflux already carries it from cplume.
        qorout[static_cast<std::size_t>(ityp - 1)] =
            wetflux * w.QTK * e * lateral + adj * vdinp * e * dryflux;
        if (dbg) {
            output_type_record(s, w, OutputKind::depos, ityp, adj, vdinp, dryflux, wetflux,
                               qorout[static_cast<std::size_t>(ityp - 1)]);
        }
    }
    if (o.DDEP) {
        const double e = o.EMIFAC(++ityp);
        qorout[static_cast<std::size_t>(ityp - 1)] = adj * vdinp * e * dryflux;
        if (dbg) {
            output_type_record(s, w, OutputKind::ddep, ityp, adj, vdinp, dryflux, wetflux,
                               qorout[static_cast<std::size_t>(ityp - 1)]);
        }
    }
    if (o.WDEP) {
        const double e = o.EMIFAC(++ityp);
        qorout[static_cast<std::size_t>(ityp - 1)] = w.QTK * wetflux * e * lateral;
        if (dbg) {
            output_type_record(s, w, OutputKind::wdep, ityp, adj, vdinp, dryflux, wetflux,
                               qorout[static_cast<std::size_t>(ityp - 1)]);
        }
    }
    if (s.ctl.METEORDBG) metdeb(s, w);
    if (dbg) debout(s, w, qorout[0]);
}

}  // namespace plumex
