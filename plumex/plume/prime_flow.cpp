// Building flow geometry: cavity, far wake, wind deficit and streamlines.
#include "plumex/plume/prime_flow.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/prime_wake.hpp"

namespace plumex {

namespace {

// The cavity height by its two forms: the flow reattaches on the roof
// (XLB > XLC), or the roof cavity joins the downwind one and peaks at HR.
// For 0 <= xb < XLB + XLR.
double cavity_top(double hb, double xlb, double rb, double xlc, double xlr, double hr, double xb)
{
    if (xlb > xlc) {
        if (xb <= xlb) return hb;
        const double t = (xb - xlb) / xlr;
        return hb * std::sqrt(1.0 - t * t);
    }
    const double h2 = 0.5 * rb;
    if (xb <= h2) return hr + 4.0 * (xb - h2) * (xb - h2) * (hb - hr) / (rb * rb);
    const double t = (xb - h2) / (xlb + xlr - h2);
    return hr * std::sqrt(1.0 - t * t);
}

// The cavity half-width, rb3 being a third of the scale length; for
// xb <= RB the parabola, beyond it the ellipse ending at xe.
double cavity_half(double wb, double rb, double xe, double rb3, double xb)
{
    if (xb <= rb) return 0.5 * wb + rb3 - (xb - rb) * (xb - rb) / (3.0 * rb);
    const double t = (xb - rb) / (xe - rb);
    return (0.5 * wb + rb3) * std::sqrt(1.0 - t * t);
}

}  // namespace

CavityHt cavity_ht(double hb, double wb, double xlb, double rb, double xlc, double xlr, double hr,
                   double xb)
{
    CavityHt c;
    const double xe = xlb + xlr;
    if (xb < 0.0 || xb >= xe) return c;
    c.zcav = cavity_top(hb, xlb, rb, xlc, xlr, hr, xb);
    c.ycav = cavity_half(wb, rb, xe, rb / 3.0, xb);
    return c;
}

int position(const PrimeWork& p, double xb, double yb, double z)
{
    if (p.HB <= 0.0 || xb <= 0.0) return 4;
    const double ay = std::fabs(yb);
    if (xb / p.XLB < 0.99998 && z / p.HB < 0.99998 && ay / (0.5 * p.WB) < 0.99998) return 1;

    // Inside the cavity: under its top and within its half-width. The first
    // arc of each shape (over the roof, up to RB) holds whatever the
    // cavity length.
    const double xe = p.XLB + p.XLR;
    const bool first_top = p.XLB > p.XLC ? xb < p.XLB : xb <= 0.5 * p.RB;
    const bool vertical =
        (first_top || xb < xe) && z <= cavity_top(p.HB, p.XLB, p.RB, p.XLC, p.XLR, p.HR, xb);
    const bool lateral = (xb <= p.RB || xb < xe) && ay <= cavity_half(p.WB, p.RB, xe, p.THIRD * p.RB, xb);
    if (vertical && lateral) return 2;

    const WakeDim wd = wake_dim(xb, p.HB, p.WB, p.RB);
    if (z <= wd.height && ay <= wd.halfwidth) return 3;
    return 4;
}

WakeU wake_u(const State& s, const PrimeWork& p, double xb, double yb, double z)
{
    WakeU r;
    const double zcav = cavity_ht(p.HB, p.WB, p.XLB, p.RB, p.XLC, p.XLR, p.HR, xb).zcav;
    const WakeDim wd = wake_dim(xb, p.HB, p.WB, p.RB);
    const double hw = wd.height, yw = wd.halfwidth;
    const double ay = std::fabs(yb);
    if (z >= hw || ay >= yw) return r;

    const double ymin = std::max(yw - p.RB / 3.0, 0.5 * p.WB);
    double du = s.prime.DUA_UA;
    if (ay > ymin && yw - ymin > 0.0) du = s.prime.DUA_UA * (1.0 - (ay - ymin) / (yw - ymin));
    du *= std::pow((std::max(xb - p.XLB, 0.0) + p.RB) / p.RB, -s.prime.XDECAY);
    if (xb < p.XLB) du *= xb / p.XLB;

    const double uc = std::max(1.0 - 2.0 * du * hw / (zcav + hw), 0.0);
    r.dufac = z > zcav ? (1.0 - uc) / (hw - zcav) : 0.0;
    r.ufac = std::max(uc + r.dufac * (std::min(hw, z) - zcav), 0.01);
    return r;
}

double zstream(double hb, double wb, double xlb, double rb, double xlr, double hr, double xb, double yb,
               double z)
{
    if (hb <= 0.0) return 0.0;
    double p = 0.3;
    if (hb / wb >= 2.0) p = 0.3 * (hb / (2.0 * wb)) * (hb / (2.0 * wb));

    const double w = xlb + xlr - 0.5 * rb;
    const double above = (z - hb + rb) / rb;  // height above the roof in scale lengths, plus 1
    double t = 0.0;
    if (xb < -rb) {
        t = 0.0;
    } else if (xb < 0.0) {
        t = 2.0 * (hr - hb) * (xb + rb) / (rb * rb);
        if (z > hb) {
            t /= above * above * above;
        } else if (hb >= rb) {
            if (z <= 0.67 * hb) t = 0.0;
        } else if (z <= 0.67 * (2.0 * hb - rb)) {
            t = 0.0;
        }
    } else if (xb <= 0.5 * rb) {
        t = -4.0 * (hr - hb) / rb * (2.0 * xb / rb - 1.0);
        if (z > hb) t /= above * above * above;
    } else {
        if (xb <= xlb + xlr) {
            t = (hr - hb) * (rb - 2.0 * xb) / (w * w);
        } else {
            t = -2.0 * (hr - hb) / (w * (xb - xlb - xlr + rb) / rb);
        }
        if (z > hb) {
            t /= above;
        } else if (z <= 0.0) {
            t = 0.0;
        } else {
            t *= std::pow(z / hb, p);
        }
    }

    const double ay = std::fabs(yb);
    if (ay > rb / 3.0 + 0.5 * wb) return 0.0;
    if (ay <= 0.5 * wb) return t;
    return t * (1.0 - 3.0 * (ay - 0.5 * wb) / rb);
}

}  // namespace plumex
