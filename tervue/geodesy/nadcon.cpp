// The shift of one point between NAD27 and NAD83: the area that holds it
// (fgrid), the two grids' cells read and their bilinear coefficients
// (intrp, coeff), kept for the next point in the same cell, the shift at
// the point (surf) and in metres (meters); the inverse by iteration
// (transf).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/errhdl.hpp"
#include "platform/units.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/nadcon.hpp"

namespace tervue {

namespace {

enum class Shift { done, outside, read_error };

// The shifts of one point, NAD83 minus NAD27.
struct PointShift {
    double lon_out = 0, lat_out = 0;
    double DLOS = 0, DLAS = 0, DLOM = 0, DLAM = 0;
};

// The grid position of the point in the first area that holds it
// (strictly inside on all four sides): area k from 1, cell row I and
// column J of the south-west node, and X, Y in grid units from 1. False
// when no area holds it.
bool fgrid(const NadconGrids& g, double x, double y, int& k, int& I, int& J, double& X,
           double& Y)
{
    for (int n = 1; n <= g.NAREAS; ++n) {
        const GridArea& a = g.area[static_cast<std::size_t>(n - 1)];
        if (!(x > a.XMIN && x < a.XMAX && y > a.YMIN && y < a.YMAX)) continue;
        k = n;
        X = (x - a.XMIN) / a.DX + 1.0;
        Y = (y - a.YMIN) / a.DY + 1.0;
        // A point next to the last node can round onto it: the cell stays
        // the last one of the grid.
        J = static_cast<int>(std::min(X, static_cast<double>(a.NC - 1)));
        I = static_cast<int>(std::min(Y, static_cast<double>(a.NR - 1)));
        return true;
    }
    return false;
}

// The bilinear coefficients from the cell's corner values: t1 south-west,
// t2 north-west, t3 south-east, t4 north-east.
CellCoefficients coeff(double t1, double t2, double t3, double t4)
{
    return {t1, t3 - t1, t2 - t1, t4 - t3 - t2 + t1};
}

double surf(const CellCoefficients& c, double u, double v)
{
    return c.a0 + c.b * u + c.c * v + c.d * u * v;
}

// Columns J and J + 1 of row I (record I + 1) of the grid on unit.
bool read_pair(State& s, int unit, int I, int J, double& west, double& east)
{
    std::vector<std::uint8_t> rec;
    if (!platform::ok(s.io.units.read_direct(unit, I + 1, rec))) return false;
    const std::size_t at = 4 * static_cast<std::size_t>(J);
    if (rec.size() < at + 8) return false;
    platform::RecordReader r(std::span<const std::uint8_t>(rec).subspan(at));
    float w = 0, e = 0;
    r.r4(w);
    r.r4(e);
    west = w;
    east = e;
    return true;
}

// The coefficients of one grid over cell (I, J); error 510 when a row
// cannot be read.
bool intrp_grid(State& s, int unit, int I, int J, CellCoefficients& c)
{
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0;
    if (read_pair(s, unit, I, J, t1, t3) && read_pair(s, unit, I + 1, J, t2, t4)) {
        c = coeff(t1, t2, t3, t4);
        return true;
    }
    char detail[16];
    std::snprintf(detail, sizeof detail, "NGRID%03d", unit);
    common::errhdl(s, "NC", "INTRP", "E", "510", detail);
    return false;
}

// Both grids' coefficients over cell (I, J) of area k, read unless they
// are the cell of the previous shift.
bool intrp(State& s, int k, int I, int J)
{
    NadconGrids& g = s.nad;
    if (g.cell_area == k && g.cell_row == I && g.cell_col == J) return true;
    const GridArea& a = g.area[static_cast<std::size_t>(k - 1)];
    g.cell_area = 0;
    if (!intrp_grid(s, a.las_unit, I, J, g.las) || !intrp_grid(s, a.los_unit, I, J, g.los))
        return false;
    g.cell_area = k;
    g.cell_row = I;
    g.cell_col = J;
    return true;
}

// The shifts in metres on GRS80 between the point and its shifted image.
void meters(double lat1, double lon1, double lat2, double lon2, double& DLAM, double& DLOM)
{
    const double rho = 206264.806247;
    const double phi1 = lat1 * 3600.0 / rho;
    const double phi2 = lat2 * 3600.0 / rho;
    const double lam1 = lon1 * 3600.0 / rho;
    const double lam2 = lon2 * 3600.0 / rho;
    const double phim = (phi1 + phi2) / 2.0;
    const double sm = std::sin(phim);
    const double W = std::sqrt(1.0 - 0.0066943800229 * sm * sm);
    DLAM = 6335439.327083881 / (W * W * W * rho) * rho * (phi2 - phi1);
    DLOM = 6378137.0 * std::cos(phim) / (rho * W) * rho * (lam2 - lam1);
}

// The forward shift of (x, y), NAD27 to NAD83.
Shift to83(State& s, double x, double y, PointShift& p)
{
    int k = 0, I = 0, J = 0;
    double X = 0, Y = 0;
    if (!fgrid(s.nad, x, y, k, I, J, X, Y)) return Shift::outside;
    if (!intrp(s, k, I, J)) return Shift::read_error;
    const double u = X - J;
    const double v = Y - I;
    p.DLAS = surf(s.nad.las, u, v);
    p.DLOS = -surf(s.nad.los, u, v);
    p.lat_out = y + p.DLAS / 3600.0;
    p.lon_out = x + p.DLOS / 3600.0;
    meters(y, x, p.lat_out, p.lon_out, p.DLAM, p.DLOM);
    return Shift::done;
}

// The shift in direction key: forward from (x, y), or for key -1 the
// NAD27 point whose image is (x, y), into (x, y).
Shift transf(State& s, double& x, double& y, int key, PointShift& p)
{
    if (key != -1) return to83(s, x, y, p);
    const double x0 = x, y0 = y;
    double xt = x0, yt = y0;
    for (int it = 1; it <= 10; ++it) {
        if (Shift st = to83(s, xt, yt, p); st != Shift::done) return st;
        const double dx = x0 - p.lon_out;
        const double dy = y0 - p.lat_out;
        if (it == 1) {
            if (std::fabs(dx) > 1e-9) xt = x0 - p.DLOS / 3600.0;
            if (std::fabs(dy) > 1e-9) yt = y0 - p.DLAS / 3600.0;
        } else {
            if (std::fabs(dx) > 1e-9) xt = xt - (p.lon_out - x0);
            if (std::fabs(dy) > 1e-9) yt = yt - (p.lat_out - y0);
        }
        if (std::fabs(dx) <= 1e-9 && std::fabs(dy) <= 1e-9) break;
    }
    x = xt;
    y = yt;
    return Shift::done;
}

}  // namespace

void nadcon(State& s, double& lon, double& lat, double& lon_out, double& lat_out, double& DLOS,
            double& DLAS, double& DLOM, double& DLAM, int key)
{
    PointShift p;
    double x = lon, y = lat;
    const Shift st = transf(s, x, y, key, p);
    if (st == Shift::done) {
        lon = x;
        lat = y;
    } else {
        // No shift: the point stays where it is.
        p = PointShift{};
        p.lon_out = lon;
        p.lat_out = lat;
        if (st == Shift::outside) common::errhdl(s, s.rs.PATH.view(), "NADCON", "W", "366", "NADCON");
    }
    lon_out = p.lon_out;
    lat_out = p.lat_out;
    DLOS = p.DLOS;
    DLAS = p.DLAS;
    DLOM = p.DLOM;
    DLAM = p.DLAM;

    if (std::fabs(DLOS) > 100.0 || std::fabs(DLAS) > 100.0) {
        const int rep = s.fil.IOUNIT;
        std::string t;
        auto line = [&t](std::initializer_list<platform::Value> items) {
            platform::write_list(std::span<const platform::Value>(items.begin(), items.size()), t);
        };
        line({});
        line({"POTENTIAL NADCON ERROR!!"});
        line({"NAD shift values are out-of-range."});
        line({"NAD Grid files may be corrupted."});
        line({"NAD Shifts in arc-seconds:"});
        line({"    DLOS = ", DLOS});
        line({"    DLAS = ", DLAS});
        line({});
        s.io.put_text(rep, t);
    }
}

}  // namespace tervue
