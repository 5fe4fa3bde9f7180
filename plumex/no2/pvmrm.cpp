// The plume-volume molar-ratio conversion.
#include "plumex/no2/pvmrm.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "common/allocate.hpp"
#include "platform/format.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/results/evsums.hpp"
#include "plumex/results/sums.hpp"
#include "plumex/plume/source_met.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "PVMRM_CALC";
constexpr double MOLAR_O3 = 4.8e7;  // ug per mole of ozone
constexpr double MOLAR_NO2 = 46.0;  // g per mole of NO2

bool area_kind(const State& s, int isrc) { return plume_kind(s.src.SRCKIND(isrc)) == PlumeKind::area; }

// The vertical spread of the contributors' heights, weighted by the
// dominant source's terrain state.
double vertical_spread(double foptdom, double hmxh, double hmnh, double hmxt, double hmnt)
{
    return foptdom * (hmxh - hmnh) + (1.0 - foptdom) * (hmxt - hmnt);
}

// HRVAL and QORVAL back at 0 after a receptor.
void clear_values(Work& w)
{
    w.HRVAL.fill(0.0);
    w.QORVAL.fill(0.0);
}

double at_least_one(double x) { return x >= 1.0 ? x : 1.0; }  // also when x is not a number

// The work arrays of one pass: E409 when they cannot be had.
bool work_arrays(State& s, Array<double>& maxchi, Array<int>& imaxsrc)
{
    const long long r = s.rec.NUMREC, t = s.opt.NUMTYP;
    if (common::allocate_array(s.sz, maxchi, {r, t}) && common::allocate_array(s.sz, imaxsrc, {r, t}))
        return true;
    if (maxchi.allocated()) common::release_array(s.sz, maxchi);
    if (imaxsrc.allocated()) common::release_array(s.sz, imaxsrc);
    allocation_failed(s, MODNAM, "MAXCHI");
    return false;
}

// The values of one receptor that its debug records show.
struct ReceptorRecord {
    double distdom = 0, maxchi = 0, o3moles = 0, noxmoles = 0;
    double bhoriz = 0, bvert = 0, bvert3 = 0, vol = 0;
    int idom = 0, numcont = 0;
    const char* tag = "DOM: ";
};

void source_record(const State& s, Work& w, const ReceptorRecord& r, int igrp, double percent)
{
    const int irec = w.IREC, isrc = w.ISRC;
    const bool event = s.sz.EVONLY;
    const int ie = s.ev.IEVENT;
    const int g = event ? s.ev.IDXEV(ie) : igrp;
    const double last = event ? s.ev.GRPAVE(g) : s.res.AVEVAL(irec, igrp, 1, 1);
    const double reals[] = {r.distdom, r.maxchi, s.hr.O3CONC, r.o3moles, r.noxmoles, r.bhoriz, r.bvert,
                            r.bvert3, r.vol, s.calc.CHI(irec, isrc, 1), percent, w.HRVAL[0], last};
    std::vector<platform::Value> items;
    items.reserve(26);
    items.emplace_back(r.tag);
    items.emplace_back(s.src.SRCID(r.idom).view());
    items.emplace_back(s.met.KURDAT);
    if (event) {
        items.emplace_back(ie);
        items.emplace_back(s.ev.EVNAME(ie).view());
        items.emplace_back(s.ev.EVAPER(ie));
    } else {
        items.emplace_back(irec);
    }
    items.emplace_back(s.grp.GRPID(g).view());
    items.emplace_back(isrc);
    items.emplace_back(s.src.SRCID(isrc).view());
    items.emplace_back(r.numcont);
    for (double v : reals) items.emplace_back(v);
    dbg_rec(s, w.sink, s.fil.PVMDBG, event ? DebugFormat::pvmrm_source_event : DebugFormat::pvmrm_source, items);
}

// The background record of an ordinary run (an event run has no hourly
// background sums yet).
void background_record(const State& s, Work& w, const ReceptorRecord& r, int igrp)
{
    dbg_rec(s, w.sink, s.fil.PVMDBG, DebugFormat::pvmrm_background,
            {r.tag, s.src.SRCID(r.idom).view(), s.met.KURDAT, w.IREC, s.grp.GRPID(igrp).view(), "BACKGROUND",
             s.hr.BGCONC, s.res.AVEVAL(w.IREC, igrp, 1, 1)});
}

// The converted values of every source into the group sums (or the event's
// sums) and the held evaluation-file records, with the hour's background.
// record: the debug records, or null without them.
void apply_to_groups(State& s, Work& w, double percent, const ReceptorRecord* record)
{
    const int irec = w.IREC, ntyp = s.opt.NUMTYP;
    const bool event = s.sz.EVONLY;
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (s.src.EVAL(isrc)) evalck_converted(s, irec, isrc, percent * s.calc.CHI(irec, isrc, 1));
    }
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        const bool event_group = event && igrp == s.ev.IDXEV(s.ev.IEVENT);
        for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
            w.ISRC = isrc;
            for (int t = 1; t <= ntyp; ++t) w.HRVAL[static_cast<std::size_t>(t - 1)] = percent * s.calc.CHI(irec, isrc, t);
            const bool member = s.grp.IGROUP(isrc, igrp) == 1;
            if (!event && member) {
                sumval(s, w, igrp);
                if (record) source_record(s, w, *record, igrp, percent);
            } else if (event_group && member) {
                ev_sumval(s, w);
                if (record) source_record(s, w, *record, igrp, percent);
            }
        }
        if (!event && s.grp.GRP_BACK(igrp)) {
            sumback_no2(s, irec, igrp);
            if (record) background_record(s, w, *record, igrp);
        }
    }
}

// The background of every group of receptor irec, whose sources give
// nothing this hour.
void background_only(State& s, int irec)
{
    if (s.sz.EVONLY) return;
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) sumback_no2(s, irec, igrp);
}

}  // namespace

bool in_pass(const State& s, int isrc, PvmrmSources srcs2use)
{
    if (!s.opt.PSDCREDIT) return true;
    const std::string_view t = s.grp.PSDSRCTYP(isrc).view();
    switch (srcs2use) {
    case PvmrmSources::naaqsrc: return t == "IC" || t == "NB";
    case PvmrmSources::allbase: return t == "NB" || t == "RB";
    default: return false;
    }
}

void qormax(const State& s, PvmrmSources srcs2use, Array<double>& maxchi, Array<int>& imaxsrc)
{
    const Array<double>& chi = s.calc.CHI;
    const int nrec = s.rec.NUMREC, nsrc = s.src.NUMSRC;
    for (int t = 1; t <= s.opt.NUMTYP; ++t) {
        for (int r = 1; r <= nrec; ++r) {
            double m = 0.0;
            int k = 0;
            for (int i = 1; i <= nsrc; ++i) {
                if (in_pass(s, i, srcs2use) && chi(r, i, t) > m) {
                    m = chi(r, i, t);
                    k = i;
                }
            }
            maxchi(r, t) = m;
            imaxsrc(r, t) = k;
        }
    }
}

void major_cont(const State& s, Work& w, PvmrmReceptor& p, double chimax, int idom)
{
    const int irec = w.IREC, isrc = w.ISRC;
    const Calc& c = s.calc;
    if (!(c.CHI(irec, isrc, 1) >= 0.5 * chimax) || !in_conversion(s, isrc)) return;
    conversion_geometry(s, w);
    if (w.DISTR > c.MAXDIST) return;

    ++p.NUMCONT;
    p.CWMAX = std::max(p.CWMAX, w.Y);
    p.CWMIN = std::min(p.CWMIN, w.Y);
    p.DWMAX = std::max(std::max(p.DWMAX, w.X), 1.0);
    p.DWMIN = std::max(std::min(p.DWMIN, w.X), 1.0);
    const bool penetrated = !area_kind(s, isrc) && c.PPFACT(irec, isrc) > 0.0;
    if (penetrated) {
        p.CWMAX3 = std::max(p.CWMAX3, w.Y);
        p.CWMIN3 = std::min(p.CWMIN3, w.Y);
        p.DWMAX3 = std::max(std::max(p.DWMAX3, w.X), 1.0);
        p.DWMIN3 = std::max(std::min(p.DWMIN3, w.X), 1.0);
    }
    p.ZRT = s.src.L_FLATSRC(idom) ? w.ZFLAG : w.ZELEV - s.src.AZS(idom) + w.ZFLAG;
    const double he = c.HECNTR(irec, isrc);
    p.HMNT = std::min(p.HMNT, he);
    p.HMXT = std::max(p.HMXT, he);
    p.HMNH = std::min(p.HMNH, he - p.ZRT);
    p.HMXH = std::max(p.HMXH, he - p.ZRT);
    if (penetrated) {
        const double he3 = c.HECNTR3(irec, isrc);
        p.HMNT3 = std::min(p.HMNT3, he3);
        p.HMXT3 = std::max(p.HMXT3, he3);
        p.HMNH3 = std::min(p.HMNH3, he3 - p.ZRT);
        p.HMXH3 = std::max(p.HMXH3, he3 - p.ZRT);
    }
}

double standard_factor(double zp, double pt)
{
    const double t = pt - 0.00977 * zp;
    return (273.15 / t) * std::exp(-0.28404523056 * zp / (8.3145 * t));
}

MolarRatio molar_ratio(const RatioInputs& in)
{
    MolarRatio r;
    const double o3 = in.o3miss ? 0.0 : in.o3conc;
    r.domo3moles = in.domvol * o3 / MOLAR_O3;
    r.o3moles = in.plumevol * o3 / MOLAR_O3;
    const double travel = in.distdom / (MOLAR_NO2 * in.ueffdom);
    r.domnoxmoles = (1.0 - in.domratio) * in.qd * travel;
    double f1 = 1.0, f3 = 1.0;
    if (in.qsum > 0.0) {
        r.avgno2rat = in.sum_no2rat / in.qsum;
        f1 = 1.0 - r.avgno2rat;
    }
    if (in.qsum3 > 0.0) f3 = 1.0 - in.sum3_no2rat / in.qsum3;
    r.noxmoles = f1 * in.qsum * travel + f3 * in.qsum3 * travel;
    r.domconv = r.domnoxmoles > 0.0 ? std::min(r.domo3moles / r.domnoxmoles, 1.0) : 0.0;
    r.sumconv = r.noxmoles > 0.0 ? std::min(r.o3moles / r.noxmoles, 1.0) : 0.0;
    const bool empty = in.qsum == 0.0 && in.qsum3 == 0.0;
    if (in.o3miss || empty) {
        r.percent = 1.0;
    } else {
        const double dom = r.domconv + in.domratio;
        const double sum = r.avgno2rat + r.sumconv;
        r.dominant = !(sum < dom);
        r.percent = r.dominant ? dom : sum;
    }
    r.percent = std::min(r.percent, in.no2equil);
    return r;
}

std::string empty_volume_hint(const State& s, int n, int kurdat)
{
    if (n <= 999) return dbg_text(s, DebugFormat::pvmrm_hint3, {n, kurdat});
    if (n <= 9999) return dbg_text(s, DebugFormat::pvmrm_hint4, {n, kurdat});
    return dbg_text(s, DebugFormat::pvmrm_hint_over, {kurdat});
}

namespace {

// The largest value of the pass at every receptor and the source that
// holds it: over every source, the lowest of equal values; otherwise as
// qormax.
void class_maxima(const State& s, PvmrmSources srcs2use, Array<double>& maxchi, Array<int>& imaxsrc)
{
    if (srcs2use != PvmrmSources::allsrcs) {
        qormax(s, srcs2use, maxchi, imaxsrc);
        return;
    }
    const Array<double>& chi = s.calc.CHI;
    const int nsrc = s.src.NUMSRC;
    for (int t = 1; t <= s.opt.NUMTYP; ++t) {
        for (int r = 1; r <= s.rec.NUMREC; ++r) {
            int k = 1;
            for (int i = 2; i <= nsrc; ++i) {
                if (chi(r, i, t) > chi(r, k, t)) k = i;
            }
            maxchi(r, t) = nsrc > 0 ? chi(r, k, t) : 0.0;
            imaxsrc(r, t) = nsrc > 0 ? k : 0;
        }
    }
}

// What one receptor's conversion has found so far.
struct ReceptorConversion {
    int irec = 0, idom = 0;
    double maxchi = 0, ueffdom = 0, foptdom = 0;
    PvmrmReceptor p;
    double bvert = 0, bvert3 = 0, bhoriz = 0, bhoriz3 = 0;
    double distdom = 0, qd = 0, domvol = 0, plumevol = 0;
};

// The wind direction of the dominant source at release height.
void dominant_direction(const State& s, Work& w, int idom)
{
    w.WDSIN = s.src.AWDSIN(idom);
    w.WDCOS = s.src.AWDCOS(idom);
    w.AFV = s.src.AAFV(idom);
}

// The major contributors of the pass and the spreads they make.
void contributors(const State& s, Work& w, PvmrmSources srcs2use, ReceptorConversion& r)
{
    PvmrmReceptor& p = r.p;
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (!in_pass(s, isrc, srcs2use)) continue;
        w.ISRC = isrc;
        major_cont(s, w, p, r.maxchi, r.idom);
    }
    w.ISRC = r.idom;
    r.bvert = vertical_spread(r.foptdom, p.HMXH, p.HMNH, p.HMXT, p.HMNT);
    if (s.met.UNSTAB && s.calc.PPFACT(r.irec, r.idom) > 0.0) {
        r.bvert3 = vertical_spread(r.foptdom, p.HMXH3, p.HMNH3, p.HMXT3, p.HMNT3);
    }
    r.bhoriz = p.CWMAX > p.CWMIN ? p.CWMAX - p.CWMIN : 0.0;
    r.bhoriz3 = p.CWMAX3 > p.CWMIN3 ? p.CWMAX3 - p.CWMIN3 : 0.0;
}

// The dominant source's distance, emission and initial width, and the
// volumes of its own plume and of the contributors' plume (at standard
// conditions).
void plume_volumes(State& s, Work& w, PlumeTrajectories& shared, ReceptorConversion& r)
{
    const Calc& c = s.calc;
    const Met& m = s.met;
    const int irec = r.irec, idom = r.idom;
    conversion_geometry(s, w);
    r.distdom = at_least_one(w.X);
    r.qd = source_emission(s, w);
    const double width = w.WIDTH;  // the source's, seen from the receptor
    PlumeSteps steps;
    if (c.PVMRM_STEPS_ONCE) {
        plume_steps(s, w, r.distdom, irec, idom, steps, shared);
    } else {
        plume_steps(s, w, r.distdom, irec, idom, steps);
    }
    double domwidth = 0.0;
    if (area_kind(s, idom)) {
        // The lateral spread of the source's own plume at the receptor,
        // never that of whichever plume was computed last.
        domwidth = std::min(width, 4.3 * area_lateral_spread(s, w, r.distdom));
    } else if (s.src.SRCKIND(idom) == SourceKind::volume) {
        domwidth = 4.3 * s.src.ASYINI(idom);
    }
    r.domvol = plume_volume(s, steps, 0.0, 0.0, domwidth, 0.0);

    // The contributors' plume: the same steps, rebuilt only where the
    // first pass wrote records that a second pass writes again (or when
    // switched off, as the benchmarks' reference).
    r.bvert = m.UNSTAB && r.distdom >= w.XMIXED
                  ? 0.0
                  : vertical_spread(r.foptdom, r.p.HMXH, r.p.HMNH, r.p.HMXT, r.p.HMNT);
    r.plumevol = r.domvol;
    if (r.bvert > 0.0 || r.bvert3 > 0.0 || r.bhoriz > 0.0 || r.bhoriz3 > 0.0) {
        r.plumevol = c.PVMRM_STEPS_ONCE && steps.silent
                         ? plume_volume(s, steps, r.bvert, r.bvert3, r.bhoriz, r.bhoriz3)
                         : plume_vol(s, w, r.distdom, irec, idom, r.bvert, r.bvert3, r.bhoriz, r.bhoriz3);
    }
    w.ISRC = idom;
    dominant_direction(s, w, idom);
    const double zp = c.HECNTR(irec, idom) + s.src.AZS(idom);
    const int k = std::min(grid_level(m, zp), MXGLVL - 1);
    const double pt = grid_value(m.GRIDHT, m.GRIDPT, k, zp);
    const double f = standard_factor(zp, pt);
    r.domvol *= f;
    r.plumevol *= f;
}

// The NOx emitted into the volume, with the warning of an empty one, and
// the ratio that follows.
MolarRatio volume_ratio(const State& s, Work& w, PvmrmSources srcs2use, ReceptorConversion& r)
{
    PvmrmReceptor& p = r.p;
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (!in_pass(s, isrc, srcs2use)) continue;
        w.ISRC = isrc;
        moles_nox(s, w, p, r.idom);
    }
    if (p.QSUM == 0.0 && p.QSUM3 == 0.0) {
        const int kurdat = s.met.KURDAT;
        if (s.sz.EVONLY) {
            w.sink.message(s.rs.PATH.view(), MODNAM, 'W', "412", empty_volume_hint(s, s.ev.IEVENT, kurdat));
        } else {
            w.sink.message(s.rs.PATH.view(), MODNAM, 'W', "411", empty_volume_hint(s, r.irec, kurdat));
        }
    }
    return molar_ratio({.domvol = r.domvol,
                        .plumevol = r.plumevol,
                        .o3conc = s.hr.O3CONC,
                        .o3miss = s.hr.O3MISS,
                        .domratio = s.opt.ANO2_RATIO(r.idom),
                        .qd = r.qd,
                        .distdom = r.distdom,
                        .ueffdom = r.ueffdom,
                        .qsum = p.QSUM,
                        .qsum3 = p.QSUM3,
                        .sum_no2rat = p.SUM_NO2RAT,
                        .sum3_no2rat = p.SUM3_NO2RAT,
                        .no2equil = s.opt.NO2EQUIL});
}

// The converted values into the pass's PSD-credit sums, or into the group
// sums with their debug records.
void add_converted(State& s, Work& w, PvmrmSources srcs2use, const ReceptorConversion& r, const MolarRatio& ratio)
{
    Calc& c = s.calc;
    const int irec = r.irec;
    if (s.opt.PSDCREDIT) {
        Array<double>& sums = srcs2use == PvmrmSources::naaqsrc ? c.ABVAL : c.BCVAL;
        for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
            if (!in_pass(s, isrc, srcs2use)) continue;
            for (int t = 1; t <= s.opt.NUMTYP; ++t) sums(irec, t) += ratio.percent * c.CHI(irec, isrc, t);
        }
        sumvalpsd(s, irec, srcs2use);
        return;
    }
    const bool debug = s.ctl.PVMRMDBG;
    ReceptorRecord rec;
    if (debug) {
        rec.distdom = r.distdom;
        rec.maxchi = r.maxchi;
        rec.o3moles = ratio.dominant ? ratio.domo3moles : ratio.o3moles;
        rec.noxmoles = ratio.dominant ? ratio.domnoxmoles : ratio.noxmoles;
        rec.bhoriz = r.bhoriz;
        rec.bvert = r.bvert;
        rec.bvert3 = r.bvert3;
        rec.vol = ratio.dominant ? r.domvol : r.plumevol;
        rec.idom = r.idom;
        rec.numcont = r.p.NUMCONT;
        rec.tag = ratio.dominant ? "DOM: " : "SUM: ";
    }
    apply_to_groups(s, w, ratio.percent, debug ? &rec : nullptr);
}

}  // namespace

void pvmrm_calc(State& s, Work& w, PvmrmSources srcs2use)
{
    Array<double> maxchi;
    Array<int> imaxsrc;
    if (!work_arrays(s, maxchi, imaxsrc)) return;
    class_maxima(s, srcs2use, maxchi, imaxsrc);

    PlumeTrajectories shared;  // the dominant sources' plumes of this hour
    for (int irec = 1; irec <= s.rec.NUMREC; ++irec) {
        w.IREC = irec;
        if (maxchi(irec, 1) == 0.0) {
            // No source of the pass reaches the receptor: the background of
            // its groups, or the pass's PSD-credit sums, all the same.
            if (s.opt.PSDCREDIT) {
                sumvalpsd(s, irec, srcs2use);
            } else {
                background_only(s, irec);
            }
            clear_values(w);
            continue;
        }
        ReceptorConversion r;  // the receptor's own, set up from its dominant source
        r.irec = irec;
        r.idom = imaxsrc(irec, 1);
        r.maxchi = maxchi(irec, 1);
        r.ueffdom = s.calc.UEFFS(irec, r.idom);
        r.foptdom = s.calc.FOPTS(irec, r.idom);
        dominant_direction(s, w, r.idom);
        contributors(s, w, srcs2use, r);
        plume_volumes(s, w, shared, r);
        const MolarRatio ratio = volume_ratio(s, w, srcs2use, r);
        add_converted(s, w, srcs2use, r, ratio);
        clear_values(w);
        flush(s, w.sink);
    }
    common::release_array(s.sz, maxchi);
    common::release_array(s.sz, imaxsrc);
}

}  // namespace plumex
