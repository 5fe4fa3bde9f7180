/*
 * Chooses the upper-air sounding of a day, turns it into a profile of potential temperature over
 * height, and grows the convective mixing height by feeding the day's surface heat into it.
 * daily_pass does this and leaves the sounding number, level count and measured top in the shared
 * SoundingDay. final_pass runs afterwards, taking the finished mixing heights for the convective
 * velocity scale and that profile for the gradient above the mixed layer. A sounding number of 0
 * tells it that there is no profile.
 */
#include "skyvan/metprep/sounding.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/date_key.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/metprep/mixht.hpp"
#include "skyvan/metprep/radiation.hpp"

namespace skyvan {

namespace {

constexpr int NO_HOUR = -99;
constexpr float ZICAP = 4000.0F;  // m


void note(State& s, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items)
{
    errhdl(s, common::day_key(s.day.MPYR, s.day.MPMO, s.day.MPDY), "METPREP", code, " MPPBL", common::write_text<120>(s.io.formats, fmt, items).view());
}

// The Greenwich hour of the sounding to use for time zone zone (hours,
// negative west): 12 of the day, 0 of the day, -12 (12 of the day before);
// NO_HOUR for a zone outside the table.
int sdg2use(int zone)
{
    // The table keeps the sounding near the local night or early morning: zone -5 takes 12 GMT,
    // which is 07 local time, and zone 8 takes 12 GMT of the day before, which is 20 local time.
    if (zone < -12 || zone > 12) return NO_HOUR;
    if (zone == -12) return -12;
    if (zone <= -4) return 12;
    if (zone <= 7) return 0;
    return -12;
}

// The site's time zone from its longitude text and longitude, NO_HOUR when
// the text names no hemisphere.
int site_zone(const SoundingSearch& where)
{
    // The cast cuts towards zero, so the half makes it round to the nearest zone: 75 W gives 5.5
    // and zone -5. The E branch works with a negative longitude: -120 gives -8.5 and zone 8.
    if (where.lontxt.find('W') != std::string_view::npos) return -static_cast<int>(where.lon / 15.0F + 0.5F);
    if (where.lontxt.find('E') != std::string_view::npos) return -static_cast<int>(where.lon / 15.0F - 0.5F);
    return NO_HOUR;
}

int chrono_day(State& s, int year, int month, int day)
{
    int cday = 0;
    chrond(s, "METPREP", year, julian(year, month, day), cday);
    return cday;
}

// The day's profile of sounding isdg from its raw levels; its level count.
int build_profile(State& s, int isdg)
{
    const Day& m = s.mrday;
    SoundingDay& p = s.sdg;
    const std::array<int, UA_VARS>& miss = s.qaaudit.UAMISS;
    const int nraw = std::clamp(m.UALEV(isdg), 0, Day::LEVELS);
    // Heights are above the first level; when its height is missing, above
    // the first level kept.
    bool have_base = nraw > 0 && m.UAOBS(isdg, 1, 2) != miss[1];
    float zsfc = have_base ? static_cast<float>(m.UAOBS(isdg, 1, 2)) : 0.0F;
    int nlev = 0;
    for (int l = 1; l <= nraw; ++l) {
        const int pr = m.UAOBS(isdg, l, 1), ht = m.UAOBS(isdg, l, 2), tt = m.UAOBS(isdg, l, 3);
        if (pr == miss[0] || ht == miss[1] || tt == miss[2]) continue;
        if (!have_base) {
            zsfc = static_cast<float>(ht);
            have_base = true;
        }
        // Heights rise level by level: a level at or below the last one
        // kept (a damaged sounding) would fold the profile back on itself.
        if (nlev > 0 && !(static_cast<float>(ht) - zsfc > p.HT(isdg, nlev))) {
            note(s, "W72", "(' Sounding level ',I3,' is not above the level below it; level skipped')", {l});
            continue;
        }
        ++nlev;
        // Raw pressure and temperature are in tenths. Readings of 8500 and 100 become 850 mb and
        // 283.15 K, and a potential temperature of about 296.6 K.
        const float pmb = static_cast<float>(pr) / 10.0F;
        p.PRES(isdg, nlev) = pmb;
        p.TMP(isdg, nlev) = static_cast<float>(tt) / 10.0F + 273.15F;
        p.PTMP(isdg, nlev) = p.TMP(isdg, nlev) * std::pow(1000.0F / pmb, 0.2857F);
        p.HT(isdg, nlev) = static_cast<float>(ht) - zsfc;
    }
    return nlev;
}

bool missing_flux(float h) { return std::isnan(h) || h == -999.0F; }

}  // namespace

int select_sounding(State& s, const SoundingSearch& where, int cday)
{
    const Day& m = s.mrday;
    const Metprep& mp = s.metprep;
    const bool sunris = mp.UASUNRIS != 0;
    long long begin = NO_HOUR, end = NO_HOUR, target = NO_HOUR;
    if (sunris) {
        const int sr = static_cast<int>(where.sunrise);
        // A window that opens before midnight starts on the day before: sunrise at 6 with UAWBEG
        // -8 gives -2, which becomes hour 22.
        begin = sr + mp.UAWBEG < 0 ? common::hour_key(cday - 1, 24 + sr + mp.UAWBEG) : common::hour_key(cday, sr + mp.UAWBEG);
        end = common::hour_key(cday, sr + mp.UAWEND);
        target = common::hour_key(cday, sr);
    } else {
        const int zone = site_zone(where);
        switch (zone == NO_HOUR ? NO_HOUR : sdg2use(zone)) {
        case 12:
            begin = common::hour_key(cday, 12 + mp.UAWBEG);
            end = common::hour_key(cday, 12 + mp.UAWEND);
            target = common::hour_key(cday, 12);
            break;
        case 0:
            begin = common::hour_key(cday - 1, 24 + mp.UAWBEG);
            end = common::hour_key(cday, mp.UAWEND);
            target = common::hour_key(cday, 0);
            break;
        case -12:
            begin = common::hour_key(cday - 1, 12 + mp.UAWBEG);
            end = common::hour_key(cday - 1, 12 + mp.UAWEND);
            target = common::hour_key(cday - 1, 12);
            break;
        default:
            return 0;
        }
    }

    int chosen = 0;
    const int n = std::min(where.nsdg, Day::SOUNDINGS);
    for (int i = 1; i <= n; ++i) {
        int sday = chrono_day(s, m.UAYR(i), m.UAMO(i), m.UADY(i));
        int hour = m.UAHR(i);
        // Without the sunrise option the window is in Greenwich hours, so the sounding's hour is
        // shifted by tadj to match, falling back a day when it drops below 0.
        if (!sunris) {
            hour += where.tadj;
            if (hour < 0) {
                hour += 24;
                --sday;
            }
        }
        const long long key = common::hour_key(sday, hour);
        if (key < begin || key > end) continue;
        // The latest sounding at or before the target wins, and a later one is taken when there is
        // none before it. With a target of 12, soundings at 11 and 13 give 11. Stopping at the
        // first later one relies on the soundings being in time order.
        if (key <= target) {
            chosen = i;
        } else {
            if (chosen == 0) chosen = i;
            break;
        }
    }
    return chosen;
}

void daily_pass(State& s, const SoundingSearch& where)
{
    MetDay& d = s.day;
    SoundingDay& p = s.sdg;
    // Onsite mixing heights declared: the onsite READ holds MHGT.
    const bool osmix = s.stations.OSMIX || s.onsite.declared(MHGT);
    // Cleared first, so that after an early return final_pass does not use the profile of an
    // earlier day.
    p.ISDG = 0;
    p.NLEV = 0;
    p.ZTOP = 0.0F;

    const int jday = julian(d.MPYR, d.MPMO, d.MPDY);
    const auto no_sounding = [&] {
        // With onsite mixing heights a missing sounding matters less: it is noted when the day had
        // soundings to choose from and some hour has upward heat flux.
        if (!osmix) {
            note(s, "W73", "(' No ZICONV - No UA sounding - Julian day:',I3)", {jday});
        } else if (where.nsdg > 0 && std::any_of(d.HFLUX.v.begin(), d.HFLUX.v.end(), [](float h) { return h > 0.0F; })) {
            note(s, "W73", "(' No UA data but OSMIX avail - Julian day:',I3)", {jday});
        }
    };
    if (where.nsdg <= 0) {
        no_sounding();
        return;
    }
    int cday = 0;
    chrond(s, "METPREP", d.MPYR, jday, cday);
    const int isdg = select_sounding(s, where, cday);
    if (isdg == 0) {
        no_sounding();
        return;
    }
    const int lst = s.mrday.UAHR(isdg);
    const int gmt = lst + where.tadj;
    if (gmt < 0) {
        note(s, "I84", "(' Upper air sounding selected from \"previous\" day:',I2,' Z')", {24 + gmt});
    } else {
        note(s, "I84", "(' Upper air sounding selected for this day:',I2,' Z')", {gmt});
    }
    note(s, "I84", "(' UAID = ',I3,' for HR: ',I3,' LST')", {isdg, lst});

    int nlev = build_profile(s, isdg);
    if (nlev == 0) {  // no level with pressure, height and temperature
        no_sounding();
        return;
    }
    // The top of the measured levels, kept apart from the level that xtndua may add, so that
    // heights found in the added part can be reported.
    const float ztop = p.HT(isdg, nlev);
    bool extended = false;
    float dthdz = 0.0F;
    if (ztop < static_cast<float>(s.upperair.UATOP)) {
        if (nlev > Day::LEVELS - 1) {
            note(s, "W72", "(' Cannot extend sounding; # levels is ',I3,' on ','Julian day:',I5)", {nlev, jday});
        } else {
            int yr4 = 0;
            yr2toyr4(d.MPYR, yr4);
            int iflag = 0;
            xtndua(s, common::day_key(yr4, d.MPMO, d.MPDY), ztop, isdg, nlev, dthdz, iflag);
            if (iflag == 1) {
                ++nlev;
                extended = true;
            }
        }
    }
    p.ISDG = isdg;
    p.NLEV = nlev;
    p.ZTOP = ztop;

    // The layer areas of the profile.
    float thrun = p.PTMP(isdg, 1);
    p.area(1) = 0.0F;
    p.ptsum(1) = 0.0F;
    for (int lev = 2; lev <= nlev; ++lev) {
        ptarea(s, isdg, lev, thrun);
        // Running sum of the layer areas from the ground up, so the levels have to be taken in
        // rising order.
        p.ptsum(lev) = p.ptsum(lev - 1) + p.area(lev);
    }

    // The day's heat input.
    float hmax = -1.0F;
    bool all_missing = true;
    for (const float h : d.HFLUX.v) {
        if (std::isnan(h)) continue;
        hmax = std::max(hmax, h);
        if (!missing_flux(h)) all_missing = false;
    }
    // Without upward heat flux in some hour there is no layer to grow. The two messages tell
    // missing data from a day with no heating.
    if (!(hmax > 0.0F)) {
        if (all_missing) {
            note(s, "W79", "(' No ZICONV - all HFLUX msg on Julian day:',I3)", {jday});
        } else {
            note(s, "W79", "(' No ZICONV - all HFLUX <=0 on Julian day:',I3)", {jday});
        }
        return;
    }
    std::array<float, 24> smh{};
    const HeatSum hs = sumhf(d.HFLUX.v, d.MFLAG.v, smh);
    if (hs.IFLAG == 1) {
        note(s, "W79", "(' No ZICONV; HFLUX msg on 1st CBL hr JDAY:',I3)", {jday});
        return;
    }

    // Encroachment of the heated layer, in 15-minute steps.
    const int mend = hs.ILAST * 60;
    const float osmiss = s.onsite.missing(MHGT);
    float hsum = 0.0F, q = 0.0F, zi = 0.0F;
    // Heights are stored at whole hours, which these steps reach only if MSTART is a multiple of
    // 15 minutes.
    for (int t = hs.MSTART + 15; t <= mend; t += 15) {
        // Runs before the hour check, so that the heat sums carried in q and hsum do not miss a
        // step.
        inthf(smh, t, q, hsum);
        const int ih = t / 60;
        if (ih < 1 || ih > 24) continue;
        // The fallback for a missing density is 1.2 kg/m3 times the same 1004.
        const float rhocp = d.RHO(ih) == -9.0F ? 1204.8F : d.RHO(ih) * 1004.0F;
        const float sumhf_scaled = q / rhocp * 1.4F;
        cblht(s, isdg, nlev, sumhf_scaled, zi);
        if (t % 60 != 0) continue;
        if (d.MFLAG(ih) == "CBL") {
            const float os = osmix ? s.onsite.OSSOBS(ih, MHGT) : osmiss;
            // An onsite height takes the place of the computed one; where it is missing the
            // computed height fills in, with a note.
            if (osmix && std::fabs(os - osmiss) > 0.001F) {
                d.ZICONV(ih) = os;
            } else {
                d.ZICONV(ih) = zi;
                if (osmix) note(s, "W79", "(' Onsite ZI msg - conv ZI computed for hr:',I3)", {ih});
                if (extended && zi > ztop) {
                    note(s, "W75", "(' ZICONV (',F7.0,') > top of sounding hour: ',I3)", {zi, ih});
                    errhdl(s, 0, " ", " ", " ",
                           common::write_text<120>(s.io.formats, "(' Sounding was extended with DthetaDZ = ',F8.5)",
                                                   {dthdz})
                               .view());
                }
            }
        }
        // The cap applies to onsite heights as well as computed ones.
        d.ZICONV(ih) = std::min(d.ZICONV(ih), ZICAP);
    }
}

void final_pass(State& s)
{
    MetDay& d = s.day;
    SoundingDay& p = s.sdg;
    for (int ihr = 1; ihr <= 24; ++ihr) {
        const float mol = d.MOL(ihr), rho = d.RHO(ihr), t = d.T(ihr), hflux = d.HFLUX(ihr), ziconv = d.ZICONV(ihr);
        // The negated comparisons also turn away values that are not a number, which a plain
        // reversed test would let through.
        if (mol == -99999.0F || !(mol < 0.0F) || !(rho > 0.0F) || !(t > 0.0F && t < 900.0F)) continue;
        if (hflux == -777.0F || !(hflux > -900.0F) || !(ziconv > 0.0F)) continue;
        // The cube of w*. HFLUX 200, ZICONV 1000, RHO 1.2 and T 300 give about 5.43, and so a w*
        // near 1.76 m/s.
        const float base = 9.80655F * hflux * ziconv / (rho * 1004.0F * t);
        if (base < 0.0F) continue;  // a cooling surface has no convective scale
        float wstar = std::pow(base, 0.333F);
        if (wstar > 0.0F && wstar < 0.001F) {
            wstar = 0.001F;
            note(s, "W76", "(' W* < 0.001; w* reset to 0.001 m/s for hour:',I3.2)", {ihr});
        }
        d.WSTAR(ihr) = wstar;
        // The gradient is wanted above the mixed layer, so the higher of the convective and
        // mechanical heights is used. ZIMECH therefore has to be filled before this pass.
        if (p.ISDG > 0) ptgrad(s, p.ISDG, p.NLEV, p.ZTOP, std::max(ziconv, d.ZIMECH(ihr)), d.VPTG(ihr));
    }
}

}  // namespace skyvan
