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
bool stable_case(const State& s, double hs) { return s.met.STABLE || hs >= s.met.ZI; }

EvalSource eval_source(const SourceWork& w) { return {w.ISRC, w.IURB, w.HS, w.PPF, w.FB, w.FM, w.UP, w.AFV}; }

// The held records of source isrc, made room for.
HeldEval& held(State& s, int isrc)
{
    // HELDEVAL grows to NUMSRC on first use, which can move its elements, so a reference taken
    // earlier does not outlive that growth. A changed NUMREC replaces the held candidates by empty
    // ones.
    std::vector<HeldEval>& h = s.res.HELDEVAL;
    if (h.size() < static_cast<std::size_t>(s.src.NUMSRC)) h.resize(static_cast<std::size_t>(s.src.NUMSRC));
    HeldEval& e = h.at(static_cast<std::size_t>(isrc - 1));
    if (e.arcs.size() != static_cast<std::size_t>(s.rec.NUMREC)) e.arcs.assign(static_cast<std::size_t>(s.rec.NUMREC), {});
    return e;
}

}  // namespace

void evlini(State& s)
{
    Results& r = s.res;
    // Zero is also the threshold of evalck: an arc where no candidate is above zero keeps these
    // zeros and still gets its record.
    for (Array<double>* a : {&r.ARCMAX, &r.QMAX, &r.DXMAX, &r.UMAX, &r.SVMAX, &r.SWMAX, &r.SYMAX, &r.SY3MX,
                             &r.U3MAX, &r.HEMAX, &r.ARCCL, &r.SZMAX, &r.CHIDMW, &r.CHINMW, &r.CHI3MW,
                             &r.CHIDML, &r.CHINML, &r.CHI3ML, &r.HSBLMX})
        a->fill(0.0);
}

ArcValues arc_values(const State& s, const SourceWork& src, const ReceptorWork& w)
{
    ArcValues a;
    const int k = s.rec.NDXARC(w.IREC);
    if (k == 0) return a;
    const double q = s.opt.EMIFAC(1) * src.QTK;
    // Both early returns come before arc is set, and evalck skips arc 0. A set arc therefore
    // guarantees a nonzero q for the divisions here and in evalck_converted.
    if (q == 0.0) return a;
    a.arc = k;
    a.q = q;
    a.v = w.HRVAL[0] / q;
    a.dx = w.DISTR;
    a.sy = w.SY;
    a.stable = stable_case(s, src.HS);
    if (a.stable) {
        a.u = w.UEFF;
        a.sv = w.SVEFF;
        a.sw = w.SWEFF;
        a.he = w.HE;
        a.sz = w.SZ;
        a.hsbl = w.HSBL;
    } else {
        a.u = w.UEFFD;
        a.u3 = w.UEFF3;
        a.sy3 = w.SY3;
        a.hsbl = w.HPEN;
        // A PPF of 0.9995 takes SVEFF3, SWEFF3 and DHP3, while exactly 0.999 still takes SVEFFD,
        // SWEFFD and DHP1.
        const bool penetrated = src.PPF > 0.999;
        a.sv = penetrated ? w.SVEFF3 : w.SVEFFD;
        a.sw = penetrated ? w.SWEFF3 : w.SWEFFD;
        a.he = src.HSP + (penetrated ? w.DHP3 : w.DHP1);
    }
    return a;
}

void evalck(State& s, const ArcValues& a)
{
    const int k = a.arc;
    if (k == 0) return;
    Results& r = s.res;
    // The negated test also turns away a NaN value, which a test for a.v <= ARCMAX would let
    // through.
    if (!(a.v > r.ARCMAX(k))) return;
    r.ARCMAX(k) = a.v;
    r.ARCCL(k) = a.v;
    r.QMAX(k) = a.q;
    r.DXMAX(k) = a.dx;
    for (Array<double>* c : {&r.CHIDMW, &r.CHINMW, &r.CHI3MW, &r.CHIDML, &r.CHINML, &r.CHI3ML}) (*c)(k) = 0.0;
    r.SYMAX(k) = a.sy;
    r.UMAX(k) = a.u;
    r.SVMAX(k) = a.sv;
    r.SWMAX(k) = a.sw;
    r.HEMAX(k) = a.he;
    r.HSBLMX(k) = a.hsbl;
    if (a.stable) {
        r.SZMAX(k) = a.sz;
    } else {
        r.U3MAX(k) = a.u3;
        r.SY3MX(k) = a.sy3;
    }
}

void evalck(State& s, const Work& w) { evalck(s, arc_values(s, w, w)); }

void evalfl(State& s, const Work& w) { evalfl(s, eval_source(w)); }

void evalfl(State& s, const EvalSource& w)
{
    const Results& r = s.res;
    const Met& m = s.met;
    const int isrc = w.ISRC, unit = s.out.IELUNT(isrc);
    const bool stable = stable_case(s, w.HS);
    const bool penetrated = m.UNSTAB && m.ZI > w.HS && w.PPF > 0.999;
    double obulen = m.OBULEN;
    // Only the written length changes for an urban source; n22 and the choice between WSTAR and
    // SZMAX below still test m.OBULEN.
    if (m.URBSTAB && w.IURB >= 1) {
        obulen = s.urb.URBOBULEN(w.IURB);
        if (s.urb.L_MORNINGTRANS(w.IURB)) obulen = std::abs(obulen);
    }
    // With FB 10, UP 5, WSTAR 2 and ZI 500 this gives 10 / (5 x 4 x 500) = 0.001; a WSTAR below
    // TINY gives NONE instead of a division by zero.
    const double n24 = m.WSTAR >= TINY ? w.FB / (w.UP * m.WSTAR * m.WSTAR * m.ZI) : NONE;
    for (int k = 1; k <= s.rec.NUMARC; ++k) {
        const double cwi = stable ? r.SYMAX(k) * s.cst.SRT2PI * r.ARCCL(k) : 0.0;
        const double cwi_u = stable ? cwi * r.UMAX(k) * std::max(r.HEMAX(k), m.ZI) : 0.0;
        // DXMAX 1000, WSTAR 2, UMAX 4 and ZI 500 give 1. An arc without a maximum has UMAX 0 and
        // so gets NONE.
        const double n22 =
            m.OBULEN < 0.0 && r.UMAX(k) >= TINY && m.ZI >= TINY ? r.DXMAX(k) * m.WSTAR / (r.UMAX(k) * m.ZI) : NONE;
        const double n23 = m.ZI >= TINY ? r.HEMAX(k) / m.ZI : NONE;
        // The items must keep the order of EVAL_FORMAT: three identifying items, then the 28
        // numbers, with its literal zeros falling between ARCCL and AFV.
        const platform::Status st = s.io.write(
            unit, EVAL_FORMAT,
            {s.src.SRCID(isrc).view(), m.KURDAT, s.rec.ARCID(k).view(),
             r.ARCMAX(k), r.QMAX(k), cwi, cwi_u,
             r.DXMAX(k), penetrated ? r.U3MAX(k) : r.UMAX(k), r.SVMAX(k), r.SWMAX(k),
             penetrated ? r.SY3MX(k) : r.SYMAX(k), r.HEMAX(k),
             obulen, m.ZI, m.USTAR, m.OBULEN < 0.0 ? m.WSTAR : r.SZMAX(k), w.FB, w.FM,
             m.BOWEN, w.PPF, r.CHIDML(k), r.CHINML(k), r.CHI3ML(k), n22,
             n23, n24, s.src.AHS(isrc), r.ARCCL(k), w.AFV, r.HSBLMX(k)});
        // The first failure ends the source's records for the hour, so later arcs are not tried.
        // Unit 7 gives the hint EVALF007.
        if (!platform::ok(st)) {
            char hint[16];
            std::snprintf(hint, sizeof hint, "EVALF%03d", unit);
            errhdl(s, s.rs.PATH.view(), "EVALFL", "E", "520", hint);
            s.msg.RUNERR = true;
            return;
        }
    }
}

void hold_candidate(State& s, const Work& w)
{
    ArcValues a = arc_values(s, w, w);
    a.v = 0.0;  // until the conversion gives the value
    held(s, w.ISRC).arcs.at(static_cast<std::size_t>(w.IREC - 1)) = a;
}

void hold_records(State& s, const Work& w)
{
    HeldEval& e = held(s, w.ISRC);
    // Candidates alone write nothing: evalfl_held makes records only for a source marked here.
    e.pending = true;
    e.src = eval_source(w);
}

void evalck_converted(State& s, int irec, int isrc, double value)
{
    std::vector<HeldEval>& h = s.res.HELDEVAL;
    if (isrc < 1 || static_cast<std::size_t>(isrc) > h.size()) return;
    HeldEval& e = h[static_cast<std::size_t>(isrc - 1)];
    if (!e.pending || irec < 1 || static_cast<std::size_t>(irec) > e.arcs.size()) return;
    ArcValues& a = e.arcs[static_cast<std::size_t>(irec - 1)];
    // A converted value of 12 with q 3 becomes 4.
    if (a.arc != 0) a.v = value / a.q;
}

void evalfl_held(State& s)
{
    for (HeldEval& e : s.res.HELDEVAL) {
        if (e.pending) {
            // The sources share the arc arrays, so these are cleared before each one. evalfl reads
            // the met values from the state, which must still be those of the held hour.
            evlini(s);
            for (const ArcValues& a : e.arcs) evalck(s, a);
            evalfl(s, e.src);
            e.pending = false;
        }
        // Done for sources that are not pending as well, so no candidate carries over into a later
        // hour.
        std::fill(e.arcs.begin(), e.arcs.end(), ArcValues{});
    }
}

}  // namespace plumex
