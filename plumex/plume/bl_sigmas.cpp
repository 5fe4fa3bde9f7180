// Pasquill-Gifford dispersion coefficients of buoyant-line plumes.
#include "plumex/plume/bl_sigmas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace plumex {

namespace {

constexpr double SZ_MAX = 5000.0;  // m

// Sigma-y = 1000 x tan(th) / 2.15, th = (c1 - c2 ln x) degrees; the
// coefficients of bl_dbtsig by class.
struct SyCoef {
    double c1, c2;
};
constexpr std::array<SyCoef, 6> SY_DBTSIG{{{24.167, 2.5334},
                                           {18.333, 1.8096},
                                           {12.5, 1.0857},
                                           {8.3333, 0.72382},
                                           {6.25, 0.54287},
                                           {4.1667, 0.36191}}};
// Those of bl_sigmay differ in class 4, where its 8.3333 is a
// single-precision number.
constexpr std::array<SyCoef, 6> with_class4(std::array<SyCoef, 6> t, SyCoef c4)
{
    t[3] = c4;
    return t;
}
constexpr std::array<SyCoef, 6> SY_SIGMAY = with_class4(SY_DBTSIG, {8.33329963684082, 0.72385});

double sigma_y(const SyCoef& c, double x)
{
    const double th = (c.c1 - c.c2 * std::log(x)) / 57.2958;
    return 1000.0 * x * std::tan(th) / 2.15;
}

// Sigma-z = a x^b for x at or above the row's distance; the rows in
// decreasing distance, the last for every shorter one.
struct SzRow {
    double from, a, b;
};
constexpr SzRow SZ1[] = {{0.5, 453.85, 2.1166}, {0.4, 346.75, 1.7283}, {0.3, 258.89, 1.4094},
                         {0.25, 217.41, 1.2644}, {0.2, 179.52, 1.1262}, {0.15, 170.22, 1.0932},
                         {0.1, 158.08, 1.0542},  {0.0, 122.8, 0.9447}};
constexpr SzRow SZ2[] = {{0.4, 109.3, 1.0971}, {0.2, 98.483, 0.98332}, {0.0, 90.673, 0.93198}};
constexpr SzRow SZ3[] = {{0.0, 61.141, 0.91465}};
constexpr SzRow SZ4[] = {{30.0, 44.053, 0.51179}, {10.0, 36.65, 0.56589}, {3.0, 33.504, 0.60486},
                         {1.0, 32.093, 0.64403},  {0.3, 32.093, 0.81066}, {0.0, 34.459, 0.86974}};
constexpr SzRow SZ5[] = {{40.0, 47.618, 0.29592}, {20.0, 35.42, 0.37615}, {10.0, 26.97, 0.46713},
                         {4.0, 24.703, 0.50527},  {2.0, 22.534, 0.57154}, {1.0, 21.628, 0.63077},
                         {0.3, 21.628, 0.7566},   {0.1, 23.331, 0.81956}, {0.0, 24.26, 0.8366}};
constexpr SzRow SZ6[] = {{60.0, 34.219, 0.21716}, {30.0, 27.074, 0.27436}, {15.0, 22.651, 0.32681},
                         {7.0, 17.836, 0.41507},  {3.0, 16.187, 0.4649},   {2.0, 14.823, 0.54503},
                         {1.0, 13.953, 0.63227},  {0.7, 13.953, 0.68465},  {0.2, 14.457, 0.78407},
                         {0.0, 15.209, 0.81558}};
constexpr std::array<std::span<const SzRow>, 6> SZ_ROWS{SZ1, SZ2, SZ3, SZ4, SZ5, SZ6};

// Virtual distance = (sigma-z / a)^c for sigma-z at or below the row's
// bound; the rows in increasing bound, the last for every larger one.
struct XvRow {
    double upto, a, c;
};
constexpr double ANY = 1.0e300;
constexpr XvRow XV1[] = {{13.95, 122.8, 1.0585},  {21.4, 158.08, 0.9486}, {29.3, 170.22, 0.9147},
                         {37.67, 179.52, 0.8879}, {47.44, 217.41, 0.7909}, {71.16, 258.89, 0.7095},
                         {104.65, 346.75, 0.5786}, {ANY, 453.85, 0.4725}};
constexpr XvRow XV2[] = {{20.23, 90.673, 1.073}, {40.0, 98.483, 1.017}, {ANY, 109.3, 0.9115}};
constexpr XvRow XV3[] = {{ANY, 61.141, 1.0933}};
constexpr XvRow XV4[] = {{12.09, 34.459, 1.1498}, {32.09, 32.093, 1.2336}, {65.12, 32.093, 1.5527},
                         {134.9, 33.504, 1.6533}, {251.2, 36.65, 1.7671},  {ANY, 44.053, 1.9539}};
constexpr XvRow XV5[] = {{3.534, 24.26, 1.1953},  {8.698, 23.331, 1.2202}, {21.628, 21.628, 1.3217},
                         {33.489, 21.628, 1.5854}, {49.767, 22.534, 1.7497}, {79.07, 24.703, 1.9791},
                         {109.3, 26.97, 2.1407},  {141.86, 35.42, 2.6585}, {ANY, 47.618, 3.3793}};
constexpr XvRow XV6[] = {{4.093, 15.209, 1.2261},  {10.93, 14.457, 1.2754}, {13.953, 13.953, 1.4606},
                         {21.627, 13.953, 1.5816}, {26.976, 14.823, 1.8348}, {40.0, 16.187, 2.151},
                         {54.89, 17.836, 2.4092},  {68.84, 22.651, 3.0599}, {83.25, 27.074, 3.6448},
                         {ANY, 34.219, 4.6049}};
constexpr std::array<std::span<const XvRow>, 6> XV_ROWS{XV1, XV2, XV3, XV4, XV5, XV6};

// Sigma-y = a x^c inverted: x = (sigma-y / a)^c.
constexpr std::array<double, 6> XVY_A{213.0, 155.0, 103.0, 68.0, 50.0, 33.5};
constexpr std::array<double, 6> XVY_C{1.1148, 1.097, 1.092, 1.076, 1.086, 1.083};

bool valid(int kst) { return kst >= 1 && kst <= 6; }
std::size_t at(int kst) { return static_cast<std::size_t>(kst - 1); }

double sigma_z(double x, int kst)
{
    // Class 1 ends at 3.11 km, class 2 at 35 km; the others reach the
    // ceiling through the cap.
    if ((kst == 1 && x > 3.11) || (kst == 2 && x > 35.0)) return SZ_MAX;
    const std::span<const SzRow> rows = SZ_ROWS[at(kst)];
    const SzRow* row = &rows.back();
    for (const SzRow& r : rows) {
        if (x >= r.from) {
            row = &r;
            break;
        }
    }
    const double sz = row->a * std::pow(x, row->b);
    return kst == 1 ? sz : std::min(sz, SZ_MAX);
}

}  // namespace

void bl_dbtsig(double xz, double xy, int kst, double& sy, double& sz)
{
    if (!valid(kst)) {
        sy = 0.0;
        return;
    }
    sy = sigma_y(SY_DBTSIG[at(kst)], xy);
    sz = sigma_z(xz, kst);
}

void bl_sigmay(double x, int kst, double& sy) { sy = valid(kst) ? sigma_y(SY_SIGMAY[at(kst)], x) : 0.0; }

double bl_xvy(double sy, int kst)
{
    if (!valid(kst)) return 0.0;
    return std::pow(sy / XVY_A[at(kst)], XVY_C[at(kst)]);
}

double bl_xvz(double sz, int kst)
{
    if (!valid(kst)) return 0.0;
    for (const XvRow& r : XV_ROWS[at(kst)]) {
        if (sz <= r.upto) return std::pow(sz / r.a, r.c);
    }
    return 0.0;
}

}  // namespace plumex
