/*
 * Reads the upper-air extract one sounding at a time, copies it to the QA file and counts what the
 * checks find. For each sounding uaqasm loads slot 1 of the day's data, lets htcalc compare the
 * heights, and then walks up the levels with check_level and next_layer. The outcomes go to the
 * UAAUDT counters by variable, height layer and result, which the audit report prints later.
 * Totals that do not fit that table, such as calm winds, are kept in Assessment and written to
 * DEV70 between two marker lines at the end of the file.
 */
#include "skyvan/extract/uaqasm.hpp"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "common/date_key.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/headers.hpp"
#include "skyvan/framework/qa.hpp"
#include "skyvan/framework/sdgfile.hpp"

namespace skyvan {

namespace {

// The variables of the upper-air table.
constexpr int V_PR = 1, V_HT = 2, V_TT = 3, V_TD = 4, V_WD = 5, V_WS = 6, V_SS = 7, V_DS = 8, V_LR = 9, V_DD = 10;

// The values must be given in the order of the edit descriptors: soundings, calm, zero speed with
// direction, dew point, short soundings, top height, message file name.
constexpr std::string_view SUMMARY =
    "(8X,'In addition, for the ',I4,' soundings, SKYVAN ','reports that there are:',//"
    "10X,I5,' CALM WIND CONDITIONS (WS=0, WD=0)'/10X,I5,' ZERO WIND SPEEDS WITH NONZERO WIND DIRECTIONS'/"
    "10X,I5,' DEW POINT GREATER THAN DRY BULB TEMPERATURE'/10X,I5,' SOUNDINGS THAT DO NOT EXTEND TO ',I5,' METERS'//"
    "8X,'The date, time and level of the occurrences for ','the first three'/"
    "8X,'can be found in the message file',2X,A:,/8X,'with qualifiers CLM, WDS, TDT (resp.)',/)";

// A message of routine modnam under the key.
void say(State& s, long long key, std::string_view code, std::string_view modnam, std::string_view fmt,
         std::initializer_list<platform::Value> items = {})
{
    errhdl(s, key, "UPPERAIR", code, modnam, common::write_text<120>(s.io.formats, fmt, items).view());
}

// Bring a direction into 0-359.
int turn(int d)
{
    const int r = d % 360;
    return r < 0 ? r + 360 : r;
}

// The assessment of one run: the counters of its soundings.
struct Assessment {
    State& s;
    const QaAudit& q;
    int nread = 0, nwith = 0, ncalm = 0, nwds = 0, ntdt = 0, nshort = 0;
    int yr = 0, mo = 0, dy = 0, hr = 0, nlev = 0;
    long long key = 0;

    int obs(int l, int v) const { return s.mrday.UAOBS(1, l, v); }
    bool missing(int l, int v) const { return obs(l, v) == q.UAMISS[static_cast<std::size_t>(v - 1)]; }
    bool audited(int v) const { return q.UAAUD[static_cast<std::size_t>(v - 1)] != 0; }
    // The outcome is numbered from 0 and the table from 1, hence the added 1; the report reads the
    // four places as accepted, missing, below and above.
    void count(int v, int layer, int outcome) { s.qaaudit.UAAUDT(v, layer, outcome + 1) += 1; }

    void check_level(int l, int layer);
    float derived(int v, int l, float dz) const;
    void next_layer(int l, int& layer) const;
};

// The derived value v (7-10) between levels l - 1 and l, dz apart; its
// missing code when an input is missing or a height difference is zero.
float Assessment::derived(int v, int l, float dz) const
{
    const float miss = static_cast<float>(q.UAMISS[static_cast<std::size_t>(v - 1)]);
    if (dz == 0.0F) return miss;
    switch (v) {
    case V_SS:
        if (missing(l, V_WS) || missing(l - 1, V_WS)) return miss;
        // Speeds are stored in tenths, and the result is the change per 100 m: 50 and 80 over 200
        // m give 3.0 / 200 * 100 = 1.5.
        return static_cast<float>(std::abs(obs(l, V_WS) - obs(l - 1, V_WS))) / 10.0F / dz * 100.0F;
    case V_DS: {
        if (missing(l, V_WD) || missing(l - 1, V_WD)) return miss;
        int d = std::abs(turn(obs(l, V_WD)) - turn(obs(l - 1, V_WD)));
        // The shorter way round the circle counts: 350 and 20 differ by 330, which becomes 30.
        if (d > 180) d = 360 - d;
        return static_cast<float>(d) / dz * 100.0F;
    }
    case V_LR:
        if (missing(l, V_TT) || missing(l - 1, V_TT)) return miss;
        return static_cast<float>(obs(l, V_TT) - obs(l - 1, V_TT)) / 10.0F / dz * 100.0F;
    // The dew point at l is compared with a straight line drawn from l - 1 to l + 1. With stored
    // values 100 and 80 at 100 m and 300 m, the line gives 90 at 200 m; an observed 96 is off by
    // 6, and over a dz of 100 that makes 0.06. A level above l must exist.
    default: {
        if (missing(l - 1, V_TD) || missing(l, V_TD) || missing(l + 1, V_TD) || missing(l + 1, V_HT)) return miss;
        const float span = static_cast<float>(obs(l + 1, V_HT) - obs(l - 1, V_HT));
        if (span == 0.0F) return miss;
        const float lo = static_cast<float>(obs(l - 1, V_TD));
        const float at = lo + (static_cast<float>(obs(l + 1, V_TD)) - lo) * static_cast<float>(obs(l, V_HT) - obs(l - 1, V_HT)) / span;
        return std::abs(at - static_cast<float>(obs(l, V_TD))) / dz;
    }
    }
}

// The stored variables are tested first and the derived ones after, because those need a level
// below and both heights. The wind and dew-point counts in between do not depend on the audit
// flags.
void Assessment::check_level(int l, int layer)
{
    for (int v = V_PR; v <= V_WS; ++v) {
        if (!audited(v)) continue;
        const auto i = static_cast<std::size_t>(v - 1);
        int itype = 5;
        inteqa(s, UPPERAIR, q.UAINCL[i], q.UAMISS[i], q.UALB[i], q.UAUB[i], obs(l, v), q.UAVAR[i], yr, mo, dy, hr, itype);
        count(v, layer, itype);
        // A missing value is counted in any case; UANOMS only holds back the message.
        if (itype == QA_MISSING && q.UANOMS[i] == 0) {
            say(s, key, "Q39", "UAQASM", "(1X,A4,' MISSING FOR HR ',I3.2,' AT LEVEL ',I2)", {q.UAVAR[i], hr, l});
        }
    }
    if (obs(l, V_WS) == 0 && obs(l, V_WD) == 0) {
        ++ncalm;
        say(s, key, "CLM", "UAQASM", "(' CALM WINDS FOR HR ',I3.2, ' AT LEVEL ', I2)", {hr, l});
    } else if (obs(l, V_WS) == 0 && obs(l, V_WD) > 0) {
        ++nwds;
        say(s, key, "WDS", "UAQASM", "(' CALM WINDS FOR HR ',I3.2, ' AT LEVEL ', I2)", {hr, l});
    }
    // Both values must be present, or a missing code would be compared as if it were a
    // temperature.
    if (!missing(l, V_TD) && !missing(l, V_TT) && obs(l, V_TD) > obs(l, V_TT)) {
        ++ntdt;
        say(s, key, "TDT", "UAQASM", "(' TD > T FOR HR ', I3.2, ' AT LEVEL ', I2)", {hr, l});
    }
    if (l < 2) return;
    // Each derived value is a change over the height difference, so one missing height rules out
    // all four for this pair of levels.
    if (missing(l, V_HT) || missing(l - 1, V_HT)) {
        say(s, key, "Q34", "UAQASM", "(' NO GRADIENTS COMPUTED FOR HR ',I3.2,', LEVELS ',I2, ' - ',I2)", {hr, l - 1, l});
        return;
    }
    const float dz = static_cast<float>(obs(l, V_HT) - obs(l - 1, V_HT));
    for (int v = V_SS; v <= V_DD; ++v) {
        // V_DD reads level l + 1, so it is left out at the top level.
        if (!audited(v) || (v == V_DD && l >= nlev)) continue;
        const auto i = static_cast<std::size_t>(v - 1);
        int itype = 5;
        realqa(s, UPPERAIR, q.UAINCL[i], static_cast<float>(q.UAMISS[i]), static_cast<float>(q.UALB[i]),
               static_cast<float>(q.UAUB[i]), derived(v, l, dz), q.UAVAR[i], yr, mo, dy, hr, 0, l, itype);
        count(v, layer, itype);
    }
}

// The height layer of level l + 1 (kept as it was when its height above
// the first level is not positive or missing).
void Assessment::next_layer(int l, int& layer) const
{
    if (l >= nlev) return;
    const int h = obs(l + 1, V_HT) - obs(1, V_HT);
    if (missing(l + 1, V_HT) || missing(1, V_HT) || h <= 0) {
        say(s, key, "I39", "UAQASM", "(' PROBLEM COMPUTING QA HGT RANGE FOR HR ',I3.2)", {hr});
    } else if (h > 8 * q.UAINC) {
        layer = QaAudit::UALAYERS;
    } else {
        layer = h / q.UAINC + 2;
    }
}

}  // namespace

void uaqasm(State& s, int& istat)
{
    istat = 0;
    const int iext = s.units.UA_EXTRACT, iqa = s.units.UA_QAOUT;
    int ierr = 0;
    othhdr(s, "UPPERAIR", "UAQASM", UPPERAIR, iext, iqa, ierr);
    if (ierr != 0) {
        say(s, 0, "E20", "UAQASM", "(' ERROR PROCESSING HEADERS, NO QA')");
        istat = 1;
        return;
    }
    s.io.put(iqa, "('*** EOH: END OF UPPERAIR QA HEADERS')");
    Assessment a{s, s.qaaudit};
    Day& d = s.mrday;
    for (;;) {
        a.yr = a.mo = a.dy = a.hr = a.nlev = 0;
        // Counted before the read so that an error message names the header that failed; the
        // end-of-file branch takes the count back.
        ++a.nread;
        Sounding sdg;
        const platform::Status st = read_sounding_record(s, iext, sdg);
        if (st == platform::Status::end_of_file) {
            --a.nread;
            say(s, 0, "I39", "UAQASM", "(' EOF AFTER UPPERAIR SOUNDING # ',I5)", {a.nread});
            // The two marker lines let the audit report find this summary on DEV70, so their text
            // must match the marker it searches for. Without a sounding that had levels, nothing
            // is written.
            if (a.nwith > 0 && s.io.units.is_open(s.units.DEV70)) {
                const int dev70 = s.units.DEV70;
                s.io.put(dev70, "('$UAUA$  ')");
                s.io.put(dev70, SUMMARY,
                         {a.nread, a.ncalm, a.nwds, a.ntdt, a.nshort, s.upperair.UATOP,
                          common::trimr(s.job.MSGNAM)});
                s.io.put(dev70, "('$UAUA$  ')");
            }
            return;
        }
        if (!platform::ok(st)) {
            say(s, a.nread, "E38", "UAQASM", "(' ERROR READING UPPERAIR DATA HEADER # ',I3)", {a.nread});
            istat = 1;
            return;
        }
        a.yr = sdg.yr;
        a.mo = sdg.mo;
        a.dy = sdg.dy;
        a.hr = sdg.hr;
        a.nlev = sdg.nlev;
        a.key = common::day_key(a.yr, a.mo, a.dy);
        flsdg(s, 1);
        d.UAYR(1) = a.yr;
        d.UAMO(1) = a.mo;
        d.UADY(1) = a.dy;
        d.UAHR(1) = a.hr;
        d.UALEV(1) = a.nlev;
        // A write refused on any file ends the QA before the next sounding.
        if (write_failed(s, "UAQASM")) {
            istat = 1;
            return;
        }
        s.io.put(s.units.IPRT, "('+  Stage 1: QA''ing upper air data for month/day/year ',3(I2.2,:'/'))",
                 {a.mo, a.dy, a.yr});
        // The header is copied before the level count is tested, so a sounding without levels
        // still appears in the QA file.
        put_sounding_record(s, iqa, 1, a.nlev);
        if (a.nlev <= 0) {
            say(s, a.key, "Q33", "UAQASM", "(' NO DATA LEVELS FOR THE ',I3.2,'00 LST SOUNDING')", {a.hr});
            continue;
        }
        ++a.nwith;
        int got = 0;
        const platform::Status lst = read_levels(s, iext, 1, a.nlev, got);
        if (lst == platform::Status::end_of_file) {
            say(s, a.key, "E38", "UAQASM", "(' PREMATURE EOF READ AT LEVEL ',I3,' FOR HR ',I3.2)", {got, a.hr});
            istat = 1;
            return;
        }
        if (!platform::ok(lst)) {
            say(s, a.key, "E38", "UAQASM", "(' ERROR READING LEVEL ',I3,' FOR HR ',I3.2)", {got, a.hr});
            istat = 1;
            return;
        }
        // The last level stands for the top of the sounding.
        if (a.obs(a.nlev, V_HT) < s.upperair.UATOP) ++a.nshort;
        int hst = 0;
        // htcalc writes its heights to IWORK1 and leaves the observations alone, so put_levels
        // copies the heights as they were read.
        htcalc(s, hst);
        if (hst != 0) say(s, a.key, "Q36", "UAQASM", "(' COULD NOT RECOMPUTE HTS. FOR HR ',I3.2)", {a.hr});
        put_levels(s, iqa, 1, a.nlev);
        int layer = 1;
        for (int l = 1; l <= a.nlev; ++l) {
            // The layer belongs to the level being checked; next_layer then sets it for the level
            // above, so these two calls must keep this order.
            a.check_level(l, layer);
            a.next_layer(l, layer);
        }
    }
}

void htcalc(State& s, int& istat)
{
    istat = 0;
    auto& z = s.work.IWORK1;
    // Levels that the calculation does not reach keep -9999.
    std::fill(z.begin(), z.begin() + Day::LEVELS, -9999);
    const Day& d = s.mrday;
    const QaAudit& q = s.qaaudit;
    auto missing = [&](int l, int v) { return d.UAOBS(1, l, v) == q.UAMISS[static_cast<std::size_t>(v - 1)]; };
    if (missing(1, V_HT) || missing(1, V_TT) || missing(1, V_TD)) {
        istat = 1;
        return;
    }
    const int nlev = d.UALEV(1);
    // Virtual temperature in kelvin, from values stored in tenths. The vapour pressure e follows
    // from the dew point, being 40 at 29 deg C, and qv is the specific humidity it gives at
    // pressure p.
    auto tv = [&](int l) {
        const float t = static_cast<float>(d.UAOBS(1, l, V_TT)) / 10.0F;
        const float td = static_cast<float>(d.UAOBS(1, l, V_TD)) / 10.0F;
        const float p = static_cast<float>(d.UAOBS(1, l, V_PR)) / 10.0F;
        const float e = 40.0F * std::exp(5422.9937F * (0.0033095048F - 1.0F / (td + 273.16F)));
        const float qv = 0.62197F * e / (p - 0.37803F * e);
        return (1.0F + 0.6078F * qv) * (t + 273.16F);
    };
    z[0] = d.UAOBS(1, 1, V_HT);
    for (int l = 2; l <= nlev; ++l) {
        // Temperature and dew point at l - 1 were tested on the turn before, or at the top for
        // level 1. The pressure of level 1 was not, so l - 1 is tested for it here. Leaving now
        // also skips the comparison below.
        if (missing(l, V_TT) || missing(l, V_TD) || missing(l, V_PR) || missing(l - 1, V_PR)) {
            istat = 1;
            return;
        }
        const float ratio = static_cast<float>(d.UAOBS(1, l - 1, V_PR)) / static_cast<float>(d.UAOBS(1, l, V_PR));
        // The hypsometric equation, with the factor for the mean of the two virtual temperatures
        // inside the constant. Stored pressures of 10000 and 9000 and a sum of 560 K add 864 m;
        // the tenths cancel in the ratio.
        z[static_cast<std::size_t>(l - 1)] = z[static_cast<std::size_t>(l - 2)] + nint(14.635729F * (tv(l - 1) + tv(l)) * std::log(ratio));
    }
    const long long key = common::day_key(d.UAYR(1), d.UAMO(1), d.UADY(1));
    // Level 1 is the starting height itself, so there is nothing to compare there.
    for (int l = 2; l <= nlev; ++l) {
        if (std::abs(d.UAOBS(1, l, V_HT) - z[static_cast<std::size_t>(l - 1)]) > 50) {
            say(s, key, "Q35", "HTCALC", "(' |CALC-OBS| SDG HTS > 50m: LVL ',i3,', HR: ',I2.2)", {l, d.UAHR(1)});
        }
    }
}

}  // namespace skyvan
