// Dispersion coefficients.
#include "plumex/plume/sigmas.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/plume_class.hpp"

namespace plumex {

namespace {

constexpr double GRAV = 9.80616;

// Root of the sum of squares, which combines independent spreads; a term of 0 drops out.
double rss(double a, double b, double c = 0.0) { return std::sqrt(a * a + b * b + c * c); }

// The same number, to the bit.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Ambient sigma-y of a plume in stable air: effective speed u and sigma-v
// sv, plume height he.
double stable_sigy(const State& s, double u, double sv, double he, double x)
{
    // The height factor is held at 1 below 0.46 m and joins the ratio there without a jump.
    const double f = he >= 0.46 ? he / 0.46 : 1.0;
    const double t = (s.met.ZIMECH / (156.0 * sv)) * f;
    // The floor of 0.05 on sv / u keeps a plume from becoming too narrow in steady wind. With
    // ZIMECH = 156, sv = 0.5 and he = 4.6, t is 2 * 10 = 20; at u = 5 and x = 1000 the spread is
    // 100 / 6^0.3, about 58.
    return std::max(sv / u, 0.05) * x / std::pow(1.0 + x / (2.0 * u * t), 0.3);
}

void zero_all(std::initializer_list<double*> v)
{
    for (double* p : v) *p = 0.0;
}

}  // namespace

// Keeps the last result, since the power is costly and the same x recurs. The key is x alone,
// though OBULEN enters too, so surface_known must be cleared whenever the meteorology changes. For
// x = 1000 and OBULEN = 100 the factor is 8^(-1/3) = 0.5.
double stable_surface_factor(const State& s, ReceptorWork& w, double x)
{
    ReceptorMemos& m = w.memo;
    if (m.surface_known && std::bit_cast<std::uint64_t>(m.surface_x) == std::bit_cast<std::uint64_t>(x)) return m.surface;
    m.surface = std::pow(1.0 + 0.7 * x / s.met.OBULEN, -s.cst.THIRD);
    m.surface_x = x;
    m.surface_known = true;
    return m.surface;
}

void szsfcl(const State& s, const SourceWork&, ReceptorWork& w, Sink&, double x)
{
    const Met& m = s.met;
    if (m.UNSTAB && w.SURFAC) {
        const double r = m.USTAR / w.UEFFD;
        // The height factor falls from 1 for a plume centred at the ground to 0 at a tenth of ZI,
        // where the surface layer ends.
        w.SZSURF = 0.5 * (1.0 - 10.0 * w.CENTER / m.ZI) * r * r * x * x / std::abs(m.OBULEN);
    } else if (m.STABLE) {
        w.SZSURF = m.USTAR * (s.cst.RTOF2 / s.cst.RTOFPI) * (x / w.UEFF) * stable_surface_factor(s, w, x);
    } else {
        // An elevated convective release gets no surface part; the 0 makes the term vanish from
        // the sums in sigz.
        w.SZSURF = 0.0;
    }
}

// Reads the effective values and, for stable air, the plume height, so heff and iblval must have
// run for this x. Class none leaves the old spreads in place.
void sigy(const State& s, const SourceWork& src, ReceptorWork& w, Sink&, double x)
{
    switch (plume_class(s, src)) {
    case PlumeClass::stable: w.SYAMB = stable_sigy(s, w.UEFF, w.SVEFF, w.HE, x); break;
    case PlumeClass::convective: {
        const double iy = std::max(w.SVEFFD / w.UEFFD, 0.05);
        // The release height, not the plume height, sets the coefficient.
        const double a = src.HS < 0.46 ? 78.0 : std::max(78.0 * 0.46 / src.HS, 0.7);
        // The coefficient a is 78 up to 0.46 m, then falls as 1 / HS until the floor of 0.7 near
        // 51 m. With a = 1, iy = 0.1, x = 1000 and ZI = 1000 the spread is 100 / 1.1^0.3, about
        // 97.
        w.SYAMB = w.SYAN = iy * x / std::pow(1.0 + a * iy * x / s.met.ZI, 0.3);
        // The penetrated plume sits in the stable air aloft, so it takes the stable formula with
        // its own speed, sigma-v and height.
        w.SYA3 = src.PPF > 0.0 ? stable_sigy(s, w.UEFF3, w.SVEFF3, w.HE3, x) : 0.0;
        break;
    }
    case PlumeClass::none: break;
    }
}

void sigz(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    const Met& m = s.met;
    switch (plume_class(s, src)) {
    case PlumeClass::stable: {
        const int k = grid_level(m, w.HE);
        const double theta = grid_value(m.GRIDHT, m.GRIDPT, k, w.HE);
        // n is the buoyancy frequency at plume height. The floor of 1e-10 covers a gradient of
        // zero or less, for which the root would be zero or undefined.
        const double n = w.TGEFF > 0.0 ? std::max(std::sqrt(GRAV * w.TGEFF / theta), 1e-10) : 1e-10;
        const double h = std::max(w.HE, src.HS);
        // The constant is 1 / (0.72 * 0.0001), so the term stays finite as the height goes to 0.
        const double t = h < 0.0001 ? 13888.888888888889 : 1.0 / (0.72 * h);
        const double tau = x / w.UEFF;
        const double st = w.SWEFF * tau;
        // A stable urban hour leaves out the stratification term n, which gives a larger spread
        // than the rural form.
        w.SZAMB = m.URBSTAB ? st / std::sqrt(1.0 + t * st)
                            : st / std::sqrt(1.0 + st * (t + n / (0.54 * w.SWEFF)));
        if (w.HE < m.ZI) {
            szsfcl(s, src, w, sink, x);
            // The surface part fades out with height: a plume at a quarter of ZI takes 0.75 of
            // SZSURF and 0.25 of SZAMB. At ZI only the ambient part is left, which matches the
            // other branch.
            const double f = std::min(w.HE / m.ZI, 1.0);
            w.SZAS = (1.0 - f) * w.SZSURF + f * w.SZAMB;
        } else {
            w.SZAS = w.SZAMB;
        }
        break;
    }
    case PlumeClass::convective: {
        if (src.PPF >= 1.0) {
            // The whole plume has penetrated, so these spreads carry no weight; 1 keeps them from
            // being zero divisors.
            w.SZAD1 = w.SZAD2 = w.SZAN1 = w.SZAN2 = 1.0;
        } else {
            // For a surface release the factor grows from 0.6 at the ground to 1 at a tenth of ZI,
            // where it meets the value used for elevated releases.
            const double g = w.SURFAC ? 0.6 + 0.4 * w.CENTER / (0.1 * m.ZI) : 1.0;
            const double wx = g * m.WSTAR * x / w.UEFFD;
            szsfcl(s, src, w, sink, x);
            w.SZAD1 = w.SZAN1 = rss(w.BSUB1 * wx, w.SZSURF);
            w.SZAD2 = w.SZAN2 = rss(w.BSUB2 * wx, w.SZSURF);
        }
        if (src.PPF > 0.0) {
            // s3 is the spread of unhindered growth, which the root then slows: s3 = 216 with HE3
            // = 100 gives 216 / sqrt(1 + 3) = 108.
            const double s3 = x * w.SWEFF3 / w.UEFF3;
            w.SZA3 = s3 / std::sqrt(1.0 + s3 / (0.72 * w.HE3));
        } else {
            w.SZA3 = 0.0;
        }
        break;
    }
    case PlumeClass::none: break;
    }
}

// The spread from the plume's own rise, so deltah must have set the rise for this distance. A rise
// of 50 m gives 0.4 * 50 / 1.414, about 14 m, the same sideways and vertically.
void bid(const State& s, const SourceWork& src, ReceptorWork& w, Sink&)
{
    const double r2 = s.cst.RTOF2;
    switch (plume_class(s, src)) {
    case PlumeClass::stable:
        w.SZB = w.SYB = 0.4 * w.DHP / r2;
        zero_all({&w.SZBD, &w.SZBN, &w.SYB3, &w.SZB3});
        break;
    case PlumeClass::convective:
        w.SZBD = w.SZBN = w.SYB = 0.4 * w.DHP1 / r2;
        // The penetrated share scales this spread as well, so it goes to 0 smoothly as PPF does.
        w.SZB3 = w.SYB3 = src.PPF > 0.0 ? 0.4 * src.PPF * w.DHP3 / r2 : 0.0;
        break;
    case PlumeClass::none: break;
    }
}

// Joins the buoyancy, ambient and initial parts into the final spreads. It reads all three as they
// stand in w, so each caller must first set or zero the parts that it does not use.
void rmssig(const State& s, const SourceWork& src, ReceptorWork& w, Sink&)
{
    switch (plume_class(s, src)) {
    case PlumeClass::stable:
        w.SY = rss(w.SYB, w.SYAMB, w.VSIGY);
        w.SZ = rss(w.SZB, w.SZAS, w.VSIGZ);
        zero_all({&w.SYN, &w.SZD1, &w.SZD2, &w.SZN1, &w.SZN2, &w.SY3, &w.SZ3});
        break;
    case PlumeClass::convective: {
        // The indirect plume's terms are mostly the direct plume's: a sum
        // of the same terms is taken once.
        w.SY = rss(w.SYAMB, w.SYB, w.VSIGY);
        w.SYN = same(w.SYAN, w.SYAMB) && same(w.VSYN, w.VSIGY) ? w.SY : rss(w.SYAN, w.SYB, w.VSYN);
        w.SZD1 = rss(w.SZAD1, w.SZBD, w.VSZD1);
        w.SZD2 = rss(w.SZAD2, w.SZBD, w.VSZD2);
        const bool direct = same(w.SZBN, w.SZBD);
        w.SZN1 = direct && same(w.SZAN1, w.SZAD1) && same(w.VSZN1, w.VSZD1) ? w.SZD1 : rss(w.SZAN1, w.SZBN, w.VSZN1);
        w.SZN2 = direct && same(w.SZAN2, w.SZAD2) && same(w.VSZN2, w.VSZD2) ? w.SZD2 : rss(w.SZAN2, w.SZBN, w.VSZN2);
        if (src.PPF > 0.0) {
            // No initial-size term enters here: VSY3 and VSZ3 stay 0 for every kind of source.
            w.SY3 = rss(w.SYB3, w.SYA3);
            w.SZ3 = rss(w.SZB3, w.SZA3);
        } else {
            w.SY3 = w.SZ3 = 0.0;
        }
        break;
    }
    case PlumeClass::none: break;
    }
}

void pdis(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    const PlumeClass cls = plume_class(s, src);
    if (cls == PlumeClass::none) return;
    sigz(s, src, w, sink, x);
    sigy(s, src, w, sink, x);
    // Clears the initial sizes that a volume or area source may have left in w, since rmssig would
    // add them in.
    zero_all({&w.VSIGY, &w.VSYN, &w.VSIGZ, &w.VSZD1, &w.VSZD2, &w.VSZN1, &w.VSZN2, &w.VSZ3,
              &w.VSY3});
    if (!s.opt.NOBID) {
        bid(s, src, w, sink);
    } else if (cls == PlumeClass::stable) {
        zero_all({&w.SYB, &w.SZB});
    } else {
        zero_all({&w.SYB, &w.SZBD, &w.SZBN, &w.SYB3, &w.SZB3});
    }
    rmssig(s, src, w, sink);
}

void vdis(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    if (plume_class(s, src) == PlumeClass::none) return;
    sigy(s, src, w, sink, x);
    sigz(s, src, w, sink, x);
    // The initial size goes to the direct and indirect plumes alike, and the buoyancy terms are
    // zeroed because rmssig adds them too.
    w.VSIGY = w.VSYN = src.SYINIT;
    w.VSIGZ = w.VSZD1 = w.VSZD2 = w.VSZN1 = w.VSZN2 = src.SZINIT;
    zero_all({&w.VSZ3, &w.VSY3, &w.SYB, &w.SZB, &w.SZBD, &w.SZBN, &w.SYB3, &w.SZB3});
    rmssig(s, src, w, sink);
}

void adisy(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    if (plume_class(s, src) == PlumeClass::none) return;
    sigy(s, src, w, sink, x);
    zero_all({&w.VSIGY, &w.VSY3, &w.SYB, &w.SYB3});
    // Set directly and not through rmssig, so the vertical spreads stay untouched and SYINIT plays
    // no part.
    w.SY = w.SYAMB;
}

void adisz(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    if (plume_class(s, src) == PlumeClass::none) return;
    sigz(s, src, w, sink, x);
    w.VSIGZ = w.VSZD1 = w.VSZD2 = w.VSZN1 = w.VSZN2 = src.SZINIT;
    zero_all({&w.VSZ3, &w.SZB, &w.SZBD, &w.SZBN, &w.SZB3});
    // rmssig also forms SY again from SYAMB, SYB and VSIGY, which this routine does not set. After
    // adisy at the same x, the last two are 0 and SY comes out as the ambient spread again.
    rmssig(s, src, w, sink);
}

}  // namespace plumex
