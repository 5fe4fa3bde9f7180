// The plume volume of the dominant source and the NOx emission inside it.
#include "plumex/no2/pvmrm_plume.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>
#include <string>

#include "platform/format.hpp"
#include "plumex/plume/ardist.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/emfact.hpp"
#include "plumex/plume/fluxes.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/meandr.hpp"
#include "plumex/plume/pit_emission.hpp"
#include "plumex/plume/pit_geometry.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/setsrc.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/plume/source_met.hpp"

namespace plumex {

const std::array<double, PVMRM_NSTEPS> PVMRM_STEP_DISTANCES = [] {
    std::array<double, PVMRM_NSTEPS> d{};
    std::size_t k = 0;
    // From, to, by: the runs of equal steps.
    for (const auto& [from, to, by] : std::initializer_list<std::array<double, 3>>{
             {10, 100, 10},
             {120, 200, 20},
             {250, 500, 50},
             {600, 1000, 100},
             {1200, 2000, 200},
             {2500, 5000, 500},
             {6000, 10000, 1000},
             {12000, 20000, 2000},
             {25000, 50000, 5000},
             {60000, 100000, 10000},
             {500000, 500000, 1}}) {
        for (double x = from; x <= to; x += by) d[k++] = x;
    }
    return d;
}();

namespace {

constexpr double NSIG_CONVECTIVE = 2.58, SRMIN_CONVECTIVE = 9.0;
constexpr double NSIG_STABLE = 1.282, SRMIN_STABLE = 15.0;
constexpr double NSIG_MAX = 2.15;
constexpr double MARGIN = 1.0e-5;  // how far outside an extreme still counts as inside (m)

bool point_kind(const State& s, int isrc)
{
    const SourceKind k = s.src.SRCKIND(isrc);
    return k == SourceKind::point || k == SourceKind::pointcap || k == SourceKind::pointhor;
}

bool area_kind(const State& s, int isrc)
{
    return plume_kind(s.src.SRCKIND(isrc)) == PlumeKind::area;
}

bool within(double v, double lo, double hi) { return v >= lo - MARGIN && v <= hi + MARGIN; }

// The urban or rural meteorology of the source, as its driver took it (the
// driver found its urban area, so none is missing here).
void source_met(State& s, Work& w)
{
    w.URBSRC_Y = s.src.URBSRC(w.ISRC) == "Y";
    urban_met(s, w, "PLUME_VOL");
}

// No buoyancy: a volume, area-type or open-pit source.
void passive_set_up(const State& s, Work& w)
{
    const Met& m = s.met;
    w.FB = w.FM = w.PPF = 0.0;
    w.HSP = w.HS;
    w.DHP = w.DHP1 = w.DHP2 = w.DHP3 = 0.0;
    w.DHCRIT = 0.0;
    w.XFINAL = 0.0;
    w.XMIXED = std::max(m.UAVG * m.ZI / m.SWAVG, 0.0);
    w.ZMIDMX = 0.5 * m.ZI;
}

// A point source's release height, final rise and its distance, and the
// reference distances of its effective parameters (no building wake).
void buoyant_set_up(const State& s, Work& w)
{
    const Met& m = s.met;
    double vseq = 0.0;
    fluxes(s, w, vseq);
    w.WAKE = false;
    switch (s.src.SRCKIND(w.ISRC)) {
    case SourceKind::pointcap: w.HSP = hsprim(w.US, vseq, w.HS, w.DS); break;
    case SourceKind::pointhor: w.HSP = w.HS; break;
    default: w.HSP = s.opt.NOSTD ? w.HS : hsprim(w.US, w.VS, w.HS, w.DS); break;
    }
    distf(s, w);
    penfct(s, w);
    if (stable_plume(s, w)) stable_final_rise(s, w, false);
    w.ZMIDMX = 0.5 * m.ZI;
    w.DHCRIT = w.DHFQOR;
    w.XFINAL = w.XMAX;
    w.XMIXED = m.UAVG * m.ZI / m.SWAVG;
    if (m.UNSTAB && m.ZI > w.HS && 1.25 * w.XMAX > w.XMIXED) {
        w.XFINAL = 0.8 * w.XMIXED;
        cblprd(s, w, w, w.sink, w.XFINAL);
        w.DHCRIT = w.DHP1;
    }
}

// The spread of a stable-type plume at x, its relative spread taken as the
// absolute one (sr).
void stable_spread(const State& s, Work& w, double x, double& sr)
{
    switch (w.KIND) {
    case PlumeKind::point: pdis(s, w, w, w.sink, x); break;
    case PlumeKind::volume: vdis(s, w, w, w.sink, x); break;
    default:
        w.SYB = w.SZB = 0.0;
        adisy(s, w, w, w.sink, x);
        adisz(s, w, w, w.sink, x);
        break;
    }
    sr = std::sqrt(w.SY * w.SZ);
}

// The bounds of a stable-type plume at x from its spreads there, with the
// meander toward the receptor of w (its distance DISTR).
PlumeBounds meander_bounds(const State& s, Work& w, double x, double ueff, double sveff, double sy)
{
    double fran = 0.0;
    meandr(s, w, w, w.sink, ueff, sveff, fran);
    return stable_bounds(s, fran, x, sy);
}

// The set-up of source w.ISRC's plume at receptor irec before its steps;
// the memo tables start afresh, as at a source's set-up (what the source
// loop left there is another source's).
void set_up_plume(State& s, Work& w, int irec, int isrc)
{
    w.memo.clear();
    source_met(s, w);
    setsrc(s, w);
    metini(s, w);
    w.CENTER = s.calc.HECNTR(irec, isrc);
    w.SURFAC = 0.1 * s.met.ZI > w.CENTER;
    if (point_kind(s, isrc)) {
        buoyant_set_up(s, w);
    } else {
        passive_set_up(s, w);
    }
}

// The plume routines of one step at x: whether the plume is convective
// there, and its relative spreads (sr, and sr3 of the penetrated plume).
bool step_at(const State& s, Work& w, double x, bool point, double& sr, double& sr3)
{
    centroid(s, w, w, w.sink, x);
    if (point) {
        deltah(s, w, w, w.sink, x);
    } else {
        w.DHP = w.DHP1 = w.DHP2 = w.DHP3 = 0.0;
    }
    const bool cbl = convective_plume(s, w);
    if (!cbl) {
        w.HE = std::max(w.HSP + w.DHP, 0.0);
        w.HED1 = w.HED2 = w.HEN1 = w.HEN2 = w.HE3 = 0.0;
        iblval(s, w, w, w.sink, x);
    } else {
        pdf(s, w, w, w.sink);
        heff(s, w, w, w.sink, x);
        iblval(s, w, w, w.sink, x);
        pdf(s, w, w, w.sink);
        heff(s, w, w, w.sink, x);
    }
    if (point && !s.opt.NOBID) bid(s, w, w, w.sink);
    if (!cbl) {
        stable_spread(s, w, x, sr);
        sr3 = 0.0;
    } else {
        if (!point) w.SYB = w.SZBD = w.SZBN = w.SYB3 = w.SZB3 = 0.0;
        reldisp(s, w, x, sr, sr3);
    }
    return cbl;
}

void trace_header(const State& s, Work& w)
{
    const bool event = s.sz.EVONLY;
    std::string t;
    const auto line = [&](std::initializer_list<platform::Value> items) {
        platform::write_list(std::span<const platform::Value>(items.begin(), items.size()), t);
    };
    line({});
    line({"RELDISP Calcs: "});
    if (event) {
        line({" DATE: ", s.met.KURDAT, "  IEVT: ", s.ev.IEVENT});
    } else {
        line({" DATE: ", s.met.KURDAT, "  IREC: ", w.IREC});
    }
    line({"  DOM SRCID   IDX      DIST       SR(IDX)      SR3(IDX)", "      SIGR        SRMIN"});
    w.sink.record_text(s.fil.RDISPUNT, std::move(t));
}

}  // namespace

int volume_steps(double xarg, std::array<VolumeStep, PVMRM_NSTEPS>& steps)
{
    double prev = 0.0;
    for (int i = 0; i < PVMRM_NSTEPS; ++i) {
        const double d = PVMRM_STEP_DISTANCES[static_cast<std::size_t>(i)];
        const double x = xarg > d ? d : xarg;
        steps[static_cast<std::size_t>(i)] = {x, x - prev};
        prev = d;
        if (xarg <= d) return i + 1;
    }
    return PVMRM_NSTEPS;
}

double direct_cross_section(double nsig, double sigr, double bvert, double bhoriz, bool convective, double zi)
{
    const double a = nsig * sigr;
    double b = a;
    double c = bvert;
    double h = c + 2.0 * a;
    if (convective && h > zi) {
        c = std::max(zi - 2.0 * a, 0.0);
        h = zi;
        if (2.0 * a > zi) b = 0.5 * zi;
    }
    return c * 2.0 * a + h * bhoriz + std::numbers::pi * a * b;
}

double penetrated_cross_section(double a3, double bvert3, double bhoriz3)
{
    return std::numbers::pi * a3 * a3 + (bvert3 + 2.0 * a3) * bhoriz3 + 2.0 * a3 * bvert3;
}

PlumeBounds stable_bounds(const State& s, double fran, double x, double sy)
{
    const double syeff = 1.0 / (fran / (s.cst.SRT2PI * x) + (1.0 - fran) / sy);
    const double nsig = NSIG_STABLE * syeff / sy;
    if (nsig >= NSIG_MAX) return {NSIG_MAX, SRMIN_STABLE * NSIG_STABLE / NSIG_MAX};
    return {nsig, SRMIN_STABLE * NSIG_STABLE / nsig};
}

namespace {

// The bounds a plume starts from, with the mixing height in force now.
PlumeBounds entry_bounds(const State& s, int isrc)
{
    const bool stable_like = s.met.STABLE || (s.met.UNSTAB && s.src.AHS(isrc) >= s.met.ZI);
    return stable_like ? PlumeBounds{NSIG_STABLE, SRMIN_STABLE} : PlumeBounds{NSIG_CONVECTIVE, SRMIN_CONVECTIVE};
}

// Step k (1-based) into out from its spreads: the bounds of a stable-type
// step toward the receptor of w, the spreads averaged over the step.
void take_step(const State& s, Work& w, const VolumeStep& at, int k, bool cbl, const std::array<double, 2>& before,
               const std::array<double, 2>& now, double ppfact, PlumeBounds& bounds, double ueff, double sveff,
               double sy, PlumeSteps& out)
{
    if (!cbl) bounds = meander_bounds(s, w, at.x, ueff, sveff, sy);
    const double sigr = std::max(0.5 * (before[0] + now[0]), bounds.srmin);
    double sigr3 = 0.0;
    if (cbl && ppfact > 0.0) {
        w.PPF = ppfact;
        sigr3 = std::max(0.5 * (before[1] + now[1]), 15.0 * ppfact + 9.0 * (1.0 - ppfact));
    }
    out.step[static_cast<std::size_t>(k - 1)] = {bounds.nsig, sigr, sigr3, at.dx, cbl};
}

}  // namespace

void plume_steps(State& s, Work& w, double xarg, int irec, int isrc, PlumeSteps& out)
{
    w.IREC = irec;
    w.ISRC = isrc;
    PlumeBounds bounds = entry_bounds(s, isrc);
    const bool trace = s.ctl.PVMRMDBG && s.ctl.DEBUG && s.met.KURDAT > 0;
    if (trace) trace_header(s, w);
    const std::size_t entries = w.sink.entries().size();

    set_up_plume(s, w, irec, isrc);
    const bool point = point_kind(s, isrc);
    const double ppfact = s.calc.PPFACT(irec, isrc);
    out.ppfact = ppfact;
    std::array<VolumeStep, PVMRM_NSTEPS> steps;
    out.n = volume_steps(xarg, steps);
    std::array<double, 2> before{0.0, 0.0};  // at the source
    for (int i = 1; i <= out.n; ++i) {
        const VolumeStep& at = steps[static_cast<std::size_t>(i - 1)];
        std::array<double, 2> now{};
        const bool cbl = step_at(s, w, at.x, point, now[0], now[1]);
        take_step(s, w, at, i, cbl, before, now, ppfact, bounds, w.UEFF, w.SVEFF, w.SY, out);
        if (trace) {
            const PlumeStep& st = out.step[static_cast<std::size_t>(i - 1)];
            dbg_rec(s, w.sink, s.fil.RDISPUNT, DebugFormat::pvmrm_reldisp,
                    {s.src.SRCID(isrc).view(), i, at.x, now[0], now[1], st.sigr, bounds.srmin});
        }
        before = now;
    }
    // Steps that wrote nothing (no trace, no message) can be integrated
    // again with other spreads in place of a second pass.
    out.silent = !trace && !s.ctl.DEBUG && w.sink.entries().size() == entries && !w.sink.runerr;
}

namespace {

// The receptor's own geometry, kept when a plume state is taken over.
struct Geometry {
    int IREC;
    double X, Y, DISTR, XR, YR, ZELEV, ZHILL, ZFLAG, ZRT, XDIST;
};
Geometry geometry_of(const ReceptorWork& w)
{
    return {w.IREC, w.X, w.Y, w.DISTR, w.XR, w.YR, w.ZELEV, w.ZHILL, w.ZFLAG, w.ZRT, w.XDIST};
}
void put_geometry(ReceptorWork& w, const Geometry& g)
{
    w.IREC = g.IREC;
    w.X = g.X, w.Y = g.Y, w.DISTR = g.DISTR, w.XR = g.XR, w.YR = g.YR;
    w.ZELEV = g.ZELEV, w.ZHILL = g.ZHILL, w.ZFLAG = g.ZFLAG, w.ZRT = g.ZRT, w.XDIST = g.XDIST;
}

// Copies of the receptor part of a Work without its memo tables (each
// loop keeps its own).
ReceptorWork plume_state(ReceptorWork& w)
{
    ReceptorMemos memo = std::move(w.memo);
    w.memo = ReceptorMemos{};
    ReceptorWork copy = w;
    w.memo = std::move(memo);
    return copy;
}
void take_plume_state(ReceptorWork& w, const ReceptorWork& from)
{
    ReceptorMemos memo = std::move(w.memo);
    const Geometry g = geometry_of(w);
    w = from;
    w.memo = std::move(memo);
    put_geometry(w, g);
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

}  // namespace

// One source's plume in one hour, stepped along the fixed distances as far
// as a receptor asked, with its state after each step.
struct PlumeTrajectory {
    int isrc = 0;
    std::uint64_t zrt = 0, ppfact = 0;  // the receptor height and penetration it was stepped for
    bool usable = true;                 // its steps wrote nothing
    bool point = false;
    Work work;                // the plume, after `done` steps
    SourceWork source;        // the source after the set-up
    int done = 0;
    std::vector<ReceptorWork> after;  // after[k]: the plume state after k steps
    struct Fixed {
        bool cbl = false;
        std::array<double, 2> sr{};
        double ueff = 0, sveff = 0, sy = 0;  // what the bounds are formed from
    };
    std::array<Fixed, PVMRM_NSTEPS> fixed{};

    // Steps up to k of the fixed distances.
    void extend(const State& s, int k)
    {
        while (usable && done < k) {
            const double x = PVMRM_STEP_DISTANCES[static_cast<std::size_t>(done)];
            Fixed& f = fixed[static_cast<std::size_t>(done)];
            f.cbl = step_at(s, work, x, point, f.sr[0], f.sr[1]);
            f.ueff = work.UEFF, f.sveff = work.SVEFF, f.sy = work.SY;
            const double ppf = std::bit_cast<double>(ppfact);
            if (f.cbl && ppf > 0.0) work.PPF = ppf;
            ++done;
            after.push_back(plume_state(work));
            usable = work.sink.empty();
        }
    }
};

PlumeTrajectories::PlumeTrajectories() = default;
PlumeTrajectories::~PlumeTrajectories() = default;

void plume_steps(State& s, Work& w, double xarg, int irec, int isrc, PlumeSteps& out, PlumeTrajectories& shared)
{
    const bool trace = s.ctl.PVMRMDBG && s.ctl.DEBUG && s.met.KURDAT > 0;
    if (trace || s.ctl.DEBUG) {
        plume_steps(s, w, xarg, irec, isrc, out);
        return;
    }
    w.IREC = irec;
    w.ISRC = isrc;
    const double ppfact = s.calc.PPFACT(irec, isrc);
    PlumeTrajectory* t = nullptr;
    for (const std::unique_ptr<PlumeTrajectory>& p : shared.list) {
        if (p->isrc == isrc && p->zrt == bits(w.ZRT) && p->ppfact == bits(ppfact)) t = p.get();
    }
    if (t == nullptr) {
        // The first receptor of the source: the set-up on a copy of its
        // Work, kept for the others.
        auto p = std::make_unique<PlumeTrajectory>();
        p->isrc = isrc;
        p->zrt = bits(w.ZRT);
        p->ppfact = bits(ppfact);
        p->point = point_kind(s, isrc);
        static_cast<SourceWork&>(p->work) = static_cast<const SourceWork&>(w);
        static_cast<ReceptorWork&>(p->work) = plume_state(w);
        set_up_plume(s, p->work, irec, isrc);
        p->usable = p->work.sink.empty();
        p->source = static_cast<const SourceWork&>(p->work);
        p->after.push_back(plume_state(p->work));
        t = p.get();
        shared.list.push_back(std::move(p));
    } else {
        source_met(s, w);  // the source's layer of the hour's meteorology
    }
    std::array<VolumeStep, PVMRM_NSTEPS> steps;
    const int n = volume_steps(xarg, steps);
    // The last step ends at the receptor: unless that is a fixed distance,
    // it is taken from the state after the step before.
    const bool fixed_end =
        steps[static_cast<std::size_t>(n - 1)].x == PVMRM_STEP_DISTANCES[static_cast<std::size_t>(n - 1)];
    t->extend(s, fixed_end ? n : n - 1);
    if (!t->usable) {
        plume_steps(s, w, xarg, irec, isrc, out);
        return;
    }
    static_cast<SourceWork&>(w) = t->source;
    out.ppfact = ppfact;
    out.n = n;
    PlumeBounds bounds = entry_bounds(s, isrc);
    std::array<double, 2> before{0.0, 0.0};
    for (int i = 1; i <= n; ++i) {
        const VolumeStep& at = steps[static_cast<std::size_t>(i - 1)];
        if (i < n || fixed_end) {
            const PlumeTrajectory::Fixed& f = t->fixed[static_cast<std::size_t>(i - 1)];
            take_step(s, w, at, i, f.cbl, before, f.sr, ppfact, bounds, f.ueff, f.sveff, f.sy, out);
            before = f.sr;
            if (i == n) take_plume_state(w, t->after[static_cast<std::size_t>(n)]);
            if (f.cbl && ppfact > 0.0) w.PPF = ppfact;
            continue;
        }
        take_plume_state(w, t->after[static_cast<std::size_t>(n - 1)]);
        // With the memo tables of the source's plume, not those the source
        // loop left.
        std::swap(w.memo, t->work.memo);
        std::array<double, 2> now{};
        const bool cbl = step_at(s, w, at.x, t->point, now[0], now[1]);
        std::swap(w.memo, t->work.memo);
        take_step(s, w, at, i, cbl, before, now, ppfact, bounds, w.UEFF, w.SVEFF, w.SY, out);
    }
    out.silent = true;
}

double area_lateral_spread(const State& s, Work& w, double x)
{
    sigy(s, w, w, w.sink, x);
    w.VSIGY = w.VSY3 = w.SYB = w.SYB3 = 0.0;
    w.SY = w.SYAMB;
    return w.SY;
}

double plume_volume(const State& s, const PlumeSteps& steps, double bvert, double bvert3, double bhoriz,
                    double bhoriz3)
{
    const double ppfact = steps.ppfact;
    double voldir = 0.0, volpen = 0.0;
    for (int i = 1; i <= steps.n; ++i) {
        const PlumeStep& st = steps.step[static_cast<std::size_t>(i - 1)];
        voldir += direct_cross_section(st.nsig, st.sigr, bvert, bhoriz, s.met.UNSTAB, s.met.ZI) * st.dx;
        if (ppfact > 0.0 && s.met.UNSTAB) {
            // A plume released at or above the mixing height penetrates as
            // a whole and takes the whole plume's spread.
            const double a3 = st.cbl ? (NSIG_STABLE * ppfact + NSIG_CONVECTIVE * (1.0 - ppfact)) * st.sigr3
                                     : st.nsig * st.sigr;
            volpen += penetrated_cross_section(a3, bvert3, bhoriz3) * st.dx;
        }
    }
    return (1.0 - ppfact) * voldir + ppfact * volpen;
}

double plume_vol(State& s, Work& w, double xarg, int irec, int isrc, double bvert, double bvert3,
                 double bhoriz, double bhoriz3, PlumeSteps* kept)
{
    PlumeSteps own;
    PlumeSteps& steps = kept ? *kept : own;
    plume_steps(s, w, xarg, irec, isrc, steps);
    return plume_volume(s, steps, bvert, bvert3, bhoriz, bhoriz3);
}

void reldisp(const State& s, const Work& w, double xarg, double& sr, double& sr3)
{
    const double third = s.cst.THIRD;
    double srinit = 0.0;
    if (w.SYINIT >= 1.0e-8 && w.SZINIT >= 1.0e-8) {
        srinit = std::sqrt(w.SYINIT * w.SZINIT);
    } else if (w.SZINIT >= 1.0e-8) {
        srinit = w.SZINIT;
    } else if (w.SYINIT >= 1.0e-8) {
        srinit = w.SYINIT;
    }
    const double zi = s.met.ZI;
    const auto spread = [&](double ueff, double sweff, double epseff, double szb) {
        const double t = xarg / ueff;
        const double tl = 0.46 * zi / sweff;
        const double srturb = 0.57 * std::sqrt(epseff) * std::pow(t, 1.5) / (1.0 + 0.3534 * t / tl);
        return std::pow(szb * szb * szb + srturb * srturb * srturb + srinit * srinit * srinit, third);
    };
    sr = spread(w.UEFFD, w.SWEFFD, w.EPSEFFD, w.SZBD);
    sr3 = s.calc.PPFACT(w.IREC, w.ISRC) > 0.0 ? spread(w.UEFF3, w.SWEFF3, w.EPSEFF3, w.SZB3) : 0.0;
}

bool in_conversion(const State& s, int isrc) { return s.src.SRCKIND(isrc) != SourceKind::buoyline; }

void conversion_geometry(const State& s, Work& w)
{
    setsrc(s, w);
    const int k = geometry_index(s, w.IREC);
    if (!area_kind(s, w.ISRC)) {
        emfact(s, w, w.QS);
        xydist(s, w, w, w.sink, k);
        return;
    }
    if (s.src.SRCKIND(w.ISRC) == SourceKind::openpit) {
        lwind(w);
        pdepth(w);
        ptfrac(w);
        piteff(s, w);
        pitemi(w, w.QS);
        emfact(s, w, w.QEFF);
    } else {
        emfact(s, w, w.QS);
    }
    ardist(s, w, k);
}

double source_emission(const State& s, const Work& w)
{
    switch (s.src.SRCKIND(w.ISRC)) {
    case SourceKind::area:
    case SourceKind::areapoly:
    case SourceKind::line: return w.QTK * w.XINIT * w.YINIT;
    case SourceKind::areacirc: {
        const double r = s.src.RADIUS(w.ISRC);
        return w.QTK * s.cst.PI * r * r;
    }
    // The rate over the effective pit is the pit's own emission.
    case SourceKind::openpit: return w.QTK * w.XEFF * w.YEFF;
    default: return w.QTK;
    }
}

void moles_nox(const State& s, Work& w, PvmrmReceptor& p, int idom)
{
    const Calc& c = s.calc;
    const int irec = w.IREC, isrc = w.ISRC;
    if (!in_conversion(s, isrc)) return;
    conversion_geometry(s, w);
    const double xdown = w.X >= 1.0 ? w.X : 1.0;  // also when not a number
    const double foptdom = c.FOPTS(irec, idom);
    const double ppf = c.PPFACT(irec, isrc);
    const double rat = s.opt.ANO2_RATIO(isrc);

    // A penetrated share only for the buoyant plumes.
    const double q = area_kind(s, isrc) ? source_emission(s, w) : (1.0 - ppf) * source_emission(s, w);
    if (within(w.Y, p.CWMIN, p.CWMAX) && within(xdown, p.DWMIN, p.DWMAX)) {
        const double he = c.HECNTR(irec, isrc);
        if (within(he, p.HMNT, p.HMXT)) {
            p.QSUM += q * (1.0 - foptdom);
            p.SUM_NO2RAT += q * rat * (1.0 - foptdom);
        }
        if (within(he - w.ZRT, p.HMNH, p.HMXH)) {
            p.QSUM += q * foptdom;
            p.SUM_NO2RAT += q * rat * foptdom;
        }
    }
    if (point_kind(s, isrc) && within(w.Y, p.CWMIN3, p.CWMAX3) && within(xdown, p.DWMIN3, p.DWMAX3)) {
        const double he3 = c.HECNTR3(irec, isrc);
        if (within(he3, p.HMNT3, p.HMXT3)) {
            p.QSUM3 += ppf * w.QTK * (1.0 - foptdom);
            p.SUM3_NO2RAT += w.QTK * rat * ppf * (1.0 - foptdom);
        }
        if (within(he3 - w.ZRT, p.HMNH3, p.HMXH3)) {
            p.QSUM3 += ppf * w.QTK * foptdom;
            p.SUM3_NO2RAT += w.QTK * rat * ppf * foptdom;
        }
    }
}

}  // namespace plumex
