// The OLM and ARM2 NO2 conversions of the hour's per-source values (CHI)
// after the source loop; PVMRM is in plumex/no2/pvmrm.cpp.
#include "plumex/no2/no2.hpp"

#include <algorithm>
#include <string>

#include "common/allocate.hpp"
#include "plumex/framework/debug_formats.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/results/evsums.hpp"
#include "plumex/results/sums.hpp"

namespace plumex {

namespace {

constexpr double NO_PER_NO2 = 0.6521739130434783;  // 30/46: NO2-equivalent mass to NO mass
constexpr double NO2_PER_O3 = 0.9583333333333334;  // 46/48: ozone mass to NO2 mass

// The work arrays of one call, released on every return path; declared
// after them, so that it goes first.
class Scratch {
public:
    explicit Scratch(State& s) : s_(s) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch()
    {
        for (Array<double>* a : held_) common::release_array(s_.sz, *a);
    }
    bool take(Array<double>& a, std::initializer_list<long long> bounds)
    {
        if (!common::allocate_array(s_.sz, a, bounds)) return false;
        held_.push_back(&a);
        return true;
    }

private:
    State& s_;
    std::vector<Array<double>*> held_;
};

// The debug records of a conversion on unit: after a failed write E520
// with the hint, RUNERR, and no further records.
class DebugFile {
public:
    DebugFile(State& s, bool on, int unit, std::string_view modnam, std::string_view hint)
        : s_(s), on_(on), unit_(unit), modnam_(modnam), hint_(hint)
    {
    }
    bool on() const { return on_; }
    void write(DebugFormat f, std::span<const platform::Value> items)
    {
        if (!on_) return;
        const platform::Format* fmt = debug_format(s_, f);
        if (fmt && platform::ok(s_.io.write(unit_, *fmt, items))) return;
        Record(s_, modnam_).error("520", hint_);
        s_.msg.RUNERR = true;
        on_ = false;
    }

private:
    State& s_;
    bool on_;
    int unit_;
    std::string_view modnam_, hint_;
};

// The first averaging period's first output type of group igrp at irec,
// as the sums hold it now.
double group_value(const State& s, int irec, int igrp)
{
    const Array<double>& a = s.res.AVEVAL;
    return a.size() > 0 ? a(irec, igrp, 1, 1) : 0.0;
}

// The hour's background added to group igrp at receptor irec, that of the
// event's day in an event run, with its debug record in the format of the
// run.
void background(State& s, DebugFile& dbg, int irec, int igrp, DebugFormat normal, DebugFormat event)
{
    const Groups& g = s.grp;
    if (s.sz.EVONLY) {
        ev_sumback(s);
        const Events& ev = s.ev;
        const int e = ev.IEVENT;
        const platform::Value items[] = {
            s.met.KURDAT, e, ev.EVNAME(e).view(), ev.EVAPER(e), g.GRPID(igrp).view(), "BACKGROUND",
            ev.EV_BGCONC.at(static_cast<std::size_t>(s.met.IHOUR - 1)), ev.GRPAVE(igrp)};
        dbg.write(event, items);
        return;
    }
    sumback_no2(s, irec, igrp);
    const platform::Value items[] = {s.met.KURDAT, irec, g.GRPID(igrp).view(), "BACKGROUND",
                                     s.hr.BGCONC, group_value(s, irec, igrp)};
    dbg.write(normal, items);
}

// The NO2 share of NOx n with in-stack NO2 a and NO b (NO mass): full
// conversion, within NO2EQUIL, unless the hour's ozone limits it.
double olm_share(const State& s, double n, double a, double b)
{
    const double full = std::min(1.0, s.opt.NO2EQUIL);
    const double o3 = s.hr.O3CONC;
    if (s.hr.O3MISS || b / 30.0 <= o3 / 48.0 || n <= 0.0) return full;
    return std::min((a + NO2_PER_O3 * o3) / n, full);
}

// The first OLM group that holds source isrc, 0 for none.
int olm_group_of(const State& s, int isrc)
{
    const Groups& g = s.grp;
    for (int k = 1; k <= g.NUMOLM; ++k) {
        if (g.IGRP_OLM(isrc, k) == 1) return k;
    }
    return 0;
}

}  // namespace

void allocation_failed(State& s, std::string_view modnam, std::string_view what)
{
    Record(s, modnam).error("409", what);
    s.sz.ALLOC_ERR = true;
    putline(s, s.fil.IOUNIT, "  Error Occurred During Allocation Arrays for " + std::string(modnam) + "!");
}

namespace {

// The pooled sums of each OLMGROUP at one receptor: the groups' values of
// every output type, their NO2 and NO, and the NO2 share of the pool.
struct OlmPools {
    Array<double> olmval, no2val, no_val, share;
};

void pool_olm_groups(const State& s, int irec, OlmPools& p)
{
    const Options& o = s.opt;
    const Groups& g = s.grp;
    const Array<double>& chi = s.calc.CHI;
    const Array<double>& ratio = o.ANO2_RATIO;
    for (int k = 1; k <= g.NUMOLM; ++k) {
        double n2 = 0.0, no = 0.0;
        for (int t = 1; t <= o.NUMTYP; ++t) p.olmval(k, t) = 0.0;
        for (int i = 1; i <= s.src.NUMSRC; ++i) {
            if (!g.L_OLMGRP(i) || g.IGRP_OLM(i, k) != 1) continue;
            const double c1 = chi(irec, i, 1), r = ratio(i);
            n2 += r * c1;
            no += (1.0 - r) * c1 * NO_PER_NO2;
            for (int t = 1; t <= o.NUMTYP; ++t) p.olmval(k, t) += chi(irec, i, t);
        }
        p.no2val(k) = n2;
        p.no_val(k) = no;
        p.share(k) = olm_share(s, p.olmval(k, 1), n2, no);
    }
}

// The NO2 share of one source at a receptor: its OLMGROUP's pooled share,
// or its own; k is its OLMGROUP (0 for none), a and b its own NO2 and NO.
struct SourceShare {
    int k = 0;
    double f = 0.0, a = 0.0, b = 0.0;
};

SourceShare source_share(State& s, const OlmPools& p, int irec, int isrc)
{
    Groups& g = s.grp;
    const Array<double>& ratio = s.opt.ANO2_RATIO;
    const double c1 = s.calc.CHI(irec, isrc, 1);
    SourceShare h;
    h.k = g.L_OLMGRP(isrc) ? olm_group_of(s, isrc) : 0;
    if (h.k > 0) {
        g.IOLM = h.k;
        h.f = p.share(h.k);
    } else {
        h.a = ratio(isrc) * c1;
        h.b = (1.0 - ratio(isrc)) * c1 * NO_PER_NO2;
        h.f = olm_share(s, c1, h.a, h.b);
    }
    return h;
}

// The OLM debug record of one source of group igrp at a receptor.
void trace_olm_source(const State& s, DebugFile& dbg, const OlmPools& p, const Work& w, int irec, int igrp,
                      const SourceShare& h)
{
    const Groups& g = s.grp;
    const bool event = s.sz.EVONLY;
    const int ev = s.ev.IEVENT, isrc = w.ISRC, k = h.k;
    const double c1 = s.calc.CHI(irec, isrc, 1);
    const double total = event ? s.ev.GRPAVE(igrp) : group_value(s, irec, igrp);
    const Text<8> olmid = k > 0 ? g.OLMID(k) : Text<8>();
    const platform::Value values[] = {s.hr.O3CONC,
                                      k > 0 ? p.olmval(k, 1) : c1,
                                      s.opt.ANO2_RATIO(isrc),
                                      k > 0 ? p.no2val(k) : h.a,
                                      k > 0 ? p.no_val(k) : h.b,
                                      c1,
                                      h.f,
                                      w.HRVAL[0],
                                      total};
    std::vector<platform::Value> items;
    items.push_back(s.met.KURDAT);
    if (event) {
        items.insert(items.end(), {ev, s.ev.EVNAME(ev).view(), s.ev.EVAPER(ev)});
    } else {
        items.push_back(irec);
    }
    items.insert(items.end(), {g.GRPID(igrp).view(), isrc, s.src.SRCID(isrc).view(), g.IOLM, olmid.view()});
    items.insert(items.end(), std::begin(values), std::end(values));
    dbg.write(event ? DebugFormat::olm_event_source : DebugFormat::olm_source, items);
}

}  // namespace

void olm_calc(State& s)
{
    const Options& o = s.opt;
    Groups& g = s.grp;
    const Array<double>& chi = s.calc.CHI;
    Work w;
    OlmPools p;
    Scratch scratch(s);  // after the arrays: released before they go
    const long long nolm = g.NUMOLM;
    if (nolm > 0 && !(scratch.take(p.olmval, {nolm, o.NUMTYP}) && scratch.take(p.no2val, {nolm}) &&
                      scratch.take(p.no_val, {nolm}) && scratch.take(p.share, {nolm}))) {
        allocation_failed(s, "OLM_CALC", "OLMGROUP");
        return;
    }
    DebugFile dbg(s, s.ctl.OLMDEBUG, s.fil.OLMDBG, "OLM_CALC", "OLMDEBUG");
    const bool event = s.sz.EVONLY;
    const int ev = s.ev.IEVENT;
    g.IOLM = 0;
    for (int irec = 1; irec <= s.rec.NUMREC; ++irec) {
        w.IREC = irec;
        pool_olm_groups(s, irec, p);
        const int first = event ? s.ev.IDXEV(ev) : 1, last = event ? first : g.NUMGRP;
        for (int igrp = first; igrp <= last; ++igrp) {
            if (event) g.IOLM = 0;
            for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
                if (g.IGROUP(isrc, igrp) != 1) continue;
                w.ISRC = isrc;
                const SourceShare h = source_share(s, p, irec, isrc);
                for (int t = 1; t <= o.NUMTYP; ++t)
                    w.HRVAL[static_cast<std::size_t>(t - 1)] = h.f * chi(irec, isrc, t);
                if (event) {
                    ev_sumval(s, w);
                } else {
                    sumval(s, w, igrp);
                }
                if (s.src.EVAL(isrc)) evalck_converted(s, irec, isrc, w.HRVAL[0]);
                if (dbg.on()) trace_olm_source(s, dbg, p, w, irec, igrp, h);
            }
            if (!g.GRP_BACK(igrp)) continue;
            background(s, dbg, irec, igrp, DebugFormat::olm_background, DebugFormat::olm_event_background);
        }
        w.HRVAL.fill(0.0);
    }
}

void arm2_calc(State& s)
{
    const Options& o = s.opt;
    const Groups& g = s.grp;
    const Array<double>& chi = s.calc.CHI;
    const bool event = s.sz.EVONLY;
    const int nrec = event ? 1 : s.rec.NUMREC;
    Array<double> noxconc;
    Scratch scratch(s);
    if (!scratch.take(noxconc, {nrec, o.NUMTYP})) {
        allocation_failed(s, "ARM2_CALC", "NOXCONC");
        return;
    }
    Work w;
    s.calc.RATIOARM2 = 0.0;
    for (int t = 1; t <= o.NUMTYP; ++t) {
        for (int irec = 1; irec <= nrec; ++irec) noxconc(irec, t) = 0.0;
        for (int i = 1; i <= s.src.NUMSRC; ++i) {
            const std::span<const double> c = chi.column(i, t);
            for (int irec = 1; irec <= nrec; ++irec) noxconc(irec, t) += c[static_cast<std::size_t>(irec - 1)];
        }
    }
    DebugFile dbg(s, s.ctl.ARM2DEBUG, s.fil.ARM2DBG, "ARM2_CALC", "ARM2DEBUG");
    const int ev = s.ev.IEVENT;
    const int ntyp = event ? 1 : o.NUMTYP;  // an event sums the first output type only
    for (int irec = 1; irec <= nrec; ++irec) {
        w.IREC = irec;
        const double x = noxconc(irec, 1);
        double r = ((((((-1.1723e-17 * x + 4.2795e-14) * x - 5.8345e-11) * x + 3.4555e-8) * x - 5.6062e-6) * x -
                     0.0027383) * x) + 1.2441;
        if (r > o.ARM2_MAX) {
            r = o.ARM2_MAX;
        } else if (r < o.ARM2_MIN) {
            r = o.ARM2_MIN;
        }
        s.calc.RATIOARM2 = r;
        const int first = event ? s.ev.IDXEV(ev) : 1, last = event ? first : g.NUMGRP;
        for (int igrp = first; igrp <= last; ++igrp) {
            for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
                w.ISRC = isrc;
                for (int t = 1; t <= ntyp; ++t) w.HRVAL[static_cast<std::size_t>(t - 1)] = r * chi(irec, isrc, t);
                if (igrp == first && s.src.EVAL(isrc)) evalck_converted(s, irec, isrc, w.HRVAL[0]);
                const bool member = g.IGROUP(isrc, igrp) == 1;
                if (event) {
                    if (!member) continue;
                    ev_sumval(s, w);
                } else {
                    sumval(s, w, igrp);
                    if (!member) continue;
                }
                if (!dbg.on()) continue;
                const double total = event ? s.ev.GRPAVE(igrp) : group_value(s, irec, igrp);
                if (event) {
                    const platform::Value items[] = {s.met.KURDAT, ev, s.ev.EVNAME(ev).view(), s.ev.EVAPER(ev),
                                                     g.GRPID(igrp).view(), isrc, s.src.SRCID(isrc).view(),
                                                     x, chi(irec, isrc, 1), r, w.HRVAL[0], total};
                    dbg.write(DebugFormat::arm2_event_source, items);
                } else {
                    const platform::Value items[] = {s.met.KURDAT, irec, g.GRPID(igrp).view(), isrc,
                                                     s.src.SRCID(isrc).view(), x, chi(irec, isrc, 1), r,
                                                     w.HRVAL[0], total};
                    dbg.write(DebugFormat::arm2_source, items);
                }
            }
            if (!g.GRP_BACK(igrp)) continue;
            background(s, dbg, irec, igrp, DebugFormat::arm2_background, DebugFormat::arm2_event_background);
        }
    }
}

}  // namespace plumex
