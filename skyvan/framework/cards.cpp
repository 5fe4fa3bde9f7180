/*
 * Turns the fields of a record into checked values for the pathways. The record must already be
 * split, since the field count and column bounds are read from s.card. Each field is fetched as
 * fixed-width, justified text, converted under a Fortran-style format and then checked for range,
 * with a coded message for what is refused. Results go out through reference arguments, some of
 * them before the last check, so a caller has to look at the status before using them.
 */
#include "skyvan/framework/cards.hpp"

#include <cmath>

#include "common/calendar.hpp"
#include "common/date_key.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/record.hpp"

namespace skyvan {

// The status starts as 1, so each early return is an error and only the last statement makes it 2.
// The value is written before the range checks: 95.00N returns status 1 with 95 left in value.
void latlon(State& s, int kount, int kind, std::string_view text, float& value, int& istat)
{
    const Report report{s, kount, "LATLON"};
    const std::string t = common::fit(text, 8);
    istat = 1;
    if (kind != 1 && kind != 2) return report("E00", "(' SUBR.LATLON ARGUMENT ERROR: KEY = ',I3)", {kind});
    // The hemisphere letter is looked for in column 8 only, so the text must come right-justified,
    // as loccrd fetches it.
    const char suffix = t[7];
    // A sign of 0 marks a letter that does not belong to this kind of coordinate; a valid letter
    // gives 1 or -1.
    float sign = 0.0F;
    if (kind == 1) {
        sign = suffix == 'N' ? 1.0F : suffix == 'S' ? -1.0F : 0.0F;
        if (sign == 0.0F) return report("E06", "(' NO ''N'' OR ''S'' IN LATITUDE: ',A8)", {t});
    } else {
        sign = suffix == 'W' ? 1.0F : suffix == 'E' ? -1.0F : 0.0F;
        if (sign == 0.0F) return report("E06", "(' NO ''W'' OR ''E'' IN LONGITUDE: ',A8)", {t});
    }
    float number = 0.0F;
    std::string shifted(8, ' ');  // characters 1 to 7 one column right
    // The copy leaves out the letter in column 8, which would not read as part of a number. "
    // 73.98W" becomes "   73.98" and reads as 73.98, which stays positive for W and turns to
    // -73.98 for E.
    shifted.replace(1, 7, t, 0, 7);
    if (!read_as(s, shifted, "( F8.0 )", number)) {
        return report("E06", kind == 1 ? "(' ERROR DECODING LATITUDE: ', A8)" : "(' ERROR DECODING LONGITUDE: ',A8)", {t});
    }
    value = sign * number;
    if (kind == 1 && std::fabs(value) > 90.0F) return report("E06", "(' LATITUDE OUT OF RANGE: ',A8)", {t});
    if (kind == 2 && std::fabs(value) > 180.0F) return report("E06", "(' LONGITUDE OUT OF RANGE: ',A8)", {t});
    istat = 2;
}

// After the count and pathway checks, a bad field only sets bad and decoding goes on, so one pass
// reports the errors of several fields. The coordinates stay 0 unless both read, but site, lat,
// lon, iadj and the station elevation may already be filled when the status is 1.
LonLat loccrd(State& s, int kount, std::string_view card, std::string& site, std::string& lat,
              std::string& lon, int& iadj, int& istat)
{
    LonLat decoded;
    const Report report{s, kount, "LOCCRD"};
    const int ipath = s.pos.IPATH;
    const int nfld = s.card.NFLD;
    istat = 0;
    iadj = 0;
    if (!count_fits(report, nfld, 4, 6, "LOCATION")) {
        istat = 1;
        return decoded;
    }
    // On METPREP the record is used only with OSMIX set and UADATA not set. Otherwise the status 0
    // set above stands, and the site and coordinate texts are left as the caller had them.
    if (ipath == METPREP && !(s.stations.OSMIX && !s.stations.UADATA)) {
        report("W03", "(' LOCATION keyword on METPREP pathway ','is OBSOLETE unless OSMIX and No UADATA;')");
        report("W03", "('  The LOCATION used for sunrise in CBL calcs is',' from ONSITE (if available) or SURFACE station.': )");
        return decoded;
    }
    bool bad = false;
    if (!word(s, 2, kount, card, 1, 8, 2, "SITE ID", site)) {
        report("E07", "(' ERROR FROM S.GETWRD: STATION/SITE IDENTIFIER')");
        bad = true;
    }
    std::string first, second;
    // Right justification in 8 columns puts the hemisphere letter at index 7, where the order test
    // and latlon look for it: "40.77N" becomes "  40.77N". Both groups are fetched before either
    // result is acted on, so each gets its own message.
    const bool got1 = word(s, 3, kount, card, 3, 8, 1, "LAT/LON", first);
    if (!got1) report("E07", "(' ERROR FROM S.GETWRD: 1st LAT/LON GROUP')");
    const bool got2 = word(s, 4, kount, card, 3, 8, 1, "LAT/LON", second);
    if (!got2) report("E07", "(' ERROR FROM S.GETWRD: 2nd LAT/LON GROUP')");
    bool lon_good = false;
    float xlon = 0.0F;
    if (!got1 || !got2) {
        bad = true;
    } else {
        // The two groups may come in either order, and the letter of the first decides which is
        // which. The second is not checked here: with 40N 41S, 41S goes to lon and latlon refuses
        // it for lacking W or E.
        const char order = first[7];
        if (order == 'E' || order == 'W') {
            lon = first;
            lat = second;
        } else if (order == 'N' || order == 'S') {
            lat = first;
            lon = second;
        } else {
            report("E06", "(' NO N/S or E/W WITH LAT/LONG: ',A8,1X,A8 )", {first, second});
            bad = true;
        }
        if (!bad) {
            float xlat = 0.0F;
            int st1 = 0, st2 = 0;
            latlon(s, kount, 1, lat, xlat, st1);
            latlon(s, kount, 2, lon, xlon, st2);
            // Both conversions have run by now, so a bad latitude does not hide a bad longitude.
            // The pair is stored together or not at all.
            if (st1 == 2 && st2 == 2) {
                decoded = {xlon, xlat};
                lon_good = true;
            } else {
                bad = true;
            }
        }
    }
    if (nfld >= 5) {
        std::string text;
        int adj = 0;
        if (!word(s, 5, kount, card, 1, 8, 1, "LST CONV", text)) {
            report("E07", "(' Error from S.GETWRD: LST time conversion factor')");
            bad = true;
        } else if (!read_as(s, text, "( I8 )", adj)) {
            report("E06", "(' Error decoding conversion to LST: ', A8)", {text});
            bad = true;
        } else if (adj < -12 || adj > 12) {
            report("E06", "(' CONVERSION TO LST < -12 OR > +12: ',I8)", {adj});
            bad = true;
        } else {
            iadj = adj;
            // West longitudes and hours behind Greenwich are both positive, so the signs should
            // agree: 73.98 goes with 5. A zero on either side is no conflict, and the test is
            // skipped when the longitude did not decode.
            if (lon_good && ((adj > 0 && xlon < 0.0F) || (adj < 0 && xlon > 0.0F))) {
                report("W06", "(' Sign of time adjustment opposite',' for lon: ',F7.2)", {xlon});
                // An adjustment of one hour against the longitude's sign gets the warning only; 2
                // hours or more also fails the record. The value stays in iadj either way.
                if (std::abs(adj) > 1) {
                    report("E06", "('  and time adjustment',' exceeds one hour: ',I4)", {adj});
                    bad = true;
                }
            }
        }
    }
    if (nfld == 6) {
        std::string text;
        float elev = 0.0F;
        // A sixth field is an elevation only for SURFACE and ONSITE. UPPERAIR gets a warning that
        // leaves the status alone.
        if (ipath == SURFACE || ipath == ONSITE) {
            if (!word(s, 6, kount, card, 1, 8, 1, "ELEV", text)) {
                bad = true;
            } else if (!read_as(s, text, "(F8.0)", elev)) {
                report("E06", "(1X, 'Error reading elevation on LOCATION keyword ',A8)", {text});
                bad = true;
            } else {
                // The elevation arrays are indexed from 0 and pathway numbers from 1. The value is
                // stored even if an earlier field of the record was bad.
                s.stations.elevation[static_cast<std::size_t>(ipath - 1)] = elev;
                s.stations.elevation_given[static_cast<std::size_t>(ipath - 1)] = true;
            }
        } else if (ipath == UPPERAIR) {
            report("W04", "(1X, 'Station elevation not allowed for ',A10,' pathway: input ignored!')",
                   {common::fit(pathwd(ipath), 10)});
        }
    } else if (ipath == ONSITE) {
        report("W51", "(' NO ONSITE elevation specified on LOCATION ','keyword, default of 0m assumed;')");
        report("W51", "('  Recommend specifying station elevation.')");
    }
    istat = bad ? 1 : 2;
    return decoded;
}

namespace {

// A 2-digit year of XDATES widened: 50 to 99 as 1950 to 1999, 0 to 49 as
// 2000 to 2049.
int widened(int y) { return y < 50 ? y + 2000 : y < 100 ? y + 1900 : y; }

// The days of month 1 to 12 of the year.
int month_length(int year, int month)
{
    if (month == 2) return common::leap_year(year) ? 29 : 28;
    // The month indexes the table directly, so a caller must have checked that it is 1 to 12.
    return common::IDYMAX[static_cast<std::size_t>(month - 1)];
}

}  // namespace

// The start date is field 2 and the end date is the last field. A record of four fields may thus
// have a word between the dates, which is not examined.
void xdtcrd(State& s, int kount, std::string_view card, int& iyr1, int& imo1, int& idy1, int& iyr2,
            int& imo2, int& idy2, int& istat)
{
    const Report report{s, kount, "XDTCRD"};
    const int nfld = s.card.NFLD;
    istat = 0;
    if (!count_fits(report, nfld, 3, 4, "XDATES")) {
        istat = 1;
        return;
    }
    bool bad = false;
    // With three fields the last must be the end date. One under 6 characters, such as a joining
    // word whose date was left off, is reported here, and both dates are still decoded for their
    // own messages.
    if (nfld == 3 && s.card.IC2[2] - s.card.IC1[2] + 1 < 6) {
        report("E04", "(' May be too few fields on ''XDATES'' keyword.')");
        bad = true;
    }
    struct Date {
        int year = 0, month = 0, day = 0;
    };
    // One date, its messages worded for the start (which 0) or the end (1).
    auto decode = [&](int ifld, int which, Date& d) {
        static constexpr std::string_view getwrd_error[2] = {"(' ERROR FROM S.GETWRD: START DATE ')",
                                                             "(' ERROR FROM S.GETWRD: END DATE ')"};
        static constexpr std::string_view read_error[2][3] = {
            {"(' XDATES - ERROR READING START YR: ',A10)", "(' XDATES - ERROR READING START MONTH: ',A10)",
             "(' XDATES - ERROR READING START DAY: ',A10)"},
            {"(' XDATES - ERROR READING END YEAR: ',A10)", "(' XDATES - ERROR READING END MONTH: ',A10)",
             "(' XDATES - ERROR READING END DAY: ',A10)"}};
        static constexpr std::string_view invalid[2][2] = {
            {"(' XDATES - INVALID START MONTH: ',A10)", "(' XDATES - INVALID START DAY: ',A10)"},
            {"(' XDATES - INVALID END MONTH: ',A10)", "(' XDATES - INVALID END DAY: ',A10)"}};
        std::string text;
        if (!word(s, ifld, kount, card, 1, 10, 2, which == 0 ? "STARTDAT" : "END DATE", text)) {
            report("E07", getwrd_error[which]);
            return false;
        }
        const std::string_view t = common::trimr(text);
        // Splitting at the first and last slash leaves whatever lies between as the month. 90/5
        // has one slash, hence an empty month, and 90/1/2/3 has the month "1/2", too long for its
        // two columns; both are refused below.
        const std::size_t first = t.find('/'), last = t.rfind('/');
        if (first == std::string_view::npos) {
            report("E06", "(' START DATE NOT PROPERLY SPECIFIED: ',A10)", {text});
            return false;
        }
        const std::string_view parts[3] = {t.substr(0, first),
                                           last > first ? t.substr(first + 1, last - first - 1) : std::string_view(),
                                           t.substr(last + 1)};
        static constexpr std::string_view fmts[3] = {"(I4)", "(I2)", "(I2)"};
        int* values[3] = {&d.year, &d.month, &d.day};
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            // An empty part, or one longer than its field, does not read.
            const std::size_t width = i == 0 ? 4 : 2;
            // The loop goes on after a bad part, so year, month and day each get their own
            // message.
            if (parts[i].empty() || parts[i].size() > width || !read_as(s, parts[i], fmts[i], *values[i])) {
                report("E06", read_error[which][i], {text});
                ok = false;
            }
        }
        if (!ok) return false;
        // A bad month clears ok, which keeps the day test below from calling month_length with a
        // month outside the table. The day is then held only to 1 to 31.
        if (d.month < 1 || d.month > 12) {
            report("E06", invalid[which][0], {text});
            ok = false;
        }
        // A day past its month's end is as invalid as one above 31.
        if (d.day < 1 || d.day > 31 || (ok && d.day > month_length(widened(d.year), d.month))) {
            report("E06", invalid[which][1], {text});
            ok = false;
        }
        return ok;
    };
    Date start, end;
    const bool good1 = decode(2, 0, start);
    const bool good2 = decode(nfld, 1, end);
    // Months and days are handed back even from a bad record, while the years wait until all
    // checks have passed.
    imo1 = start.month;
    idy1 = start.day;
    imo2 = end.month;
    idy2 = end.day;
    if (!good1 || !good2 || bad) {
        istat = 1;
        return;
    }
    // The years are widened before the dates are compared. From 95/12/1 to 05/1/1 becomes 1995 to
    // 2005, where the bare two-digit years would put the start after the end.
    start.year = widened(start.year);
    end.year = widened(end.year);
    const int d1 = common::day_key(start.year, start.month, start.day);
    const int d2 = common::day_key(end.year, end.month, end.day);
    // Equal dates pass, so a period of a single day is allowed.
    if (d1 > d2) {
        report("E06", "(' START DATE (',I8,') AFTER END DATE (',I8,')')", {d1, d2});
        bad = true;
    }
    // Years 0 to 99 have been widened to 1950 or later, so what this catches is a longer year such
    // as 1850, which widened leaves as it is.
    if (start.year < 1900) {
        report("E06", "(' INVALID START YEAR: PRIOR TO 1900 (',I5,')' )", {start.year});
        bad = true;
    }
    if (end.year < 1900) {
        report("E06", "(' INVALID END YEAR: PRIOR TO 1900 (',I5,')' )", {end.year});
        bad = true;
    }
    if (bad) {
        istat = 1;
        return;
    }
    iyr1 = start.year;
    iyr2 = end.year;
    istat = 2;
}

// The fields after the name run lower bound, operator, upper bound, missing code: -300 <= 350 999
// gives lower -300, incl 2, upper 350 and missing 999. The first bad field ends the decoding with
// status 1, and values stored before it stay.
void rngcrd(State& s, int kount, std::string_view card, std::string& name, int& incl, int& missing,
            int& lower, int& upper, int& istat)
{
    const Report report{s, kount, "RNGCRD"};
    istat = 1;
    if (!word(s, 2, kount, card, 1, 4, 2, "VARNAME", name)) {
        return report("E07", "(' ERROR FROM S.GETWRD: VARIABLE NAME')");
    }
    std::string op;
    if (!word(s, 4, kount, card, 1, 2, 2, "<=", op)) {
        return report("E07", "(' ERROR FROM S.GETWRD: \"<=\" FOR ', A8)", {name});
    }
    // The operator comes left-justified in two columns, so a lone < is compared with its trailing
    // blank.
    if (op == "< ") {
        incl = 1;
    } else if (op == "<=") {
        incl = 2;
    } else {
        return report("E06", "(' ',A8,' NOT RECOGNIZED FOR: ',A8)", {common::trimr(op), name});
    }
    struct Bound {
        int ifld;
        std::string_view label, getwrd_error, read_error;
        int* value;
    };
    // The missing code is read first although it is the last field, so its error is the one
    // reported when a bound is bad as well.
    const Bound bounds[3] = {
        {6, "MISSING", "(' ERROR FROM S.GETWRD: MISSING VALUE FOR ', A8)",
         "(' ERROR DECODING MISSING INDICATOR FOR: ',A8)", &missing},
        {3, "LOWER", "(' ERROR FROM S.GETWRD: LOWER BOUND FOR ', A8)",
         "(' ERROR DECODING THE LOWER BOUND FOR: ',A8)", &lower},
        {5, "UPPER", "(' ERROR FROM S.GETWRD: UPPER BOUND FOR: ', A8)",
         "(' ERROR DECODING THE UPPER BOUND FOR: ',A8)", &upper}};
    for (const Bound& b : bounds) {
        std::string text;
        if (!word(s, b.ifld, kount, card, 1, 8, 1, b.label, text)) return report("E07", b.getwrd_error, {name});
        if (!read_as(s, text, "(I8)", *b.value)) return report("E06", b.read_error, {text});
    }
    istat = 2;
}

// The dates are decoded straight into the pathway's settings, so a record with status 1 can still
// change the months and days there, but not the years.
int path_xdates(State& s, int kount, std::string_view card, int ipath, int)
{
    PathSetup& p = s.path(ipath);
    int istat = 0;
    xdtcrd(s, kount, card, p.YR1, p.MO1, p.DY1, p.YR2, p.MO2, p.DY2, istat);
    return istat;
}

int keep_name(State& s, int kount, std::string_view card, int ipath, std::string& into)
{
    int istat = 0;
    // Without exactly one name the record goes to getfil, so that its status and messages are the
    // ones a run using the file would give.
    if (s.card.NFLD != 2) {
        getfil(s, kount, card, pathwd(ipath), keywrd(s.pos.IKEY), 0, into, OLD, istat);
        return istat;
    }
    std::string name(96, ' ');
    getwrd(s, 2, kount, card, 2, 96, 2, "FILENAME", name, istat);
    // The name is fetched into a local text first, so a refused one leaves into unchanged. An
    // accepted name keeps its blank padding to 96 columns.
    if (istat == 2) into = name;
    return istat;
}

}  // namespace skyvan
