/*
 * Works on the height and potential temperature profile of a sounding in s.sdg, levels numbered
 * from the bottom up. ptarea turns the profile into layer areas, cblht finds a height from the
 * sums in PTSUM, xtndua adds a level on top, and ptgrad takes the gradient above a height through
 * compdt. smthzi carries ZIPREV and IHRPREV from call to call, so its hours must come in order.
 */
#include "skyvan/metprep/mixht.hpp"

#include <cmath>

#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

void ptarea(State& s, int isdg, int lev, float& thrun)
{
    SoundingDay& p = s.sdg;
    // thrun carries the warmest value so far from level to level, going up: a cooler level is
    // raised to it and adds no area. The other branch reads lev - 1, so it needs lev of at least
    // 2.
    if (thrun > p.PTMP(isdg, lev)) {
        p.PTMP(isdg, lev) = thrun;
        p.area(lev) = 0.0F;
        return;
    }
    p.area(lev) = 0.5F * (p.PTMP(isdg, lev) - p.PTMP(isdg, lev - 1)) * (p.HT(isdg, lev) + p.HT(isdg, lev - 1));
    thrun = p.PTMP(isdg, lev);
}

void cblht(const State& s, int isdg, int nlev, float sumhf, float& zi)
{
    const SoundingDay& p = s.sdg;
    const auto sum = [&p](int k) { return p.PTSUM[static_cast<std::size_t>(k - 1)]; };
    for (int k = 1; nlev > 1 && k + 1 <= nlev; ++k) {
        if (sum(k + 1) > sumhf) {
            if (sum(k + 1) == sum(k)) {
                zi = p.HT(isdg, k);
            } else {
                const float h1 = p.HT(isdg, k), h2 = p.HT(isdg, k + 1);
                // Interpolates in the square of height, as the areas of ptarea grow with it:
                // halfway in sum between 100 m and 200 m gives 158 m, not 150.
                zi = std::sqrt(h1 * h1 + (h2 * h2 - h1 * h1) * (sumhf - sum(k)) / (sum(k + 1) - sum(k)));
            }
            return;
        }
    }
    if (nlev >= 1 && sumhf >= sum(nlev)) zi = p.HT(isdg, nlev);
}

void xtndua(State& s, long long key, float ztop, int isdg, int nlev, float& dthdz, int& iflag)
{
    SoundingDay& p = s.sdg;
    if (ztop - 500.0F < 100.0F) {
        errhdl(s, key, "METPREP", "W72", "XTNDUA", "( ' TOP OF SOUNDING TOO LOW TO EXTEND SOUNDING ')");
        return;
    }
    int k = nlev - 1;
    while (k >= 1 && ztop - p.HT(isdg, k) < 500.0F) --k;
    if (k < 1) {
        errhdl(s, key, "METPREP", "W72", "XTNDUA", "( ' CANNOT EXTEND A.M. SOUNDING  ')");
        return;
    }
    const float z500 = ztop - 500.0F;
    const float h1 = p.HT(isdg, k), h2 = p.HT(isdg, k + 1);
    const float t1 = p.PTMP(isdg, k), t2 = p.PTMP(isdg, k + 1);
    const float th500 = h2 == h1 ? t2 : t1 + (t2 - t1) * (z500 - h1) / (h2 - h1);
    // With 301 K at 1500 m and 304 K at a top of 2000 m, dthdz is 0.006, and a new level at 5000 m
    // gets 322 K. iflag 1 tells the caller that level nlev + 1 was filled.
    dthdz = (p.PTMP(isdg, nlev) - th500) / 500.0F;
    const auto znew = static_cast<float>(s.upperair.UATOP);
    p.PTMP(isdg, nlev + 1) = p.PTMP(isdg, nlev) + (znew - p.HT(isdg, nlev)) * dthdz;
    p.HT(isdg, nlev + 1) = znew;
    iflag = 1;
}

float sblht(float ustar)
{
    return 2400.0F * std::pow(ustar, 1.5F);
}

void smthzi(State& s, int ihr, float zinew, float ustar, float& ziout)
{
    SoundingDay& p = s.sdg;
    ziout = zinew;
    if (p.ZIPREV >= 0.0F && zinew > 0.0F && ustar != -9.0F && ihr == p.IHRPREV + 1) {
        const float r = 3600.0F / (p.ZIPREV / (2.0F * ustar));
        // A previous 1000 m with ustar 0.3 gives r 2.16 and c 0.115, so a new 400 m becomes 469 m.
        if (!(r > 50.0F)) {
            const float c = std::exp(-r);
            ziout = zinew * (1.0F - c) + p.ZIPREV * c;
        }
    }
    p.ZIPREV = ziout;
    // Hour 24 is kept as 0 so that hour 1 of the next day follows on from it.
    p.IHRPREV = ihr == 24 ? 0 : ihr;
}

void ptgrad(State& s, int isdg, int nlev, float ztop, float zi, float& vptg)
{
    SoundingDay& p = s.sdg;
    vptg = 0.0F;
    const float d = ztop - zi;
    if (!(d > 250.0F)) {
        vptg = 0.005F;
        ++p.NDEFGRAD;
        return;
    }
    // Stays 0.1 m short of ztop, since theta_at returns 0 above the top level.
    const float dz = std::fmin(d - 0.1F, 500.0F);
    float g = 0.0F;
    compdt(s, isdg, nlev, zi, dz, g);
    if (!(g >= 0.005F)) g = 0.005F;
    vptg = g;
    ++p.NGRAD;
    p.SUMGRAD += g;
}

namespace {

// The potential temperature at height z of the profile, interpolated
// between the first level at or above it and the level below (a pseudo
// level at -999 m, -999 K below level 1); 0 above the top.
float theta_at(const SoundingDay& p, int isdg, int nlev, float z)
{
    for (int j = 1; j <= nlev; ++j) {
        const float hj = p.HT(isdg, j);
        if (hj < z) continue;
        const float hlo = j > 1 ? p.HT(isdg, j - 1) : -999.0F;
        const float tlo = j > 1 ? p.PTMP(isdg, j - 1) : -999.0F;
        if (hj == hlo) return p.PTMP(isdg, j);
        return tlo + (p.PTMP(isdg, j) - tlo) * (z - hlo) / (hj - hlo);
    }
    return 0.0F;
}

}  // namespace

void compdt(const State& s, int isdg, int nlev, float zi, float dz, float& grad)
{
    grad = 0.0F;
    if (nlev <= 0) return;
    const float th1 = theta_at(s.sdg, isdg, nlev, zi);
    const float th2 = theta_at(s.sdg, isdg, nlev, zi + dz);
    // Divides by the step as rounded in zi + dz, which is the one the two temperatures span.
    grad = (th2 - th1) / ((zi + dz) - zi);
}

}  // namespace skyvan
