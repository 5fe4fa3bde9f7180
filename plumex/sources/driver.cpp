// The steps that the source drivers share.
#include "plumex/sources/driver.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/emfact.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/setsrc.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/vdp.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/results/evsums.hpp"
#include "plumex/results/sums.hpp"

namespace plumex {

namespace {

using Grid = std::array<double, MXGLVL>;

void copy_column(const Array<double>& from, int iurb, Grid& to)
{
    const std::span<const double> c = from.column(iurb);
    std::copy(c.begin(), c.end(), to.begin());
}

void rural_met(State& s)
{
    Met& m = s.met;
    m.URBSTAB = false;
    m.ZI = m.ZIRUR;
    m.GRIDSV = m.GRDSVR;
    m.GRIDSW = m.GRDSWR;
    m.GRIDTG = m.GRDTGR;
    m.GRIDPT = m.GRDPTR;
    m.OBULEN = m.RUROBULEN;
    m.USTAR = m.RURUSTR;
}

void urban_boundary_layer(State& s, int iurb)
{
    Met& m = s.met;
    const Urban& u = s.urb;
    m.URBSTAB = true;
    m.ZI = std::max(u.ZIURB(iurb), m.ZIMECH);
    copy_column(u.GRDSVU, iurb, m.GRIDSV);
    copy_column(u.GRDSWU, iurb, m.GRIDSW);
    copy_column(u.GRDTGU, iurb, m.GRIDTG);
    copy_column(u.GRDPTU, iurb, m.GRIDPT);
    m.OBULEN = std::abs(u.URBOBULEN(iurb));
    m.USTAR = u.URBUSTR(iurb);
}

bool no2_method(const State& s) { return s.opt.PVMRM || s.opt.OLM || s.opt.ARM2; }

}  // namespace

void clear_source_values(State& s, Work& w)
{
    clear_receptor_values(w);
    Array<double>& chi = s.calc.CHI;
    if (!chi.allocated()) return;
    for (int t = 1; t <= chi.extent(3); ++t) {
        const std::span<double> c = chi.column(w.ISRC, t);
        std::fill(c.begin(), c.end(), 0.0);
    }
}

void load_source(State& s, Work& w)
{
    setsrc(s, w);
    emfact(s, w, w.QS);
    w.URBSRC_Y = s.src.URBSRC(w.ISRC) == "Y";
    w.DECAYK = decay_coefficient(s, w);
}

bool urban_met(State& s, Work& w, std::string_view modnam)
{
    const Urban& u = s.urb;
    if (w.URBSRC_Y) {
        int iurb = 0;
        for (int i = 1; i <= u.NUMURB; ++i) {
            if (u.IURBGRP(w.ISRC, i) == 1) {
                iurb = i;
                break;
            }
        }
        if (iurb == 0) {
            // Without an area there are no urban values to take: the
            // source cannot be computed, and neither can the run.
            w.sink.message(s.rs.PATH.view(), modnam, 'E', "407", s.src.SRCID(w.ISRC).view());
            w.sink.runerr = true;
            return false;
        }
        w.IURB = iurb;
        if (s.met.STABLE || u.L_MORNINGTRANS(iurb)) {
            urban_boundary_layer(s, iurb);
        } else {
            rural_met(s);
        }
    } else if (u.URBAN) {
        rural_met(s);
    } else {
        s.met.URBSTAB = false;
    }
    return true;
}

double scavenging_top(const State& s, double z) { return std::min(std::max({z, s.met.ZI, 500.0}), 10000.0); }

void wet_deposition_setup(const State& s, Work& w)
{
    constexpr double ZSUBP_DISTANCE = 20000.0;  // where the wet-scavenging layer is taken (m)
    const double c = s.opt.SZCOEF;
    heff(s, w, ZSUBP_DISTANCE);
    sigz(s, w, ZSUBP_DISTANCE);
    const double z = stable_plume(s, w) ? w.HS + c * w.SZAS : w.HS + 0.5 * c * (w.SZAD1 + w.SZAD2);
    w.ZSUBP = scavenging_top(s, z);
    scavrat(s, w);
}

int geometry_index(const State& s, int irec) { return s.sz.EVONLY ? s.ev.IEVENT : irec; }

void no_value(State& s, Work& w)
{
    w.HRVAL.fill(0.0);
    w.QORPLM.fill(0.0);
    w.QORPAN.fill(0.0);
    w.PRMVAL.fill(0.0);
    if (!no2_method(s)) return;
    Calc& c = s.calc;
    const int r = w.IREC, i = w.ISRC;
    for (int t = 1; t <= s.opt.NUMTYP; ++t) c.CHI(r, i, t) = 0.0;
    if (!s.opt.PVMRM) return;
    for (Array<double>* a : {&c.HECNTR, &c.UEFFS, &c.EPSEF, &c.PPFACT, &c.HECNTR3, &c.UEFF3S, &c.EPSEF3, &c.FOPTS})
        (*a)(r, i) = 0.0;
}

bool not_a_number(const State& s, Work& w)
{
    for (int t = 0; t < s.opt.NUMTYP; ++t) {
        if (!std::isnan(w.HRVAL[static_cast<std::size_t>(t)])) continue;
        w.sink.message(s.rs.PATH.view(), "DELIVER", 'E', "404", s.src.SRCID(w.ISRC).view());
        w.sink.runerr = true;
        return true;
    }
    return false;
}

bool deliver(State& s, Work& w)
{
    if (no2_method(s)) {
        Calc& c = s.calc;
        const int r = w.IREC, i = w.ISRC;
        for (int t = 1; t <= s.opt.NUMTYP; ++t) c.CHI(r, i, t) = w.HRVAL[static_cast<std::size_t>(t - 1)];
        if (s.opt.PVMRM) {
            const bool stable = plume_class(s, w) == PlumeClass::stable;
            c.HECNTR(r, i) = stable ? w.HE : w.CENTER;
            c.UEFFS(r, i) = stable ? w.UEFF : w.UEFFD;
            c.EPSEF(r, i) = stable ? w.EPSEFF : w.EPSEFFD;
            const bool penetrated = w.PPF > 0.0;
            c.PPFACT(r, i) = penetrated ? w.PPF : 0.0;
            c.HECNTR3(r, i) = penetrated ? w.HE3 : 0.0;
            c.UEFF3S(r, i) = penetrated ? w.UEFF3 : 0.0;
            c.EPSEF3(r, i) = penetrated ? w.EPSEFF3 : 0.0;
            c.FOPTS(r, i) = w.FOPT;
        }
        return false;
    }
    if (s.sz.EVONLY) {
        ev_sumval(s, w);
    } else {
        sumval(s, w);
    }
    if (s.src.EVAL(w.ISRC)) evalck(s, w);
    return true;
}

void clear_receptor_values(Work& w)
{
    w.HRVAL.fill(0.0);
    w.QORVAL.fill(0.0);
    w.QORPLM.fill(0.0);
    w.QORPAN.fill(0.0);
    w.PRMVAL.fill(0.0);
}

bool flush_source(State& s, Work& w)
{
    flush(s, w.sink);
    return s.msg.RUNERR;
}

}  // namespace plumex
