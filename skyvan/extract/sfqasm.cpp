/*
 * Runs the two passes over the surface extract. sfqasm reads it record by record, copies each
 * accepted one to the QA output and hands it to Assessment, whose hour() splits combined values,
 * tests them through check() and counts the results in the shared QaAudit tables. sfqatm first
 * copies the extract to a scratch file. shift_extract then shifts that copy into a second scratch
 * file through shift_hour and rewrites the extract only after the last record has shifted.
 * Messages go out through say(), and a failed time shift also marks the SURFACE path status.
 */
#include "skyvan/extract/sfqasm.hpp"

#include <array>
#include <cctype>
#include <initializer_list>
#include <string>

#include "common/date_key.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/headers.hpp"
#include "skyvan/framework/qa.hpp"
#include "skyvan/framework/sfcfile.hpp"

namespace skyvan {

namespace {

// Takes five values in this order: hours read, calms, zero speeds with a direction, dew points
// above dry bulb, and the message file name. Any change here must be matched in the put call at
// the end of sfqasm.
constexpr std::string_view SUMMARY =
    "(8X,'In addition, for the ',I5,' hourly obs, ','SKYVAN reports that there are:',//"
    "10X,I5,' CALM WIND CONDITIONS (WS=0, WD=0)'/10X,I5,' ZERO WIND SPEEDS WITH NONZERO WIND DIRECTIONS'/"
    "10X,I5,' DEW-POINT GREATER THAN DRY BULB TEMPERATURES'//"
    "8X,'The date & time of these occurrences can be found in',/8X,'the message file',2X,A:,/"
    "8X,'with the qualifiers CLM, WDS, TDT (resp.)'/)";

// The date and hour as numbers, the rest of the two lines as text.
constexpr std::string_view SHIFT_RECORD = "(1X, 4I2.2, A60/ A80,A3 )";

// Month lengths, index 0 the December before January.
constexpr std::array<int, 13> NDAYS = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The leap-year twin of NDAYS, differing only at index 2. Index 0 serves shift_hour when January
// steps back to month 0.
constexpr std::array<int, 13> LDAYS = {31, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Formats the text into at most 120 characters and files it under SURFACE. A key of 0 is passed
// where no hour applies.
void say(State& s, long long key, std::string_view code, std::string_view modnam, std::string_view fmt,
         std::initializer_list<platform::Value> items = {})
{
    errhdl(s, key, "SURFACE", code, modnam, common::write_text<120>(s.io.formats, fmt, items).view());
}

// The assessment of one run: its counters and the hour being checked.
struct Assessment {
    State& s;
    QaAudit& q;
    int nread = 0, ncalm = 0, nwds = 0, ntdt = 0;
    SurfaceRecord r{};
    long long key = 0;

    // QaAudit::sf(v) gives the zero-based slot of variable v in the QaAudit lists.
    bool audited(int v) const { return q.SFAUD[QaAudit::sf(v)] == 1; }
    // Compares the whole stored value, before any split by divisor, with the variable's missing
    // code.
    bool missing(int v) const { return r.value(v) == q.SFMISS[QaAudit::sf(v)]; }
    void check(int v, int incl, int miss, int lower, int upper, int value, common::Array<int>& counts);
    void hour();
};

// One test of a value (or a part of one) with its missing report.
void Assessment::check(int v, int incl, int miss, int lower, int upper, int value, common::Array<int>& counts)
{
    // inteqa returns its verdict in itype, which selects the column of counts, while the variable
    // selects the row. Both get 1 added because counts is indexed from 1. A missing value is
    // always counted, but the Q49 message appears only while the variable's SFNOMS entry is 0.
    const std::string_view name = vnames(v);
    int itype = 5;
    inteqa(s, SURFACE, incl, miss, lower, upper, value, name, r.yr, r.mo, r.dy, r.hr, itype);
    counts(static_cast<long long>(QaAudit::sf(v)) + 1, itype + 1) += 1;
    if (itype == QA_MISSING && q.SFNOMS[QaAudit::sf(v)] == 0) {
        say(s, key, "Q49", "SFQASM", "(1X,A4,' MISSING FOR HR ',I2.2)", {name, r.hr});
    }
}

void Assessment::hour()
{
    for (int v = SF_FIRST; v <= SF_LAST; ++v) {
        if (!audited(v)) continue;
        const std::size_t i = QaAudit::sf(v);
        const int incl = q.SFINCL[i], miss = q.SFMISS[i], lower = q.SFLB[i], upper = q.SFUB[i], value = r.value(v);
        // A nonzero divisor means that two quantities are packed in one number. The value, its
        // missing code and both bounds are split alike: with divisor 1000, 12345 is tested as 12
        // and 345, and an upper bound of 30300 becomes 30 and 300. The halves are counted apart in
        // SFAUD1 and SFAUD2, so one hour can give two messages for one variable.
        const int d = surface_variable(v).divisor;
        if (d == 0) {
            check(v, incl, miss, lower, upper, value, q.SFAUDT);
            continue;
        }
        check(v, incl, miss / d, lower / d, upper / d, value / d, q.SFAUD1);
        check(v, incl, miss % d, lower % d, upper % d, value % d, q.SFAUD2);
    }
    // The wind and dew-point tests below do not ask audited(), so their counters cover each hour
    // read, whatever variables were chosen for audit.
    const int ws = r.value(WSPD), wd = r.value(WDIR);
    if (ws == 0 && wd == 0) {
        ++ncalm;
        say(s, key, "CLM", "SFQASM", "(' CALM WINDS FOR HR ',I2.2)", {r.hr});
    } else if (ws == 0 && wd > 0) {
        ++nwds;
        say(s, key, "WDS", "SFQASM", "(' WS .EQ. 0, WD .NE. 0 FOR HR ',I2.2)", {r.hr});
    }
    // Both missing codes are excluded first, since a code would otherwise be compared as if it
    // were a temperature.
    if (!missing(TMPD) && !missing(DPTP) && r.value(TMPD) < r.value(DPTP)) {
        ++ntdt;
        say(s, key, "TDT", "SFQASM", "(' DEW POINT > DRY BULB FOR HR ',I2.2)", {r.hr});
    }
    // Needs both variables audited and a precipitation value present. The thousands of PWTH are
    // the code tested: 61000 gives 61, which with no precipitation is reported, while codes 70 to
    // 89 are not.
    if (audited(PRCP) && audited(PWTH) && !missing(PRCP)) {
        const int prcp = r.value(PRCP), pwth = r.value(PWTH), wx = pwth / 1000;
        // A missing weather code reports no weather.
        if (prcp < 1 && !missing(PWTH) && ((wx >= 1 && wx <= 69) || wx >= 90)) {
            say(s, key, "PPT", "SFQASM", "( ' WEATHER WITHOUT PRECIP FOR HR ', I2.2)", {r.hr});
        } else if (prcp >= 1 && missing(PWTH)) {
            say(s, key, "PPT", "SFQASM", "( ' PRECIP WITHOUT WEATHER FOR HR ', I2.2)", {r.hr});
        }
    }
}

// Unit iunit positioned after its last record, for a block appended there.
void to_end(State& s, int iunit)
{
    // Reading stops at the first status that is not ok. The backspace then clears the end-of-file
    // state, so that the next write lands after the last record.
    std::string line;
    while (platform::ok(s.io.units.read_line(iunit, line, 0))) {
    }
    platform::ignore(s.io.units.backspace(iunit), "past the end it only clears the end of file");
}

// A scratch file of this run's own on unit iunit.
bool open_scratch(State& s, int iunit)
{
    // False when the unit does not open; both callers turn that into E48 before the extract has
    // been touched.
    platform::OpenSpec o;
    o.status = platform::FileStatus::scratch;
    return platform::ok(s.io.units.open(iunit, o));
}

}  // namespace

void sfqasm(State& s, int& istat)
{
    istat = 0;
    const int iext = s.units.SF_EXTRACT, iqa = s.units.SF_QAOUT;
    int ierr = 0;
    // Has to precede the record loop, which reads the extract from where the header step leaves
    // it. The two lines put next close the header block of the output before any record is copied.
    othhdr(s, "SURFACE", "SFQASM", SURFACE, iext, iqa, ierr);
    if (ierr != 0) {
        say(s, 0, "E20", "SFQASM", "(' ERROR PROCESSING HEADERS, NO QA')");
        istat = 1;
        return;
    }
    s.io.put(iqa, "('*  SF     SURFACE DATA QUALITY ASSESSMENT')");
    s.io.put(iqa, "('*** EOH: END OF SURFACE QA HEADERS')");
    Assessment a{s, s.qaaudit};
    Surface& c = s.surface;
    int last_hr = 0;
    for (;;) {
        // Clears the date and the hour's values before each read, so that nothing of the previous
        // hour is left if the read ends or fails.
        c.IYEAR = c.IMONTH = c.IDAY = c.IHOUR = 0;
        s.mrday.ASOSFLG.fill('N');
        flsfc(s, 1);
        const platform::Status st = read_surface_record(s, iext, a.r);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            // last_hr is the hour of the last accepted record, or 0 when the very first read
            // fails.
            say(s, 0, "E48", "SFQASM", "(' Error reading hourly obs from SURFACE extract file ','after hour ',I3.2)",
                {last_hr});
            istat = 1;
            return;
        }
        const SurfaceRecord& r = a.r;
        c.QAFLAG = r.flag;
        // Either case is accepted, but only for this test: QAFLAG and the copied record keep the
        // letter as read. The cast is needed because toupper is undefined for a negative char.
        const char flag = static_cast<char>(std::toupper(static_cast<unsigned char>(r.flag)));
        if (flag != 'A' && flag != 'N') {
            const char text[1] = {r.flag};
            say(s, 0, "E48", "SFQASM",
                "(' Invalid/missing ASOS flag (',A1,') in SURFACE EXTRACT ','file; If blank, file is likely from old version.')",
                {std::string_view(text, 1)});
            istat = 1;
            return;
        }
        // Counted only after the flag test, so a record with an invalid flag is neither counted
        // nor copied.
        ++a.nread;
        last_hr = r.hr;
        c.IYEAR = r.yr;
        c.IMONTH = r.mo;
        c.IDAY = r.dy;
        c.IHOUR = r.hr;
        put_hour(s, r, 1);
        // The write check and the progress line come with hour 1 only; a day without that hour
        // gets neither.
        if (r.hr == 1) {
            // A write refused on any file ends the QA at the day's first hour.
            if (write_failed(s, "SFQASM")) {
                istat = 1;
                return;
            }
            // The colon ends the output once the values run out, so 7, 4 and 88 print as 07/04/88
            // with no trailing slash.
            s.io.put(s.units.IPRT, "('+  Stage 1: QA''ing surface data for month/day/year ',3(I2.2,:'/'))",
                     {r.mo, r.dy, r.yr});
        }
        put_surface_record(s, iqa, r);
        // Must be set before hour(), whose messages all carry this key.
        a.key = common::hour_key(julian(r.yr, r.mo, r.dy), r.hr);
        a.hour();
    }
    // Reached only at the end of the file. The error returns above skip both this count and the
    // summary.
    say(s, 0, "I49", "SFQASM", "(' END OF FILE AFTER HOURLY OBS # ',I5)", {a.nread});
    const int dev70 = s.units.DEV70;
    // The summary is written only if the unit is already open, and appended to what it holds,
    // between two marker lines.
    if (s.io.units.is_open(dev70)) {
        to_end(s, dev70);
        s.io.put(dev70, "('$SFSF$  ')");
        s.io.put(dev70, SUMMARY, {a.nread, a.ncalm, a.nwds, a.ntdt, common::trimr(s.job.MSGNAM)});
        s.io.put(dev70, "('$SFSF$  ')");
    }
}

void shift_hour(int& yr, int& mo, int& dy, int& hr, int iadj)
{
    // Two-digit years below 50 belong to 2000 and later: 49 is 2049 and 50 is 1950. In that span
    // the plain division by 4 finds every leap year, 2000 included.
    const int yr4 = yr < 50 ? yr + 2000 : yr + 1900;
    // One day at most is carried, so iadj has to lie between -24 and 23 for any hour from 0 to 24.
    // With iadj 5, hour 3 of 1 March 1988 becomes -2, then hour 22 of 29 February. Even iadj 0
    // turns hour 0 into hour 24 of the day before.
    hr -= iadj;
    if (hr < 1) {
        hr += 24;
        if (--dy == 0) {
            --mo;
            // Read before month 0 is turned into 12: index 0 supplies December's 31 days.
            dy = (yr4 % 4 == 0 ? LDAYS : NDAYS)[static_cast<std::size_t>(mo)];
            if (mo == 0) {
                mo = 12;
                yr = yr == 0 ? 99 : yr - 1;
            }
        }
    } else if (hr > 24) {
        hr -= 24;
        // Forward shifts go through the day of the year. Hour 22 of 31 December 1999 with iadj -5
        // gives 27, so hour 3; day 366 does not exist in 1999 and becomes day 1 of year 0.
        int jday = julian(yr, mo, dy) + 1;
        int y4 = yr4;
        if (jday == 367 || (jday == 366 && yr4 % 4 != 0)) {
            jday = 1;
            ++y4;
            yr = y4 >= 2000 ? y4 - 2000 : y4 - 1900;
        }
        // The year must already be advanced here, because greg needs it to turn the day number
        // into a month and day.
        greg(yr, jday, mo, dy);
    }
}

bool shift_extract(State& s, int iadj, int iscr)
{
    const int iext = s.units.SF_EXTRACT, iout = s.units.SF_SHIFTED;
    // Closes only the unit opened here; iscr belongs to the caller, which closes it on success and
    // failure alike.
    auto failed = [&](std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items) {
        say(s, 0, code, "SFQATM", fmt, items);
        s.run.PATHSTAT[SURFACE - 1] = -1;
        platform::ignore(s.io.units.close(iout),
                         "a scratch file: a failed close is recorded, nothing else is kept");
        return false;
    };
    if (!open_scratch(s, iout)) return failed("E48", "(' Error condition processing headers ')", {});
    int n = 0;
    for (;;) {
        flsfc(s, 1);
        std::string line1, line2;
        platform::Status st = read_record_lines(s, iscr, line1, line2);
        if (st == platform::Status::end_of_file) break;
        int yr = 0, mo = 0, dy = 0, hr = 0;
        // The widths match A60, A80 and A3 in SHIFT_RECORD, so everything but the date and hour is
        // carried through as text.
        std::string rest1(60, ' '), rest2(80, ' '), flag(3, ' ');
        if (platform::ok(st)) {
            platform::TextSource lines({std::string_view(line1), std::string_view(line2)});
            st = platform::read_formatted(*s.io.format(SHIFT_RECORD),
                                          std::array<platform::Target, 7>{yr, mo, dy, hr, rest1, rest2, flag}, lines);
        }
        // A date that names no day cannot shift.
        if (!platform::ok(st) || mo < 1 || mo > 12 || dy < 1 || dy > 31 || hr < 0 || hr > 24 || yr < 0 || yr > 99) {
            // n counts records already written, so n + 1 names the one that failed. The range test
            // also protects shift_hour, which uses the month as a table index.
            return failed("E42", "(' Error reading data record:                 ', I5)", {n + 1});
        }
        shift_hour(yr, mo, dy, hr, iadj);
        st = s.io.write(iout, SHIFT_RECORD, {yr, mo, dy, hr, rest1, rest2, flag});
        if (!platform::ok(st)) return failed("E42", "(' Error reading data record:                 ', I5)", {n + 1});
        ++n;
    }
    say(s, 0, "I49", "SFQATM", "(' End of file after data record:             ', I5)", {n});
    int ierr = 0;
    // Done only after all records have shifted, because the rewrite below starts where this leaves
    // the extract. The scratch copy has been read to its end by now and is not read again.
    othhdr(s, "SURFACE", "SFQATM", SURFACE, iext, iscr, ierr);
    if (ierr != 0) return failed("E48", "(' Error condition processing headers ')", {});
    platform::ignore(s.io.units.rewind(iout), "fails only on a refused write (recorded) or a closed unit");
    std::string line;
    for (platform::Status st; platform::ok(st = s.io.units.read_line(iout, line));)
        platform::ignore(s.io.units.write_line(iext, line), "recorded on the unit");
    platform::ignore(s.io.units.close(iout),
                     "a scratch file: a failed close is recorded, nothing else is kept");
    return true;
}

void sfqatm(State& s, int iadj)
{
    const int iext = s.units.SF_EXTRACT, iscr = s.units.SF_SCRATCH;
    // For failures before shift_extract is called, when only iscr is open.
    auto failed = [&](std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items) {
        say(s, 0, code, "SFQATM", fmt, items);
        s.run.PATHSTAT[SURFACE - 1] = -1;
        platform::ignore(s.io.units.close(iscr),
                         "a scratch file: a failed close is recorded, nothing else is kept");
    };
    if (!open_scratch(s, iscr)) return failed("E48", "(' Error condition processing headers ')", {});
    int ierr = 0;
    othhdr(s, "SURFACE", "SFQATM", SURFACE, iext, iscr, ierr);
    if (ierr != 0) return failed("E48", "(' Error condition processing headers ')", {});
    int n = 0;
    for (;;) {
        // Lines are copied as they stand, two to a record, without decoding; a bad date is found
        // later, in shift_extract.
        std::string line1, line2;
        const platform::Status st = read_record_lines(s, iext, line1, line2);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) return failed("E42", "(' Error reading data record:                 ', I5)", {n + 1});
        platform::ignore(s.io.units.write_line(iscr, line1), "recorded on the unit");
        platform::ignore(s.io.units.write_line(iscr, line2), "recorded on the unit");
        ++n;
    }
    platform::ignore(s.io.units.rewind(iscr), "fails only on a refused write (recorded) or a closed unit");
    s.io.put(s.units.IPRT, "( ' ' )");
    // The result can be dropped: on failure shift_extract has already given the message and set
    // the path status, and the scratch unit is closed either way.
    shift_extract(s, iadj, iscr);
    platform::ignore(s.io.units.close(iscr),
                     "a scratch file: a failed close is recorded, nothing else is kept");
}

}  // namespace skyvan
