// Arc maxima of the evaluation file and its records.
#include "plumex/results/evalfile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plumex/framework/errhdl.hpp"

namespace plumex {

namespace {

// Record of one arc: source, date, arc and 28 numbers on five lines.
constexpr std::string_view EVAL_FORMAT =
    "(1X,A12,1X,I8.8,1X,A8,4(1X,G12.6),/,9X,6(1X,G12.4),/,9X,6(1X,G12.4),"
    "/,9X,6(1X,G12.4),/,9X,4(1X,G12.4),1X,'0000000000',1X,G12.4,1X,G12.4)";

constexpr double TINY = 1.0e-10;
constexpr double NONE = -999.0;

// The stable case of the arc values: a stable hour, or a release at or
// above the mixing height.
bool stable_case(const State& s, const Work& w) { return s.met.STABLE || w.HS >= s.met.ZI; }

}  // namespace

void evlini(State& s)
{
    Results& r = s.res;
    for (Array<double>* a : {&r.ARCMAX, &r.QMAX, &r.DXMAX, &r.UMAX, &r.SVMAX, &r.SWMAX, &r.SYMAX, &r.SY3MX,
                             &r.U3MAX, &r.HEMAX, &r.ARCCL, &r.SZMAX, &r.CHIDMW, &r.CHINMW, &r.CHI3MW,
                             &r.CHIDML, &r.CHINML, &r.CHI3ML, &r.HSBLMX})
        a->fill(0.0);
}

void evalck(State& s, const Work& w)
{
    const int k = s.rec.NDXARC(w.IREC);
    if (k == 0) return;
    Results& r = s.res;
    const double q = s.opt.EMIFAC(1) * w.QTK;
    if (q == 0.0) return;
    const double v = w.HRVAL[0] / q;
    if (!(v > r.ARCMAX(k))) return;
    r.ARCMAX(k) = v;
    r.ARCCL(k) = v;
    r.QMAX(k) = q;
    r.DXMAX(k) = w.DISTR;
    for (Array<double>* a : {&r.CHIDMW, &r.CHINMW, &r.CHI3MW, &r.CHIDML, &r.CHINML, &r.CHI3ML}) (*a)(k) = 0.0;
    r.SYMAX(k) = w.SY;
    if (stable_case(s, w)) {
        r.UMAX(k) = w.UEFF;
        r.SVMAX(k) = w.SVEFF;
        r.SWMAX(k) = w.SWEFF;
        r.HEMAX(k) = w.HE;
        r.SZMAX(k) = w.SZ;
        r.HSBLMX(k) = w.HSBL;
    } else {
        r.UMAX(k) = w.UEFFD;
        r.U3MAX(k) = w.UEFF3;
        r.SY3MX(k) = w.SY3;
        r.HSBLMX(k) = w.HPEN;
        if (w.PPF > 0.999) {
            r.SVMAX(k) = w.SVEFF3;
            r.SWMAX(k) = w.SWEFF3;
            r.HEMAX(k) = w.HSP + w.DHP3;
        } else {
            r.SVMAX(k) = w.SVEFFD;
            r.SWMAX(k) = w.SWEFFD;
            r.HEMAX(k) = w.HSP + w.DHP1;
        }
    }
}

void evalfl(State& s, const Work& w)
{
    const Results& r = s.res;
    const Met& m = s.met;
    const int isrc = w.ISRC, unit = s.out.IELUNT(isrc);
    const bool stable = stable_case(s, w);
    const bool penetrated = m.UNSTAB && m.ZI > w.HS && w.PPF > 0.999;
    double obulen = m.OBULEN;
    if (m.URBSTAB && w.IURB >= 1) {
        obulen = s.urb.URBOBULEN(w.IURB);
        if (s.urb.L_MORNINGTRANS(w.IURB)) obulen = std::abs(obulen);
    }
    const double n24 = m.WSTAR >= TINY ? w.FB / (w.UP * m.WSTAR * m.WSTAR * m.ZI) : NONE;
    for (int k = 1; k <= s.rec.NUMARC; ++k) {
        const double cwi = stable ? r.SYMAX(k) * s.cst.SRT2PI * r.ARCCL(k) : 0.0;
        const double cwi_u = stable ? cwi * r.UMAX(k) * std::max(r.HEMAX(k), m.ZI) : 0.0;
        const double n22 =
            m.OBULEN < 0.0 && r.UMAX(k) >= TINY && m.ZI >= TINY ? r.DXMAX(k) * m.WSTAR / (r.UMAX(k) * m.ZI) : NONE;
        const double n23 = m.ZI >= TINY ? r.HEMAX(k) / m.ZI : NONE;
        const platform::Status st = s.io.write(
            unit, EVAL_FORMAT,
            {s.src.SRCID(isrc).view(), m.KURDAT, s.rec.ARCID(k).view(),
             r.ARCMAX(k), r.QMAX(k), cwi, cwi_u,
             r.DXMAX(k), penetrated ? r.U3MAX(k) : r.UMAX(k), r.SVMAX(k), r.SWMAX(k),
             penetrated ? r.SY3MX(k) : r.SYMAX(k), r.HEMAX(k),
             obulen, m.ZI, m.USTAR, m.OBULEN < 0.0 ? m.WSTAR : r.SZMAX(k), w.FB, w.FM,
             m.BOWEN, w.PPF, r.CHIDML(k), r.CHINML(k), r.CHI3ML(k), n22,
             n23, n24, s.src.AHS(isrc), r.ARCCL(k), w.AFV, r.HSBLMX(k)});
        if (!platform::ok(st)) {
            char hint[16];
            std::snprintf(hint, sizeof hint, "EVALF%03d", unit);
            errhdl(s, s.rs.PATH.view(), "EVALFL", "E", "520", hint);
            s.msg.RUNERR = true;
            return;
        }
    }
}

}  // namespace plumex
