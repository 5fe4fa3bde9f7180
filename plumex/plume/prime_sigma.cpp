// Ambient sigma-y and sigma-z of the building-downwash plume.
#include "plumex/plume/prime_sigma.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"

namespace plumex {

// Computes the ambient lateral and vertical spread of a plume at distance x and height z from the
// effective wind and turbulence in the Work, which must be set beforehand. Stable and convective
// hours follow separate laws. For the vertical spread, sigzpr has szsfclpr leave the surface part
// in SZSURF, then joins it to the elevated part, by a height weight when stable and as a root of
// summed squares when convective.
double sigypr(const State& s, const SourceWork&, ReceptorWork& w, Sink&, double x, double z)
{
    const Met& m = s.met;
    const double iy = std::max(w.SVEFF / w.UEFF, 0.05);
    if (m.STABLE) {
        const double f = z >= 0.46 ? z / 0.46 : 1.0;
        w.SYAMB = iy * x / std::pow(1.0 + x / (2.0 * w.UEFF * (m.ZIMECH / (156.0 * w.SVEFF)) * f), 0.3);
    } else if (m.UNSTAB) {
        const double a = z < 0.46 ? 78.0 : std::max(78.0 * 0.46 / z, 0.7);
        w.SYAMB = iy * x / std::pow(1.0 + a * iy * x / m.ZI, 0.3);
    }
    return w.SYAMB;
}

void szsfclpr(const State& s, const SourceWork&, ReceptorWork& w, Sink&, double x, double z)
{
    const Met& m = s.met;
    if (m.UNSTAB && z < 0.1 * m.ZI) {
        const double us = m.USTAR / w.UEFF;
        // The factor 1 - 10 z/ZI falls to zero at z = 0.1 ZI, where this branch ends, so the
        // surface part fades out without a jump.
        w.SZSURF = 0.5 * (1.0 - 10.0 * z / m.ZI) * us * us * x * x / std::fabs(m.OBULEN);
    } else if (m.STABLE) {
        w.SZSURF = m.USTAR * (s.cst.RTOF2 / s.cst.RTOFPI) * (x / w.UEFF) *
                   std::pow(1.0 + 0.7 * x / m.OBULEN, -s.cst.THIRD);
    } else {
        w.SZSURF = 0.0;
    }
}

double sigzpr(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double z)
{
    const Met& m = s.met;
    if (m.STABLE) {
        double theta = m.GRIDPT[0];
        // Below the lowest grid height there is no level to interpolate from, so the first
        // potential temperature stands.
        if (z >= m.GRIDHT[0]) {
            const int k = grid_level(m, z);
            theta = gintrp(m.GRIDHT[k - 1], m.GRIDPT[k - 1], m.GRIDHT[k], m.GRIDPT[k], z);
        }
        const double bvf = std::max(std::sqrt(9.80616 * w.TGEFF / theta), 1.0e-10);
        // The constant is 1 / (0.72 * 0.0001), which holds the term at its cutoff value and avoids
        // dividing by zero at the ground.
        const double t = z < 0.0001 ? 13888.888888888889 : 1.0 / (0.72 * z);
        const double tau = x / w.UEFF;
        const double swt = w.SWEFF * tau;
        if (m.URBSTAB) {
            w.SZAMB = swt / std::sqrt(1.0 + t * swt);
        } else {
            w.SZAMB = swt / std::sqrt(1.0 + swt * (t + bvf / (0.54 * w.SWEFF)));
        }
        if (z < m.ZI) {
            szsfclpr(s, src, w, sink, x, z);
            // At the ground only the surface part counts; at z = ZI / 4 it still has weight 0.75.
            const double wt = std::min(z / m.ZI, 1.0);
            w.SZAS = (1.0 - wt) * w.SZSURF + wt * w.SZAMB;
        } else {
            w.SZAS = w.SZAMB;
        }
        return w.SZAS;
    }
    if (m.UNSTAB) {
        const double g = z >= 0.1 * m.ZI ? 1.0 : 0.6 + 0.4 * z / (0.1 * m.ZI);
        const double sv = g * w.SWEFF * x / w.UEFF;
        szsfclpr(s, src, w, sink, x, z);
        return std::sqrt(sv * sv + w.SZSURF * w.SZSURF);
    }
    return 0.0;
}

}  // namespace plumex
