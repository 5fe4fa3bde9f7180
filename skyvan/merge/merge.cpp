/*
 * Joins upper air, surface, onsite and 1-minute ASOS records into one file of day blocks and
 * reports daily counts. mrpath decides whether a merge is due and calls merge, which has mrhdr
 * place the files behind their headers and then runs a Merger. The Merger holds one pending record
 * per input with its chronological day; for each day of the window, day moves the matching records
 * into s.mrday, write_block writes them and count_day collects the counts. A pending sounding's
 * levels lie in s.work.IWORK2 and a pending onsite hour in s.onsite.buffer. A failure is reported
 * where it is found and passed up as false, ending the merge.
 */
#include "skyvan/merge/merge.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/date_key.hpp"
#include "common/nint.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/flos.hpp"
#include "skyvan/framework/report.hpp"
#include "skyvan/framework/sdgfile.hpp"
#include "skyvan/framework/sfcfile.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/onsite/merged.hpp"

namespace skyvan {

namespace {

constexpr std::string_view MODNAM = "MERGE   ";
// Ten values to a record: a longer list starts the format again on a new record, so 24 values give
// records of 10, 10 and 4.
constexpr std::string_view TEN = "(10(I8,1X))";

using Values = std::vector<platform::Value>;

// One input read ahead by one record: ended, or the chronological day of
// the pending record; the records read; the date (YYMMDD) and hour of the
// last one.
struct Source {
    // Stays true for an input whose status is not 2, since no record of it is read; the loops in
    // day and the search in window then pass it by.
    bool ended = true;
    int chr = 0;
    int count = 0;
    int last_date = 0, last_hr = 0;
};

// One hour of 1-minute winds as pending. Before day stores it, read_minute may set its speed or
// direction missing and hour_read may move hour 0 to the day before.
struct MinuteHour {
    int yr = 0, mo = 0, dy = 0, hr = 0;
    float spd = 0.0F, dir = 0.0F;
};

// A day of the statistics: its date and counts.
struct DayCounts {
    int yr = 0, mo = 0, dy = 0, sdg = 0, sf = 0, os = 0, mn = 0;
};

// The date as YYMMDD; a damaged record's month or day past the integers
// gives the nearest integer (a date no record has) rather than overflowing.
int yymmdd(int yr, int mo, int dy)
{
    // The remainder keeps two digits of the year, so 1998 and 98 give the same key.
    return common::day_key(yr % 100, mo, dy);
}

// The work of one merge: the sources, the day's counts and the statistics.
class Merger {
public:
    explicit Merger(State& st) : s(st), irpt(st.report_unit())
    {
        // The same shape as IWORK2, because exchange swaps the two arrays whole: after a swap this
        // one takes the levels that read_sounding stores.
        levels_ahead.allocate({s.work.IWORK2.extent(1), s.work.IWORK2.extent(2)}, -9999);
    }

    bool run();

private:
    State& s;
    const int irpt;
    Source ua, sf, mn, os;
    Sounding sdg;
    SurfaceRecord sfh;
    MinuteHour mnh;
    // The records read past the ones the sources hold (look_ahead): each
    // source as that read left it, and the records themselves, which
    // change places with the held ones (a sounding's levels are IWORK2's,
    // an onsite hour is the onsite read buffer).
    enum Input : std::size_t { UA, SF, MN, OS };
    struct Ahead {
        bool held = false;
        Source src;
    };
    // Indexed by Input, whose values 0 to 3 match the four elements; a new input needs both
    // extended.
    std::array<Ahead, 4> ahead;
    Sounding sdg_ahead;
    common::Array<int> levels_ahead;
    SurfaceRecord sfh_ahead;
    MinuteHour mnh_ahead;
    Onsite::Hour os_ahead;
    int os_kount = 0;
    // Slots of s.mrday in use. nsdg is ncarry (soundings of the day before) plus nthis (soundings
    // of the day itself), with the carried ones in the lower slots; write_block and the shift at
    // the end of day rely on that order.
    int nsdg = 0, ncarry = 0, nthis = 0, nsf = 0, nos = 0, nmn = 0;
    // Days not yet printed, fewer than ten between calls of count_day; blocks counts the groups
    // printed since the last statistics heading.
    std::vector<DayCounts> block;
    int blocks = 0;

    // Trailing blanks are cut but leading ones kept, which the right-aligned year labels of
    // write_statistics need.
    std::string text(std::string_view fmt, std::initializer_list<platform::Value> v)
    {
        return std::string(common::trimr(common::write_text<200>(s.io.formats, fmt, v).view()));
    }
    // The result is false in every case, so a caller can return it directly and the failure
    // reaches run with its message already given.
    bool fail(long long key, std::string_view code, const std::string& msg)
    {
        errhdl(s, key, "MERGE", code, MODNAM, msg);
        return false;
    }
    void write(int unit, std::string_view fmt, const Values& v)
    {
        if (const platform::Format* f = s.io.format(fmt)) s.io.put(unit, *f, v);
    }

    Source& source(Input i) { return i == UA ? ua : i == SF ? sf : i == MN ? mn : os; }
    bool read(Input i);
    void exchange(Input i);
    bool next(Input i);
    bool look_ahead(Input i, int d);
    bool read_sounding();
    bool read_surface();
    bool read_minute_header();
    bool read_minute();
    bool read_onsite();
    bool chrono(Source& src, std::string_view what, int yr, int jday, int hr);
    bool in_order(const Source& src, std::string_view what, const Source& before);
    bool hour_read(Source& src, std::string_view what, int& yr, int& mo, int& dy, int& hr);
    bool window(int& start, int& end, std::array<int, 6>& dates);
    bool day(int d);
    bool write_block(int yr, int mo, int dy, int jd);
    void count_day(const DayCounts& c);
    void write_statistics();
    void new_page();
};

// The chronological day of a record just read into src; E60 when it is
// negative.
bool Merger::chrono(Source& src, std::string_view what, int yr, int jday, int hr)
{
    // Writes src.chr even when the day is bad, so src holds the negative day while the message is
    // made; the date in the message comes from last_date, which the callers set first.
    chrond(s, "MERGE", yr, jday, src.chr);
    if (src.chr >= 0) return true;
    // The 1-minute input is known by its address, since its name arrives empty and it has a
    // message of its own.
    if (&src == &mn) return fail(src.last_date, "E60", text("(' CHRONOLOGICAL DAY < 0 FOR HR-AVG 1-MIN ASOS; HR ',I3.2)", {hr}));
    const std::string name = common::fit(what, 10);
    return fail(src.last_date, "E60", text("(' CHRONOLOGICAL DAY < 0 FOR ',A10,' PATH; HR ',I3.2)", {std::string_view(name), hr}));
}

// An hour just read into src: hour 0 as hour 24 of the day before, its
// date kept for the messages, its chronological day.
bool Merger::hour_read(Source& src, std::string_view what, int& yr, int& mo, int& dy, int& hr)
{
    // Copied before anything changes, as in_order needs the day and count of the record before
    // this one.
    const Source before = src;
    ++src.count;
    int jday = julian(yr, mo, dy);
    // The arguments are references into the pending record, so the change reaches the merged file
    // too: hour 0 of 1 March 2001 (day 60) becomes hour 24 of day 59, and greg turns that into 28
    // February.
    if (hr == 0) {
        hr0024(yr, jday, hr);
        greg(yr, jday, mo, dy);
    }
    src.last_date = yymmdd(yr, mo, dy);
    src.last_hr = hr;
    src.ended = false;
    return chrono(src, what, yr, jday, hr) && in_order(src, what, before);
}

// The record just read into src against the one read before it: a record
// of an earlier day than that one stops the merge with E60, as the day
// loop would otherwise skip it and every record after it up to the next
// day not yet written, unreported. Within a day the hours keep their
// places whatever their order.
bool Merger::in_order(const Source& src, std::string_view what, const Source& before)
{
    // A first record has nothing to be compared with. An equal day passes, so several records of
    // one day, even with the same hour, are accepted here.
    if (before.count == 0 || src.chr >= before.chr) return true;
    const std::string name = what.empty() ? std::string("1-MIN ASOS") : std::string(what);
    const PathSetup& p = s.path(what == "UPPERAIR" ? UPPERAIR : what == "ONSITE" ? ONSITE : SURFACE);
    const std::string_view file = common::trimr(what.empty() ? p.ASOS1MIN_FILE : p.QAOUT_FILE);
    return fail(src.last_date, "E60",
                text("(' ',A,' record ',I6.6,' HR ',I2.2,' follows ',I6.6,' HR ',I2.2,'; date sequencing problem in ',A)",
                     {std::string_view(name), src.last_date, src.last_hr, before.last_date, before.last_hr, file}));
}

// The next record of input i's file.
bool Merger::read(Input i)
{
    switch (i) {
    case UA: return read_sounding();
    case SF: return read_surface();
    case MN: return read_minute();
    case OS: return read_onsite();
    }
    return false;
}

// The record input i holds and the one read past it change places.
void Merger::exchange(Input i)
{
    switch (i) {
    case UA:
        // Header and levels must change places together; otherwise uamove would store one
        // sounding's date with another's levels.
        std::swap(sdg, sdg_ahead);
        std::swap(s.work.IWORK2, levels_ahead);
        break;
    case SF: std::swap(sfh, sfh_ahead); break;
    case MN: std::swap(mnh, mnh_ahead); break;
    case OS: std::swap(s.onsite.buffer, os_ahead); break;
    }
}

// The next record of input i: the one read ahead, else the file's next.
bool Merger::next(Input i)
{
    Ahead& a = ahead[i];
    if (!a.held) return read(i);
    exchange(i);
    // Takes over the day, count and ended flag as the early read left them. If that read met the
    // end of the file, the input becomes ended only now, after its last record has been used.
    source(i) = a.src;
    a.held = false;
    return true;
}

// The record input i holds lies after day d: unless its successor is read
// already, it is read now and checked against it (in_order). A record
// dated far ahead would otherwise hold back every record behind it, and
// the days they belong to would be written without them, unreported.
bool Merger::look_ahead(Input i, int d)
{
    Source& src = source(i);
    Ahead& a = ahead[i];
    // One record ahead is enough, as next hands it over before anything more is read.
    if (src.ended || src.chr <= d || a.held) return true;
    // The held record is swapped out of the way because read fills the live places. The second
    // exchange brings it back and parks the new one. With file days 5, 900, 6, the call for day 5
    // holds 900, reads 6, and in_order stops the merge because 6 is less than 900.
    const Source held = src;
    exchange(i);
    if (!read(i)) return false;
    exchange(i);
    a.src = src;
    src = held;
    a.held = true;
    return true;
}

// Reads a header and its levels into sdg and IWORK2. The end of the file is a normal result before
// a header but an error between levels. Unlike the hourly inputs, a sounding at hour 0 keeps its
// own date, as hour_read is not used.
bool Merger::read_sounding()
{
    const int unit = s.units.UA_QAOUT;
    Sounding d;
    platform::Status st = read_sounding_record(s, unit, d);
    if (st == platform::Status::end_of_file) {
        ua.ended = true;
        return true;
    }
    // Checked before the level loop, which uses nlev as its bound for storing into IWORK2.
    if (d.nlev > Day::LEVELS) {
        return fail(yymmdd(d.yr, d.mo, d.dy), "E62",
                    text("(' # of LEVELS > ',I3,' in SDG. at YR/MN/DY/HR:',4I3)", {Day::LEVELS, d.yr, d.mo, d.dy, d.hr}));
    }
    if (!platform::ok(st)) {
        return fail(ua.last_date, "E62", text("(' ERROR READING SDG. HDR. AFTER ',I6.6, '; HR ',I3.2 )", {ua.last_date, ua.last_hr}));
    }
    for (int l = 1; l <= d.nlev; ++l) {
        std::array<int, 6> v{};
        st = read_level(s, unit, v);
        if (st == platform::Status::end_of_file) {
            return fail(ua.last_date, "E62", text("(' E-O-F READING LEVEL ', I3,'; HR ', I3.2)", {l, d.hr}));
        }
        if (!platform::ok(st)) return fail(ua.last_date, "E62", text("(' ERROR READING SDG. LEVEL ',I3,'; HR ',I3.2)", {l, d.hr}));
        for (int k = 1; k <= 6; ++k) s.work.IWORK2(l, k) = v[static_cast<std::size_t>(k - 1)];
    }
    // Counts and dates change only once the levels are in, so the messages above name the last
    // complete sounding.
    const Source before = ua;
    ++ua.count;
    ua.last_date = yymmdd(d.yr, d.mo, d.dy);
    ua.last_hr = d.hr;
    sdg = d;
    ua.ended = false;
    return chrono(ua, "UPPERAIR", d.yr, julian(d.yr, d.mo, d.dy), d.hr) && in_order(ua, "UPPERAIR", before);
}

// Reads into a local record first, so the end of the file or a read error leaves sfh and the last
// date untouched; hour_read then adjusts the date inside sfh itself.
bool Merger::read_surface()
{
    SurfaceRecord h;
    const platform::Status st = read_surface_record(s, s.units.SF_QAOUT, h);
    if (st == platform::Status::end_of_file) {
        sf.ended = true;
        return true;
    }
    if (!platform::ok(st)) {
        return fail(sf.last_date, "E63", text("(' ERROR reading SURFACE observation after ', I6.6,'; HR ',I3.2)", {sf.last_date, sf.last_hr}));
    }
    sfh = h;
    return hour_read(sf, "SURFACE", sfh.yr, sfh.mo, sfh.dy, sfh.hr);
}

// Reads the one header record of the 1-minute file, notes the station in s.asos and goes on to the
// first hour, so it must run once, before any read_minute.
bool Merger::read_minute_header()
{
    std::string tool(9, ' '), w1(7, ' '), version(6, ' '), w2(5, ' '), w3(4, ' '), w4(5, ' '), call(4, ' ');
    int wban = 0;
    const platform::Status st = s.io.read_list(s.units.SF_ASOS1MIN, {tool, w1, version, w2, wban, w3, w4, call});
    // An empty file is no error: mn still has its initial ended state, and the merge goes on
    // without these winds.
    if (st == platform::Status::end_of_file) return true;
    if (!platform::ok(st)) {
        return fail(0, "E63", text("(' ERROR reading 1-MIN ASOS wind data after ', I6.6,'; HR ',I3.2)", {0, 0}));
    }
    errhdl(s, 0, "MERGE", "W66", MODNAM,
           text("(' 1-MIN ASOS winds from ',A9,' Version ',A6,' used for WBAN: ',I5,'; Call_ID: ',A4)",
                {std::string_view(tool), std::string_view(version), wban, std::string_view(call)}));
    s.asos.ASOS_WBAN = wban;
    s.asos.CALL4 = call;
    // Drops the first of the four characters: KABC gives ABC.
    s.asos.CALL3 = call.substr(1);
    if (!s.asos.SEARCHED) fndcomdt(s, "MERGE");
    if (s.run.STATUS(SURFACE, QAOUT) == 2) {
        const std::string id = common::fit(s.path(SURFACE).SITEID, 8);
        // Padded with zeros to five digits, so 3947 is looked for as 03947, at any position in the
        // eight columns of SITEID. A mismatch only warns; the winds are still merged.
        const std::string digits = text("(I5.5)", {wban});
        if (id.find(digits) != std::string::npos) {
            errhdl(s, 0, "MERGE", "I66", MODNAM, text("(' 1-MIN ASOS WBAN: ',I5,' matches SURFACE WBAN: ',A8)", {wban, std::string_view(id)}));
        } else {
            errhdl(s, 0, "MERGE", "W66", MODNAM,
                   text("(' 1-MIN ASOS WBAN: ',I5,' does not match SURFACE WBAN: ',A8)", {wban, std::string_view(id)}));
        }
    }
    return read_minute();
}

// Reads one hour, makes it fit the merged file's columns and only then accepts it as pending. The
// checks work on the local h, so a refused hour does not replace mnh.
bool Merger::read_minute()
{
    MinuteHour h;
    const platform::Status st = s.io.read_list(s.units.SF_ASOS1MIN, {h.yr, h.mo, h.dy, h.hr, h.spd, h.dir});
    if (st == platform::Status::end_of_file) {
        mn.ended = true;
        return true;
    }
    if (!platform::ok(st)) {
        return fail(mn.last_date, "E63", text("(' ERROR reading 1-MIN ASOS wind data after ', I6.6,'; HR ',I3.2)", {mn.last_date, mn.last_hr}));
    }
    // A value that its field of the merged file cannot hold is made
    // missing with W63, so that the merged file stays readable; an hour,
    // which places the record, stops the merge with E63. The speed and
    // direction are read back list-directed: the direction must leave a
    // blank before it, so it is held to 7 of its 8 columns.
    const long long key = yymmdd(h.yr, h.mo, h.dy);
    auto too_wide = [&](std::string_view code, std::string_view name, const std::string& what, std::string_view tail) {
        errhdl(s, key, "MERGE", code, MODNAM,
               text("(' 1-MIN ASOS hour #',I6,': ',A,' = ',A,' too wide for the merged file',A)",
                    {mn.count + 1, name, std::string_view(what), tail}));
    };
    if (!fits(s, "(I8)", h.hr)) {
        // Eleven columns hold any 32-bit integer with its sign, so the message can show a value
        // that the eight columns of the file cannot.
        too_wide("E63", "hour", std::string(common::triml(text("(I11)", {h.hr}))), "");
        return false;
    }
    if (!fits(s, "(F8.3)", h.spd)) {
        too_wide("W63", "speed", std::string(common::triml(text("(ES12.5)", {h.spd}))), "; set missing");
        h.spd = MINUTE_MISSING;
    }
    if (!fits(s, "(F7.1)", h.dir)) {
        too_wide("W63", "direction", std::string(common::triml(text("(ES12.5)", {h.dir}))), "; set missing");
        h.dir = MINUTE_MISSING;
    }
    mnh = h;
    return hour_read(mn, "", mnh.yr, mnh.mo, mnh.dy, mnh.hr);
}

// Reads one hour into s.onsite.buffer, where it stays until osswap stores it. The status 4 from
// osfill2 is taken as the end of the data, any other nonzero one as an error.
bool Merger::read_onsite()
{
    int istat = 0;
    osfill2(s, ONSITE, os_kount, s.units.OS_QAOUT, istat);
    if (istat == 4) {
        os.ended = true;
        return true;
    }
    if (istat != 0) {
        return fail(os.last_date, "E64", text("(' ERROR reading ONSITE observation after ', I6.6,'; HR ',I3.2)", {os.last_date, os.last_hr}));
    }
    Onsite::Hour& h = s.onsite.buffer;
    int& yr = hour_date(h, OSYR);
    int& mo = hour_date(h, OSMO);
    int& dy = hour_date(h, OSDY);
    int& hr = hour_date(h, OSHR);
    const int tadj = s.path(ONSITE).TADJ;
    // The time shift comes before hour_read, so that the hour 0 rule, the chronological day and
    // the order check use the shifted time. The references make the buffer carry the shifted date
    // as well.
    if (tadj != 0) gmtlst(yr, mo, dy, hr, tadj);
    return hour_read(os, "ONSITE", yr, mo, dy, hr);
}

// The window's start and end as chronological days, with the dates
// (year, month, day of the start, then of the end) that the report shows.
bool Merger::window(int& start, int& end, std::array<int, 6>& dates)
{
    if (s.run.STATUS(MERGE, XDATES) == 2) {
        const PathSetup& p = s.path(MERGE);
        dates = {p.YR1, p.MO1, p.DY1, p.YR2, p.MO2, p.DY2};
        chrond(s, "MERGE", p.YR1, julian(p.YR1, p.MO1, p.DY1), start);
        if (start < 0) return fail(0, "E60", " CHRONOLOGICAL DAY < 0 FOR START WINDOW DATE");
        chrond(s, "MERGE", p.YR2, julian(p.YR2, p.MO2, p.DY2), end);
        if (end < 0) return fail(0, "E60", " CHRONOLOGICAL DAY < 0 FOR END   WINDOW DATE");
        return true;
    }
    // Zero means that no start is found yet. The 1-minute winds take no part, so they cannot open
    // a window by themselves. With upper air pending at day 100, surface at 98 and onsite ended,
    // start is 98 and end 465; run includes both ends, giving 368 days.
    start = 0;
    for (const Source* src : {&ua, &sf, &os}) {
        if (!src->ended && (start == 0 || src->chr < start)) start = src->chr;
    }
    if (start == 0) return fail(0, "E67", " NO UPPERAIR, SURFACE OR ONSITE DATA TO MERGE");
    end = start + 367;
    errhdl(s, 0, "MERGE", "I67", MODNAM, text("(' CHRONOLOGICAL DAYS TO MERGE: ',I5,' - ',I5)", {start, end}));
    for (int k = 0; k < 2; ++k) {
        int yr = 0, jd = 0, mo = 0, dy = 0;
        ichrnd(s, "MERGE", k == 0 ? start : end, yr, jd);
        greg(yr, jd, mo, dy);
        dates[static_cast<std::size_t>(3 * k)] = yr;
        dates[static_cast<std::size_t>(3 * k + 1)] = mo;
        dates[static_cast<std::size_t>(3 * k + 2)] = dy;
    }
    return true;
}

// Shared by run for the first page and count_day for later ones, so the page number goes up in one
// place.
void Merger::new_page()
{
    ++s.pos.PAGENO;
    banner(s, s.pos.PAGENO, 2, VERSN, irpt);
}

// Prints after every tenth day and starts a new page after eight groups, or 80 days. The page
// break waits for the next day to arrive, so a run of exactly 80 days ends without an empty page.
void Merger::count_day(const DayCounts& c)
{
    if (blocks == 8 && block.empty()) {
        new_page();
        s.io.put(irpt, "(/,19X,'***** Daily Output Statistics, continued *****')");
        blocks = 0;
    }
    block.push_back(c);
    if (block.size() == 10) write_statistics();
}

// Prints the collected days as one group of columns and empties the block. run calls it once more
// for a last group of fewer than ten days; with nothing collected it does nothing.
void Merger::write_statistics()
{
    if (block.empty()) return;
    int y1 = 0, y2 = 0;
    yr2toyr4(block.front().yr, y1);
    yr2toyr4(block.back().yr, y2);
    // Both forms fill the 13 columns of the heading's A13: 9 + 4, or 6 + 4 + 1 + 2. Days from 1999
    // into 2000 are labelled 1999-00.
    const std::string label = y1 == y2 ? text("(9X,I4)", {y1}) : text("(6X,I4,'-',I2.2)", {y1, y2 % 100});
    Values head = {std::string_view(label)};
    Values rows[4];
    for (const DayCounts& c : block) {
        head.emplace_back(c.mo);
        head.emplace_back(c.dy);
        rows[0].emplace_back(c.sdg);
        rows[1].emplace_back(c.sf);
        rows[2].emplace_back(c.os);
        rows[3].emplace_back(c.mn);
    }
    write(irpt, "(A13,1X,'MO/DY:',10(1X,I2,'/',I2))", head);
    write(irpt, "(1X,'NWS  Upper Air  Sdgs',2X,9(I2,4X),I2)", rows[0]);
    write(irpt, "(1X,'NWS Sfc Observations',2X,9(I2,4X),I2)", rows[1]);
    write(irpt, "(1X,'On-site Observations',2X,9(I2,4X),I2)", rows[2]);
    write(irpt, "(1x,'Ave 1-min ASOS Winds',2x,9(I2,4x),I2,/)", rows[3]);
    block.clear();
    ++blocks;
}

// Writes the day as a record of date and counts, followed by soundings, surface hours, 1-minute
// hours and onsite hours. The counts come first because they tell a reader how many entries of
// each kind follow, so the order here is part of the file's format.
bool Merger::write_block(int yr, int mo, int dy, int jd)
{
    const int out = s.units.MERGED;
    // A negative year marks a failed date; the key is built from 0 instead, so the message can
    // still be given.
    const long long key = yymmdd(std::max(yr, 0), mo, dy);
    if (yr < 0 || jd < 0) return fail(key, "E61", " FAILURE COMPUTING JULIAN DAY FOR MERGE FILE");
    Day& day = s.mrday;
    write(out, TEN, {yr, mo, dy, jd, nsdg, ncarry, nthis, nsf, nos, nmn});
    for (int i = 1; i <= nsdg; ++i) {
        write(out, TEN, {day.UAYR(i), day.UAMO(i), day.UADY(i), day.UAHR(i), day.UALEV(i)});
        if (day.UALEV(i) <= 0) continue;
        Values levels;
        // The six values of each level run on without a break between levels: 5 levels make 30
        // values, or three full records under TEN.
        for (int l = 1; l <= day.UALEV(i); ++l) {
            for (int v = 1; v <= 6; ++v) levels.emplace_back(day.UAOBS(i, l, v));
        }
        write(out, TEN, levels);
    }
    for (int h = 1; h <= nsf; ++h) {
        // ASOSFLG counts from 0 while the other arrays of the day count from 1.
        const char flag[1] = {day.ASOSFLG[static_cast<std::size_t>(h - 1)]};
        write(out, "(4(I8,1X),A1)", {day.SFYR(h), day.SFMO(h), day.SFDY(h), day.SFHR(h), std::string_view(flag, 1)});
        Values v;
        for (int k = SF_FIRST; k <= SF_LAST; ++k) v.emplace_back(day.SFOBS(h, k));
        write(out, TEN, v);
    }
    for (int h = 1; h <= nmn; ++h) {
        write(out, TEN, {day.MNYR(h), day.MNMO(h), day.MNDY(h), day.MNHR(h)});
        write(out, "(F8.3,f8.1)", {day.MNSPD(h), day.MNDIR(h)});
    }
    int flag = 0;
    // osdump reports trouble by setting flag to -1, which ends the loop and fails the block.
    for (int h = 1; h <= nos && flag != -1; ++h) osdump(s, key, h, flag);
    return flag != -1;
}

// Day d of the window: its records gathered, its block written, its
// statistics counted and its soundings carried to the next day.
bool Merger::day(int d)
{
    int yr = 0, jd = 0, mo = 0, dy = 0;
    ichrnd(s, "MERGE", d, yr, jd);
    greg(yr, jd, mo, dy);
    s.io.put(s.units.IPRT, "('+  Stage 2: Merging month/day/year ',I2.2, 2('/',I2.2))", {mo, dy, yr});
    Day& day = s.mrday;

    // Tests for a free slot before taking one, then counts the sounding as carried or as this
    // day's. uamove copies levels from IWORK2, so this must run before next(UA) replaces them.
    auto keep_sounding = [&](bool carried) {
        if (nsdg == Day::SOUNDINGS) {
            return fail(ua.last_date, "E62",
                        text("(' # of UPPERAIR SDGS. > ',I2,' at YR/MN/DY:',3I3)", {Day::SOUNDINGS, sdg.yr, sdg.mo, sdg.dy}));
        }
        uamove(s, sdg, ++nsdg);
        ++(carried ? ncarry : nthis);
        return true;
    };
    // Matters on the window's first day, when soundings of the day before may still be pending and
    // are kept as carried. On later days the loop below has already used up day d - 1, whose
    // soundings were shifted down at the end of that call. Soundings without levels are dropped in
    // both loops.
    while (!ua.ended && ua.chr < d) {
        if (ua.chr == d - 1 && sdg.nlev > 0 && !keep_sounding(true)) return false;
        if (!next(UA)) return false;
    }
    while (!ua.ended && ua.chr == d) {
        if (sdg.nlev > 0 && !keep_sounding(false)) return false;
        if (!next(UA)) return false;
    }

    // Hours before the window are read and dropped, with no carrying over as for soundings.
    while (!sf.ended && sf.chr < d) {
        if (!next(SF)) return false;
    }
    while (!sf.ended && sf.chr == d) {
        const char f = sfh.flag;
        if (f != 'A' && f != 'N' && f != 'a' && f != 'n') {
            const char flag[1] = {f};
            return fail(sf.last_date, "E68",
                        text("(' Invalid/missing ASOS flag (',A1,') in SURFACE QAOUT ','file; If blank, QAOUT file likely from old version.')",
                             {std::string_view(flag, 1)}));
        }
        // The count goes up before the test, so nsf is also the slot of this hour. Hours fill the
        // slots in file order, whatever their hour, and a repeated hour takes a slot of its own.
        if (++nsf > Day::HOURS) {
            return fail(sf.last_date, "E60",
                        text("(' # of SURFACE obs > 24 at YR/MN/DY:',3I3,'; could be ','date sequencing problem in SURFACE file.')",
                             {sfh.yr, sfh.mo, sfh.dy}));
        }
        put_hour(s, sfh, nsf);
        day.ASOSFLG[static_cast<std::size_t>(nsf - 1)] = f;
        if (!next(SF)) return false;
    }

    while (!mn.ended && mn.chr < d) {
        if (!next(MN)) return false;
    }
    while (!mn.ended && mn.chr == d) {
        if (++nmn > Day::HOURS) {
            return fail(mn.last_date, "E63",
                        text("(' # of 1-MIN ASOS hours > ',I2,' at YR/MN/DY:',3I3)", {Day::HOURS, mnh.yr, mnh.mo, mnh.dy}));
        }
        day.MNYR(nmn) = mnh.yr;
        day.MNMO(nmn) = mnh.mo;
        day.MNDY(nmn) = mnh.dy;
        day.MNHR(nmn) = mnh.hr;
        day.MNSPD(nmn) = mnh.spd;
        day.MNDIR(nmn) = mnh.dir;
        if (!next(MN)) return false;
    }

    while (!os.ended && os.chr < d) {
        if (!next(OS)) return false;
    }
    while (!os.ended && os.chr == d) {
        if (++nos > Onsite::HOURS) {
            return fail(os.last_date, "E64",
                        text("(' # of ONSITE obs > ',I2,' at YR/MN/DY:',3I3)",
                             {Onsite::HOURS, hour_date(s.onsite.buffer, OSYR), hour_date(s.onsite.buffer, OSMO),
                              hour_date(s.onsite.buffer, OSDY)}));
        }
        // Must come before next(OS), which puts another hour into the same buffer.
        osswap(s, nos);
        if (!next(OS)) return false;
    }

    // Done before the block is written, so a record out of order just behind a pending one stops
    // the merge without writing day d.
    for (Input i : {UA, SF, MN, OS}) {
        if (!look_ahead(i, d)) return false;
    }
    if (!write_block(yr, mo, dy, jd)) return false;
    count_day({yr, mo, dy, nsdg, nsf, nos, nmn});

    // This day's soundings become the next day's carried ones.
    const int first = nsdg - nthis;
    // Moves this day's soundings down over the carried ones. With 2 carried and 2 of this day,
    // slots 3 and 4 go to 1 and 2. Each source lies at or above its target, so going upward never
    // overwrites a sounding still to be moved.
    for (int k = 1; k <= nthis; ++k) {
        const int from = first + k;
        day.UAYR(k) = day.UAYR(from);
        day.UAMO(k) = day.UAMO(from);
        day.UADY(k) = day.UADY(from);
        day.UAHR(k) = day.UAHR(from);
        day.UALEV(k) = day.UALEV(from);
        for (int v = 1; v <= 6; ++v) {
            // Copies the full range of levels, not just UALEV of them, so that nothing of the
            // longer sounding formerly in slot k stays behind.
            for (int l = 1; l <= Day::LEVELS; ++l) day.UAOBS(k, l, v) = day.UAOBS(from, l, v);
        }
    }
    for (int k = nthis + 1; k <= nsdg; ++k) clear_sounding(s, k);
    // What belonged to this day now counts as carried, and nsdg again equals ncarry + nthis.
    nsdg = ncarry = nthis;
    nthis = 0;
    flsfc(s, Day::HOURS);
    flos(s, Onsite::HOURS);
    nsf = nos = nmn = 0;
    return true;
}

// Runs the whole merge in a fixed order: end-of-header record, first record of each input, window,
// then the days. It expects mrhdr to have left the merged file just behind its headers, where the
// first record written here belongs.
bool Merger::run()
{
    s.io.put(s.units.MERGED, "(A3,A80)", {"***", common::fit(" EOH: END OF MERGE HEADERS", 80)});
    fliwk1(s);
    fliwk2(s);
    flsdg(s, Day::SOUNDINGS);
    flsfc(s, Day::HOURS);
    flos(s, Onsite::HOURS);

    const RunStatus& r = s.run;
    // The first records must be in before window is called, since it takes the earliest of their
    // days when no dates were given.
    if (r.STATUS(UPPERAIR, QAOUT) == 2 && !read_sounding()) return false;
    if (r.STATUS(SURFACE, QAOUT) == 2 && !read_surface()) return false;
    if (r.STATUS(SURFACE, ASOS1MIN) == 2 && !read_minute_header()) return false;
    if (r.STATUS(ONSITE, QAOUT) == 2 && !read_onsite()) return false;

    int start = 0, end = 0;
    std::array<int, 6> dates{};
    if (!window(start, end, dates)) return false;

    new_page();
    s.io.put(irpt, "(/25X, 'Merging the Meteorological Data'/)");
    auto date_text = [&](int k) {
        const std::size_t i = static_cast<std::size_t>(3 * k);
        return text("(  I2,'-',A3,'-',I4.4)", {dates[i + 2], month_abbr(dates[i + 1]), dates[i]});
    };
    const std::string from = date_text(0), to = date_text(1);
    s.io.put(irpt,
             "( /10X,'The Merged Dates Are:    Starting: ',A11/10X,'                           Ending: ',A11)",
             {std::string_view(from), std::string_view(to)});
    s.io.put(irpt, "(/19X,'***** Daily Output Statistics *****')");

    for (int d = start; d <= end; ++d) {
        if (!day(d)) return false;
        // A write refused on any file ends the merge after this day.
        if (write_failed(s, MODNAM)) return false;
    }
    write_statistics();
    // The totals count records read, including those dropped before the window, soundings without
    // levels and a record still pending after the last day. One read ahead by look_ahead is
    // counted only once next has taken it.
    s.io.put(irpt,
             "(//1X,'TOTAL OBSERVATIONS READ:',/4X,'Upper Air Soundings : ',I6,/4X,'NWS Sfc Observations: ',I6,"
             "/4X,'On-site Observations: ',I6,/4X,'1-min ASOS Wind Data: ',I6,"
             "//19X,'***** MERGE PROCESS COMPLETED *****')",
             {ua.count, sf.count, os.count, mn.count});
    return true;
}

}  // namespace

// The levels are taken from IWORK2, not from sdg, so the caller must have the matching sounding
// there. Entries of the slot above nlev are left as they were, which is why day clears the slots
// it frees.
void uamove(State& s, const Sounding& sdg, int slot)
{
    Day& d = s.mrday;
    d.UAYR(slot) = sdg.yr;
    d.UAMO(slot) = sdg.mo;
    d.UADY(slot) = sdg.dy;
    d.UAHR(slot) = sdg.hr;
    d.UALEV(slot) = sdg.nlev;
    for (int v = 1; v <= 6; ++v) {
        for (int l = 1; l <= sdg.nlev; ++l) d.UAOBS(slot, l, v) = s.work.IWORK2(l, v);
    }
}

// Places the files for the merge: the merged file behind its headers, each input with status 2 at
// its first data record. An error in the merged file returns at once; one in an input is reported
// and the next input is still examined, with ierr staying 1.
void mrhdr(State& s, std::string_view pathnm, std::string_view modnam, int iua, int isf, int ios, int imr, int imsg,
           int& ierr)
{
    ierr = 0;
    auto say = [&](int key, std::string_view path, std::string_view code, std::string_view fmt,
                   std::initializer_list<platform::Value> v) {
        errhdl(s, key, path, code, modnam, common::write_text<80>(s.io.formats, fmt, v).view());
        ierr = 1;
    };
    // The merged file: its header records counted, then read again.
    platform::ignore(s.io.units.rewind(imr), "fails only on a refused write (recorded) or a closed unit");
    int count = 0;
    for (;;) {
        std::string tag(3, ' '), image(IRECLN, ' ');
        const platform::Status st = s.io.read(imr, "(A3,A132)", {platform::Target(tag), platform::Target(image)});
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            const std::string name = common::fit(pathnm, 10);
            return say(count + 1, pathnm, "E23", "(' ERROR READING ',A10,' FILE HEADER #',I3)", {std::string_view(name), count + 1});
        }
        // The end mark also begins with an asterisk, so it is tested separately; it is not counted
        // and gets overwritten by the one run writes.
        if (tag == "***" || tag[0] != '*') break;
        ++count;
    }
    // Counting has read one record too many. Reading exactly count records again leaves the file
    // behind the last header: with 12 headers, the first pass may read 13 records, the second
    // reads 12.
    platform::ignore(s.io.units.rewind(imr), "fails only on a refused write (recorded) or a closed unit");
    for (int k = 1; k <= count; ++k) {
        std::string tag(3, ' '), image(80, ' ');
        if (!platform::ok(s.io.read(imr, "(A3,A80)", {platform::Target(tag), platform::Target(image)}))) {
            const std::string name = common::fit(pathnm, 10);
            return say(k, pathnm, "E23", "(' ERROR READING ',A10,' FILE HEADER #',I3)", {std::string_view(name), k});
        }
    }
    // The inputs: each after its end-of-header record; one without a
    // header is read from its first record.
    const std::array<std::pair<int, int>, 3> inputs = {{{UPPERAIR, iua}, {SURFACE, isf}, {ONSITE, ios}}};
    for (auto [ipath, unit] : inputs) {
        if (s.run.STATUS(ipath, QAOUT) != 2) continue;
        const std::string name = common::fit(pathwd(ipath), 10);
        platform::ignore(s.io.units.rewind(unit),
                         "fails only on a refused write (recorded) or a closed unit");
        for (int n = 1;; ++n) {
            std::string tag(3, ' '), image(IRECLN, ' ');
            const platform::Status st = s.io.read(unit, "(A3,A132)", {platform::Target(tag), platform::Target(image)});
            if (st == platform::Status::end_of_file) {
                s.run.STATUS(ipath, QAOUT) = 0;
                say(0, pathwd(ipath), "E22", "(' E-O-F READING ',A10,' FILE HEADER')", {std::string_view(name)});
                break;
            }
            if (!platform::ok(st)) {
                say(0, pathwd(ipath), "E20", "(' ERROR READING ',A10,' FILE HEADER #',I3)", {std::string_view(name), n});
                break;
            }
            if (tag == "***") break;
            if (tag[0] != '*') {
                platform::ignore(s.io.units.rewind(unit),
                                 "fails only on a refused write (recorded) or a closed unit");
                break;
            }
        }
    }
    s.io.put(imsg, "(10X,I5,' HEADERS PROCESSED FROM INPUT FILES')", {count});
}

// Runs mrhdr and then a Merger, which relies on the positions mrhdr sets. ierr becomes 1 when
// either fails; the detailed message has been given by then.
void merge(State& s, int& ierr)
{
    ierr = 0;
    int herr = 0;
    mrhdr(s, "MERGE", "MRHDR   ", s.units.UA_QAOUT, s.units.SF_QAOUT, s.units.OS_QAOUT, s.units.MERGED, s.units.IMSG,
          herr);
    if (herr != 0) {
        errhdl(s, 0, "MERGE", "E66", MODNAM, " ERROR PROCESSING HEADERS, NO MERGE!");
        ierr = 1;
        return;
    }
    Merger m(s);
    if (!m.run()) ierr = 1;
}

// Decides from the status of the three data paths whether to merge. Each must be 0 or 4, and those
// at 4 count as data to merge; with any other value it returns quietly, leaving the merge status
// at 0. Otherwise the status ends as 2, or as -1 with PRCERR set when there is nothing to merge or
// merge fails.
void mrpath(State& s)
{
    s.pos.PROCESSED = MERGE;
    s.pos.IPATH = MERGE;
    int& status = s.run.PATHSTAT[MERGE - 1];
    status = 0;
    bool merged[3] = {};
    for (int p = UPPERAIR; p <= ONSITE; ++p) {
        const int st = s.run.PATHSTAT[static_cast<std::size_t>(p - 1)];
        if (st != 0 && st != 4) return;
        merged[p - UPPERAIR] = st == 4;
    }
    const bool ua = merged[0], sf = merged[1], os = merged[2];
    auto say = [&](std::string_view code, std::string_view msg) { errhdl(s, 0, "MERGE", code, "MRPATH  ", msg); };
    if (!ua && !sf && !os) {
        say("E67", " INSUFFICIENT DATA: NO DATA TO MERGE");
        status = -1;
        s.run.PRCERR = 1;
        return;
    }
    // Warns unless both upper air and surface data are present; onsite data missing alone gives no
    // warning.
    if (!(ua && sf)) {
        say("W69", ua ? (os ? " MERGING UPPER AIR SDGS. AND ON-SITE DATA ONLY" : " MERGING UPPER AIR SDGS. ONLY")
                   : sf ? (os ? " MERGING NWS HOURLY AND ON-SITE DATA ONLY" : " MERGING NWS HOURLY DATA ONLY")
                        : " MERGING ON-SITE DATA ONLY");
    }
    status = 2;
    // A syntax check stops here with status 2, after the messages about the available data but
    // before any file is touched.
    if (s.run.STATUS(JOB, CHK_SYNTAX) != 0) return;
    s.io.put(s.units.IPRT, "(' ')");
    int ierr = 0;
    merge(s, ierr);
    if (ierr != 0) {
        status = -1;
        s.run.PRCERR = 1;
    }
}

}  // namespace skyvan
