// The reader of the merged file: its header block during setup (mpproc),
// which hands the earlier stages' keyword records back to their card
// routines, and one day a call during the stage (fetch).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/extract/sfcard.hpp"
#include "skyvan/extract/uacard.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/flos.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/onsite/cards.hpp"
#include "skyvan/onsite/merged.hpp"

namespace skyvan {

namespace {

// The day arrays' limits.
constexpr int MAX_SOUNDINGS = 48, MAX_LEVELS = 300, MAX_HOURS = 24;

// Longer lists run on under the same format, so the 22 surface values of an hour take three lines
// of 10, 10 and 2.
constexpr std::string_view INTEGERS = "(10(I8,1X))";

// What fetch reports: messages keyed by the days read, with the date of
// the day being read.
struct DayReport {
    State& s;
    long long date;

    void operator()(std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {}) const
    {
        // NDAYS is read at each call, not when the report is made, so a message carries the count
        // of days as it stands when it is written.
        Report{s, s.metprep.NDAYS, " FETCH  ", METPREP}(code, fmt, items);
    }
    // An error of a read with status st: "ERROR" or "EOF" before what and
    // the date.
    void failed(std::string_view code, platform::Status st, std::string_view what) const
    {
        // The text of what lands inside a quoted literal of the format, so it must hold no
        // apostrophe. I6.6 keeps leading zeros: 50109 prints as 050109.
        const std::string fmt = std::string("(' ") + (st == platform::Status::end_of_file ? "EOF" : "ERROR") +
                                " reading " + std::string(what) + " on ',I6.6)";
        (*this)(code, fmt, {date});
    }
    // A count of the day beyond its array.
    void too_many(std::string_view code, std::string_view what, int n, int limit) const
    {
        (*this)(code, "(' Too many ',A,' (',I8,') on ',I6.6,'; the limit is ',I3)", {what, n, date, limit});
    }
};

// n integers of the merged file read under the integer format, ten to a
// line.
platform::Status read_integers(State& s, std::vector<int>& values, std::size_t n)
{
    // The vector gets its full size before the targets are made, because they refer to its
    // elements and a later resize would leave them dangling.
    values.assign(n, 0);
    std::vector<platform::Target> targets;
    targets.reserve(n);
    for (int& v : values) targets.emplace_back(v);
    const platform::Format* f = s.io.format(INTEGERS);
    return s.io.read(s.units.MERGED, *f, targets);
}

bool soundings(State& s, const DayReport& report)
{
    // Each sounding is a header of five integers, the last its level count, followed by six
    // integers for each level. The slot is the sounding's place in the file, not its hour.
    Day& d = s.mrday;
    std::vector<int> v;
    for (int i = 1; i <= s.metprep.NUMSDG; ++i) {
        platform::Status st = read_integers(s, v, 5);
        if (!platform::ok(st)) {
            report.failed("E71", st, "UPPERAIR header");
            return false;
        }
        d.UAYR(i) = v[0];
        d.UAMO(i) = v[1];
        d.UADY(i) = v[2];
        d.UAHR(i) = v[3];
        d.UALEV(i) = v[4];
        const int n = v[4];
        // Tested before the data are read, since the count sets both the size of the read and the
        // last level written to UAOBS.
        if (n > MAX_LEVELS) {
            report.too_many("E71", "UPPERAIR levels", n, MAX_LEVELS);
            return false;
        }
        // A sounding without levels has no data lines; reading on here would take the next header
        // for data.
        if (n <= 0) continue;
        st = read_integers(s, v, static_cast<std::size_t>(n) * 6);
        if (!platform::ok(st)) {
            report.failed("E71", st, "UPPERAIR data");
            return false;
        }
        for (int l = 1; l <= n; ++l) {
            // The values lie level by level: variable 3 of level 2 is v[8], from (2 - 1) * 6 + 3 -
            // 1.
            for (int k = 1; k <= 6; ++k) d.UAOBS(i, l, k) = v[static_cast<std::size_t>((l - 1) * 6 + k - 1)];
        }
    }
    return true;
}

bool surface_hours(State& s, const DayReport& report)
{
    Day& d = s.mrday;
    std::vector<int> v;
    // k only counts the records. The hour in each header picks the slot, so the hours may come in
    // any order, and a repeated hour replaces the earlier one.
    for (int k = 1; k <= s.metprep.NUMSFC; ++k) {
        int yr = 0, mo = 0, dy = 0, hr = 0;
        std::string flag(1, ' ');
        platform::Status st = s.io.read(s.units.MERGED, "(4(I8,1X),A1)", {yr, mo, dy, hr, flag});
        if (st == platform::Status::end_of_file) {
            report("E72", "(' EOF reading SURFACE header on ',I6.6)", {report.date});
            return false;
        }
        if (!platform::ok(st)) {
            report("E72", "(' ERROR reading SURFACE header on ',I6.6,'; I/O STAT =',I8)",
                   {report.date, static_cast<int>(st)});
            return false;
        }
        // The hour is the index into the day arrays below, so it is checked before anything is
        // stored.
        if (hr < 1 || hr > 24) {
            report("E74", "(' SURFACE OBS NOT ON 1-to-24 HOUR CLOCK')");
            return false;
        }
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(flag[0])));
        if (up != 'N' && up != 'A') {
            report("E81", "(' ASOS flag is invalid - check the MERGED data')");
            return false;
        }
        // The flag is tested without regard to case but stored as it was read, so later code can
        // meet a lower-case letter.
        d.ASOSFLG[static_cast<std::size_t>(hr - 1)] = flag[0];
        d.SFYR(hr) = yr;
        d.SFMO(hr) = mo;
        d.SFDY(hr) = dy;
        d.SFHR(hr) = hr;
        st = read_integers(s, v, 22);
        if (!platform::ok(st)) {
            report.failed("E72", st, "SURFACE data");
            return false;
        }
        // SF_FIRST takes v[0]. The range up to SF_LAST may span no more than the 22 values read
        // above.
        for (int j = SF_FIRST; j <= SF_LAST; ++j) d.SFOBS(hr, j) = v[static_cast<std::size_t>(j - SF_FIRST)];
    }
    // A day of 23 hours without hour 24 takes hour 23 for it.
    if (s.metprep.NUMSFC == 23 && d.SFYR(24) == 0) {
        // A zero year is the sign that no record filled slot 24. When another hour is the missing
        // one, slot 24 has its own year and nothing is copied. The date comes from hour 23, but
        // the hour is set to 24.
        d.SFYR(24) = d.SFYR(23);
        d.SFMO(24) = d.SFMO(23);
        d.SFDY(24) = d.SFDY(23);
        d.SFHR(24) = 24;
        d.ASOSFLG[23] = d.ASOSFLG[22];
        for (int j = SF_FIRST; j <= SF_LAST; ++j) d.SFOBS(24, j) = d.SFOBS(23, j);
        report("I70", "(' SWAPPED HR 23 INTO HR 24 FOR SURFACE OBS')");
    }
    return true;
}

bool one_minute_hours(State& s, const DayReport& report)
{
    Day& d = s.mrday;
    for (int k = 1; k <= s.metprep.NUM1MIN; ++k) {
        int yr = 0, mo = 0, dy = 0, hr = 0;
        float spd = 0.0F, dir = 0.0F;
        // These records are read list-directed, not under the integer format, because speed and
        // direction are real numbers. As with the surface hours, the hour read picks the slot.
        const platform::Status st = s.io.read_list(s.units.MERGED, {yr, mo, dy, hr, spd, dir});
        if (!platform::ok(st)) {
            report.failed("E72", st, "1-MIN ASOS data");
            return false;
        }
        if (hr < 1 || hr > 24) {
            report("E74", "(' 1-MIN ASOS NOT ON 1-to-24 HOUR CLOCK')");
            return false;
        }
        d.MNYR(hr) = yr;
        d.MNMO(hr) = mo;
        d.MNDY(hr) = dy;
        d.MNHR(hr) = hr;
        d.MNSPD(hr) = spd;
        d.MNDIR(hr) = dir;
    }
    return true;
}

bool onsite_hours(State& s, const DayReport& report)
{
    for (int k = 1; k <= s.metprep.NUMOS; ++k) {
        int hr = 0, st = 0;
        // osread leaves the hour in the single hour buffer, so osswap must move it into its day
        // slot before the next pass overwrites it.
        osread(s, METPREP, s.day.MPJDY, hr, st);
        if (st == 2) {
            osswap(s, hr);
            continue;
        }
        report("E73", st == 3 ? "(' EOF reading ONSITE data on ',I6.6)" : "(' ERROR reading ONSITE data on ',I6.6)",
               {report.date});
        return false;
    }
    return true;
}

}  // namespace

void mpproc(State& s, int& istat, int istage)
{
    istat = 0;
    int irec = 0;
    // Until a pathway record sets another pathway, records count as METPREP's and are only copied.
    // The two data flags start false and are raised by the pathway records found below.
    s.pos.IPATH = METPREP;
    s.stations.UADATA = false;
    s.stations.SFDATA = false;
    auto report = [&](std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {}) {
        Report{s, irec, "MPPROC  ", METPREP}(code, fmt, items);
    };
    if (!s.io.units.is_open(s.units.MERGED)) {
        report("E08", "(' MERGED MET DATA FILE NOT OPENED')");
        istat = 1;
        return;
    }
    platform::ignore(s.io.units.rewind(s.units.MERGED),
                     "fails only on a refused write (recorded) or a closed unit");
    // A record that did not read loses what it held: the header block is
    // then refused even when its "***" record follows.
    bool unread = false, failed_before = false;
    for (;;) {
        ++irec;
        std::string prefix(3, ' '), image(IRECLN, ' ');
        const platform::Status st = s.io.read(s.units.MERGED, "(A3,A132)", {prefix, image});
        if (st == platform::Status::end_of_file) {
            report("E05", "(' E-O-F READING MERGE FILE HEADERS')");
            istat = 1;
            return;
        }
        if (!platform::ok(st)) {
            report("E20", "(' ERROR READING MERGE FILE HEADER # ',I3)", {irec});
            istat = 1;
            unread = true;
            // A file that fails twice running reads no further.
            if (failed_before) return;
            failed_before = true;
            // Reading goes on after a single failure so that errors in later records are reported
            // in the same run; unread keeps the result at 1.
            continue;
        }
        failed_before = false;
        if (prefix == "***") {
            istat = unread ? 1 : 2;
            return;
        }
        // Header records begin with an asterisk, so any other first character means the reader has
        // run past the block without meeting its end record.
        if (prefix[0] != '*') {
            report("E05", "(' EOH (''***'') NOT FOUND IN MERGE FILE ')");
            errhdl(s, irec, "METPREP", " ", " ", common::write_text<120>(s.io.formats,
                   "(' - LOCATION IN FILE LOST AT RECORD ',I3)", {irec}).view());
            istat = 1;
            return;
        }
        // RUNST keeps the record for the card routine, while RUNST1 is the copy that is split into
        // fields and searched for pathway and keyword.
        s.card.RUNST = image;
        s.card.RUNST1 = image;
        define(s, IRECLN, s.card.RUNST1);
        if (prefix[1] == '%') {
            int ipth = 0;
            fdpath(s, irec, s.card.RUNST1, ipth);
            const bool earlier = ipth >= JOB && ipth <= MERGE;
            // Keyword records after a pathway record of no earlier stage
            // are only copied.
            s.pos.IPATH = earlier ? ipth : METPREP;
            wrtcrd(s, irec, prefix, s.card.RUNST1, s.units.DEV70);
            if (ipth == UPPERAIR) s.stations.UADATA = true;
            if (ipth == SURFACE) s.stations.SFDATA = true;
            if (!earlier) {
                report("E02", "(' INVALID PATHWAY IN MERGE FILE HEADER',' RECORDS')");
                istat = 1;
            }
            continue;
        }
        wrtcrd(s, irec, prefix, s.card.RUNST1, s.units.DEV70);
        // Only records marked $ or @ in the second column go back to a card routine; the rest end
        // with the copy made above.
        if (prefix[1] != '$' && prefix[1] != '@') continue;
        const int ipath = s.pos.IPATH;
        // JOB and MERGE records are valid in the header but are not applied again here.
        if (ipath != UPPERAIR && ipath != SURFACE && ipath != ONSITE) continue;
        define(s, IRECLN, s.card.RUNST1);
        fdkey(s, irec, s.card.RUNST1, s.pos.IKEY);
        if (s.pos.IKEY < 1) continue;
        // PROCESSED names the record's own pathway while its card routine runs and is put back
        // afterwards, so that the setup of METPREP continues as before.
        const int processed = s.pos.PROCESSED;
        s.pos.PROCESSED = ipath;
        // The card routines take a view of the text, so they get a local copy that stays unchanged
        // even if s.card is refilled meanwhile. The closing argument 1 marks the record as
        // re-read.
        const std::string card = s.card.RUNST;
        if (ipath == UPPERAIR) uacard(s, irec, card, istage, 1);
        else if (ipath == SURFACE) sfcard(s, irec, card, istage, 1);
        else oscard(s, irec, card, istage, 1);
        s.pos.PROCESSED = processed;
    }
}

void fetch(State& s, int& istat)
{
    Metprep& m = s.metprep;
    MetDay& d = s.day;
    // Set first so that every early return below reports an error; only a regular end of file and
    // a complete day change it.
    istat = STAGE_ERROR;
    // These calls precede all reading of the day, because the readers fill only the slots that the
    // file supplies and leave the others as they find them.
    fliwk1(s);
    flsdg(s, MAX_SOUNDINGS);
    flsfc(s, MAX_HOURS);
    flos(s, MAX_HOURS);

    std::vector<int> v;
    const platform::Status st = read_integers(s, v, 10);
    // The date in s.day is still that of the day before, so messages about a failed master header
    // name the last day read.
    const DayReport held{s, day_date(d)};
    if (st == platform::Status::end_of_file) {
        // An empty file is an error, whereas an end of file after at least one day is the normal
        // end of the stage.
        if (m.NDAYS == 0) {
            held("E71", "(' EOF reached on MERGE file before any data were read!')");
            return;
        }
        held("I79", "(' EOF reached on input data file after ',I6.6)", {held.date});
        istat = STAGE_END;
        return;
    }
    if (!platform::ok(st)) {
        // The header that failed gives no date, so the day is taken as the one after the last
        // read: after day 59 the message shows 060.
        held("E70", "(' ERROR Reading master header on Julian day ',I3.3)", {static_cast<long long>(d.MPJDY) + 1});
        return;
    }
    // Counted once the master header is read, so messages about the rest of this day carry its own
    // number.
    ++m.NDAYS;
    d.MPYR = v[0];
    d.MPMO = v[1];
    d.MPDY = v[2];
    d.MPJDY = v[3];
    // The counts stand at positions 4, 7, 8 and 9 of the header; positions 5 and 6 are not used
    // here.
    m.NUMSDG = v[4];
    m.NUMSFC = v[7];
    m.NUMOS = v[8];
    m.NUM1MIN = v[9];
    // Made only now because the report keeps the date by value, and MPYR, MPMO and MPDY have just
    // been replaced.
    const DayReport report{s, day_date(d)};
    // Counts beyond the day arrays would overrun them.
    if (m.NUMSDG > MAX_SOUNDINGS) return report.too_many("E71", "soundings", m.NUMSDG, MAX_SOUNDINGS);
    if (m.NUMSFC > MAX_HOURS) return report.too_many("E72", "SURFACE hours", m.NUMSFC, MAX_HOURS);
    if (m.NUM1MIN > MAX_HOURS) return report.too_many("E72", "1-MIN ASOS hours", m.NUM1MIN, MAX_HOURS);
    if (m.NUMOS > MAX_HOURS) return report.too_many("E73", "ONSITE hours", m.NUMOS, MAX_HOURS);
    // The file is read straight through, so this order must match the order of the data in it. The
    // first failure stops the chain, as the position in the file is then no longer certain.
    if (!soundings(s, report) || !surface_hours(s, report) || !one_minute_hours(s, report) ||
        !onsite_hours(s, report)) {
        return;
    }
    istat = STAGE_GO_ON;
}

}  // namespace skyvan
