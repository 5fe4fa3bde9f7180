/*
 * Settles an hour's reference wind, temperature, station pressure, cloud cover, humidity and
 * precipitation from tower and NWS surface data, filling gaps where the options allow. gettemp and
 * getccvr must first work through all 24 hours of a day, because subst, called for one hour, looks
 * up to two hours ahead and back in their series. Within subst the wind comes first, then the
 * temperature, whose source (GOTTMP, GOTOSTMP) steers pressure, humidity and precipitation.
 * Results go into s.day, while s.persist carries the previous day's last two hours and running
 * counts from day to day.
 */
#include "skyvan/metprep/subst.hpp"

#include <cctype>
#include <cmath>

#include "common/date_key.hpp"
#include "common/nint.hpp"
#include "skyvan/framework/airprops.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/metprep/irnd.hpp"
#include "skyvan/metprep/sfchar.hpp"
#include "skyvan/onsite/cards.hpp"

namespace skyvan {

namespace {

constexpr float WSMIN = 0.28284273F;  // lowest reference wind speed, m/s
constexpr float ASOS_ADD = 0.257F;  // added to ASOS winds for the truncation of their speeds, m/s
constexpr float NWS_TEMP_HEIGHT = 2.0F;  // m
// Also stands for an unset wind speed, wind direction or dew point of the hour, not just a
// temperature.
constexpr float TMISS = 999.0F;
constexpr int CCMISS = 99;
constexpr float STANDARD_SLP = 1013.25F;  // mb

// The tolerance absorbs float rounding in stored missing codes. A NaN compares false and so counts
// as missing.
bool differs(float v, float miss) { return std::abs(v - miss) > 0.01F; }

// A surface value of the hour and whether it is present.
int sf(const State& s, int ihr, int ivar) { return s.mrday.SFOBS(ihr, ivar); }
bool sf_has(const State& s, int ihr, int ivar) { return sf(s, ihr, ivar) != surface_variable(ivar).missing; }

bool tower_has(const State& s, int ihr, int lev, int ivar)
{
    return differs(s.onsite.OSVOBS(ihr, lev, ivar), s.onsite.tower_missing(ivar));
}

// The hour's tower heights replaced by the OSHEIGHTS heights when given.
void osheights(State& s, int ihr)
{
    // Writes into OSVOBS itself, so later readers of HT see the replaced heights. Both gettemp and
    // onsite_wind call this, and a second call stores the same values again. Levels count from 1
    // but OSHT from 0.
    Onsite& o = s.onsite;
    if (s.run.STATUS(ONSITE, KEY_OSHEIGHTS) != 2) return;
    for (int lev = 1; lev <= o.levels(); ++lev) o.OSVOBS(ihr, lev, HT) = o.OSHT[static_cast<std::size_t>(lev - 1)];
}

// A filled gap: the value between the bracket a (earlier) and b of hour
// distances da and db from the hour.
struct Bracket {
    int da, db;
    float weight;  // of (b - a)
};
// Tried in this order: a one-hour gap, then the second and the first hour of a two-hour gap. With
// 10 at hour 4 and 16 at hour 7, hour 5 uses the third entry, 10 + 6/3 = 12, and hour 6 the
// second, 10 + 2 * 6/3 = 14. A gap of three hours matches no entry.
constexpr Bracket BRACKETS[3] = {{-1, 1, 0.5F}, {-2, 1, 2.0F / 3.0F}, {-1, 2, 1.0F / 3.0F}};

// One hour of a series seen by the gap filler: hours 1 to 24 of the day,
// hours 0 and -1 the day before's hours 24 and 23 as first found.
struct Point {
    // exists is false for hours outside -1 to 24, which keeps hour 24 from being bracketed by the
    // next day.
    bool exists = false, present = false, substituted = false, onsite = false;
    float value = 0.0F, height = 0.0F;
};

// The filled value of hour ihr of a series, or nothing (present false);
// NOPERS set when persistence was needed and refused.
struct Filled {
    bool present = false, nopers = false, onsite = false;
    float value = 0.0F, height = 0.0F;
};

// Interpolates between observed hours first and falls back on persistence only at hours 23 and 24.
// at maps an hour to a Point; heights asks that both ends of a bracket share one measuring height;
// nopers forbids persistence but not interpolation.
template <typename AT>
Filled fill_gap(int ihr, AT at, bool heights, bool nopers)
{
    Filled f;
    for (const Bracket& b : BRACKETS) {
        const Point p = at(ihr + b.da), q = at(ihr + b.db);
        // An earlier end that was itself filled is refused, so estimates do not build on
        // estimates. This is what sends the second hour of a two-hour gap on to the bracket that
        // reaches back two hours.
        if (!p.exists || !q.exists || !p.present || !q.present || p.substituted) continue;
        if (heights && differs(p.height, q.height)) continue;
        f.present = true;
        f.value = p.value + b.weight * (q.value - p.value);
        f.height = p.height;
        // The result counts as onsite only if both ends do; one NWS end makes it an off-site value
        // for the later choice of pressure and humidity.
        f.onsite = p.onsite && q.onsite;
        return f;
    }
    if (ihr < 23) return f;
    // Hour 23 can repeat hour 22 only. Hour 24 prefers an observed hour 23 and otherwise goes back
    // to hour 22, so a filled hour 23 is never copied on. If the source is missing or filled, the
    // gap stays.
    Point src = at(22);
    if (ihr == 24) {
        const Point h23 = at(23);
        if (h23.present && !h23.substituted) src = h23;
    }
    if (!src.present || src.substituted) return f;
    if (nopers) {
        f.nopers = true;
        return f;
    }
    f.present = true;
    f.value = src.value;
    f.height = src.height;
    f.onsite = src.onsite;
    return f;
}

// The messages of subst for the day.
struct Messages {
    State& s;
    int ihr;

    void operator()(std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items) const
    {
        Report{s, static_cast<int>(full_date(s.day)), " SUBST", METPREP}(code, fmt, items);
    }
    // A text and the hour.
    void hour(std::string_view code, std::string_view text) const { (*this)(code, "(A,I3.2)", {text, ihr}); }
};

// The onsite reference wind of the hour, the first choice of wind; true
// for a wind, calm set for a calm.
bool onsite_wind(State& s, const Messages& msg, int& istat, int ihr, bool& calm)
{
    // Takes the first level, in level order, that has a speed at or above OSCALM, a direction and
    // a height from 7 * Z0 to 100 m. Calm levels are only remembered, so a wind at a later level
    // wins over them. A calm returns false with calm set, which lets subst still try the off-site
    // winds; if those give nothing, the calm stored here stands.
    Onsite& o = s.onsite;
    MetDay& d = s.day;
    osheights(s, ihr);
    bool found = false, calmlev = false;
    float calmht = 0.0F;
    for (int lev = 1; lev <= o.levels() && !found; ++lev) {
        if (!tower_has(s, ihr, lev, WS)) continue;
        const float ws = o.OSVOBS(ihr, lev, WS);
        if (ws < o.OSCALM) {
            if (!calmlev) calmht = o.OSVOBS(ihr, lev, HT);
            calmlev = true;
            continue;
        }
        if (!tower_has(s, ihr, lev, WD) || !tower_has(s, ihr, lev, HT)) continue;
        const float ht = o.OSVOBS(ihr, lev, HT), wd = o.OSVOBS(ihr, lev, WD);
        if (ht > 100.0F) break;
        int ierr = 2;
        // Runs with this level's direction before the tests on Z0 below. A result of -1 rejects
        // the level and sets istat to 1, which stays so even when a later level supplies the wind.
        sfcch(s, ihr, wd, ierr);
        if (ierr == -1) {
            istat = 1;
            continue;
        }
        if (ht < 7.0F * d.Z0(ihr)) continue;
        found = true;
        d.WSPD(ihr) = ws;
        d.WDIR(ihr) = wd;
        d.ZREF(ihr) = ht;
        d.OSWNDFLG(ihr) = 1;
        d.GOTWND(ihr) = 1;
        if (ws < WSMIN) {
            msg("I80", "(A,F6.2,A,I3.2)", {" OS ref WSPD (", ws, ") < MIN - reset to 0.28m/s for hour:", ihr});
            d.WSPD(ihr) = WSMIN;
        }
        if (ht < 20.0F * d.Z0(ihr)) msg.hour("I80", " Ref level for wind below 20*Z0 for hour: ");
    }
    // Zero speed and direction mark the calm, and the height is that of the first calm level met.
    if (!found && calmlev) {
        d.WSPD(ihr) = 0.0F;
        d.WDIR(ihr) = 0.0F;
        d.ZREF(ihr) = calmht;
        d.CALMFLG(ihr) = 1;
        d.GOTWND(ihr) = 1;
        calm = true;
    }
    // Calm levels are blanked only now, since the search above needed their speeds to recognise a
    // calm. From here on they read as missing for speed and direction.
    for (int lev = 1; lev <= o.levels(); ++lev) {
        if (tower_has(s, ihr, lev, WS) && o.OSVOBS(ihr, lev, WS) < o.OSCALM) {
            o.OSVOBS(ihr, lev, WS) = o.tower_missing(WS);
            o.OSVOBS(ihr, lev, WD) = o.tower_missing(WD);
        }
    }
    return found;
}

// The hour's one-minute ASOS wind, the choice without an onsite wind;
// true when the hour is settled by it (used, or refused before 2000).
bool one_minute_wind(State& s, const Messages& msg, int ihr, bool calm, long long date)
{
    MetDay& d = s.day;
    Day& f = s.mrday;
    const Metprep& m = s.metprep;
    const float spd = f.MNSPD(ihr), dir = f.MNDIR(ihr);
    // A direction of 0 is refused as well as values of 900 and up. Returning false sends subst on
    // to the hourly wind.
    if (!(spd >= 0.0F && spd < 900.0F && dir > 0.0F && dir < 900.0F)) return false;
    // The threshold is compared with the adjusted speed: with a threshold of 0.5 m/s, a reading of
    // 0.3 passes as 0.557 when ASOSADJ is 1 and fails otherwise. A failing reading is zeroed in
    // the day's record and counted, and the hourly wind gets its turn.
    if (m.THR1MGIVEN == 1 && spd + (m.ASOSADJ == 1 ? ASOS_ADD : 0.0F) < m.THRSPD1M) {
        f.MNSPD(ihr) = 0.0F;
        f.MNDIR(ihr) = 0.0F;
        ++s.persist.N1MINLOW;
        return false;
    }
    if (date < 20000101) {
        // The count runs on across days: the first 24 refusals are warnings, later ones
        // informational. Returning true below without setting a wind also keeps the hourly wind
        // from being tried for this hour.
        const int n = ++s.persist.NPRE2000;
        msg(n <= 24 ? "W98" : "I98", "(A,I3.2,A)",
            {" 1-min ASOS winds prior to January 1, 2000 for hour: ", ihr, " - INVALID data period - winds NOT used!"});
        if (n == 24) {
            Report{s, 2, " SUBST", METPREP}("W98", "(A)",
                                            {"  NOTE: Additional messages regarding 1-min ASOS winds prior to Jan "
                                             "2000 included in message file."});
        }
        return true;
    }
    const char flag = static_cast<char>(std::toupper(static_cast<unsigned char>(f.asos(ihr))));
    // Only a message results; the wind is still used. A COMMISSIONED of 0 or less switches off the
    // date comparison.
    if (flag == 'N' || (s.asos.COMMISSIONED > 0 && date < s.asos.COMMISSIONED)) {
        msg.hour(calm ? "W98" : "W99", " 1-min ASOS winds prior to commission date for hour: ");
    }
    d.WSPD(ihr) = spd;
    d.WDIR(ihr) = dir;
    d.ZREF(ihr) = m.NWSWINDHT;
    d.A1WNDFLG(ihr) = 1;
    // Clears the flag a calm from onsite_wind may have set, because this wind replaces it.
    d.CALMFLG(ihr) = 0;
    d.GOTWND(ihr) = 1;
    f.asos(ihr) = 'A';
    if (s.stations.OSDATA) msg.hour("I81", " 1-min ASOS winds used as reference winds for hour: ");
    // The addition comes before the minimum test, so WSMIN applies to the adjusted speed.
    if (m.ASOSADJ == 1) d.WSPD(ihr) += ASOS_ADD;
    if (d.WSPD(ihr) < WSMIN) {
        msg("I81", "(A,F6.2,A,I3.2)", {" 1-min ASOS ref WSPD (", d.WSPD(ihr), ") < MIN - reset to 0.28m/s for hour: ", ihr});
        d.WSPD(ihr) = WSMIN;
    }
    return true;
}

// The hour's NWS hourly wind, the last choice; true when it gave a wind
// or a calm.
bool hourly_wind(State& s, const Messages& msg, int ihr, bool calm, long long date)
{
    MetDay& d = s.day;
    const Metprep& m = s.metprep;
    // Whole numbers: speed in tenths of m/s, direction in tens of degrees, so 31 and 27 mean 3.1
    // m/s and 270 degrees.
    const int spd = sf(s, ihr, WSPD), dir = sf(s, ihr, WDIR);
    bool variable = false;
    if (!sf_has(s, ihr, WSPD)) {
        if (s.stations.OSDATA && !calm) msg.hour("I71", " No ref wind (w/ SUBNWS option) for hour: ");
        return false;
    }
    if (!sf_has(s, ihr, WDIR)) {
        // A speed without a direction is accepted only from 0.1 to 3.1 m/s and from July 1996 on.
        // WDIR then holds the missing code rather than a bearing, which MISSFLG records and which
        // is why the random step below skips such hours.
        if (spd < 1 || spd > 31 || date <= 19960700) {
            if (s.stations.OSDATA && !calm) msg.hour("I71", " No ref wind (w/ SUBNWS option) for hour: ");
            return false;
        }
        variable = true;
        d.WSPD(ihr) = static_cast<float>(spd) / 10.0F;
        d.WDIR(ihr) = static_cast<float>(dir);
        d.MISSFLG(ihr) = 1;
    } else if (spd == 0 || dir == 0) {
        d.WSPD(ihr) = 0.0F;
        d.WDIR(ihr) = 0.0F;
        // After an onsite calm the reference height stays that of the tower level.
        if (!calm) d.ZREF(ihr) = m.NWSWINDHT;
        d.CALMFLG(ihr) = 1;
        d.GOTWND(ihr) = 1;
        return true;
    } else {
        d.WSPD(ihr) = static_cast<float>(spd) / 10.0F;
        d.WDIR(ihr) = static_cast<float>(dir * 10);
        if (s.stations.OSDATA) msg.hour("I81", " NWS winds used as reference wind for hour: ");
    }
    d.ZREF(ihr) = m.NWSWINDHT;
    d.SFWNDFLG(ihr) = 1;
    d.CALMFLG(ihr) = 0;
    d.GOTWND(ihr) = 1;
    const char flag = static_cast<char>(std::toupper(static_cast<unsigned char>(s.mrday.asos(ihr))));
    if (flag == 'A' && m.ASOSADJ == 1) d.WSPD(ihr) += ASOS_ADD;
    if (d.WSPD(ihr) > 0.0F && d.WSPD(ihr) < WSMIN) {
        msg(variable ? "W81" : "I81", "(A,F6.2,A,I3.2)",
            {" NWS ref WSPD (", d.WSPD(ihr), ") < MIN - reset to 0.28m/s for hour: ", ihr});
        d.WSPD(ihr) = WSMIN;
    }
    // Spreads directions reported to the nearest ten degrees by an offset that depends on hour and
    // day number, then wraps them to the circle. At 360 degrees an irnd of 7 gives 363 and so 3.
    if (!variable && m.IMETH[0] == 1 && d.MPJDY >= 1 && d.MPJDY <= 366) {
        float w = d.WDIR(ihr) + static_cast<float>(irnd(ihr, d.MPJDY) - 4);
        if (w > 360.0F) w -= 360.0F;
        if (w < 0.0F) w += 360.0F;
        d.WDIR(ihr) = w;
    }
    return true;
}

// The temperature of an hour as the gap filler sees it.
Point temperature_at(const State& s, int k)
{
    Point p;
    const MetDay& d = s.day;
    if (k >= 1 && k <= 24) {
        p.exists = true;
        p.value = d.T(k);
        p.height = d.ZTREF(k);
        p.present = differs(p.value, TMISS);
        p.substituted = d.ITMPSUB(k) == 1;
        p.onsite = d.GOTOSTMP(k) == 1;
    } else if (k == 0 || k == -1) {
        // Index 0 holds hour 23 and index 1 hour 24 of the day before. gettemp saved them before
        // subst filled any gap, so substituted can stay false.
        const auto i = static_cast<std::size_t>(k + 1);
        const Persistence::Hours& h = s.persist.prev_tt;
        p.exists = true;
        p.value = h.T[i];
        p.height = h.ZT[i];
        p.present = differs(p.value, TMISS);
        p.onsite = h.ONSITE[i] == 1;
    }
    return p;
}

Point cloud_at(const State& s, int k)
{
    // Works like temperature_at, but leaves height and onsite at their defaults; subst therefore
    // asks fill_gap not to compare heights.
    Point p;
    const MetDay& d = s.day;
    if (k >= 1 && k <= 24) {
        p.exists = true;
        p.value = static_cast<float>(d.CCVR(k));
        p.present = d.CCVR(k) != CCMISS;
        p.substituted = d.ICCVSUB(k) == 1;
    } else if (k == 0 || k == -1) {
        p.exists = true;
        const int c = s.persist.prev_cc.CCVR[static_cast<std::size_t>(k + 1)];
        p.value = static_cast<float>(c);
        p.present = c != CCMISS;
    }
    return p;
}

// The standard atmosphere's pressure (mb) at height z (m).
float standard_pressure(float z) { return 1013.25F * std::pow(1.0F - 2.2557697E-5F * z, 5.255F); }

// A sea-level pressure moved down to height z (m) at 290 K.
float reduced(float slp, float z)
{
    float p = 0.0F;
    geo(2, z, 290.0F, p, slp);
    return p;
}

// The hour's station pressure; false when it is the default.
bool station_pressure(State& s, int ihr, float& p)
{
    // The order of sources follows the temperature's origin, so that pressure and temperature come
    // from the same site where possible. Station pressures are preferred, then sea-level pressures
    // lowered to a known elevation, then the standard atmosphere; an unreduced sea-level pressure
    // is a late resort when elevations are lacking. The form "return p = x, true" assigns p and
    // then returns true.
    const MetDay& d = s.day;
    const Onsite& o = s.onsite;
    const bool nws_pres = sf_has(s, ihr, PRES), nws_slvp = sf_has(s, ihr, SLVP);
    const bool os_pres = differs(o.OSSURF(ihr, PRES), o.missing(PRES));
    const bool os_slvp = differs(o.OSSURF(ihr, SLVP), o.missing(SLVP));
    const float npres = static_cast<float>(sf(s, ihr, PRES)) / 10.0F;
    const float nslvp = static_cast<float>(sf(s, ihr, SLVP)) / 10.0F;
    const float opres = o.OSSURF(ihr, PRES) / 10.0F;
    const float oslvp = o.OSSURF(ihr, SLVP) / 10.0F;
    const bool sfgiven = s.stations.elevation_given[SURFACE - 1], osgiven = s.stations.elevation_given[ONSITE - 1];
    const float zsf = s.stations.elevation[SURFACE - 1], zos = s.stations.elevation[ONSITE - 1];
    if (d.GOTTMP(ihr) == 1 && d.GOTOSTMP(ihr) == 0) {
        if (nws_pres) return p = npres, true;
        if (nws_slvp && sfgiven) return p = reduced(nslvp, zsf), true;
        if (os_pres) {
            // With the SURFACE elevation alone the onsite pressure is taken
            // as it is.
            p = sfgiven && osgiven ? reduced(opres, zsf - zos) : opres;
            return true;
        }
        if (os_slvp && osgiven) return p = reduced(oslvp, zos), true;
        if (sfgiven && zsf != 0.0F) return p = standard_pressure(zsf), true;
        if (nws_slvp) return p = nslvp, true;
        if (os_slvp) return p = oslvp, true;
    } else if (d.GOTTMP(ihr) == 1) {
        if (os_pres) return p = opres, true;
        if (os_slvp && osgiven) return p = reduced(oslvp, zos), true;
        if (nws_pres) {
            // With both elevations the NWS pressure is moved by their difference. With only the
            // onsite one, the sea-level pressure is the better start, and failing that the NWS
            // value is taken unmoved.
            if (sfgiven && osgiven) {
                p = reduced(npres, zos - zsf);
            } else if (!sfgiven && nws_slvp && osgiven) {
                p = reduced(nslvp, zos);
            } else {
                p = npres;
            }
            return true;
        }
        if (nws_slvp) {
            if (osgiven) {
                p = reduced(nslvp, zos);
            } else if (sfgiven) {
                p = reduced(nslvp, zsf);
            } else {
                p = os_slvp ? oslvp : nslvp;
            }
            return true;
        }
        if (osgiven) return p = standard_pressure(zos), true;
        if (sfgiven) return p = standard_pressure(zsf), true;
        if (os_slvp) return p = oslvp, true;
    } else {
        // Without a temperature, sea-level pressures are not consulted at all.
        if (os_pres) return p = opres, true;
        if (nws_pres) return p = npres, true;
        if (osgiven) return p = standard_pressure(zos), true;
        if (sfgiven) return p = standard_pressure(zsf), true;
    }
    p = STANDARD_SLP;
    return false;
}

// The hour's dew point and relative humidity.
void humidity(State& s, int ihr)
{
    // Needs the hour's final temperature, so it runs after the gap filling. Tower dew point and
    // humidity are searched separately and may come from different levels. Temperatures go to
    // humid in Celsius, while DEWPT is stored in kelvin.
    MetDay& d = s.day;
    const Onsite& o = s.onsite;
    bool gotdp = false, gotrh = false;
    float dp = 0.0F, rh = 0.0F;
    for (int lev = 1; lev <= o.levels() && !gotdp; ++lev) {
        if (tower_has(s, ihr, lev, DP)) gotdp = true, dp = o.OSVOBS(ihr, lev, DP);
    }
    for (int lev = 1; lev <= o.levels() && !gotrh; ++lev) {
        if (tower_has(s, ihr, lev, RH)) gotrh = true, rh = o.OSVOBS(ihr, lev, RH);
    }
    const bool nwsdp = sf_has(s, ihr, DPTP), nwst = sf_has(s, ihr, TMPD);
    const float dptp = static_cast<float>(sf(s, ihr, DPTP)) / 10.0F;
    d.DEWPT(ihr) = gotdp ? dp + 273.15F : nwsdp ? dptp + 273.15F : TMISS;
    const bool tower_t = d.GOTTMP(ihr) == 1 && d.GOTOSTMP(ihr) == 1;
    if (gotrh) {
        d.RH(ihr) = rh;
    } else if (tower_t && gotdp) {
        d.RH(ihr) = humid(d.T(ihr) - 273.15F, dp);
    } else if (sf_has(s, ihr, RHUM)) {
        d.RH(ihr) = static_cast<float>(sf(s, ihr, RHUM));
    } else if (d.GOTTMP(ihr) == 1 && d.GOTOSTMP(ihr) == 0) {
        d.RH(ihr) = nwsdp ? humid(d.T(ihr) - 273.15F, dptp) : static_cast<float>(surface_variable(RHUM).missing);
    } else if (nwst && nwsdp) {
        d.RH(ihr) = humid(static_cast<float>(sf(s, ihr, TMPD)) / 10.0F, dptp);
    } else {
        d.RH(ihr) = static_cast<float>(surface_variable(RHUM).missing);
    }
}

// The hour's precipitation code and amount.
void precipitation(State& s, int ihr)
{
    MetDay& d = s.day;
    const Onsite& o = s.onsite;
    const int pw = sf(s, ihr, PWTH);
    // This first code comes from the weather report alone and survives when no amount is found or
    // an onsite amount is zero.
    d.IPCODE(ihr) = pw == 1 || pw == 3 ? 11 : pw == 2 ? 22 : pw == 9 ? 99 : pw;
    bool onsite = true;
    if (differs(o.OSSOBS(ihr, PAMT), o.missing(PAMT))) {
        d.PAMT(ihr) = o.OSSOBS(ihr, PAMT) * 10.0F;
    } else if (differs(o.OSSURF(ihr, PRCP), o.missing(PRCP))) {
        d.PAMT(ihr) = o.OSSURF(ihr, PRCP) / 100.0F;
    } else if (sf_has(s, ihr, PRCP)) {
        onsite = false;
        d.PAMT(ihr) = static_cast<float>(sf(s, ihr, PRCP)) / 100.0F;
    } else {
        d.PAMT(ihr) = -9.0F;
        return;
    }
    // A positive amount overrides the reported code by temperature: 11 at 273.15 K or warmer, 22
    // below, and 99 for an onsite amount with no temperature. A zero NWS amount clears the code.
    if (d.PAMT(ihr) > 0.0F) {
        if (onsite && d.GOTTMP(ihr) == 0) {
            d.IPCODE(ihr) = 99;
        } else {
            d.IPCODE(ihr) = d.T(ihr) >= 273.15F ? 11 : 22;
        }
    } else if (!onsite && d.PAMT(ihr) == 0.0F) {
        d.IPCODE(ihr) = 0;
    }
}

}  // namespace

long long full_date(const MetDay& d)
{
    // Two-digit years turn at 50: a key of 491231 becomes 20491231 and 500101 becomes 19500101.
    const long long ymd = common::day_key(d.MPYR, d.MPMO, d.MPDY);
    return ymd + (ymd < 500000 ? 20000000 : 19000000);
}

// Picks each hour's cloud cover, onsite value first, then the surface TSKC, then ASKY. It must run
// once per day in date order, since it moves the last day's closing hours into prev_cc before
// storing its own.
void getccvr(State& s)
{
    MetDay& d = s.day;
    const Onsite& o = s.onsite;
    const int miss = common::nint(o.missing(TSKC));
    const int tmiss = surface_variable(TSKC).missing;
    s.persist.prev_cc = s.persist.next_cc;
    for (int ihr = 1; ihr <= 24; ++ihr) {
        const float os = o.OSSURF(ihr, TSKC);
        const int tskc = sf(s, ihr, TSKC);
        int cc = CCMISS;
        bool got = true;
        if (differs(os, static_cast<float>(miss))) {
            cc = common::nint(os);
        } else if (tskc % 100 != tmiss % 100) {
            cc = tskc % 100;
        } else if (tskc / 100 != tmiss / 100) {
            cc = tskc / 100;
        } else if (sf_has(s, ihr, ASKY)) {
            cc = sf(s, ihr, ASKY);
        } else {
            got = false;
        }
        d.CCVR(ihr) = cc;
        d.GOTSKY(ihr) = got ? 1 : 0;
    }
    // Saved before subst fills any gap, so the next day interpolates from observed hours only.
    for (std::size_t i = 0; i < 2; ++i) s.persist.next_cc.CCVR[i] = d.CCVR(static_cast<int>(23 + i));
}

// Finds each hour's temperature from the tower or, if REFSUBNWS allows, from the NWS data at 2 m.
// Like getccvr it runs once per day in date order and hands the last two hours on, unfilled. Z0
// must already be set for the hours.
void gettemp(State& s)
{
    MetDay& d = s.day;
    Onsite& o = s.onsite;
    s.persist.prev_tt = s.persist.next_tt;
    for (int ihr = 1; ihr <= 24; ++ihr) {
        osheights(s, ihr);
        d.GOTTMP(ihr) = 0;
        d.GOTOSTMP(ihr) = 0;
        d.T(ihr) = TMISS;
        d.ZTREF(ihr) = -9.0F;
        for (int lev = 1; lev <= o.levels(); ++lev) {
            if (!tower_has(s, ihr, lev, TT) || !tower_has(s, ihr, lev, HT)) continue;
            const float ht = o.OSVOBS(ihr, lev, HT);
            if (ht > d.Z0(ihr) && ht <= 100.0F) {
                d.T(ihr) = o.OSVOBS(ihr, lev, TT) + 273.15F;
                d.ZTREF(ihr) = ht;
                d.GOTTMP(ihr) = 1;
                d.GOTOSTMP(ihr) = 1;
            }
            // The first level with both temperature and height decides. If its height is out of
            // range, higher levels are not tried and the hour falls to the NWS value.
            break;
        }
        if (d.GOTTMP(ihr) == 0 && s.metprep.REFSUBNWS == 1 && sf_has(s, ihr, TMPD)) {
            d.T(ihr) = static_cast<float>(sf(s, ihr, TMPD)) / 10.0F + 273.15F;
            d.ZTREF(ihr) = NWS_TEMP_HEIGHT;
            d.GOTTMP(ihr) = 1;
        }
    }
    Persistence::Hours& n = s.persist.next_tt;
    for (std::size_t i = 0; i < 2; ++i) {
        const int h = static_cast<int>(23 + i);
        n.T[i] = d.T(h);
        n.ZT[i] = d.ZTREF(h);
        n.ONSITE[i] = d.GOTOSTMP(h);
    }
}

// Expects the day's gettemp and getccvr to have run, and works in ascending hours, as fill_gap
// tells filled hours only on the earlier side of a bracket. istat ends as 2, or as 1 when sfcch
// rejected a tower level.
void subst(State& s, int& istat, int ihr)
{
    MetDay& d = s.day;
    Onsite& o = s.onsite;
    const Metprep& m = s.metprep;
    istat = 2;
    const Messages msg{s, ihr};
    const long long date = full_date(d);
    d.CCVRMISS = common::nint(o.missing(TSKC));
    // Cleared up front because the wind functions set only the flags of the source they use.
    for (auto* a : {&d.GOTWND, &d.CALMFLG, &d.MISSFLG, &d.OSWNDFLG, &d.A1WNDFLG, &d.SFWNDFLG}) (*a)(ihr) = 0;
    d.WSPD(ihr) = TMISS;
    d.WDIR(ihr) = TMISS;
    d.ZREF(ihr) = -9.0F;

    // The reference wind.
    bool calm = false, oswind = false;
    if (s.stations.OSDATA) oswind = onsite_wind(s, msg, istat, ihr, calm);
    bool nws_hourly = false;
    if (!oswind && m.REFSUBNWS == 1) {
        if (!one_minute_wind(s, msg, ihr, calm, date)) nws_hourly = hourly_wind(s, msg, ihr, calm, date);
    } else if (!oswind && !calm && s.stations.OSDATA) {
        msg.hour("I71", " No ref wind (no SUBNWS option) for hour: ");
    }
    // An hour settled by neither the one-minute nor the hourly wind carries no ASOS mark, whatever
    // the record said.
    if (!nws_hourly && d.A1WNDFLG(ihr) == 0) s.mrday.asos(ihr) = 'N';

    // Temperature gaps.
    if (!differs(d.T(ihr), TMISS) && m.TEMPSUB == 1) {
        const Filled f = fill_gap(ihr, [&](int k) { return temperature_at(s, k); }, true, m.TEMPNOPERS == 1);
        if (f.present) {
            d.T(ihr) = f.value;
            d.ZTREF(ihr) = f.height;
            d.GOTOSTMP(ihr) = f.onsite ? 1 : 0;
            d.GOTTMP(ihr) = 1;
            d.ITMPSUB(ihr) = 1;
        } else if (f.nopers) {
            d.ITMPNOPER(ihr) = 1;
        }
    }

    // A tower temperature beside a wind from elsewhere stands alone.
    if (d.GOTTMP(ihr) == 1 && d.GOTOSTMP(ihr) == 1 && d.OSWNDFLG(ihr) == 0 && o.levels() > 1) {
        for (int lev = 1; lev <= o.levels(); ++lev) {
            if (differs(o.OSVOBS(ihr, lev, HT), d.ZTREF(ihr))) o.OSVOBS(ihr, lev, TT) = o.tower_missing(TT);
            o.OSVOBS(ihr, lev, SA) = o.tower_missing(SA);
            o.OSVOBS(ihr, lev, SW) = o.tower_missing(SW);
        }
        msg.hour("I85", " On-site reference temp only (no profile) used with off-site WS for hour: ");
    }

    // Station pressure.
    float p = 0.0F;
    if (!station_pressure(s, ihr, p)) {
        // Counted over the whole run, with a message at every thousandth use only.
        const int n = ++s.persist.NPDEFAULT;
        if (n % 1000 == 0) {
            msg("W82", "(A,I6)", {" Standard sea-level pressure (1013.25 mb) used by default; No. of times >/= ", n});
        }
    }
    d.P(ihr) = p;

    // Cloud-cover gaps.
    if (d.CCVR(ihr) == CCMISS) {
        if (m.CCVRSUB == 1) {
            const Filled f = fill_gap(ihr, [&](int k) { return cloud_at(s, k); }, false, m.CCVRNOPERS == 1);
            if (f.present) {
                d.CCVR(ihr) = common::nint(f.value);
                d.ICCVSUB(ihr) = 1;
                d.GOTSKY(ihr) = 1;
            } else if (f.nopers) {
                d.ICCVNOPER(ihr) = 1;
            }
        }
    } else {
        d.GOTSKY(ihr) = 1;
        d.ICCVSUB(ihr) = 0;
    }

    humidity(s, ihr);
    precipitation(s, ihr);
}

}  // namespace skyvan
