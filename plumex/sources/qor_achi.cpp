// The area-source plume value.
#include "plumex/sources/qor_achi.hpp"

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/metdeb.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/psrdeb.hpp"

namespace plumex {

namespace {

// The kind of output type ityp: the requested types in the order CONC,
// DEPOS, DDEP, WDEP.
bool output_kind(const Options& o, int ityp, OutputKind& kind)
{
    const struct {
        bool on;
        OutputKind kind;
    } order[] = {{o.CONC, OutputKind::conc},
                 {o.DEPOS, OutputKind::depos},
                 {o.DDEP, OutputKind::ddep},
                 {o.WDEP, OutputKind::wdep}};
    int k = 0;
    for (const auto& t : order) {
        if (t.on && ++k == ityp) {
            kind = t.kind;
            return true;
        }
    }
    return false;
}

}  // namespace

void acplume(const State& s, Work& w, double zrec, double yfac, double& cterm)
{
    w.FSUBY = yfac;
    plume_sum(s, w, w, w.sink, zrec, 1.0, {yfac, yfac, yfac, yfac}, cterm);
}

double qor_achi(const State& s, Work& w, double x, double adj, double vdry, int isize, double yfac)
{
    OutputKind kind{};
    if (!output_kind(s.opt, w.ITYP, kind)) return 0.0;
    const auto at = [&](double z, double& c) { acplume(s, w, z, yfac, c); };
    decay(s, w, w, w.sink, x);
    double ptval = 0.0;
    if (kind == OutputKind::conc) {
        ptval = adj * terrain_weighted(w, w.ZRT, w.ZFLAG, at) * w.D;
    } else {
        const double dry = kind == OutputKind::wdep
                               ? 0.0
                               : adj * terrain_weighted(w, w.ZRT - w.ZFLAG + w.ZRDEP, w.ZRDEP, at) * w.D;
        const double wet = kind == OutputKind::ddep ? 0.0 : wet_flux_factor(s, w, w, adj, isize);
        const PlumeClass pc = plume_class(s, w);
        const double u = pc == PlumeClass::stable ? w.UEFF : w.UEFFD;
        const double wet_part = pc == PlumeClass::none ? 0.0 : yfac * wet / u;
        switch (kind) {
        case OutputKind::depos: ptval = pc == PlumeClass::none ? 0.0 : wet_part + vdry * dry; break;
        case OutputKind::ddep: ptval = vdry * dry; break;
        default: ptval = wet_part; break;
        }
    }
    if (s.ctl.METEORDBG) metdeb(s, w, w, w.sink);
    if (s.ctl.DEBUG) {
        // The terms as they entered this value: the lateral factor for the
        // plume of a stable hour and for the direct and indirect plumes of
        // a convective hour (no penetrated plume); the vertical terms and
        // the plume at the receptor heights where a concentration or a dry
        // flux was formed, else 0.
        PlumeTerms t = plume_terms(w);
        t.fsuby = t.fsubyd = t.fsubyn = yfac;
        t.fsuby3 = 0.0;
        if (kind == OutputKind::wdep) t.fsubz = t.fsubzd = t.fsubzn = t.fsubz3 = t.cwrap = t.clift = 0.0;
        w.AREA_TERMS = t;
        debout(s, w, w, w.sink, w.QTK, ptval, t);
    }
    return ptval;
}

}  // namespace plumex
