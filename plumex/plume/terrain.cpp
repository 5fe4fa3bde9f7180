// Dividing streamline and plume fraction.
#include "plumex/plume/terrain.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/debug_record.hpp"

namespace plumex {

namespace {

constexpr double GRAV = 9.80616;

}  // namespace

void critds(const State& s, const SourceWork& src, ReceptorWork& w, Sink&, double hearg)
{
    w.HCRIT = 0.0;
    if (s.src.L_FLATSRC(src.ISRC)) return;
    const Met& m = s.met;
    // Top height: the hill scale or the plume height above the receptor's
    // ground, both from the source base.
    const double zhc = std::min(w.ZHILL - src.ZS, w.ZELEV - src.ZS + hearg);
    if (!m.STABLE || !s.opt.ELEV || !(zhc > 0.0)) return;

    auto H = [&](int k) { return m.GRIDHT[static_cast<std::size_t>(k - 1)]; };
    auto WS = [&](int k) { return m.GRIDWS[static_cast<std::size_t>(k - 1)]; };
    auto PT = [&](int k) { return m.GRIDPT[static_cast<std::size_t>(k - 1)]; };
    auto TG = [&](int k) { return m.GRIDTG[static_cast<std::size_t>(k - 1)]; };
    const int n = grid_level(m, zhc);
    const double wshc = grid_value(m.GRIDHT, m.GRIDWS, n, zhc);
    const double pthc = grid_value(m.GRIDHT, m.GRIDPT, n, zhc);
    const double tghc = grid_value(m.GRIDHT, m.GRIDTG, n, zhc);

    // Levels 1..n+1 (n+1 standing for the top height): the kinetic energy
    // of the flow, the energy needed to lift a parcel to the top, and the
    // squared buoyancy frequency of the layer above each level.
    std::array<double, MXGLVL + 1> ls{}, rs{}, xn2{};
    for (int k = 1; k <= n; ++k) ls[k] = 0.5 * WS(k) * WS(k);
    ls[n + 1] = 0.5 * wshc * wshc;
    rs[n + 1] = 0.0;
    for (int j = n; j >= 1; --j) {
        const double top = j == n ? zhc : H(j + 1);
        const double ptbar = 0.5 * (PT(j) + (j == n ? pthc : PT(j + 1)));
        const double tgbar = 0.5 * (TG(j) + (j == n ? tghc : TG(j + 1)));
        const double zbar = 0.5 * (H(j) + top);
        xn2[j] = GRAV * tgbar / ptbar;
        rs[j] = rs[j + 1] + xn2[j] * (zhc - zbar) * (top - H(j));
    }
    int i = 1;
    for (int k = 1; k <= n + 1; ++k) {
        if (rs[k] <= ls[k]) {
            i = k;
            break;
        }
    }
    if (i == 1) return;

    // The crossing inside the layer from level i-1 to level i.
    const double ui = i == n + 1 ? wshc : WS(i);
    const double zu = i == n + 1 ? zhc : H(i);
    const double a = (ui - WS(i - 1)) / (zu - H(i - 1));
    const double n2 = xn2[i - 1];
    const double qa = 0.5 * (n2 - a * a);
    const double qb = a * a * zu - ui * a - zhc * n2;
    const double qc = zhc * n2 * zu - 0.5 * n2 * zu * zu - 0.5 * a * a * zu * zu + zu * ui * a -
                      (ls[i] - rs[i]);
    double disc = qb * qb - 4.0 * qa * qc;
    if (disc < 0.0 && disc > -0.001 * qb * qb) disc = 0.0;
    // No real root, or none that is finite, leaves no dividing streamline.
    double h = 0.0;
    if (qa == 0.0) {
        if (qb != 0.0) h = -qc / qb;
    } else if (disc >= 0.0) {
        h = (-qb - std::sqrt(disc)) / (2.0 * qa);
    }
    w.HCRIT = std::isfinite(h) ? h : 0.0;
}

void pfract(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double hearg)
{
    w.PHEE = 0.0;
    if (!s.met.STABLE || !(w.HCRIT > 0.0)) return;
    const double hc = std::min(w.HCRIT, w.HSBL);
    const double sd = s.cst.RTOF2 * w.SZ;
    const double e0 = erfx((hc - hearg) / sd) + erfx((hc + hearg) / sd);
    // Images in the ground and in the lid HSBL.
    double sum = 0.0;
    for (int i = 1; i <= 100; ++i) {
        const double t = 2.0 * i * w.HSBL;
        const double term = erfx((hc - hearg + t) / sd) + erfx((hc + hearg + t) / sd) +
                            erfx((hc - hearg - t) / sd) + erfx((hc + hearg - t) / sd);
        sum += term;
        if (i > 4 && std::abs(term) <= 1.0e-6 * std::abs(sum)) break;
    }
    w.PHEE = 0.5 * (sum + e0);
    limit_phee(s, src, w, sink);
}

void limit_phee(const State& s, const SourceWork&, ReceptorWork& w, Sink& sink)
{
    if (!(w.PHEE > 1.01)) return;
    // The MAXDCONT replay of the hour gives the same value, silently.
    if (!s.out.L_SKIPMESSAGES) {
        sink.message(s.rs.PATH.view(), "PFRACT", 'W', "405", dbg_text(s, DebugFormat::date8, {s.met.KURDAT}));
    }
    w.PHEE = 1.0;
}

double erfx(double xerf)
{
    if (xerf > 4.0) return 1.0;
    if (xerf < -4.0) return -1.0;
    if (std::abs(xerf) < 1.0e-10) return 0.0;
    const double b = std::abs(xerf);
    const double inner = 0.0092705272 + b * (0.0001520143 + b * (0.0002765672 + b * 4.30638e-5));
    const double p = 1.0 + b * (0.0705230784 + b * (0.0422820123 + b * inner));
    const double e = 1.0 - 1.0 / std::pow(p, 16);
    return xerf < 0.0 ? -e : e;
}

}  // namespace plumex
