// Plume centroid, convective velocity distribution, effective heights and
// the reflecting lid.
#include "plumex/plume/heff.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/sigmas.hpp"

namespace plumex {

namespace {

constexpr double GRAV = 9.80616;

}  // namespace

void centroid(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg)
{
    const double zi = s.met.ZI;
    const double xd = std::max(xarg, 1.0);
    if (s.met.UNSTAB && zi > src.HS) {
        if (src.KIND == PlumeKind::point) {
            cblprd(s, src, w, sink, xd);  // the direct convective rise DHP1 at xd
            w.HTEFF = std::min(src.HSP + w.DHP1, zi);
        } else {
            w.HTEFF = src.HSP;  // no rise: the set-up has DHCRIT = XFINAL = 0
        }
        if (xd < src.XFINAL) {
            w.CENTER = w.HTEFF;
        } else if (xd >= src.XMIXED) {
            w.CENTER = src.ZMIDMX;
        } else {
            // From the initial height at XFINAL to mid-layer at XMIXED.
            const double cb = std::min(src.HSP + src.DHCRIT, zi);
            w.CENTER = cb + (xd - src.XFINAL) / (src.XMIXED - src.XFINAL) * (src.ZMIDMX - cb);
        }
    } else {
        w.CENTER = src.HSP;
    }
    w.SURFAC = 0.1 * zi > w.CENTER;
}

void pdf(const State& s, const SourceWork& src, ReceptorWork& w, Sink&)
{
    const double wstar = s.met.WSTAR;
    // At the release height the source's set-up has the factor.
    const bool release = std::bit_cast<std::uint64_t>(w.SWEFFD) == std::bit_cast<std::uint64_t>(src.SWS);
    double ratio3 = src.PDF_RATIO3;
    if (!release) {
        // An area source's integrand takes the distribution twice at a
        // point, the first time from the sigma-w of the point before:
        // the factor of the last sigma-w is kept.
        ReceptorMemos& m = w.memo;
        if (s.calc.MEMO && m.skew_known &&
            std::bit_cast<std::uint64_t>(m.skew_sw) == std::bit_cast<std::uint64_t>(w.SWEFFD)) {
            ratio3 = m.skew_ratio3;
        } else {
            ratio3 = std::pow(wstar / w.SWEFFD, 3);
            m.skew_known = s.calc.MEMO;
            m.skew_sw = w.SWEFFD;
            m.skew_ratio3 = ratio3;
        }
    }
    w.SKEW = w.SURFAC ? 1.25 * (w.CENTER / s.met.ZI) * ratio3 : 0.125 * ratio3;
    w.R = 2.0;
    w.ALPHPD = (w.R * w.R + 1.0) / (3.0 * w.R * w.R + 1.0);
    w.BETAPD = w.R * w.R + 1.0;
    const double root = 0.5 * std::sqrt(w.ALPHPD * w.ALPHPD * w.SKEW * w.SKEW + 4.0 / w.BETAPD);
    const double half = 0.5 * w.ALPHPD * w.SKEW;
    w.ASUB1 = (half + root) * w.SWEFFD / wstar;
    w.ASUB2 = (half - root) * w.SWEFFD / wstar;
    w.BSUB1 = w.R * w.ASUB1;
    w.BSUB2 = -w.R * w.ASUB2;
    w.LAMDA1 = w.ASUB2 / (w.ASUB2 - w.ASUB1);
    w.LAMDA2 = 1.0 - w.LAMDA1;
}

void heff(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg)
{
    switch (plume_class(s, src)) {
    case PlumeClass::stable:
        w.HE = std::max(src.HSP + w.DHP, 0.0);
        w.HED1 = w.HED2 = w.HEN1 = w.HEN2 = w.HE3 = 0.0;
        break;
    case PlumeClass::convective: {
        const double wx = s.met.WSTAR * xarg;
        w.HE = 0.0;
        w.HED1 = src.HSP + w.DHP1 + w.ASUB1 * wx / w.UEFFD;
        w.HED2 = src.HSP + w.DHP1 + w.ASUB2 * wx / w.UEFFD;
        w.HEN1 = src.HSP + w.DHP1 - w.DHP2 + w.ASUB1 * wx / w.UEFFN;
        w.HEN2 = src.HSP + w.DHP1 - w.DHP2 + w.ASUB2 * wx / w.UEFFN;
        if (src.PPF > 0.0) {
            cblpr3(s, src, w, sink);
            w.HE3 = src.HSP + w.DHP3;
        } else {
            w.DHP3 = w.HE3 = 0.0;
        }
        break;
    }
    case PlumeClass::none: break;
    }
}

void refl_ht(const State& s, const SourceWork& src, ReceptorWork& w, Sink&, double hearg, double xarg, double szbarg,
             double vszarg, double& hlid)
{
    const Met& m = s.met;
    // The values at the height depend on the hour alone: those of the last
    // height asked for are kept (an area source's points take the lid at
    // its one plume height).
    ReceptorMemos& memo = w.memo;
    const bool known = s.calc.MEMO && memo.lid_known &&
                       std::bit_cast<std::uint64_t>(memo.lid_height) == std::bit_cast<std::uint64_t>(hearg);
    if (!known) {
        const int k = grid_level(m, hearg);
        double sv = grid_value(m.GRIDHT, m.GRIDSV, k, hearg);
        double sw = grid_value(m.GRIDHT, m.GRIDSW, k, hearg);
        double u = grid_value(m.GRIDHT, m.GRIDWS, k, hearg);
        const double tg = grid_value(m.GRIDHT, m.GRIDTG, k, hearg);
        const double pt = grid_value(m.GRIDHT, m.GRIDPT, k, hearg);
        memo.lid_tlag = sw >= 0.02 ? 0.54 * sw : 0.0108;
        floor_effective(s, u, sv, sw);
        memo.lid_sw = sw;
        memo.lid_u = u;
        double bvf = std::sqrt(GRAV * tg / pt);
        if (!(bvf >= 1.0e-10)) bvf = 1.0e-10;
        memo.lid_bvf = bvf;
        memo.lid_height = hearg;
        memo.lid_known = s.calc.MEMO;
    }
    const double sw = memo.lid_sw, u = memo.lid_u, bvf = memo.lid_bvf, tlag = memo.lid_tlag;
    const double tt = xarg / u;

    if (m.STABLE) {
        w.SZSURF = (s.cst.RTOF2 / s.cst.RTOFPI) * m.USTAR * tt * stable_surface_factor(s, w, xarg);
    } else {
        w.SZSURF = 0.0;
    }
    const double zh = std::max(src.HS, hearg);
    const double rz = zh < 1.0e-4 ? 13888.888888888889 : 1.0 / (0.72 * zh);
    const double szamb = sw * tt / std::sqrt(1.0 + sw * tt * (bvf / tlag + rz));
    double szt = szamb;
    if (hearg < m.ZI) {
        const double f = hearg / m.ZI;
        szt = szamb * f + w.SZSURF * (1.0 - f);
    }
    hlid = std::max(m.ZI, hearg + 2.15 * std::sqrt(szbarg * szbarg + szt * szt + vszarg * vszarg));
}

}  // namespace plumex
