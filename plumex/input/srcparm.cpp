// The SRCPARAM handlers of the source types: each stores the values of its
// source, checks them (the checks report and go on; only the floors named
// change a value), and the area-type handlers build the closed polygon of
// the source's shape and its centre.
#include <cmath>
#include <string_view>

#include "common/nint.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"

namespace plumex {

namespace {

constexpr double FLOOR = 1.0E-5;
// The floor as a single-precision constant, as the LINE check compares it.
constexpr double FLOOR_SP = static_cast<double>(1.0E-5f);

// The handler being run: its messages and its source.
struct Ctx {
    Record r;
    int isrc;
};

const Text<12>& srcid(const Ctx& x) { return x.r.s.src.SRCID(x.isrc); }

// Value k (0-based) of p, or def when not given.
double value(std::span<const double> p, std::size_t k, double def = 0.0)
{
    return k < p.size() ? p[k] : def;
}

void check_qs(const Ctx& x, double qs)
{
    if (qs == 0.0) x.r.warning("320", " QS ");
}

// Release height: E209 below 0, else E324 above 3000 (when checked), else
// W320 above warn.
void check_hs(const Ctx& x, double hs, double warn, bool limit3000 = true)
{
    if (hs < 0.0) x.r.error("209", " HS ");
    else if (limit3000 && hs > 3000.0) x.r.error("324", srcid(x));
    else if (hs > warn) x.r.warning("320", " HS ");
}

// A side or initial dimension: E209 below 0, else W320 and the floor below
// 1.0E-5, else W320 above most.
void check_dimension(const Ctx& x, double& v, std::string_view detail, double most)
{
    if (v < 0.0) {
        x.r.error("209", detail);
    } else if (v < FLOOR) {
        x.r.warning("320", detail);
        v = FLOOR;
    } else if (v > most) {
        x.r.warning("320", detail);
    }
}

// SZINIT of an area-type source: E209 below 0, else the floor (silently)
// below low, else W320 above 200.
void check_szinit(const Ctx& x, double& v, double low = FLOOR)
{
    if (v < 0.0) x.r.error("209", " SZINIT ");
    else if (v < low) v = FLOOR;
    else if (v > 200.0) x.r.warning("320", " SZINIT ");
}

void check_angle(const Ctx& x, double angle)
{
    if (std::fabs(angle) > 180.0) x.r.warning("320", " ANGLE ");
}

// Either side ratio above limit.
bool elongated(double a, double b, double limit) { return a / b > limit || b / a > limit; }

// The closed rectangle from (x0, y0): its y side (length ylen) along the
// bearing angle (degrees clockwise from north), its x side (xlen) a right
// turn from it; NVERTS 4 and the centre the mean of the four corners.
void rectangle(State& s, int i, double x0, double y0, double ylen, double xlen, double angle)
{
    Sources& c = s.src;
    const double a = angle * s.cst.DTORAD;
    const double sn = std::sin(a), cs = std::cos(a);
    c.NVERTS(i) = 4;
    c.AXVERT(1, i) = x0;
    c.AYVERT(1, i) = y0;
    c.AXVERT(2, i) = c.AXVERT(1, i) + ylen * sn;
    c.AYVERT(2, i) = c.AYVERT(1, i) + ylen * cs;
    c.AXVERT(3, i) = c.AXVERT(2, i) + xlen * cs;
    c.AYVERT(3, i) = c.AYVERT(2, i) - xlen * sn;
    c.AXVERT(4, i) = c.AXVERT(3, i) - ylen * sn;
    c.AYVERT(4, i) = c.AYVERT(3, i) - ylen * cs;
    c.AXVERT(5, i) = c.AXVERT(1, i);
    c.AYVERT(5, i) = c.AYVERT(1, i);
    double sx = 0.0, sy = 0.0;
    for (int k = 1; k <= 4; ++k) {
        sx += c.AXVERT(k, i);
        sy += c.AYVERT(k, i);
    }
    c.AXCNTR(i) = sx / 4.0;
    c.AYCNTR(i) = sy / 4.0;
}

}  // namespace

void pparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "PPARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);
    c.ATS(isrc) = value(p, 2);
    c.AVS(isrc) = value(p, 3);
    c.ADS(isrc) = value(p, 4);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 600.0);

    // TS 0: the plume computation takes the ambient temperature (+1.0E-5 K).
    double& ts = c.ATS(isrc);
    if (ts == 0.0) {
        ts = -1.0E-5;
    } else if (ts > 2000.0) {
        x.r.warning("320", " TS ");
    } else if (ts > 0.0 && ts < 200.0) {
        x.r.fatal("320", " TS ");
    }

    double& vs = c.AVS(isrc);
    if (vs < 0.0) {
        x.r.warning("325", srcid(x));
        vs = FLOOR;
    } else if (vs < FLOOR) {
        vs = FLOOR;
    } else if (vs > 50.0) {
        x.r.warning("320", " VS ");
    }

    double& ds = c.ADS(isrc);
    if (ds < 0.0) x.r.error("209", " DS ");
    else if (ds < FLOOR) ds = FLOOR;
    else if (ds > 20.0) x.r.warning("320", " DS ");
}

void vparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "VPARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);
    c.ASYINI(isrc) = value(p, 2);
    c.ASZINI(isrc) = value(p, 3);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 100.0);
    check_dimension(x, c.ASYINI(isrc), " SYINIT ", 200.0);
    check_dimension(x, c.ASZINI(isrc), " SZINIT ", 200.0);
}

void aparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "APARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);
    c.AXINIT(isrc) = value(p, 2);
    c.AYINIT(isrc) = p.size() > 3 ? p[3] : c.AXINIT(isrc);
    c.AANGLE(isrc) = value(p, 4);
    c.ASZINI(isrc) = value(p, 5);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 100.0);
    check_dimension(x, c.AXINIT(isrc), " XINIT ", 2000.0);
    check_dimension(x, c.AYINIT(isrc), " YINIT ", 2000.0);
    check_angle(x, c.AANGLE(isrc));
    check_szinit(x, c.ASZINI(isrc));
    if (elongated(c.AYINIT(isrc), c.AXINIT(isrc), 100.00001)) x.r.warning("391", srcid(x));

    rectangle(s, isrc, c.AXS(isrc), c.AYS(isrc), c.AYINIT(isrc), c.AXINIT(isrc), c.AANGLE(isrc));
}

void apparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "APPARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);
    c.NVERTS(isrc) = common::nint(value(p, 2));
    c.ASZINI(isrc) = value(p, 3);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 100.0);
    check_szinit(x, c.ASZINI(isrc));
    if (c.NVERTS(isrc) < 3) {
        x.r.error("380", " NVERT ");
        return;
    }
    if (c.NVERTS(isrc) >= s.sz.NVMAX - 7) x.r.warning("406", srcid(x));
}

void acparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "ACPARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);
    c.RADIUS(isrc) = value(p, 2);
    c.NVERTS(isrc) = p.size() == 3 ? 20 : common::nint(p[3]);
    c.ASZINI(isrc) = value(p, 4);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 100.0);
    const double r = c.RADIUS(isrc);
    if (r < 0.0) x.r.error("209", " RADIUS ");
    else if (r <= 0.5) x.r.error("203", " RADIUS ");
    else if (r > 10000.0) x.r.warning("320", " RADIUS ");
    check_szinit(x, c.ASZINI(isrc));
    if (c.NVERTS(isrc) < 3) {
        x.r.error("380", " NVERT ");
        return;
    }
    // The vertex arrays were sized by the pre-scan; a polygon that would
    // not fit them is refused and the source keeps no vertices.
    const long long rows = c.AXVERT.allocated() ? c.AXVERT.extent(1) : 0;
    if (static_cast<long long>(c.NVERTS(isrc)) + 1 > rows) {
        x.r.error("406", srcid(x));
        c.NVERTS(isrc) = 0;
        return;
    }
    gencir(s, isrc);
    c.AXCNTR(isrc) = c.AXS(isrc);
    c.AYCNTR(isrc) = c.AYS(isrc);
}

void gencir(State& s, int isrc)
{
    Sources& c = s.src;
    const Constants& k = s.cst;
    const int n = c.NVERTS(isrc);
    const double r = c.RADIUS(isrc);
    const double step = 360.0 / n;
    const double area = k.PI * r * r;
    const double half_angle = step / (2.0 * k.RTODEG);  // pi / n
    const double half_side = std::sqrt(std::tan(half_angle) * area / n);
    const double rmax = half_side / std::sin(half_angle);
    for (int i = 1; i <= n; ++i) {
        const double t = (i - 1) * step / k.RTODEG;
        c.AXVERT(i, isrc) = c.AXS(isrc) + rmax * std::sin(t);
        c.AYVERT(i, isrc) = c.AYS(isrc) + rmax * std::cos(t);
    }
    c.AXVERT(n + 1, isrc) = c.AXVERT(1, isrc);
    c.AYVERT(n + 1, isrc) = c.AYVERT(1, isrc);
    c.AXINIT(isrc) = std::sqrt(area);
    c.AYINIT(isrc) = std::sqrt(area);
}

void lparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "LPARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);
    c.AWIDTH(isrc) = value(p, 2);
    c.ASZINI(isrc) = value(p, 3);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 100.0, false);
    check_szinit(x, c.ASZINI(isrc), FLOOR_SP);
    const double w = c.AWIDTH(isrc);
    if (w < 1.0) x.r.error("320", " WIDTH ");

    const double x1 = c.AXS1(isrc), y1 = c.AYS1(isrc);
    const double dx = c.AXS2(isrc) - x1, dy = c.AYS2(isrc) - y1;
    c.AXS(isrc) = (x1 + c.AXS2(isrc)) / 2.0;
    c.AYS(isrc) = (y1 + c.AYS2(isrc)) / 2.0;
    const double len = std::sqrt(dx * dx + dy * dy);
    c.AXINIT(isrc) = w;
    c.AYINIT(isrc) = len;
    c.AANGLE(isrc) = std::atan2(dx, dy) * s.cst.RTODEG;
    if (elongated(len, w, 100.00001)) x.r.warning("390", srcid(x));

    // The rectangle is centred on the line: its first corner lies half the
    // width to the left of end 1.
    const double a = c.AANGLE(isrc) * s.cst.DTORAD;
    rectangle(s, isrc, x1 - (w / 2.0) * std::cos(a), y1 + (w / 2.0) * std::sin(a), len, w,
              c.AANGLE(isrc));
}

void oparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "OPARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);
    c.AXINIT(isrc) = value(p, 2);
    c.AYINIT(isrc) = value(p, 3);
    c.AVOLUM(isrc) = value(p, 4);
    c.AANGLE(isrc) = value(p, 5);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 200.0);
    check_dimension(x, c.AXINIT(isrc), " XINIT ", 2000.0);
    check_dimension(x, c.AYINIT(isrc), " YINIT ", 2000.0);
    check_angle(x, c.AANGLE(isrc));
    if (c.AVOLUM(isrc) <= 0.0) x.r.error("209", " AVOLUM ");
    const double xi = c.AXINIT(isrc), yi = c.AYINIT(isrc);
    if (elongated(yi, xi, 10.0)) x.r.warning("392", srcid(x));
    const double depth = c.AVOLUM(isrc) / (xi * yi);
    if (c.AHS(isrc) > depth) x.r.error("322", srcid(x));

    rectangle(s, isrc, c.AXS(isrc), c.AYS(isrc), yi, xi, c.AANGLE(isrc));
    c.AALPHA(isrc) = yi >= xi ? c.AANGLE(isrc) : c.AANGLE(isrc) + 90.0;
    c.APDEFF(isrc) = depth;
    c.ASZINI(isrc) = depth / 4.3;
}

void blparm(State& s, int isrc, std::span<const double> p)
{
    Ctx x{Record(s, "BLPARM"), isrc};
    Sources& c = s.src;
    c.AQS(isrc) = value(p, 0);
    c.AHS(isrc) = value(p, 1);

    check_qs(x, c.AQS(isrc));
    check_hs(x, c.AHS(isrc), 100.0);
    c.AXS(isrc) = (c.AXS1(isrc) + c.AXS2(isrc)) / 2.0;
    c.AYS(isrc) = (c.AYS1(isrc) + c.AYS2(isrc)) / 2.0;
}

}  // namespace plumex
