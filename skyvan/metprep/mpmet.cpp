// The boundary-layer stage driver: mpmet checks the merged file's header
// block, settles the stage's site and time zone and walks the merged file
// day by day (fetch, the XDATES window, htkey, model, mpout); model
// computes one day and htkey checks the day's onsite tower heights.
#include <cmath>
#include <string>

#include "common/text.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/metprep/mpout.hpp"
#include "skyvan/metprep/mppbl.hpp"
#include "skyvan/metprep/radiation.hpp"
#include "skyvan/onsite/cards.hpp"

namespace skyvan {

namespace {

// The merged file's header block read past: false after E22 when the
// file ends inside it.
bool skip_headers(State& s, const Report& report)
{
    platform::ignore(s.io.units.rewind(s.units.MERGED),
                     "fails only on a refused write (recorded) or a closed unit");
    int count = 0;
    for (;;) {
        std::string tag(3, ' ');
        const platform::Status st = s.io.read(s.units.MERGED, "(A3)", {tag});
        if (!platform::ok(st)) {
            Report{s, count, report.modnam, METPREP}("E22", "(' NO DATA IN INPUT FILE: HEADERS FOLLOWED BY EOF')");
            return false;
        }
        if (tag == "***" || tag[0] != '*') return true;
        ++count;
    }
}

// The site's latitude and longitude texts, from METPREP LOCATION, else
// ONSITE, else SURFACE; false after E89 and E00 when none names a site.
bool location_texts(State& s, const Report& report)
{
    PathSetup& mp = s.path(METPREP);
    const PathSetup& os = s.path(ONSITE);
    const PathSetup& sf = s.path(SURFACE);
    if (!common::is_blank(mp.SITEID)) return true;
    if (!common::is_blank(os.SITEID)) {
        mp.LATTXT = os.LATTXT;
        mp.LONTXT = os.LONTXT;
        return true;
    }
    if (!common::is_blank(sf.SITEID)) {
        mp.LATTXT = sf.LATTXT;
        mp.LONTXT = sf.LONTXT;
        return true;
    }
    report("E89", "(' ERROR assigning STAGE3 LAT/LON!!! OSLON: ',A8,'  SFLON: ',A8,'  MPLON: ',A8)",
           {common::fit(os.SITEID, 8), common::fit(sf.SITEID, 8), common::fit(mp.SITEID, 8)});
    report("E00", "(' ERROR assigning STAGE3 LAT/LON!!! ',' Possible programming flaw in sub.MPMET!')");
    s.io.put(s.units.IPRT, "(' ERROR ASSIGNING STAGE3 LAT/LON!!!')");
    s.io.put(s.units.IPRT, "(' Possible programming flaw in sub.MPMET!')");
    return false;
}

// A coordinate text decoded (kind 1 latitude, 2 longitude); false after
// E75 with the text.
bool coordinate(State& s, const Report& report, int kind, const std::string& text, float& value,
                std::string_view what)
{
    int st = 0;
    latlon(s, 0, kind, text, value, st);
    if (st == 2) return true;
    report("E75", std::string("(' ERROR converting ").append(what).append(": ',A8)"), {common::fit(text, 8)});
    return false;
}

// The onsite hours of the day set to missing once before the first day:
// the onsite values of variables 1 to 34 to their ONSITE codes, 35 to 51
// to their SURFACE codes, the tower values of the declared levels to
// their ONSITE codes.
void clear_onsite_hours(State& s)
{
    Onsite& o = s.onsite;
    for (int h = 1; h <= 24; ++h) {
        for (int v = HFLX; v <= US03; ++v) o.OSSOBS(h, v) = o.missing(v);
        for (int v = PRCP; v <= SF_LAST; ++v) {
            o.OSSURF(h, v) = v <= TSKC ? o.missing(v) : static_cast<float>(SF_MISSING[static_cast<std::size_t>(v - PRCP)]);
        }
        for (int iv = HT; iv <= V3; ++iv) {
            for (int l = 1; l <= o.NLEV; ++l) o.OSVOBS(h, l, iv) = o.tower_missing(iv);
        }
    }
}

// The ASOS anemometer note of the first day on or after the station's
// commissioning, once a run.
void anemometer_note(State& s, const Report& report, long long date)
{
    Metprep& m = s.metprep;
    const AsosLookup& a = s.asos;
    // Only a height the table gives (a missing one is no height).
    if (m.ANEM_NOTED || !(a.ASOSANEM > 0.0F) || m.REFSUBNWS == 0 || a.COMMISSIONED > date) return;
    m.ANEM_NOTED = true;
    const std::string site = common::fit(s.path(SURFACE).SITEID, 8);
    report("I83", "(' Anem height found in ASOS list for station ',A8,': Height from ASOS list (m) is: ',F7.2)",
           {site, a.ASOSANEM});
    if (!(std::fabs(a.ASOSANEM - m.NWSWINDHT) <= 0.05F * m.NWSWINDHT)) {
        report("W83", "(' Anem height from ASOS list (',F7.2,'m) differs from user-specified height of ',F7.2,'m!')",
               {a.ASOSANEM, m.NWSWINDHT});
    }
}

}  // namespace

void mpmet(State& s, int& istat)
{
    s.pos.PROCESSED = METPREP;
    Metprep& m = s.metprep;
    MetDay& d = s.day;
    const Report report{s, 0, " MPMET  ", METPREP};
    m.TOTCALM = 0;
    istat = STAGE_ERROR;
    if (!skip_headers(s, report)) return;

    PathSetup& mp = s.path(METPREP);
    const PathSetup& ua = s.path(UPPERAIR);
    const Stations& st = s.stations;
    if (st.OSMIX && !st.UADATA && common::is_blank(mp.SITEID)) {
        report("W03", "(' OSMIX only and no METPREP LOCATION keyword;',' time zone adjustment (',I3,') may be erroneous.')",
               {mp.TADJ});
    }
    if (!location_texts(s, report)) return;
    if (!coordinate(s, report, 1, mp.LATTXT, m.MPLAT, "latitude")) return;
    if (!coordinate(s, report, 2, mp.LONTXT, m.MPLON, "longitude")) return;
    if (!common::is_blank(ua.SITEID)) {
        m.MPTZ = ua.TADJ;
    } else if (st.OSMIX) {
        m.MPTZ = mp.TADJ;
    } else {
        report("E78", "(' Upper air station location is blank and no OSMIX')");
        return;
    }
    const float shifted = m.MPLON > 0.0F ? (m.MPLON + 7.5F) / 15.0F : (m.MPLON - 7.5F) / 15.0F;
    const int zone = static_cast<int>(shifted);
    if (std::abs(m.MPTZ - zone) > 2) report("W70", "(' GMT-to-LST conversion looks suspect: ',I3)", {m.MPTZ});

    sfc_header(s, mp.LATTXT, mp.LONTXT);

    if (st.OSMIX) {
        m.UALAT = m.MPLAT;
        m.UALON = m.MPLON;
    } else {
        if (!coordinate(s, report, 1, ua.LATTXT, m.UALAT, "UA latitude for sunrise")) return;
        if (!coordinate(s, report, 2, ua.LONTXT, m.UALON, "UA longitude for sunrise")) return;
    }
    if (s.run.STATUS(METPREP, UAWINDOW) != 2) {
        m.UAWBEG = m.UASUNRIS != 0 ? -6 : -1;
        m.UAWEND = m.UASUNRIS != 0 ? 2 : 1;
    }

    // The SURFACE station in the ASOS table; a site that is not a number
    // is no WBAN number (0), leaving the call identifiers to the lookup.
    AsosLookup& a = s.asos;
    int iwban = 0;
    if (!read_as(s, common::fit(s.path(SURFACE).SITEID, 8), "(I8)", iwban)) iwban = 0;
    a.ASOS_WBAN = iwban;
    a.CALL4 = std::string(4, ' ');
    a.CALL3 = std::string(3, ' ');
    a.ASOSANEM = 0.0F;
    fndcomdt(s, "METPREP");

    clear_onsite_hours(s);

    const bool window = s.run.STATUS(METPREP, XDATES) == 2;
    // The chronological day and the date of the day before, once there is one.
    bool seen = false;
    int before = 0;
    long long previous = 0;
    for (;;) {
        // Every way out of a day but the ends below fails the stage, also
        // after days that went well.
        istat = STAGE_ERROR;
        int sf = 0;
        fetch(s, sf);
        if (sf == STAGE_ERROR) return;
        if (sf == STAGE_END) {
            istat = STAGE_GO_ON;
            return;
        }
        chrond(s, "METPREP", d.MPYR, d.MPJDY, d.MPCDAY);
        if (d.MPCDAY < 0) return;
        // The merged file holds its days in date order, each once: a day
        // again or back in time would repeat or reorder the hours written.
        if (seen && d.MPCDAY <= before) {
            Report{s, m.NDAYS, " MPMET  ", METPREP}(
                "E70", "(' Day ',I6.6,' of the MERGE file does not follow the day before it, ',I6.6)",
                {day_date(d), previous});
            return;
        }
        seen = true;
        before = d.MPCDAY;
        previous = day_date(d);
        long long date = day_date(d);
        date += date < 500000 ? 20000000 : 19000000;
        if (window) {
            if (d.MPCDAY < m.MPCDY1) continue;
            if (d.MPCDAY > m.MPCDY2) {
                Report{s, d.MPJDY, " MPMET  ", METPREP}("I79", "(' End of user-specified processing window ')");
                istat = STAGE_END;
                return;
            }
        }
        anemometer_note(s, report, date);
        s.io.put(s.units.IPRT, "('+  Stage 3: Now processing month/day/year ',i2.2,'/',i2.2,'/',i2.2)",
                 {d.MPMO, d.MPDY, d.MPYR});
        htkey(s, istat);
        d.NCALM = d.NMISSWND = d.NCCSUB = d.NTMPSUB = 0;
        model(s, istat);
        if (istat != STAGE_GO_ON) return;
        m.TOTCALM += d.NCALM;
        m.TOTMISSWND += d.NMISSWND;
        m.TOTCCSUB += d.NCCSUB;
        m.TOTTMPSUB += d.NTMPSUB;
        mpout(s, istat);
        if (istat != STAGE_GO_ON) return;
        // A write refused on any file ends the stage here, its day written.
        if (write_failed(s, " MPMET  ")) {
            istat = STAGE_ERROR;
            return;
        }
    }
}

void model(State& s, int& istat)
{
    Metprep& m = s.metprep;
    MetDay& d = s.day;
    istat = STAGE_GO_ON;
    sundat(m.MPLAT, m.MPLON, m.MPTZ, d.MPJDY, d.TSR, d.TSS, &m.ANG);
    sundat(m.UALAT, m.UALON, s.path(UPPERAIR).TADJ, d.MPJDY, m.UATSR, m.UATSS, nullptr);
    mppbl(s, istat);
}

void htkey(State& s, int& istat)
{
    istat = STAGE_GO_ON;
    const MetDay& d = s.day;
    Onsite& o = s.onsite;
    const Report report{s, day_date(d), "HTKEY   ", METPREP};
    const float missing = o.tower_missing(HT);
    const bool osheights = s.run.STATUS(ONSITE, KEY_OSHEIGHTS) == 2;
    for (int h = 1; h <= 24; ++h) {
        for (int l = 2; l <= o.levels(); ++l) {
            const float here = o.OSVOBS(h, l, HT), below = o.OSVOBS(h, l - 1, HT);
            if (!(std::fabs(here - missing) > 0.01F && here < below)) continue;
            if (osheights) {
                report("I27", "(' ONSITE hgt lvl HT',I2.2,' lower than lvl HT',I2.2,' for HR ',I2.2,"
                              "'; however, OSHEIGHTS will be used to set ONSITE heights.')",
                       {l, l - 1, h});
            } else {
                report("W50", "(' ONSITE height level ',I2,' is lower than level ',I2,'; ',F7.2,' vs. ',F7.2,' meters:')",
                       {l, l - 1, here, below});
                report("W50", "('  All heights and data will be set to missing for this hour!')");
                for (int iv = 1; iv <= Onsite::TOWER_VARS; ++iv) {
                    for (int k = 1; k <= o.levels(); ++k) o.OSVOBS(h, k, iv) = o.tower_missing(iv);
                }
            }
            break;
        }
    }
}

}  // namespace skyvan
