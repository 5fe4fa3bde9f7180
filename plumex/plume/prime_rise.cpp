// Numerical plume rise with the wake entry, and its debug tables.
#include "plumex/plume/prime_rise.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/plume/prime_dfsn.hpp"
#include "plumex/plume/prime_flow.hpp"
#include "plumex/plume/prime_sigma.hpp"
#include "plumex/plume/prime_wake.hpp"

namespace plumex {

namespace {

using F = PrimeFormat;

constexpr double max_wake_angle = 0.349065850398866;  // 20 degrees: the plume levels off

// Ambient values seen by the plume at a point: those of zmet with the wind
// speed and its shear reduced in the wake.
struct Seen {
    ZmetValues m;
    double uap = 0, duapdz = 0;
};

// ipos is the class from position(). Outside the wake (4) the default WakeU, factor 1 and gradient
// 0, leaves the ambient wind as it is.
Seen seen_at(const State& s, const PrimeWork& p, double xb, double yb, double z, int ipos)
{
    Seen a;
    a.m = zmet(s, z);
    WakeU f;
    if (ipos <= 3) f = wake_u(s, p, xb, yb, z);
    a.uap = a.m.ua * f.ufac;
    // Product rule: the plume sees both the ambient shear, scaled down, and the gradient of the
    // wake factor itself.
    a.duapdz = a.m.dudz * f.ufac + a.m.ua * f.dufac;
    return a;
}

using Vec = std::array<double, 7>;  // m, Mx, Mz, H, Z, X, Y

// The plume element from an integration vector, with the ambient values a.
void unpack(PrimeWork& p, const Vec& q, const Seen& a)
{
    // The inverse of the vector built in numrise: q[1] and q[3] are excesses over the ambient, so
    // the ambient wind and temperature are added back. The order matters, since R needs DEN and
    // USC, and DEN needs TP. V is not part of the vector and stays as the caller set it.
    const double m = q[0];
    p.U = q[1] / m + a.uap;
    p.W = q[2] / m;
    p.USC = std::sqrt(p.U * p.U + p.W * p.W);
    // The plume is kept no more than 10 degrees colder than the air, which also bounds the density
    // below.
    p.TP = std::max(q[3] / m + a.m.ta, a.m.ta - 10.0);
    p.DEN = a.m.ra * a.m.ta / p.TP;
    // Solves m = DEN * USC * R^2 for the radius.
    p.R = std::sqrt(m / (p.DEN * p.USC));
    p.PHI = std::atan(p.W / p.U);
    p.Z = q[4];
    p.X = q[5];
    p.Y = q[6];
}

// Spreads of the plume where it enters the wake, with the buoyancy-induced
// part of the rise so far.
void entry_spreads(const State& s, Work& w, double h, double& szi, double& syi)
{
    // The buoyancy-induced variance is (dz / 3.5)^2, added in quadrature: a rise of 7 m gives 4
    // m2, so a spread of 3 m becomes sqrt(9 + 4) = 3.6 m. Z is the plume's own height, without the
    // streamline descent, so that descent does not reduce dz.
    const PrimeWork& p = w.prm;
    const double dz = p.Z - std::max(h, s.prime.ZMIN);
    const double s0 = dz > 0.0 ? (dz / 3.5) * (dz / 3.5) : 0.0;
    // With no travel downwind there is no ambient spread to look up, and the buoyant part stands
    // alone.
    if (p.X <= 0.0) {
        szi = syi = std::sqrt(s0);
    } else {
        const double sz = sigzpr(s, w, w, w.sink, p.X, p.Z);
        const double sy = sigypr(s, w, w, w.sink, p.X, p.Z);
        szi = std::sqrt(sz * sz + s0);
        syi = std::sqrt(sy * sy + s0);
    }
}

// Where the error lines of the integration go: the debug file when it is
// open, else the report.
int error_unit(const State& s, int unit)
{
    return s.io.units.is_open(unit) ? unit : s.fil.IOUNIT;
}

}  // namespace

ZmetValues zmet(const State& s, double z)
{
    const Met& m = s.met;
    // k is the 1-based lower level of the layer. The clamp keeps both k - 1 and k valid as array
    // indexes, also for heights below or above the grid.
    const int k = std::clamp(grid_level(m, z), 1, MXGLVL - 1);
    const auto at = [&](const std::array<double, MXGLVL>& g) {
        return gintrp(m.GRIDHT[k - 1], g[k - 1], m.GRIDHT[k], g[k], z);
    };
    ZmetValues v;
    v.ua = std::max(at(m.GRIDWS), s.opt.WSMIN);
    v.ra = at(m.GRIDRHO);
    // The grid holds potential temperature; the adiabatic lapse over the height above the base
    // ZBASE turns it into actual temperature.
    v.ta = at(m.GRIDPT) - (z + m.ZBASE) * s.prime.ADIA;
    // One slope serves the whole layer, so neighbouring grid heights must differ. The WSMIN floor
    // on the speed does not alter it.
    v.dudz = (m.GRIDWS[k] - m.GRIDWS[k - 1]) / (m.GRIDHT[k] - m.GRIDHT[k - 1]);
    v.dpdz = at(m.GRIDTG);
    return v;
}

// Derivatives of the integration vector per metre of arc length, in the order of Vec: mass, the
// two momenta, heat, then Z, X and Y. It only reads the element, so numrise can call it for the
// predictor and again for the corrector.
std::array<double, 7> rate(const State& s, const PrimeWork& p, double uap, double duapdz, double ra,
                           double dpdz, double ta, double drdx)
{
    constexpr double alpha = 0.11, beta = 0.6;
    const double r2 = p.R * p.R;
    // Air is drawn in by the speed difference along the plume's axis (alpha) and by the wind
    // component across it (beta). A vertical plume takes nearly the full wind through beta; a
    // level one moving at wind speed entrains almost nothing.
    const double entrain = 2.0 * p.R * ra *
                           (alpha * std::fabs(p.USC - uap * p.U / p.USC) + beta * std::fabs(uap * std::sin(p.PHI)));
    const double t2 = p.TP * p.TP, a2 = ta * ta;
    return {
        std::max(2.0 * p.R * ra * uap * drdx, entrain),
        -duapdz * r2 * p.DEN * p.W,
        s.prime.GRAVI * r2 * (ra - p.DEN),
        -dpdz * r2 * p.DEN * p.W - s.prime.RP * p.R * (t2 * t2 - a2 * a2),
        p.W / p.USC,
        p.U / p.USC,
        p.V / p.USC,
    };
}

// Growth of the plume radius with distance, from the table left by the last wake calculation.
// Outside the table it must be 0: numgrad alone would carry the end values on. The NWAK test comes
// first because an empty table has no last entry to read.
double wake_drdx(const PrimeWork& p, double x)
{
    const auto n = static_cast<std::size_t>(p.NWAK);
    if (p.NWAK < 2 || x < p.XWAK[0] || x > p.XWAK[n - 1]) return 0.0;
    return numgrad(x, std::span<const double>(p.XWAK.data(), n), std::span<const double>(p.DRWAK.data(), n));
}

// Distance to final rise and neutral rise height, by momentum when fb is 0 or less and by buoyancy
// otherwise. ubar must be positive; start passes at least 1.
FinalRise final_rise(double fb, double r, double w, double ubar)
{
    FinalRise f;
    const double y = w / ubar;
    // The two forms meet at y = 1, where 8 r (1 + 3)^2 = 128 r. For y = 3 the distance is 8 r * 3
    // * 4 = 96 r.
    f.xmom = y > 1.0 ? 8.0 * r * y * (1.0 + 3.0 / y) * (1.0 + 3.0 / y) : 128.0 * r;
    if (fb <= 0.0) {
        f.xfin = f.xmom;
        f.znf = 6.0 * r * w / ubar;
    } else if (fb < 55.0) {
        // A weakly buoyant plume is followed at least as far as its momentum would carry it.
        f.xfin = std::max(49.0 * std::pow(fb, 0.625), f.xmom);
        f.znf = 21.425 * std::pow(fb, 0.75) / ubar;
    } else {
        f.xfin = 119.0 * std::pow(fb, 0.4);
        f.znf = 38.71 * std::pow(fb, 0.6) / ubar;
    }
    return f;
}

// Number and spacing of the points that continue the trajectory over d15. The spacing is that of
// the tabulated steps, widened when the free places would not reach: with d15 = 100, 40 places and
// nstep * ds = 2, dx becomes 2.5 and all 40 are used. The count is truncated, so the end may fall
// short by less than dx.
int extension_points(double d15, int nn, double ds, int nstep, double& dx)
{
    dx = 0.0;
    if (d15 <= 0.0 || nn >= PRIME_MXNW) return 0;
    const int room = PRIME_MXNW - nn;
    dx = std::max(d15 / room, nstep * ds);
    return std::min(static_cast<int>(d15 / dx), room);
}

// Fits np points into tables of the size of xtr, by plain copy when they fit and by thinning
// otherwise. Either way the final table entry is the last point with the final yf and rf when
// thinned or padded. np must be at least 1, because the last point is read at once.
void reduce_trajectory(const Trajectory& t, int np, double yf, double rf, std::span<double> xtr,
                       std::span<double> ytr, std::span<double> ztr, std::span<double> rtr)
{
    const int ntr = static_cast<int>(xtr.size());
    const auto last = static_cast<std::size_t>(np - 1);
    const double xl = t.x[last], zl = t.z[last];
    const auto put = [&](int j, std::size_t i) {
        const auto e = static_cast<std::size_t>(j - 1);
        xtr[e] = t.x[i];
        ytr[e] = t.y[i];
        ztr[e] = t.z[i];
        rtr[e] = t.r[i];
    };
    const auto put_last = [&](int j) {
        const auto e = static_cast<std::size_t>(j - 1);
        xtr[e] = xl;
        ytr[e] = yf;
        ztr[e] = zl;
        rtr[e] = rf;
    };
    if (ntr >= np) {
        for (int j = 1; j <= np; ++j) put(j, static_cast<std::size_t>(j - 1));
        // Padding with the last point keeps x from decreasing, and lookups near the end return the
        // final height.
        for (int j = np + 1; j <= ntr; ++j) put_last(j);
        return;
    }
    std::vector<int> idx(static_cast<std::size_t>(ntr));
    thin_points(np, ntr, idx);
    // thin_points gives 1-based points and fills only ntr - 1 entries; the last one is written
    // separately. Its condition m > ntr holds here because the other case has returned.
    for (int j = 1; j < ntr; ++j) put(j, static_cast<std::size_t>(idx[static_cast<std::size_t>(j - 1)] - 1));
    put_last(ntr);
}

namespace {

// The traces of the numerical rise, apart from its steps.

void trace_step_reset(const State& s, Work& w, int unit, double znf, double ds0)
{
    prm_rec(s, w.sink, unit, F::a, {"NUMRISE - initial step reset"});
    prm_rec(s, w.sink, unit, F::ds_reset, {"znf,ds0,ds  :", znf, ds0, w.prm.DS});
}

// Where the plume enters the wake: in a step of the rise, or on the
// extension along the streamlines.
void trace_wake_entry(const State& s, Work& w, int unit, bool in_step, double zshown, double xbe, double szi,
                      double syi)
{
    const PrimeWork& p = w.prm;
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::a, {"NUMRISE call to WAKE_DFSN"});
    if (in_step) {
        prm_rec(s, w.sink, unit, F::entry4, {"x,y,z,z+zcum: ", p.X, p.Y, p.Z, zshown});
        prm_rec(s, w.sink, unit, F::entry3, {"ds,u,w      : ", p.DS, p.U, p.W});
        prm_rec(s, w.sink, unit, F::entry2, {"xb,phi      : ", xbe, p.PHI});
        prm_rec(s, w.sink, unit, F::entry2, {"szi,syi     : ", szi, syi});
    } else {
        prm_rec(s, w.sink, unit, F::entry4, {"x,y,z,z+zcum:", p.X, p.Y, p.Z, zshown});
        prm_rec(s, w.sink, unit, F::entry2, {"xb,phi      :", xbe, p.PHI});
        prm_rec(s, w.sink, unit, F::entry2, {"szi,syi     :", szi, syi});
    }
}

// Step n of the rise (the first under the table's heading).
void trace_step(const State& s, Work& w, int unit, int n, double zeff, const Seen& a, double dzdx, int ipos, double h)
{
    const PrimeWork& p = w.prm;
    if (n == 1) {
        prm_rec(s, w.sink, unit, F::empty);
        prm_rec(s, w.sink, unit, F::step_head);
    }
    prm_rec(s, w.sink, unit, F::step_row,
            {n,     p.X,   p.Y,  zeff,  p.R,    p.U,    p.V,      p.W,      p.USC,
             p.PHI, p.DEN, p.TP, a.uap, a.m.ra, a.m.ta, a.duapdz, a.m.dpdz, (p.U / p.USC) * dzdx,
             0.0,   ipos,  zeff - h});
}

// A rise that needs more trajectory points than the tables hold.
void report_too_many_points(const State& s, Work& w, int eu, int np1)
{
    // Only writes the records; the caller sets ierr and ends the rise.
    prm_rec(s, w.sink, eu, F::blank);
    prm_rec(s, w.sink, eu, F::a, {"Error in Subr. NUMRISE -- NN too large:"});
    prm_rec(s, w.sink, eu, F::ai, {"                          NN   = ", np1});
    prm_rec(s, w.sink, eu, F::ai, {"                          MXNW = ", PRIME_MXNW});
    prm_rec(s, w.sink, eu, F::blank);
    prm_rec(s, w.sink, eu, F::a, {"Source parameters may be suspect."});
    prm_rec(s, w.sink, eu, F::a, {"Do not use Veldran procedure for "});
    prm_rec(s, w.sink, eu, F::a, {"capped/horizontal stacks with PRIME!"});
    prm_rec(s, w.sink, eu, F::blank);
}

// The rise as it ends.
struct RiseEnd {
    // xf is where the integration stopped, xl the end of the extended trajectory. delz is measured
    // to that end and so includes the streamline descent zcum.
    double texit, fb, fm, xfin, xf, d15, xl, yf, zl, delz, rf, zcum;
};
void trace_rise_end(const State& s, Work& w, int unit, const RiseEnd& e)
{
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::ar, {"      Initial Plume Temperature = ", e.texit});
    prm_rec(s, w.sink, unit, F::ar, {"             Buoyancy flux (FB) = ", e.fb});
    prm_rec(s, w.sink, unit, F::ar, {"             Momentum flux (FM) = ", e.fm});
    prm_rec(s, w.sink, unit, F::ar, {"  Neutral dist. to final rise   = ", e.xfin});
    prm_rec(s, w.sink, unit, F::ar, {"  Calc distance to final rise   = ", e.xf});
    prm_rec(s, w.sink, unit, F::ar, {"Distance from final rise to 15R = ", e.d15});
    prm_rec(s, w.sink, unit, F::ar, {"Total distance tabulated (XFIN) = ", e.xl});
    prm_rec(s, w.sink, unit, F::ar, {"    Final Y displacement (YFIN) = ", e.yf});
    prm_rec(s, w.sink, unit, F::ar, {"      Final plume height (ZFIN) = ", e.zl});
    prm_rec(s, w.sink, unit, F::ar, {"     Final plume rise (DELZFIN) = ", e.delz});
    prm_rec(s, w.sink, unit, F::ar, {"      Final plume radius (RFIN) = ", e.rf});
    prm_rec(s, w.sink, unit, F::ar, {"Cumul. streamline adj. (ZCUMUL) = ", e.zcum});
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::ar, {"    Fraction of plume in CAVITY = ", w.prm.FQCAV});
    prm_rec(s, w.sink, unit, F::blank);
}

// The trajectory of the plume's centre as the tables keep it.
void trace_trajectory(const State& s, Work& w, int unit, int ntr, std::span<const double> xtr,
                      std::span<const double> ytr, std::span<const double> ztr, std::span<const double> rtr)
{
    prm_rec(s, w.sink, unit, F::tr_head);
    for (int i = 1; i <= ntr; ++i) {
        const auto e = static_cast<std::size_t>(i - 1);
        prm_rec(s, w.sink, unit, F::tr_row, {i, xtr[e], ytr[e], ztr[e], rtr[e], 0.8 * rtr[e]});
    }
    prm_rec(s, w.sink, unit, F::blank);
}

// Puts the plume element at the source, finds the ambient values there and derives the fluxes and
// the neutral rise. The values go back through a because numrise starts its first step from them.
RiseStart start(const State& s, Work& w, double h, double reff, double texit, double vexit, bool capped,
                bool horiz, double dsfact, Seen& a)
{
    const Prime& c = s.prime;
    PrimeWork& p = w.prm;
    p.X = p.Y = p.V = 0.0;
    p.Z = std::max(h, c.ZMIN);
    p.S = 0.0;
    p.R = reff;
    p.W = vexit;
    // Not zero, since the angle is taken from W / U.
    p.U = 2.0e-6;
    p.TP = texit;

    // The plume is source-relative; the flow functions want distances from the building.
    const double xb = p.X - p.XBADJ, yb = p.Y - p.YBADJ;
    a = seen_at(s, p, xb, yb, p.Z, position(p, xb, yb, p.Z));

    RiseStart r;
    // A plume colder than the air counts as having no buoyancy, which sends final_rise to its
    // momentum branch.
    const double dT = std::max(p.TP - a.m.ta, 0.0);
    r.fb = c.GRAVI * p.W * p.R * p.R * dT / p.TP;
    r.fm = p.W * p.W * p.R * p.R * a.m.ta / p.TP;
    if (capped) {
        // Radius and speed change together so that R^2 U keeps the volume flux: dsfact = 2 gives
        // four times the area at a quarter of the speed. The buoyancy flux above must be taken
        // first, from the stack's own values.
        p.R = reff * dsfact;
        p.U = vexit / (dsfact * dsfact);
    } else if (horiz) {
        p.U = vexit;
    }
    if (capped || horiz) {
        // Almost no upward momentum is left, but W stays positive. The factor 1.0e-6 below is this
        // W squared.
        p.W = 0.001;
        r.fm = 1.0e-6 * p.R * p.R * a.m.ta / p.TP;
    }
    r.fr = final_rise(r.fb, p.R, p.W, std::max(a.uap, 1.0));
    return r;
}

}  // namespace

// The starting state alone, without the integration. It still overwrites the plume element in
// w.prm.
RiseStart rise_start(const State& s, Work& w, double h, double reff, double texit, double vexit, bool capped,
                     bool horiz, double dsfact)
{
    Seen a;
    return start(s, w, h, reff, texit, vexit, capped, horiz, dsfact, a);
}

// Integrates the rise step by step, starts the wake tables where the plume enters the wake,
// extends the path along the streamlines, and then reduces it to ntr points. The cavity fraction
// and the final wake tables come last because they need that reduced trajectory. On failure ierr
// is 1 and the output tables are not filled.
void numrise(const State& s, Work& w, bool dbg, double h, double reff, double texit, double vexit, int ntr,
             bool capped, bool horiz, double dsfact, std::span<double> xtr, std::span<double> ytr,
             std::span<double> ztr, std::span<double> rtr, bool& inwake, int& numwake, int& ierr, int unit)
{
    const Prime& c = s.prime;
    PrimeWork& p = w.prm;

    // Initialisation.
    Seen a;
    const RiseStart st = start(s, w, h, reff, texit, vexit, capped, horiz, dsfact, a);
    const double fb = st.fb, fm = st.fm;
    const FinalRise& fr = st.fr;
    ierr = 0;
    inwake = false;
    numwake = 0;
    // p.DS changes during the rise; this value is put back on every way out.
    const double ds0 = c.DS;
    p.DS = ds0;
    const double x15 = 15.0 * p.RB + p.XLB + p.XBADJ;  // 15 scale lengths beyond the building
    // Kept apart from the vector, so that q carries only the plume's own motion. The sum p.Z +
    // zcum is the height used to look up the flow.
    double zcum = 0.0;                                 // streamline descent so far
    double drdx = 0.0;
    int ipos = 4;

    // The first step covers at most half the neutral rise, so a small rise is still resolved: znf
    // = 4 limits it to 2 m. The loop lengthens it again.
    const double ds1 = fr.znf > 0.1 ? 0.5 * fr.znf : 0.05;
    if (p.DS > ds1) {
        p.DS = ds1;
        if (dbg) trace_step_reset(s, w, unit, fr.znf, ds0);
    }

    p.USC = std::sqrt(p.U * p.U + p.W * p.W);
    p.PHI = std::atan(p.W / p.U);
    int n = 1;
    p.DEN = a.m.ra * a.m.ta / texit;
    const double m0 = p.DEN * p.USC * p.R * p.R;
    // Horizontal momentum and heat are stored as excesses over the ambient values in a, which
    // unpack adds back.
    Vec q{m0, m0 * (p.U - a.uap), m0 * p.W, m0 * (p.TP - a.m.ta), p.Z, p.X, p.Y};

    std::vector<double> xt(PRIME_MXNW), yt(PRIME_MXNW), zt(PRIME_MXNW), rt(PRIME_MXNW);
    int nn = 0;
    double zeff = 0.0, xbe = 0.0, szi = 0.0, syi = 0.0;

    // Runs once, when inwake turns true; xbe, p.X and p.Z must be set before. The trajectory ahead
    // is not known yet, so the tables are built at the fixed height p.Z. They supply drdx during
    // the rise and are rebuilt at the end.
    const auto enter_wake = [&](bool in_step, double zshown) {
        entry_spreads(s, w, h, szi, syi);
        if (dbg) trace_wake_entry(s, w, unit, in_step, zshown, xbe, szi, syi);
        wake_dfsn(s, w, dbg, xbe, szi, syi, p.Z, unit);
        numwake = p.NWAK;
    };

    // The steps: a second-order predictor-corrector in the arc length.
    for (;;) {
        zeff = std::max(p.Z + zcum, c.ZMIN);
        const double xb = p.X - p.XBADJ, yb = p.Y - p.YBADJ;
        ipos = position(p, xb, yb, zeff);
        double dzdx = 0.0, dzs = 0.0;
        // The streamlines move the plume only outside the building and the cavity, and no farther
        // than x15.
        if (ipos >= 3 && p.X <= x15) {
            dzdx = zstream(p.HB, p.WB, p.XLB, p.RB, p.XLR, p.HR, xb, yb, zeff);
            // Horizontal part of the step times the slope: with U / USC = 0.8, a slope of -0.1 and
            // a step of 5 m, the plume descends 0.4 m.
            dzs = (p.U / p.USC) * dzdx * p.DS;
        }
        p.V = 0.0;
        const Vec k1 = rate(s, p, a.uap, a.duapdz, a.m.ra, a.m.dpdz, a.m.ta, drdx);
        Vec q1;
        for (std::size_t i = 0; i < q.size(); ++i) q1[i] = q[i] + p.DS * k1[i];
        // The predicted state still uses the ambient values of the start of the step; they are
        // renewed below at the predicted height, for the second rates.
        unpack(p, q1, a);

        const double zeff1 = std::max(p.Z + zcum + dzs, c.ZMIN);
        ipos = position(p, xb, yb, zeff1);
        a = seen_at(s, p, xb, yb, zeff1, ipos);
        const Vec k2 = rate(s, p, a.uap, a.duapdz, a.m.ra, a.m.dpdz, a.m.ta, drdx);
        // Advances from the saved start of the step with the mean of both rates; the predictor q1
        // is dropped.
        for (std::size_t i = 0; i < q.size(); ++i) q[i] += p.DS * (k1[i] + k2[i]) / 2.0;
        // Ambient values far from any real air (a temperature of a few
        // kelvin, say) can drive the element beyond the range of numbers:
        // the rise fails as when it needs too many steps.
        if (!std::all_of(q.begin(), q.end(), [](double v) { return std::isfinite(v); })) {
            // prime_rise_setup turns this into the source's error message.
            ierr = 1;
            p.DS = ds0;
            return;
        }
        unpack(p, q, a);
        zcum += dzs;

        zeff = std::max(p.Z + zcum, c.ZMIN);
        ipos = position(p, p.X - p.XBADJ, p.Y - p.YBADJ, zeff);
        // Upwind steps do not advance n, so they give no table points and no test against xfin.
        // Their arc length still counts, which lets SLAST end the loop.
        const bool upwind = p.X < 0.0;
        if (upwind) {
            // Held at the source for the position tests; the integration
            // goes on from the vector.
            p.X = 0.0;
            p.S += p.DS;
        } else {
            if (dbg && n <= 149) trace_step(s, w, unit, n, zeff, a, dzdx, ipos, h);
            // The plume must have bent over to 20 degrees or less before it is treated as entering
            // the wake. The drdx found here acts on the rates of the next step.
            if (p.PHI <= max_wake_angle && ipos <= 3) {
                if (!inwake) {
                    inwake = true;
                    xbe = p.X - p.XBADJ;
                    enter_wake(true, zeff);
                }
                drdx = wake_drdx(p, p.X);
            }
            p.S += p.DS;
            // Every NSTEP-th step becomes a trajectory point, stored with the adjusted height
            // zeff: with NSTEP = 5, step 10 is point 2.
            if (n % c.NSTEP == 0) {
                const int np1 = n / c.NSTEP;
                if (np1 > PRIME_MXNW) {
                    report_too_many_points(s, w, error_unit(s, unit), np1);
                    ierr = 1;
                    p.DS = ds0;
                    return;
                }
                nn = np1;
                const auto e = static_cast<std::size_t>(nn - 1);
                xt[e] = p.X;
                yt[e] = p.Y;
                zt[e] = zeff;
                rt[e] = p.R;
            }
            if (p.X >= fr.xfin) break;
        }
        // Ambient values at the new position, for the predictor of the next step.
        a = seen_at(s, p, p.X - p.XBADJ, p.Y - p.YBADJ, zeff, ipos);
        if (!upwind) ++n;
        if (p.W < 0.0) break;
        // Doubles a shortened step back to its normal length: from 1 with ds0 = 5 it goes 2, 4, 5.
        if (p.DS < ds0) p.DS = std::min(2.0 * p.DS, ds0);
        if (p.S >= c.SLAST) break;
    }

    // End of the rise.
    const double xf = p.X, yf = p.Y, rf = p.R;
    if (nn == 0) {
        // Every step ended upwind of the source: the final state is the
        // one point of the trajectory.
        nn = 1;
        xt[0] = xf;
        yt[0] = yf;
        zt[0] = zeff;
        rt[0] = rf;
    }

    // Extension to x15 along the streamlines.
    const double d15 = x15 - xf;
    double dx = 0.0;
    // No points are added when the rise already ended beyond x15 or the tables are full.
    const int nadd = extension_points(d15, nn, p.DS, c.NSTEP, dx);
    for (int j = nn + 1; j <= nn + nadd; ++j) {
        const auto e = static_cast<std::size_t>(j - 1);
        const double xp = xt[e - 1], zp = zt[e - 1];
        const double xb = xp - p.XBADJ, yb = yf - p.YBADJ;
        ipos = position(p, xb, yb, zp);
        double dzdx = 0.0;
        if (ipos >= 3) {
            // The mean of the slopes at both ends of the interval, taken at the height of its
            // start. Inside the building or cavity the height is held.
            dzdx = 0.5 * (zstream(p.HB, p.WB, p.XLB, p.RB, p.XLR, p.HR, xb, yb, zp) +
                          zstream(p.HB, p.WB, p.XLB, p.RB, p.XLR, p.HR, xb + dx, yb, zp));
        }
        xt[e] = xp + dx;
        yt[e] = yf;
        zt[e] = std::max(zp + dzdx * dx, c.ZMIN);
        rt[e] = rf;
        zcum += dzdx * dx;
        if (!inwake && ipos <= 3) {
            inwake = true;
            // The test looks at the start of the interval, but the entry is placed at its end.
            // zcum already includes this interval, so taking it off leaves the plume's own height,
            // as entry_spreads expects.
            p.X = xp + dx;
            p.Z = zt[e] - zcum;
            xbe = p.X - p.XBADJ;
            enter_wake(false, zt[e]);
        }
    }
    const int np = nn + nadd;

    // The size of the xtr span tells reduce_trajectory how many entries to fill.
    reduce_trajectory(Trajectory{xt, yt, zt, rt}, np, yf, rf, xtr.first(static_cast<std::size_t>(ntr)),
                      ytr, ztr, rtr);
    p.DS = ds0;

    // A plume entering beyond the downwind end of the cavity, at XLB + XLR, leaves nothing in it.
    if (inwake && p.XLB + p.XLR > xbe) {
        wake_fqc(s, w, dbg, xbe, xtr.first(static_cast<std::size_t>(ntr)), ztr.first(static_cast<std::size_t>(ntr)),
                 unit);
    } else {
        p.FQCAV = 0.0;
    }

    const auto last = static_cast<std::size_t>(np - 1);
    const double xl = xt[last], zl = zt[last];
    if (dbg) trace_rise_end(s, w, unit, RiseEnd{texit, fb, fm, fr.xfin, xf, d15, xl, yf, zl, zl - h, rf, zcum});

    if (inwake) {
        // Replaces the fixed-height tables with ones that follow the trajectory, from the same
        // entry point and spreads.
        wake_dfsn2(s, w, dbg, xbe, szi, syi, xtr.first(static_cast<std::size_t>(ntr)),
                   ztr.first(static_cast<std::size_t>(ntr)), unit);
    }

    if (dbg) trace_trajectory(s, w, unit, ntr, xtr, ytr, ztr, rtr);
}

// Computes the rise of a source once and stores it in w.prm, from which prmdelh serves each
// receptor. Of the working copy only the PrimeWork and its records are kept; w itself gains DHF,
// and only when the rise succeeds.
void prime_rise_setup(const State& s, Work& w)
{
    PrimeWork& p = w.prm;
    p.RISE.clear();
    p.RISE_FAILED = p.RISE_WRITTEN = false;
    p.HSEFF = w.HS;
    p.REFF = 0.5 * w.DS;
    p.CAPPED = s.src.SRCKIND(w.ISRC) == SourceKind::pointcap;
    p.HORIZ = s.src.SRCKIND(w.ISRC) == SourceKind::pointhor;

    // The integration runs on working values of its own, with the wake
    // layer's meteorology, and keeps its records apart.
    Work t = w;
    t.sink.clear();
    // Set on the copy alone, so the source's own effective values stay as they were.
    t.UEFF = p.LAYER_UEFF;
    t.SVEFF = p.LAYER_SVEFF;
    t.SWEFF = p.LAYER_SWEFF;
    t.TGEFF = p.LAYER_TGEFF;
    PrimeWork& q = t.prm;
    bool inwake = false;
    int numwake = 0, ierr = 0;
    numrise(s, t, s.ctl.PRIMEDBG, q.HSEFF, q.REFF, t.TS, t.VS, PRIME_NTAB, q.CAPPED, q.HORIZ, t.DSFACT, q.XTR, q.YTR,
            q.ZTR, q.RTR, inwake, numwake, ierr, s.fil.PRMDBUNT);
    if (ierr == 1) {
        t.sink.message(s.rs.PATH.view(), "PRMDELH", 'E', "499", s.src.SRCID(t.ISRC).view());
        t.sink.runerr = true;
        q.RISE_FAILED = true;
    } else {
        // A single table point cannot be interpolated, so the plume is treated as never having
        // entered the wake.
        if (numwake <= 1) inwake = false;
        w.DHF = q.ZTR[PRIME_NTAB - 1] - q.HSEFF;
        if (s.ctl.PRIMEDBG) wake_dbg(s, t, s.fil.PRMDBUNT, q.XTR, q.YTR, q.ZTR, q.RTR, s.opt.NOBID, q.HSEFF);
        q.L_INWAKE_SAVE = inwake;
    }
    // The records are moved into the PrimeWork before it replaces the source's, so they travel
    // with the result.
    q.RISE = std::move(t.sink);
    p = std::move(q);
}

// Looks up the stored rise at distance x. Without a wake calculation it returns with inwake and
// the heights unchanged; after a failed rise it only marks the receptor's sink as in error.
void prmdelh(const State&, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, bool& inwake)
{
    const PrimeWork& p = src.prm;
    if (!src.WAKE) return;
    sink.prime_rise_block();
    if (p.RISE_FAILED) {
        sink.runerr = true;
        return;
    }
    inwake = p.L_INWAKE_SAVE;
    if (x < p.XTR[PRIME_NTAB - 1]) {
        // Halfway between entries at 40 and 50 m the height is 45 m, and a base height of 30 m
        // makes the rise 15 m.
        w.ZEFF = numgrad(x, p.XTR, p.ZTR);
        w.DHP = w.ZEFF - p.HSEFF;
    } else {
        // Beyond the table the rise stays at its final value.
        w.DHP = p.ZTR[PRIME_NTAB - 1] - p.HSEFF;
    }
}

// Writes one row per trajectory point, reading the finished tables in w.prm, so it must follow a
// successful numrise.
void wake_dbg(const State& s, Work& w, int unit, std::span<const double> xtr, std::span<const double> ytr,
              std::span<const double> ztr, std::span<const double> rtr, bool nobid, double h)
{
    const PrimeWork& p = w.prm;
    const std::string_view dashes = "------------------------------------------------";
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::a, {dashes});
    prm_rec(s, w.sink, unit, F::a, {"PRIME Module Results for Current Source and Hour"});
    prm_rec(s, w.sink, unit, F::a, {"          (all lengths in meters)"});
    prm_rec(s, w.sink, unit, F::a, {dashes});
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::dbg_head);
    prm_rec(s, w.sink, unit, F::blank);

    // One row: the wake and cavity at the point, the primary spreads and
    // radius given, the cavity spreads.
    const auto row = [&](double x, double y, double z, double sz, double sy, double r, double szc, double syc) {
        const double xb = x - p.XBADJ, yb = y - p.YBADJ;
        const double hwake = wake_dim(xb, p.HB, p.WB, p.RB).height;
        const double hcav = cavity_ht(p.HB, p.WB, p.XLB, p.RB, p.XLC, p.XLR, p.HR, xb).zcav;
        const int ipos = position(p, xb, yb, z);
        WakeU f;
        // Upwind of the building or outside the wake the defaults stand: full wind speed and no
        // added gradient.
        if (xb >= 0.0 && ipos <= 3) f = wake_u(s, p, xb, yb, z);
        prm_rec(
            s, w.sink, unit, F::dbg_row,
            {xb, x, z, hwake, hcav, sz, sy, f.ufac, f.dufac, 0.797884560802866 * r, wake_drdx(p, x), ipos, szc, syc});
    };
    // The cavity source may begin upwind of the stack; its first entry then gets a row of its own,
    // without a primary plume.
    if (p.XCAV[0] < 0.0) row(p.XCAV[0], 0.0, 0.0, 0.0, 0.0, 0.0, p.SZCAV[0], p.SYCAV[0]);
    // The spreads are taken just downwind of the source, while the row shows them at x = 0.
    const WakeXsig g0 = wake_xsig(s, w, w, w.sink, 0.001, h, 0.0, nobid);
    row(0.0, 0.0, h, g0.sz, g0.sy, 0.0, g0.szc, g0.syc);
    for (std::size_t i = 0; i < xtr.size(); ++i) {
        const WakeXsig g = wake_xsig(s, w, w, w.sink, xtr[i], h, ztr[i] - h, nobid);
        row(xtr[i], ytr[i], ztr[i], g.sz, g.sy, rtr[i], g.szc, g.syc);
    }
    prm_rec(s, w.sink, unit, F::blank);
}

}  // namespace plumex
