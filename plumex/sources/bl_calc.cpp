// The buoyant-line driver.
#include "plumex/sources/bl_calc.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "plumex/plume/bl_gauss.hpp"
#include "plumex/plume/bl_rise.hpp"
#include "plumex/plume/bl_sigmas.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/results/evsums.hpp"
#include "plumex/results/sums.hpp"
#include "plumex/sources/driver.hpp"

namespace plumex {

namespace {

// By stability class 1 to 6: the wind-profile exponent and the terrain
// factor; the potential-temperature gradient of classes 5 and 6 (K/m).
constexpr std::array<double, 6> WSPEXP{0.10, 0.15, 0.20, 0.25, 0.30, 0.30};
constexpr std::array<double, 6> TERAN{0.5, 0.5, 0.5, 0.5, 0.3, 0.3};
constexpr std::array<double, 2> DTHTA{0.02, 0.035};

constexpr int LAST = BL_POINTS;        // the last point of a line
constexpr int FIRST_STAGE_PASSES = 6;  // the last adds the 64 even points
constexpr int LAST_PASS = 13;
constexpr int REPORT_EVERY = 100;  // failures between two counts on the debug file

std::size_t at(int kst) { return static_cast<std::size_t>(kst - 1); }

// Length of line l along the x axis of the line frame (DEL).
double line_length(const BlineParms& l) { return l.LN_X2R - l.LN_X1R; }

// The values of one line for the hour.
struct Line {
    int i = 0;
    double HS = 0, ZS = 0;
    double UL = 0;  // wind at the release height
    double XVY = 0, XVZ = 0;
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    double FACT = 0, SEG = 0;
};

// One receptor's integration along one line.
struct Receptor {
    int irec = 0;
    double XR = 0, YR = 0, ZR = 0;
    bool inside = false, near = false;
    int count = 0;  // points that reached the kernel; 999 waives the rule of two
    BlPointValues FTSAVE{};
};

// The decay coefficient of the group, from its first line's source.
double group_decay(const State& s, int isrc)
{
    const Options& o = s.opt;
    const bool so2 = o.POLLUT == "SO2";
    if (so2 && s.src.URBSRC(isrc) == "N") return 0.0;
    if (so2 && s.urb.URBAN && s.src.URBSRC(isrc) == "Y") return o.DECOEF;
    return o.DFAULT ? 0.0 : o.DECOEF;
}

// The line's source loaded into w (its rate QTK for the hour), and its
// values for the hour. The plume fields of w that the evaluation file
// reads and the lines do not compute are 0; the release height is the
// line's.
Line line_set_up(State& s, Work& w, const BlHour& h, int i)
{
    const BuoyantLine& b = s.bl;
    const BlineParms& l = b.BLINEPARMS(i);
    const Met& m = s.met;
    w.ISRC = l.LN_SRCNUM;
    clear_source_values(s, w);
    load_source(s, w);

    Line ln;
    ln.i = i;
    ln.HS = l.LN_HS;
    ln.ZS = l.LN_ELEV;
    ln.UL = m.UREF * std::pow(ln.HS / m.UREFHT, h.P);
    const double r0 = h.rise.R0 * 0.7978846;
    ln.XVZ = bl_xvz(r0, h.KST);
    ln.XVY = bl_xvy(0.5 * r0, h.KST);
    ln.XMIN = std::min(b.XS_RCS(i, 1), b.XS_RCS(i, LAST));
    ln.XMAX = std::max(b.XS_RCS(i, 1), b.XS_RCS(i, LAST));
    ln.YMIN = std::min(b.YS_RCS(i, 1), b.YS_RCS(i, LAST));
    ln.YMAX = std::max(b.YS_RCS(i, 1), b.YS_RCS(i, LAST));
    ln.FACT = w.QTK * 1.0e6 / (2.0 * ln.UL);
    ln.SEG = line_length(l) / (LAST - 1);

    std::vector<double> dqcor = std::move(w.DQCOR), wqcor = std::move(w.WQCOR);
    static_cast<ReceptorWork&>(w) = ReceptorWork{};
    w.DQCOR = std::move(dqcor);
    w.WQCOR = std::move(wqcor);
    w.HS = ln.HS;
    w.ZS = ln.ZS;
    w.HSP = w.PPF = w.FB = w.FM = w.AFV = 0.0;
    w.IURB = 0;
    w.UP = ln.UL;
    return ln;
}

// The kernel at the line point (xp, yp), the element's rise taken from
// point kr. The first stage skips points laterally beyond 4 sigma-y and,
// in classes 1 to 4, plumes above the mixing height, and marks the
// receptor near once a point lies within one sigma-y.
double kernel(const BuoyantLine& b, const BlHour& h, const Line& ln, Receptor& rc, double xp, double yp, int kr,
              bool first)
{
    const double downx = rc.XR - xp;
    const double dy = rc.YR - yp;
    const double xy = (1000.0 * ln.XVY + downx) / 1000.0;
    const double xz = (1000.0 * ln.XVZ + downx) / 1000.0;
    // At a distance of 0 the spreads are 0 (or not numbers): no value.
    if (xy <= 0.0 || xz <= 0.0) return 0.0;
    double sy = 0.0, sz = 0.0;
    bl_dbtsig(xz, xy, h.KST, sy, sz);
    if (first) {
        if (std::abs(dy) > 4.0 * sy) return 0.0;
        if (std::abs(dy) < sy) rc.near = true;
    }
    const double hh = ln.HS + bl_zrise(b, h.rise, ln.i, kr, rc.irec);
    const double heff = hh - (1.0 - TERAN[at(h.KST)]) * std::min(hh, rc.ZR);
    if (first && heff > h.ZI && h.KST <= 4) return 0.0;
    const double g = bl_gauss(h.KST, h.ZI, dy, sy, sz, heff);
    ++rc.count;
    return (1.0 - downx * h.D / ln.UL) * g;
}

enum class Outcome { none, accepted, unconverged };

// The convergence test of a pass: absolute (in the line's units) or relative.
bool settled(const Line& ln, double tn, double t)
{
    const double change = std::abs(tn - t);
    return ln.FACT * change < 0.1 || (tn != 0.0 && change / tn < 0.02);
}

// The line's integral at the receptor (in t, times FACT its value): the
// trapezoid rule on the line's points by successive halving, then the
// sub-division of the segments that bracket its non-zero values.
Outcome integrate(const BuoyantLine& b, const BlHour& h, const Line& ln, Receptor& rc, double& t)
{
    const int i = ln.i;
    auto point = [&](int k) {
        double& f = rc.FTSAVE[static_cast<std::size_t>(k - 1)];
        f = 0.0;
        const double xp = b.XS_RCS(i, k);
        if (xp < rc.XR) f = kernel(b, h, ln, rc, xp, b.YS_RCS(i, k), k, true);
        return f;
    };
    t = point(1) / 2.0 + point(65) + point(LAST) / 2.0;
    if (t <= 0.0 && !rc.inside) return Outcome::none;

    int it = 1;
    for (; it <= FIRST_STAGE_PASSES; ++it) {
        const int spacing = (LAST - 1) >> it;
        double sum = 0.0;
        for (int k = spacing / 2 + 1; k < LAST; k += spacing) sum += point(k);
        const double tn = t / 2.0 + sum / static_cast<double>(1 << it);
        const bool tested = !(rc.inside && !rc.near);
        const bool accepted = tested && settled(ln, tn, t) && rc.count > 1;
        t = tn;
        if (accepted) return Outcome::accepted;
    }

    int i1 = 0, i2 = 0, flag = 0;
    bl_sort(rc.FTSAVE, i1, i2, flag);
    if (flag == 999) {
        t = 0.0;
        return Outcome::none;
    }
    for (int m = 1; it <= LAST_PASS; ++it) {
        double sum = 0.0;
        for (int j = i1; j < i2; ++j) {
            const double x0 = b.XS_RCS(i, j), y0 = b.YS_RCS(i, j);
            const double dx = b.XS_RCS(i, j + 1) - x0, dyl = b.YS_RCS(i, j + 1) - y0;
            for (int q = 1; q <= m; ++q) {
                const double frac = static_cast<double>(q) / (m + 1);
                sum += kernel(b, h, ln, rc, x0 + dx * frac, y0 + dyl * frac, j, false);
            }
        }
        const double tn = t / 2.0 + sum / static_cast<double>(1 << it);
        const bool converged = settled(ln, tn, t);
        t = tn;
        if (converged && rc.count > 1) return Outcome::accepted;
        // Converged on too few points: the sub-division starts again.
        m = converged ? 1 : 2 * m;
    }
    return Outcome::unconverged;
}

// The receptor's state for the line, or false when the line cannot reach
// it: a receptor on the group's footprint, one at or upwind of the line's
// most upwind point, one beyond the lateral band.
bool receptor_set_up(const State& s, const BlHour& h, const Line& ln, int irec, Receptor& rc)
{
    const BuoyantLine& b = s.bl;
    rc.irec = irec;
    rc.XR = b.XR_RCS(irec);
    rc.YR = b.YR_RCS(irec);
    if (ln.XMIN >= rc.XR || b.BL_RFLAG(irec)) return false;
    double sy = 0.0;
    bl_sigmay((rc.XR - ln.XMIN) / 1000.0, h.KST, sy);
    const double lo = ln.YMIN - 4.0 * sy, hi = ln.YMAX + 4.0 * sy;
    if (rc.YR < lo || rc.YR > hi || rc.YR < lo + ln.SEG || rc.YR > hi - ln.SEG) return false;
    rc.inside = ln.YMIN <= rc.YR && rc.YR <= ln.YMAX;
    rc.near = false;
    rc.count = 0;
    if (rc.XR < ln.XMAX && h.ITHETA % 90 != 0) {
        // Where the line crosses the receptor's y: downwind of it, the rule
        // of two contributing points is waived.
        const int i = ln.i;
        const double x1 = b.XS_RCS(i, 1), y1 = b.YS_RCS(i, 1);
        const double dy = b.YS_RCS(i, LAST) - y1;
        if (dy != 0.0) {
            const double xl = x1 + (rc.YR - y1) * (b.XS_RCS(i, LAST) - x1) / dy;
            if (xl > rc.XR) rc.count = 999;
        }
    }
    rc.ZR = s.rec.AZELEV(geometry_index(s, irec)) - ln.ZS;
    return true;
}

// The line's value at receptor irec into PARTCH and CHIBL, and through
// HRVAL to the store of ARM2, or to the sums, and to the evaluation file.
void hand_over(State& s, Work& w, int irec, double value)
{
    const int ntyp = s.opt.NUMTYP;
    for (int t = 0; t < ntyp; ++t) w.HRVAL[static_cast<std::size_t>(t)] = value;
    if (s.opt.ARM2) {
        for (int t = 1; t <= ntyp; ++t) s.calc.CHI(irec, w.ISRC, t) = w.HRVAL[static_cast<std::size_t>(t - 1)];
        w.HRVAL.fill(0.0);
    }
    if (s.sz.EVONLY) {
        // All the lines are computed together: only those of the event's
        // group join its sums (under ARM2 after the conversion).
        if (!s.opt.ARM2 && s.grp.IGROUP(w.ISRC, s.ev.IDXEV(s.ev.IEVENT)) == 1) ev_sumval(s, w);
    } else {
        sumval(s, w);
    }
    // Under ARM2 the converted value goes to the evaluation file.
    if (s.src.EVAL(w.ISRC) && s.opt.ARM2) {
        hold_candidate(s, w);
    } else if (s.src.EVAL(w.ISRC)) {
        evalck(s, w);
    }
    w.HRVAL.fill(0.0);
}

void no_convergence_records(const State& s, Work& w, BlHour& h, int irec)
{
    const int u = s.fil.DBGUNT;
    dbg_rec(s, w.sink, u, DebugFormat::bl_no_convergence, {irec, s.calc.CHIBL(irec)});
    ++h.failures;
    if (h.failures % REPORT_EVERY == 0) dbg_rec(s, w.sink, u, DebugFormat::bl_failures, {h.failures});
}

// Line i at every receptor; false when the run must stop.
bool line_values(State& s, Work& w, BlHour& h, int i)
{
    const Line ln = line_set_up(s, w, h, i);
    // A line that emits nothing this hour has nothing to add (as a point
    // source without emissions): no values, no evaluation-file records. Its
    // plume need not exist: an hour without buoyancy has no rise to compute.
    if (w.QTK == 0.0) return !flush_source(s, w);
    const bool eval = s.src.EVAL(w.ISRC);
    if (eval) evlini(s);
    BuoyantLine& b = s.bl;
    Receptor rc;
    for (int irec = 1; irec <= s.rec.NUMREC; ++irec) {
        w.IREC = irec;
        w.PARTCH = 0.0;
        if (!receptor_set_up(s, h, ln, irec, rc)) continue;
        double t = 0.0;
        const Outcome o = integrate(b, h, ln, rc, t);
        if (o == Outcome::none) continue;
        // A receptor that did not converge takes its last estimate.
        w.PARTCH = t * ln.FACT;
        s.calc.CHIBL(irec) += w.PARTCH;
        if (o == Outcome::unconverged && s.ctl.DEBUG) no_convergence_records(s, w, h, irec);
        hand_over(s, w, irec, w.PARTCH);
    }
    if (flush_source(s, w)) return false;
    if (eval && s.opt.ARM2) {
        hold_records(s, w);
    } else if (eval) {
        evalfl(s, w);
    }
    return !s.msg.RUNERR;
}

}  // namespace

void bl_rotate2(BuoyantLine& b, double wdref, double& theta, int& itheta, int numrec)
{
    theta = 360.0 - (wdref + b.TCOR);
    if (theta < 0.0) theta += 360.0;
    theta = std::fmod(theta, 360.0);
    itheta = static_cast<int>(std::lround(theta));

    const int n = b.NBLINES;
    for (int i = 1; i <= n; ++i) {
        const BlineParms& l = b.BLINEPARMS(i);
        const double step = line_length(l) / (LAST - 1);
        b.XS_SCS(i, 1) = l.LN_X1R;
        for (int k = 2; k <= LAST; ++k) b.XS_SCS(i, k) = b.XS_SCS(i, k - 1) + step;
    }
    const int line = theta < 180.0 ? 1 : n;
    const int point = theta >= 90.0 && theta < 270.0 ? LAST : 1;
    const double x0 = b.XS_SCS(line, point), y0 = b.YS_SCS(line);

    const double c = std::cos(theta / 57.29578), sn = std::sin(theta / 57.29578);
    auto turn = [c, sn](double x, double y, double& xo, double& yo) {
        xo = x * c + y * sn;
        yo = y * c - x * sn;
    };
    for (int i = 1; i <= n; ++i) {
        const double y = b.YS_SCS(i) - y0;
        for (int k = 1; k <= LAST; ++k) turn(b.XS_SCS(i, k) - x0, y, b.XS_RCS(i, k), b.YS_RCS(i, k));
    }
    for (int r = 1; r <= numrec; ++r) turn(b.XR_SCS(r) - x0, b.YR_SCS(r) - y0, b.XR_RCS(r), b.YR_RCS(r));
}

BlHour bl_hour(State& s, int isrc)
{
    BlHour h;
    h.D = group_decay(s, isrc);
    BuoyantLine& b = s.bl;
    const Met& m = s.met;
    const double pi = s.cst.PI;
    h.KST = m.KST;
    h.ZI = s.urb.URBAN ? m.ZIRUR : m.ZI;
    if (s.src.QFLAG(b.BLINEPARMS(1).LN_SRCNUM) == "HOURLY") {
        double sum = 0.0;
        for (int i = 1; i <= b.NBLINES; ++i) sum += s.src.AFP(b.BLINEPARMS(i).LN_SRCNUM);
        b.BLAVGFPRM = sum / b.NBLINES;
    }
    BlRise& r = h.rise;
    const double f = b.NBLINES * b.BLAVGFPRM / pi;
    r.BL_XFINAL = f <= 55.0 ? 49.0 * std::pow(f, 0.625) : 120.72 * std::pow(f, 0.4);
    r.XMATCH = r.BL_XFINAL;

    bl_rotate2(b, m.WDREF, h.THETA, h.ITHETA, s.rec.NUMREC);

    h.P = WSPEXP[at(h.KST)];
    const double u = m.UREF * std::pow(b.BLAVGBHGT / m.UREFHT, h.P);
    const double sp = h.KST >= 5 ? 9.80616 * DTHTA[at(h.KST) - 4] / m.BLTA : 0.0;
    const double ub = bl_wsc(b, r, h.KST, u, sp, h.P);
    bl_leng(b, r, h.THETA, ub, 1.0);

    if (h.KST <= 4) {
        r.BL_XFS = r.BL_XFB + r.BL_XFINAL;
    } else {
        const double a = 16.0 * ub * ub / sp - r.BL_XFB * r.BL_XFB / 3.0;
        const double x1 = a > 0.0 ? 0.5 * (r.BL_XFB + std::sqrt(a)) : std::pow(12.0 * r.BL_XFB * ub * ub / sp, 0.333333);
        r.BL_XFS = std::min(x1, pi * ub / std::sqrt(sp));
    }
    for (std::size_t k = 1; k <= 6; ++k) {
        r.BL_XDIST[k] = r.BL_XFB >= r.BL_XFS
                            ? r.BL_XFS
                            : r.BL_XFS - (r.BL_XFS - r.BL_XFB) * static_cast<double>(6 - k) / 5.0;
    }
    bl_rise(r, ub, h.KST, sp);
    return h;
}

void bl_calc(State& s, Work& w)
{
    const int isrc = w.ISRC;
    BuoyantLine& b = s.bl;
    s.calc.CHIBL.fill(0.0);
    w.PARTCH = 0.0;
    BlHour h = bl_hour(s, isrc);
    for (int i = 1; i <= b.NBLINES; ++i) {
        if (!line_values(s, w, h, i)) break;
    }
    w.ISRC = isrc;
}

}  // namespace plumex
