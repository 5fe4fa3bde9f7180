/*
 * Turns the sun's position into the day's energy fluxes and heat sum. The angles from sundat are
 * averaged by hour_elevation; that elevation drives the albedo and insolation, which feed netrad
 * and then heat. nr_ang solves the same balance backwards for the elevation where net radiation is
 * zero. sumhf fills gaps in the hourly fluxes and accumulates them, and inthf reads its sums at a
 * given minute. No state is kept between calls; State serves only for messages.
 */
#include "skyvan/metprep/radiation.hpp"

#include <algorithm>
#include <cmath>

#include "common/nint.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

constexpr float DEG = 57.29578F;  // degrees per radian

// Element of hour h (1 to 24) of a day array.
template <typename T>
auto& hour(std::array<T, 24>& a, int h)
{
    return a[static_cast<std::size_t>(h - 1)];
}
template <typename T>
const auto& hour(const std::array<T, 24>& a, int h)
{
    return a[static_cast<std::size_t>(h - 1)];
}

// Cloud reduction of the insolation for a cloud fraction n.
float cloud_factor(float n) { return 1.0F - 0.75F * std::pow(n, 3.4F); }

}  // namespace

void sundat(float lat, float lon, int tzone, int jday, float& sunrise, float& sunset, std::array<float, 24>* angle)
{
    // Day angle and the sun's longitude (degrees).
    const float d = 0.0172028F * static_cast<float>(jday - 1);
    const float sind = std::sin(d), cosd = std::cos(d), sin2d = std::sin(2.0F * d), cos2d = std::cos(2.0F * d);
    const float solong = DEG * d + 279.93481F + 1.914827F * sind - 0.079525F * cosd + 0.019938F * sin2d -
                         0.00162F * cos2d;
    // The sine stays within 0.39785, a declination of about 23.4 degrees, so the cosine below is
    // positive and never 0.
    const float sindec = 0.39785F * std::sin(solong / DEG);
    const float cosdec = std::sqrt(1.0F - sindec * sindec);
    // Solar noon in hours, before the longitude shift: day 1 gives 12.0 - 0.0043 + 0.0608, about
    // 12.056.
    const float noon = 12.0F + 0.12357F * sind - 0.004289F * cosd + 0.153809F * sin2d + 0.060783F * cos2d;

    const float sinlat = std::sin(lat / DEG), coslat = std::cos(lat / DEG);
    // x is the cosine of the hour angle at sunset; acos is defined only within -1 to 1, so values
    // outside mark days without a sunrise or sunset. At the equator x is 0 and half is 6 hours.
    const float x = -(sindec * sinlat) / (cosdec * coslat);
    if (std::fabs(x) < 1.0F) {
        const float half = std::acos(x) * DEG / 15.0F;  // half the day's length, hours
        // Moves solar time to zone time: longitude 80 in zone 5 gives 0.333, so the sun runs 20
        // minutes late.
        const float shift = lon / 15.0F - static_cast<float>(tzone);
        sunrise = noon - half + shift;
        sunset = noon + half + shift;
    } else if (x >= 1.0F) {
        sunrise = sunset = 12.0F;  // polar night
    } else {
        sunrise = sunset = 24.0F;  // midnight sun
    }

    if (angle == nullptr) return;
    for (int i = 1; i <= 24; ++i) {
        const float hangle = 15.0F * (static_cast<float>(i) - noon) + 15.0F * static_cast<float>(tzone) - lon;
        const float sinelv = sindec * sinlat + cosdec * coslat * std::cos(hangle / DEG);
        hour(*angle, i) = std::atan2(sinelv, std::sqrt(1.0F - sinelv * sinelv));
    }
}

float hour_elevation(const std::array<float, 24>& angle, int ihr)
{
    return 0.5F * (hour(angle, ihr == 1 ? 24 : ihr - 1) + hour(angle, ihr)) * DEG;
}

float elevation_albedo(float alb, float angd)
{
    if (angd <= 0.0F) return 1.0F;
    // The albedo rises as the sun sinks: alb 0.2 at 30 degrees gives 0.2 + 0.8 * exp(-3.32), about
    // 0.229.
    return alb + (1.0F - alb) * std::exp(-0.1F * angd - 0.5F * (1.0F - alb) * (1.0F - alb));
}

float incrad(State& s, long long key, int ihr, float angd, int ccvr, int ccvr_missing, float qmiss)
{
    // At 1.74 degrees 990 * sin is just over 30, so this cutoff keeps the formula below from going
    // negative. It comes first, so a low sun gives 0 without a note even when cloud cover is
    // missing.
    if (angd <= 1.74F) return 0.0F;
    if (ccvr == ccvr_missing) {
        errhdl(s, key, "METPREP", "I71", "INCRAD",
               common::write_text<80>(s.io.formats,
                                      "(' No estimate of insolation, cloud cover missing',' for hour:  ',I3)", {ihr})
                   .view());
        return qmiss;
    }
    const float n = static_cast<float>(ccvr) / 10.0F;
    return (990.0F * std::sin(angd / 57.2958F) - 30.0F) * cloud_factor(n);
}

float netrad(State& s, long long key, int ihr, int ccvr, int ccvr_missing, float albedo, float qr, float t)
{
    if (ccvr == ccvr_missing) {
        errhdl(s, key, "METPREP", "E91", "NETRAD",
               common::write_text<100>(
                   s.io.formats,
                   "(' Error: Missing sky cover for hour ',I2,' - logic error should be caught prior to this point')",
                   {ihr})
                   .view());
        return -999.0F;
    }
    const float n = static_cast<float>(ccvr) / 10.0F;
    const float t4 = t * t * t * t;
    // Absorbed sun plus long-wave gain from air and cloud, less surface emission. A clear night at
    // 290 K gives (315.9 - 401.0) / 1.12, about -76.
    return ((1.0F - albedo) * qr + 5.31E-13F * t4 * t * t - 5.67E-8F * t4 + 60.0F * n) / 1.12F;
}

// A tenth of rn is taken off before the split: rn 200 with a Bowen ratio of 1 gives 90.
float heat(float rn, float bowen) { return 0.9F * rn / (1.0F + 1.0F / bowen); }

float nr_ang(float alb, float angd, int ncld, float tk)
{
    if (angd <= 0.0F) return 94.0F;
    float r = elevation_albedo(alb, angd);
    // An albedo of 1 absorbs nothing and would make the divisor below 0.
    if (r >= 1.0F) return 94.0F;

    const float n = static_cast<float>(ncld) / 10.0F;
    const float t4 = tk * tk * tk * tk;
    const float w = 5.67E-8F * t4 - 5.31E-13F * t4 * tk * tk - 60.0F * n;  // long-wave loss to balance
    const float f = cloud_factor(n);
    float acrt = angd;
    // The albedo depends on the angle being sought, so the two are refined in turn until the angle
    // changes by at most 1 percent; after 21 passes the last estimate stands.
    for (int pass = 1; pass <= 21; ++pass) {
        // Solves netrad for zero with incrad's insolation; 0.0303 is 30/990. With w 85.2, f 1 and
        // r 0.229 the sine is about 0.142, or 8.2 degrees.
        const float sinacr = 0.030303031F + w / (f * (1.0F - r) * 990.0F);
        if (sinacr <= 0.0F) return 0.0F;
        if (sinacr > 1.0F) return 92.0F;
        const float next = std::asin(sinacr) * 57.295826F;
        if (next <= 0.0F) return 0.0F;
        const float prev = acrt;
        acrt = next;
        r = elevation_albedo(alb, next);
        if (std::fabs(next - prev) <= std::fabs(0.01F * next)) break;
    }
    return acrt;
}

HeatSum sumhf(std::array<float, 24>& hflux, const std::array<std::string, 24>& bltype, std::array<float, 24>& smh)
{
    HeatSum hs;
    smh.fill(0.0F);
    const auto missing = [&](int h) { return common::nint(hour(hflux, h)) == -999; };

    // The first convective hour must have its heat flux.
    for (int h = 2; h <= 23; ++h) {
        if (hour(bltype, h) != "CBL") continue;
        if (missing(h)) {
            // ISUN is still 99 here, so MSTART is 5970, beyond the day's 1440 minutes, and IFLAG
            // stays 1.
            hs.MSTART = 60 * (hs.ISUN + 1) - 30;
            return hs;
        }
        hs.IFLAG = 2;
        break;
    }

    // One-hour gaps between two present hours of which one is heated.
    std::array<int, 24> gap{};
    for (int h = 2; h <= 23; ++h) {
        if (!missing(h)) {
            hour(gap, h) = 1;
        } else if (!missing(h - 1) && !missing(h + 1) && (hour(hflux, h - 1) > 0.0F || hour(hflux, h + 1) > 0.0F)) {
            hour(gap, h) = 2;
        } else {
            hour(gap, h) = -1;
        }
    }
    for (int h = 2; h <= 23; ++h) {
        // Both neighbours were present when marked, so no filled value feeds another: -20 and 60
        // give 20.
        if (hour(gap, h) == 2) hour(hflux, h) = 0.5F * (hour(hflux, h - 1) + hour(hflux, h + 1));
    }

    // The heated period: from the first rise above zero to the first two
    // unheated hours after it.
    constexpr float TINY = 1.0E-4F;
    for (int h = 2; h <= 24; ++h) {
        // An unfilled -999 counts as unheated. With hour 7 at -10 and hour 8 at 40, ISUN is 7 and
        // MSTART 450.
        if (hour(hflux, h) > TINY && hour(hflux, h - 1) < TINY) {
            hs.ISUN = h - 1;
            for (int e = h + 1; e <= 24; ++e) {
                // A single unheated hour does not end the period. If 18 and 19 are the first
                // unheated pair, e is 19 and ILAST 17.
                if (hour(hflux, e - 1) < TINY && hour(hflux, e) < TINY) {
                    hs.ILAST = e - 2;
                    break;
                }
            }
            break;
        }
    }
    hs.MSTART = 60 * (hs.ISUN + 1) - 30;

    if (hs.ILAST > 0) {
        for (int h = hs.ISUN + 1; h <= hs.ILAST; ++h) {
            if (h == hs.ISUN + 1) {
                hour(smh, h) = 3600.0F * hour(hflux, h);
            } else {
                // Negative hours, unfilled -999 included, add nothing, so the sum never falls
                // within the period.
                hour(smh, h) = hour(smh, h - 1) + (hour(hflux, h) >= 0.0F ? 3600.0F * hour(hflux, h) : 0.0F);
            }
        }
    }
    return hs;
}

void inthf(const std::array<float, 24>& smh, int min, float& hout, float& hmax)
{
    // The bracketing hours, kept within the day.
    const int ih = min / 60;
    const int lo = std::clamp(ih, 1, 24), hi = std::clamp(ih + 1, 1, 24);
    // Minute 450 lies halfway between the sums of hours 7 and 8. Minutes before 60 take hour 1 as
    // it stands.
    const float value = ih < 1 ? hour(smh, 1)
                               : hour(smh, lo) + static_cast<float>(min - 60 * ih) * (hour(smh, hi) - hour(smh, lo)) / 60.0F;
    // smh is 0 again after ILAST, so the running maximum holds the total there. hmax belongs to
    // the caller and must be reset for a new day.
    hmax = std::max(hmax, value);
    hout = hmax;
}

}  // namespace skyvan
