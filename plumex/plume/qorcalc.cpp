// The point-source value at a receptor and the steps of it that the other
// plume values share.
#include "plumex/plume/qorcalc.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/deplete.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/meandr.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/psrdeb.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/terrain.hpp"

namespace plumex {

namespace {

bool below_zi(const State& s, const SourceWork& w) { return s.met.UNSTAB && s.met.ZI > w.HS; }

// The Gaussian lateral term of spread sy at distance x widened by the
// meander weight fran (the effective sigma-y SYEFF): 0 beyond 4 SYEFF.
double effective_lateral(const State& s, const SourceWork& src, ReceptorWork& w, Sink&, double sy, double fran,
                         double x)
{
    w.SYEFF = 1.0 / ((1.0 - fran) / sy + fran / (s.cst.SRT2PI * x));
    double fy = 0.0;
    if (std::abs(w.Y) <= 4.0 * w.SYEFF) fyplm(s, src, w, w.SYEFF, fy);
    return fy;
}

}  // namespace

void depletion_factors(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg)
{
    const Deposition& d = s.dep;
    if (src.NPD == 0) {
        if (d.LDGAS || d.LWGAS) {
            pdepg(s, src, w, sink, xarg);
        } else {
            w.DQCORG = w.WQCORG = 1.0;
        }
    } else if (d.LDPART || d.LWPART) {
        pdep(s, src, w, sink, xarg);
    } else {
        std::fill(w.DQCOR.begin(), w.DQCOR.end(), 1.0);
        std::fill(w.WQCOR.begin(), w.WQCOR.end(), 1.0);
    }
}

void reset_effective(const State& s, const SourceWork& src, ReceptorWork& w, Sink&)
{
    w.UEFF = src.US;
    w.SVEFF = src.SVS;
    w.SWEFF = src.SWS;
    w.TGEFF = src.TGS;
    if (below_zi(s, src)) {
        w.UEFFD = w.UEFFN = w.UEFF3 = src.US;
        w.SVEFFD = w.SVEFFN = w.SVEFF3 = src.SVS;
        w.SWEFFD = w.SWEFFN = w.SWEFF3 = src.SWS;
        w.TGEFF3 = src.TGS;
    }
}

void plume_at(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, bool rise, Spread spread)
{
    centroid(s, src, w, sink, x);
    if (rise) deltah(s, src, w, sink, x);
    const bool cbl = below_zi(s, src);
    if (cbl) pdf(s, src, w, sink);
    heff(s, src, w, sink, x);
    iblval(s, src, w, sink, x);
    if (cbl) {
        pdf(s, src, w, sink);
        heff(s, src, w, sink, x);
    }
    if (spread == Spread::point) {
        pdis(s, src, w, sink, x);
    } else {
        vdis(s, src, w, sink, x);
    }
}

double meander_weight(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink)
{
    double fran = 0.0;
    if (plume_class(s, src) == PlumeClass::stable) {
        meandr(s, src, w, sink, w.UEFF, w.SVEFF, fran);
    } else {
        meandr(s, src, w, sink, w.UEFFD, w.SVEFFD, fran);
        if (src.PPF > 0.0) {
            double fran3 = 0.0;
            meandr(s, src, w, sink, w.UEFF3, w.SVEFF3, fran3);
            fran = src.PPF * fran3 + (1.0 - src.PPF) * fran;
        }
    }
    return fran;
}

bool lateral_terms(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, bool lcoherent)
{
    const bool effsigy = lcoherent && s.opt.L_EFFSIGY;
    const bool penetrated = below_zi(s, src) && src.PPF > 0.0;
    double fran = 0.0;
    double fy = 0.0;
    if (!lcoherent) {
        fypan(s, src, w, fy);
    } else if (!effsigy) {
        fyplm(s, src, w, w.SY, fy);
    } else {
        fran = meander_weight(s, src, w, sink);
        fy = effective_lateral(s, src, w, sink, w.SY, fran, xarg);
    }
    w.FSUBY = w.FSUBYD = w.FSUBYN = fy;

    w.FSUBY3 = 0.0;
    if (penetrated) {
        if (!lcoherent) {
            fypan(s, src, w, w.FSUBY3);
        } else if (!effsigy) {
            fyplm(s, src, w, w.SY3, w.FSUBY3);
        } else {
            w.FSUBY3 = effective_lateral(s, src, w, sink, w.SY3, fran, xarg);
        }
    }
    return w.FSUBY != 0.0 || w.FSUBY3 != 0.0;
}

void settled_plume(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, double hv,
                   double vsz)
{
    w.HV = hv;
    if (plume_class(s, src) == PlumeClass::stable) {
        w.HESETL = std::max(w.HE - hv, 0.0);
        refl_ht(s, src, w, sink, w.HESETL, xarg, w.SZB, vsz, w.HSBL);
        w.HPEN = 0.0;
    } else {
        w.HSBL = 0.0;
        w.HESETL = std::max(0.5 * (w.HED1 + w.HED2) - hv, 0.0);
        if (src.PPF > 0.0) {
            w.HE3SETL = std::max(w.HE3 - hv, 0.0);
            refl_ht(s, src, w, sink, w.HE3SETL, xarg, w.SZB3, 0.0, w.HPEN);
            w.HPEN = std::max(w.HPEN, s.met.ZI);
        } else {
            w.HPEN = 0.0;
        }
    }
    critds(s, src, w, sink, w.HESETL);
    pfract(s, src, w, sink, w.HESETL);
    fterm(w);
}

void sum_of_plumes(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, double vsz,
                   TypeValues& qorout)
{
    if (src.NPD == 0) {
        settled_plume(s, src, w, sink, xarg, 0.0, vsz);
        qor_pchi(s, src, w, sink, xarg, w.DQCORG * w.WQCORG, src.VDEPG, 0, qorout);
        return;
    }
    const int ntyp = s.opt.NUMTYP;
    for (int i = 1; i <= src.NPD; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        settled_plume(s, src, w, sink, xarg, xarg / src.US * src.VGRAV[k], vsz);
        TypeValues one{};
        qor_pchi(s, src, w, sink, xarg, src.PHI[k] * w.DQCOR[k] * w.WQCOR[k], src.VDEP[k], i, one);
        for (int t = 0; t < ntyp; ++t) qorout[static_cast<std::size_t>(t)] += one[static_cast<std::size_t>(t)];
    }
}

void qorcalc(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, bool lcoherent,
             TypeValues& qorout)
{
    qorout.fill(0.0);
    if (xarg < 1.0) return;
    depletion_factors(s, src, w, sink, xarg);
    reset_effective(s, src, w, sink);
    if (s.ctl.DEBUG) component_record(s, src, w, sink, lcoherent);
    plume_at(s, src, w, sink, xarg, true, Spread::point);
    if (!lateral_terms(s, src, w, sink, xarg, lcoherent)) return;
    sum_of_plumes(s, src, w, sink, xarg, 0.0, qorout);
}

}  // namespace plumex
