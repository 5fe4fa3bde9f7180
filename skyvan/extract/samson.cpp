// The SAMSON reader: two header lines (setsam: the station and its
// elevation, the variables of the file and the record format built from
// them), then one line an hour in local standard time, decoded by rdsams
// for the extraction loop of getsfc.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "common/date_key.hpp"
#include "common/text_io.hpp"
#include "platform/format.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/extract/textarc.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/sfcfile.hpp"

namespace skyvan {

namespace {

constexpr std::string_view PATHNM = "SURFACE";
constexpr std::string_view SETSAM = "SETSAM";
constexpr std::string_view RDSAMS = "RDSAMS";
constexpr int NVAR = 21;         // SAMSON variable numbers 1-21
constexpr int DATE_FIELDS = 5;   // year, month, day, hour, indicator
// Nine is the largest entry of VFMT, that of variable 16, so one slot size holds every field.
constexpr std::size_t SLOT = 9;  // of a field of the record (ASAM)
// Limits as YYYYMMDD keys, so the date compared with them needs its four-digit year. They only go
// to warn_date_range; decoding continues whatever the date.
constexpr int VALID_FROM = 19610101, VALID_TO = 19901231;
constexpr int NOTED = 24;  // ASOS sky-cover messages written as warnings
constexpr float NO_VALUE = 99990.0F;  // amounts, visibilities and ceilings from here on are missing

// The width of each variable in the record (VFMT).
constexpr std::array<int, NVAR> VFMT = {4, 4, 7, 7, 7, 2, 2, 5, 5, 3, 4, 3, 5, 6, 6, 9, 4, 6, 4, 3, 7};
// Variable numbers start at 1 and the table at 0. The index is not checked here, so id must
// already lie in 1 to NVAR.
int width(int id) { return VFMT[static_cast<std::size_t>(id - 1)]; }

// Halves round away from zero: 25.5 gives 26 and -25.5 gives -26.
int nearest(float v) { return static_cast<int>(std::lround(v)); }

// The station pressure (tenths of mb) of the standard atmosphere at z m.
int standard_pressure(float z) { return nearest(1013.25F * std::pow(1.0F - 2.2557697e-5F * z, 5.255F) * 10.0F); }

void say(State& s, std::string_view modnam, long long key, std::string_view code, std::string_view fmt,
         std::initializer_list<platform::Value> items = {})
{
    textarc_say(s, modnam, key, code, fmt, items);
}

// Header line 1: the WBAN number and the elevation columns; false when a
// line is missing or does not read (E43).
bool read_header1(State& s, int& wban, std::string& elev)
{
    std::string line;
    // The elevation is taken as text, not as a number, so that check_elevation can tell blank
    // columns from an elevation of 0.
    elev.assign(4, ' ');
    if (platform::ok(s.io.units.read_line(s.archives.SF_UNIT, line, 256)) &&
        platform::ok(platform::read_internal(s.io.formats, line, "(T2,I5,T56,A4)", {wban, elev}))) {
        return true;
    }
    say(s, SETSAM, 0, "E43", "(' Error decoding SAMSON file header, line ',I1)", {1});
    return false;
}

// The station elevation of the header against LOCATION's; false when the
// columns hold no number (E43).
bool check_elevation(State& s, int wban, const std::string& elev)
{
    TextArchive& t = s.textarc;
    const bool given = s.stations.elevation_given[SURFACE - 1];
    const float user = s.stations.elevation[SURFACE - 1];
    // Stays false on the blank and the undecodable path, which keeps rdsams from computing a
    // pressure from a HEADER_ELEV that this header did not supply.
    t.ELEV_USABLE = false;
    if (common::is_blank(elev)) {
        say(s, SETSAM, 0, "W46", "(' SURFACE station elev in SAMSON file is missing for WBAN # ',I6)", {wban});
        if (given) {
            say(s, SETSAM, 0, "W46", "('  However, user-specified elev on LOCATION keyword = ',F8.2,'m')", {user});
        } else {
            say(s, SETSAM, 0, "W46", "('  SURFACE elev also missing from LOCATION keyword; recommend specifying elev')");
        }
        return true;
    }
    if (!platform::ok(platform::read_internal(s.io.formats, elev, "(I4)", {t.HEADER_ELEV}))) {
        say(s, SETSAM, 0, "E43", "(' Error decoding SAMSON file header, line ',I1)", {1});
        return false;
    }
    t.ELEV_USABLE = true;
    const float z = static_cast<float>(t.HEADER_ELEV);
    // The tolerance is 2 percent of the header value: for a header of 100 m, 101 m on LOCATION
    // passes and 103 m is warned about. With a header of 0 m any other value is warned about. A
    // difference does not stop the extraction.
    if (given && std::fabs(user - z) > 0.02F * std::fabs(z)) {
        say(s, SETSAM, 0, "W46", "(' SURFACE elev on LOCATION keyword (',F8.2,') differs from elev in SAMSON file (',F8.2,').')",
            {user, z});
    } else if (!given) {
        say(s, SETSAM, 0, "W46", "(' NO SURFACE elev on LOCATION keyword, but elev from SAMSON file header = ',F8.1,' m;')", {z});
        say(s, SETSAM, 0, "W46", "('  Recommend specifying station elevation on LOCATION keyword.')");
    }
    return true;
}

// The hour's sky-cover message pair for an automated hour hr.
void asos_sky_note(State& s, long long key, int hr)
{
    // The count lives in the shared state and runs on from hour to hour. Hours 1 to 24 give
    // warnings, the 24th adds the closing note, and from the 25th on the pair is only
    // informational.
    int& n = s.textarc.NCLOUD_NOTES;
    ++n;
    const std::string_view code = n <= NOTED ? "W41" : "I41";
    say(s, RDSAMS, key, code, "(' Total  sky cover set to missing for reformatted ASOS HR ',I2)", {hr});
    say(s, RDSAMS, key, code, "(' Opaque sky cover set to missing for reformatted ASOS HR ',I2)", {hr});
    if (n == NOTED) {
        say(s, RDSAMS, key, "W41",
            "('  NOTE: Additional messages regarding ASOS clouds for reformatted data included in message file.')");
    }
}

}  // namespace

// Character 0 is not looked at. Of the rest, 1 and 2 stand for liquid and 3 to 5 for frozen kinds,
// with '9' meaning none, so "999999999" gives 0, "909999999" gives 1, "999099999" gives 2 and
// "909099999" gives 3.
int samwx(std::string_view field)
{
    const std::string f = common::fit(field, 9);
    int liquid = 0, frozen = 0;
    for (std::size_t i : {1, 2}) {
        if (f[i] != '9') liquid = 1;
    }
    for (std::size_t i : {3, 4, 5}) {
        if (f[i] != '9') frozen = 2;
    }
    return liquid + frozen;
}

// Must run before the first rdsams call: it reads both header lines from SF_UNIT, leaving the unit
// at the first hour, and fills NVARS, IDVAR, FORMAT, HAS_PRES and the elevation that rdsams
// decodes by. Any refusal sets istat to 1 and returns at once, so the format may then be unbuilt.
void setsam(State& s, int& istat)
{
    istat = 0;
    TextArchive& t = s.textarc;
    t.NVARS = 0;
    t.HAS_PRES = false;
    t.ELEV_USABLE = false;

    // Line 1: the station and its elevation.
    int wban = 0;
    std::string elev;
    if (!read_header1(s, wban, elev)) {
        istat = 1;
        return;
    }
    AsosLookup& a = s.asos;
    // The station number is stored as integer and as text before the commissioning search, and
    // SEARCHED keeps that search from being repeated.
    a.ASOS_WBAN = wban;
    a.CWBAN = common::write_text<5>(s.io.formats, "(I5)", {wban}).str();
    a.WBAN_TAKEN = true;
    if (!a.SEARCHED) fndcomdt(s, PATHNM);
    if (!check_elevation(s, wban, elev)) {
        istat = 1;
        return;
    }
    const std::string& siteid = s.path(SURFACE).SITEID;
    int user_id = 0;
    // The ids are compared as integers, so leading zeros do not matter: 03927 on LOCATION equals
    // 3927 in the file.
    if (!platform::ok(platform::read_internal(s.io.formats, siteid, "(I8)", {user_id}))) {
        say(s, SETSAM, 0, "E47", "(' ERROR converting SURFACE station ID (',A,') on','LOCATION keyword to integer.')",
            {common::trimr(siteid)});
        istat = 1;
        return;
    }
    if (user_id != wban) {
        say(s, SETSAM, 0, "E47",
            "(' SAMSON: Station ID (',I5,') from data file does NOT match station ID on LOCATION keyword (',I8,').')",
            {wban, user_id});
        istat = 1;
        return;
    }

    // Line 2: the variables.
    std::string line;
    if (!platform::ok(s.io.units.read_line(s.archives.SF_UNIT, line, 256))) {
        say(s, SETSAM, 0, "E43", "(' Error decoding SAMSON file header, line ',I1)", {2});
        istat = 1;
        return;
    }
    HeaderFields f;
    if (def256(s, 256, line, f) < DATE_FIELDS) {
        istat = 1;
        return;
    }
    getfld(line, f);
    // The variable ids begin at field 6, after the five date fields. A positive result is the
    // number, counted from 1, of the field that failed, hence the subtraction when it is printed.
    if (const int bad = header_variables(s, f, DATE_FIELDS + 1, NVAR); bad > 0) {
        say(s, SETSAM, 0, "E46", "(' Error converting SAMSON variable ID: ',A5)",
            {std::string_view(f.FIELD[static_cast<std::size_t>(bad - 1)])});
        istat = 1;
        return;
    }
    // The first part covers columns 1 to 15: four date fields of three, a blank, the indicator and
    // a blank. With variables 8 and 11 the result is "(4A3,1X,A1,1X,A5,1X,A4)"; every field is
    // read as text and converted later, one at a time.
    t.FORMAT = "(4A3,1X,A1,1X,";
    for (int k = 0; k < t.NVARS; ++k) {
        const int id = t.IDVAR[static_cast<std::size_t>(k)];
        if (id == 11) t.HAS_PRES = true;
        t.FORMAT += 'A';
        t.FORMAT += std::to_string(width(id));
        t.FORMAT += k + 1 < t.NVARS ? ",1X," : ")";
    }
}

// Decodes one hour into row 1 of SFOBS, in the order the setsam format gives. The date is settled
// first, because messages and the ASOS flag depend on it; then the values are converted, and sky
// cover and pressure are finished last, since both can be replaced after the loop. On istat 1 the
// row may be partly filled. The precipitation flags carry over between calls, so the hours must
// come in file order.
void rdsams(State& s, std::string_view line, int irec, int& iyear, int& imonth, int& iday, int& ihour, int& istat)
{
    istat = 0;
    TextArchive& t = s.textarc;
    // A line led by '~' is a further header. Its variables could differ from those FORMAT was
    // built for, so reading stops here.
    if (!line.empty() && line[0] == '~') {
        say(s, RDSAMS, 0, "W45", "(' Second set of SAMSON headers in file')");
        istat = 1;
        return;
    }

    // The fields of the record (ASAM), the line reaching its last.
    const std::size_t nslot = static_cast<std::size_t>(DATE_FIELDS + t.NVARS);
    std::array<std::string, DATE_FIELDS + TextArchive::MAX_FIELDS> asam;
    std::vector<platform::Target> targets;
    for (std::size_t k = 0; k < nslot; ++k) {
        asam[k].assign(SLOT, ' ');
        targets.emplace_back(asam[k]);
    }
    // Column 16 is where the first variable starts; each variable before the last adds its width
    // and one blank. For variables 8 and 11 the last starts at 16 + 5 + 1 = 22, and a line whose
    // last nonblank character lies before column 22 is refused as cut short.
    std::size_t last_start = 16;
    for (int k = 0; k + 1 < t.NVARS; ++k) last_start += static_cast<std::size_t>(width(t.IDVAR[static_cast<std::size_t>(k)]) + 1);
    const std::size_t end = line.find_last_not_of(' ');
    const platform::Format* fmt = s.io.formats.get(t.FORMAT);
    platform::TextSource src(line);
    // The null test has to come first, as the format is dereferenced further along the same chain.
    // The date is converted only after the whole record has been split into slots.
    if (fmt == nullptr || (t.NVARS > 0 && (end == std::string_view::npos || end + 1 < last_start)) ||
        !platform::ok(platform::read_formatted(*fmt, targets, src)) ||
        !platform::ok(platform::read_internal(s.io.formats, asam[0], "(I3)", {iyear})) ||
        !platform::ok(platform::read_internal(s.io.formats, asam[1], "(I3)", {imonth})) ||
        !platform::ok(platform::read_internal(s.io.formats, asam[2], "(I3)", {iday})) ||
        !platform::ok(platform::read_internal(s.io.formats, asam[3], "(I3)", {ihour}))) {
        say(s, RDSAMS, 0, "E43", "(' Error decoding variables from record buffer #',I5)", {irec});
        istat = 1;
        return;
    }
    // The message key uses the year as read from the record; the range check and the day number
    // below use the four-digit year.
    const long long key = common::day_key(iyear, imonth, iday);
    if (asam[4][0] == '9') {
        say(s, RDSAMS, key, "I47", "(' SAMSON data are ''MODELED'' on ',4(1X,I2))", {iyear, imonth, iday, ihour});
    }
    int yr4 = 0;
    yr2toyr4(iyear, yr4);
    warn_date_range(s, RDSAMS, key, common::day_key(yr4, imonth, iday), VALID_FROM, VALID_TO);
    // Has to come before ASOSFLG is read on the next line, since the flag belongs to this record's
    // date and hour.
    asosrec(s, iyear, imonth, iday, ihour, julian(yr4, imonth, iday), s.path(SURFACE).TADJ);
    const bool automated = s.asos.ASOSFLG == 'A';

    // The values.
    flsfc(s, 1);
    Day& m = s.mrday;
    auto missing = [&](int ivar) { return surface_missing(s, ivar); };
    // 99 is the missing cover. It remains when the file lacks variable 6 or 7 or the field is
    // blank.
    int total = 99, opaque = 99;
    for (int k = 0; k < t.NVARS; ++k) {
        const int id = t.IDVAR[static_cast<std::size_t>(k)];
        const std::string& slot = asam[static_cast<std::size_t>(DATE_FIELDS + k)];
        if (id <= 5) continue;  // the radiation fields are not kept
        if (id == 16) {
            m.SFOBS(1, PWTH) = samwx(slot);
            continue;
        }
        if (id == 21) {
            // The hourly precipitation in hundredths of an inch and its flag.
            const std::string_view amount = std::string_view(slot).substr(0, 6);
            // The field is seven wide: six characters of amount, then the flag.
            const char flag = slot[6];
            float v = 0.0F;
            const Field got = read_number(s, amount, v);
            if (got == Field::bad) {
                say(s, RDSAMS, key, "E43", "(' Error decoding precipitation , REC #',I5,2(1X,A))",
                    {irec, std::string_view(slot).substr(0, 7), "(F6.0,A1)"});
                istat = 1;
                return;
            }
            const bool usable = got == Field::value && v < NO_VALUE;
            // Missing is the starting value, so an hour keeps it unless a branch below accepts the
            // amount; flag 'D' therefore leaves the hour missing.
            int prcp = missing(PRCP);
            if (flag == 'M') {
                // 'M' marks both ends of a missing period. The first sets the switch and the next
                // clears it; unflagged hours between them stay missing even with a usable amount,
                // and so do the two flagged hours.
                t.PRCP_MISSING = !t.PRCP_MISSING;
            } else if (flag == 'A') {
                // An amount flagged 'A' is kept without regard to PRCP_MISSING. The factor turns
                // hundredths of an inch into hundredths of a millimetre: 10 becomes 254.
                if (usable) prcp = nearest(v * 25.4F);
                // Switched before the message is chosen, so true here means that the accumulation
                // has just started.
                t.PRCP_ACCUM = !t.PRCP_ACCUM;
                say(s, RDSAMS, key, "I45",
                    t.PRCP_ACCUM ? "(' PRECIP accumulation started:',4I3)" : "(' PRECIP accumulation ended  :',4I3)",
                    {iyear, imonth, iday, ihour});
            } else if (flag == 'D') {
                say(s, RDSAMS, key, "I45", "(' PRECIP deleted flag not processed:',4I3)", {iyear, imonth, iday, ihour});
            } else if (usable && !t.PRCP_MISSING) {
                prcp = nearest(v * 25.4F);
            }
            m.SFOBS(1, PRCP) = prcp;
            continue;
        }
        float v = 0.0F;
        // The slot is always nine long, so it is cut to the variable's own width before
        // conversion.
        const Field got = read_number(s, std::string_view(slot).substr(0, static_cast<std::size_t>(width(id))), v);
        if (got == Field::bad) {
            say(s, RDSAMS, key, "E43", "(' Error decoding  variable # ',I3,'  REC #',I5)", {id, irec});
            istat = 1;
            return;
        }
        if (got == Field::blank) continue;  // no value: the variable stays missing
        switch (id) {
        // Each case tests the raw value against its own missing limit before scaling. Temperatures
        // and pressure are held in tenths: 12.3 becomes 123.
        case 6: total = v < 99.0F ? nearest(v) : 99; break;
        case 7: opaque = v < 99.0F ? nearest(v) : 99; break;
        case 8: m.SFOBS(1, TMPD) = v < 900.0F ? nearest(v * 10.0F) : missing(TMPD); break;
        case 9: m.SFOBS(1, DPTP) = v < 9000.0F ? nearest(v * 10.0F) : missing(DPTP); break;
        case 10: m.SFOBS(1, RHUM) = v < 900.0F ? nearest(v) : missing(RHUM); break;
        case 11: m.SFOBS(1, PRES) = v < 9000.0F ? nearest(v * 10.0F) : missing(PRES); break;
        // Held in tens of degrees: 270 becomes 27 and 360 becomes 36.
        case 12: m.SFOBS(1, WDIR) = v <= 360.0F ? nearest(v / 10.0F) : missing(WDIR); break;
        case 13: {
            // Snapped to whole knots, as the speed was observed.
            const float snapped = static_cast<float>(nearest(v / 0.51444F)) * 0.51444F;
            m.SFOBS(1, WSPD) = v < 100.0F ? nearest(snapped * 10.0F) : missing(WSPD);
            break;
        }
        case 14: m.SFOBS(1, HZVS) = v < NO_VALUE ? nearest(v * 10.0F) : missing(HZVS); break;
        case 15:
            // 77777 must be tested first, as it is below NO_VALUE and would otherwise be scaled
            // like a height. Metres become tenths of a kilometre: 2440 gives 24.
            m.SFOBS(1, CLHT) = v == 77777.0F ? 300 : v < NO_VALUE ? nearest(v / 1000.0F * 10.0F) : missing(CLHT);
            break;
        default: break;  // 17-20 are read but not kept
        }
    }

    // Sky cover of an automated hour is not comparable with an observer's.
    if (automated) {
        // Done after the loop, which would otherwise overwrite the 99s with the values of the
        // file.
        total = opaque = 99;
        asos_sky_note(s, key, ihour);
    }
    // A missing station pressure from the header's elevation when LOCATION
    // gives none; every hour's when the file has none.
    const float z = static_cast<float>(t.HEADER_ELEV);
    if (t.HAS_PRES) {
        // An elevation on LOCATION blocks this filling, and the pressure then stays missing. At 0
        // m the substitute is 10133, that is 1013.25 mb in tenths, rounded.
        if (m.SFOBS(1, PRES) == missing(PRES) && t.ELEV_USABLE && !s.stations.elevation_given[SURFACE - 1]) {
            m.SFOBS(1, PRES) = standard_pressure(z);
        }
    } else if (t.ELEV_USABLE && z > -900.0F && z < 9000.0F) {
        m.SFOBS(1, PRES) = standard_pressure(z);
    }
    // Both covers share one number: total 7 and opaque 5 give 705, and both missing give 9999.
    m.SFOBS(1, TSKC) = total * 100 + opaque;
}

}  // namespace skyvan
