// The extraction loop of the archives read through the blocked-record
// reader: CD-144 and VOKSA (an hour a record), SAMSON (an hour a record,
// decoded by rdsams) and TD-3280 (an element of a day a record, the day
// held in SFOBS rows 1-24 until its records end).
#include <array>
#include <string>

#include "common/text.hpp"
#include "common/date_key.hpp"
#include "common/text_io.hpp"
#include "skyvan/extract/rdlrec.hpp"
#include "skyvan/extract/sfdecode.hpp"
#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/sfcfile.hpp"

namespace skyvan {

namespace {

constexpr std::string_view PATHNM = "SURFACE";
constexpr std::string_view MODNAM = "GETSFC";
constexpr int MAX_ERRORS = 3;

enum class Kind { cd144, voksa, samson, td3280 };

// The archive's format, by its DATA name as the extraction chose the
// record layout.
Kind kind_of(const std::string& f)
{
    if (f.find("VOKSA") != std::string::npos) return Kind::voksa;
    if (f.find("CD144") != std::string::npos) return Kind::cd144;
    if (f.find("SAMSON") != std::string::npos) return Kind::samson;
    return Kind::td3280;
}

// What one extraction holds from record to record.
struct Pass {
    State& s;
    int& istat;
    int& nrec;
    Kind kind;
    std::string name;  // the format's name, 8 characters
    int written = 0, nerr = 0, nread = 0;
    int last_yr = -9, last_mo = -9, last_dy = -9, last_hr = -9;  // the last hour accepted in sequence
    long long key = 0;  // date key and hour of the last record decoded
    int hour = 0;
    bool pending = false;  // a TD-3280 day is held
    // The first and last records of the station, for the scan report.
    bool seen = false;
    std::string first_station = std::string(8, ' '), last_station = std::string(8, ' ');
    std::array<int, 5> first{}, last{};  // year, month, day, hour, day of the year

    void say(long long k, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {})
    {
        sfsay(s, MODNAM, k, code, fmt, items);
    }
    // A record that could not be read; true when the errors are too many
    // to go on.
    bool read_error()
    {
        istat = 1;
        if (++nerr > MAX_ERRORS) {
            say(key, "E42", "(' MAX # ERRORS reading SURFACE file after (YYMMDD) ',I6.6,'; hour ',I2)", {key, hour});
            return true;
        }
        say(key, "W42", "(' ERROR # ',I2,' reading SURFACE file (MAX. # = ',I2,')' )", {nerr, MAX_ERRORS});
        return false;
    }
    // The hour or the day of the current observation into the extract
    // file: rows 1 to nhrs, hours 00-23 for a TD-3280 day.
    void write(int nhrs, char flag, bool by_date)
    {
        Surface& c = s.surface;
        for (int h = 1; h <= nhrs; ++h) {
            const auto i = static_cast<std::size_t>(h - 1);
            if (kind == Kind::td3280) c.IHOUR = h - 1;
            put_surface_hour(s, s.units.SF_EXTRACT, h, nhrs > 1 ? s.sfread.ISASOS24[i] : flag);
            if (nhrs > 1 ? s.sfread.by_date[i] : by_date) ++s.asos.NASOSHR;
            ++nrec;
            ++written;
        }
        flsfc(s, nhrs);
        pending = false;
    }
};

// The next logical record. A fixed block whose line ends before the
// record (the short last block of an archive) holds no further record.
platform::Status next_record(State& s, Blocking& b, std::string& rec)
{
    for (;;) {
        const platform::Status st = rdlrec(s.io, s.archives.SF_UNIT, b, rec);
        if (platform::ok(st) && b.kind == Blocking::Kind::fixed && static_cast<std::size_t>(b.pos - 1) >= b.block.size()) {
            b.pos = b.blklen;
            continue;
        }
        return st;
    }
}

// A CD-144, VOKSA or SAMSON record as its decoders read it: its first
// lrec columns (VOKSA's without its leading blanks).
std::string as_read(Kind kind, const std::string& rec, int lrec)
{
    const auto n = static_cast<std::size_t>(lrec);
    return kind == Kind::voksa ? common::fit(common::triml(rec), n) : common::fit(rec, n);
}

// The date part of a TD-3280 record: its first 32 columns, left-adjusted.
std::string date_part(std::string_view rec)
{
    return common::fit(common::triml(rec.substr(0, std::min<std::size_t>(rec.size(), 32))), 32);
}

// The station (5 characters, blank for SAMSON) and the date and hour of a
// record as its date part reads them, with none of the decoders' checks
// and messages; false when they do not read.
bool record_date(State& s, Kind kind, const std::string& rec, int lrec, std::string& station, std::array<int, 4>& date)
{
    station.assign(5, ' ');
    date = {};
    auto& [yr, mo, dy, hr] = date;
    auto read = [&](std::string_view text, std::string_view fmt, std::initializer_list<platform::Target> items) {
        return platform::ok(platform::read_internal(s.io.formats, text, fmt, items));
    };
    switch (kind) {
    case Kind::cd144:
    case Kind::voksa: return read(as_read(kind, rec, lrec), "(A5,4I2)", {station, yr, mo, dy, hr});
    case Kind::samson: return read(as_read(kind, rec, lrec), "(4I3)", {yr, mo, dy, hr});
    case Kind::td3280: return read(date_part(rec), "(6X, A5, 8X, I2, I2, 2X, I2)", {station, yr, mo, dy});
    }
    return false;
}

// The window has ended at record p.nread, dated first (2-digit year,
// month, day, hour), the first after it. One record further is read: one
// of the station dated on or before the window's last day shows the first
// out of sequence, and the extraction fails with E44 naming both; any
// other (the end of the file, a record that does not read or is of
// another station included) ends the extraction at the window, as an
// archive in time order does.
void past_window(Pass& p, Blocking& b, int lrec, const std::array<int, 4>& first)
{
    State& s = p.s;
    std::string rec, station;
    std::array<int, 4> next{};
    if (platform::ok(next_record(s, b, rec)) && record_date(s, p.kind, rec, lrec, station, next) &&
        (p.kind == Kind::samson || station == s.sfread.station)) {
        int yr4 = 0;
        yr2toyr4(next[0], yr4);
        const int ichr = chronological_day(next[0], julian(yr4, next[1], next[2]));
        if (ichr >= 0 && ichr <= s.surface.WINDOW_END) {
            p.say(common::day_key(first[0], first[1], first[2]), "E44",
                  "(1X,A8,' data is out-of-sequence at record ',I6,' (Yr,Mn,Dy,Hr):',4I4,'; the next record:',4I4)",
                  {std::string_view(p.name), p.nread, first[0], first[1], first[2], first[3], next[0], next[1], next[2],
                   next[3]});
            p.istat = 1;
            return;
        }
    }
    p.say(0, "I49", "(' END-OF-DATA window encountered' )");
}

// The end of the archive: the day held written, and the scan report of a
// TD-3280 archive that gave no hour.
void end_of_file(Pass& p)
{
    State& s = p.s;
    if (p.pending) p.write(24, 'N', false);
    p.say(0, "I49", "(' END-OF-FILE encountered')");
    if (p.written > 0) return;
    p.istat = 1;
    p.say(0, "E41", "(' NO hourly observations retrieved')");
    const int dev70 = s.units.DEV70;
    if (p.kind != Kind::td3280 || !s.io.units.is_open(dev70)) return;
    s.io.put(dev70, "('$SFSCAN$')");
    s.io.put(dev70,
             "(//,5X,'File contents for ',A:,', Unit=',I3,/,36X,'from',15X,'to',"
             "/,18X,' Station',2X,'YR',2(1X,'MO',1X,'DA',1X,'HR',1X,'JDAY',4X))",
             {common::trimr(s.path(SURFACE).DATA_FILE), s.archives.SF_UNIT});
    std::string line(80, ' ');
    if (p.seen) {
        line = common::write_text<80>(s.io.formats, "(10X,A8,2X,I2,3(1X,I2),1X,I4,4X,3(1X,I2),1X,I4)",
                                      {std::string_view(p.first_station), p.first[0], p.first[1], p.first[2],
                                       p.first[3], p.first[4], p.last[1], p.last[2], p.last[3], p.last[4]})
                   .view();
    }
    s.io.put(dev70, "(A8,A80)", {"        ", std::string_view(line)});
    s.io.put(dev70, "('$SFSCAN$')");
}

}  // namespace

void getsfc(State& s, int& istat, int lrec, int& nrec, int lrecl, int lblk, int lbuf, int nhrs)
{
    istat = 0;
    Pass p{s, istat, nrec, kind_of(s.archives.SF_FORMAT), common::fit(s.archives.SF_FORMAT, 8)};
    flsfc(s, nhrs);
    if (!s.stations.elevation_given[SURFACE - 1] && p.kind != Kind::samson) {
        p.say(0, "W46", "(' NO SURFACE elev specified on LOCATION keyword ','or from ',A8,' file, default of 0m assumed;')",
              {std::string_view(p.name)});
        p.say(0, "W46", "('  Recommend specifying station elevation.')");
    }
    Blocking b = lrecl > 0 ? Blocking::fixed(lrecl, lblk) : Blocking::variable(lbuf);
    const std::string& expected = s.path(SURFACE).SITEID;
    Surface& c = s.surface;
    std::string rec;
    for (;;) {
        const platform::Status rs = next_record(s, b, rec);
        if (rs == platform::Status::end_of_file) break;
        if (!platform::ok(rs)) {
            if (p.read_error()) return;
            continue;
        }
        ++p.nread;

        // The date part.
        std::string station(8, ' ');
        int yr = 0, mo = 0, dy = 0, hr = 0, st = 0;
        const int counted = s.asos.NASOSHR;  // an hour counts as automated once written
        if (p.kind != Kind::td3280) rec = as_read(p.kind, rec, lrec);
        switch (p.kind) {
        case Kind::cd144:
        case Kind::voksa: d144hd(s, rec, station, yr, mo, dy, hr, st); break;
        case Kind::samson: rdsams(s, rec, p.nread, yr, mo, dy, hr, st); break;
        case Kind::td3280:
            d3280h(s, date_part(rec), station, yr, mo, dy, st);
            hr = 0;
            break;
        }
        const bool by_date = s.asos.NASOSHR > counted;
        s.asos.NASOSHR = counted;
        if (st == 1) {
            p.say(p.key, "E43", "(' Error decoding file header information after (YYMMDD) ',I6.6,'; hour ',I2)",
                  {p.key, p.hour});
            istat = 1;
            return;
        }
        if (p.kind != Kind::td3280) {
            const bool earlier =
                yr < p.last_yr ||
                (yr == p.last_yr &&
                 (mo < p.last_mo || (mo == p.last_mo && (dy < p.last_dy || (dy == p.last_dy && hr <= p.last_hr)))));
            if (earlier) {
                p.say(common::day_key(yr, mo, dy), "E44",
                      "(1X,A8,' data is out-of-sequence at ','(Yr,Mn,Dy,Hr): ',4I4 )", {std::string_view(p.name), yr, mo, dy, hr});
                istat = 1;
                return;
            }
            p.last_yr = yr, p.last_mo = mo, p.last_dy = dy, p.last_hr = hr;
        }
        if (st == 2) {
            istat = 1;
            return;
        }

        p.key = common::day_key(yr, mo, dy);
        p.hour = hr;
        int yr4 = 0, ichr = 0;
        yr2toyr4(yr, yr4);
        const int jday = julian(yr4, mo, dy);
        chrond(s, PATHNM, yr, jday, ichr);
        if (ichr < 0) {
            p.say(p.key, "E40", "(' ERROR COMPUTING CHRONOLOGICAL DAY')");
            istat = 1;
            return;
        }
        if (p.kind == Kind::td3280 && p.pending) {
            const bool other_station = expected.find(station.substr(0, 5)) == std::string::npos;
            if (other_station || yr != c.IYEAR || mo != c.IMONTH || dy != c.IDAY) p.write(24, 'N', false);
            if (other_station) break;
        }
        c.IYEAR = yr, c.IMONTH = mo, c.IDAY = dy, c.IHOUR = hr;

        if (p.kind != Kind::samson) {
            if (station[0] == ' ') {
                p.say(p.key, "E44", "(' SURFACE Station ID read from file is blank!')");
                if (p.read_error()) return;
                continue;
            }
            const std::size_t len = std::min<std::size_t>(station.find(' '), 8);
            if (expected.find(station.substr(0, len)) == std::string::npos) continue;
        }
        p.last_station = station;
        p.last = {yr, mo, dy, hr, jday};
        if (!p.seen) {
            p.seen = true;
            p.first_station = station;
            p.first = p.last;
        }

        if (ichr < c.WINDOW_START) continue;
        if (ichr > c.WINDOW_END) return past_window(p, b, lrec, {yr, mo, dy, hr});
        if (hr == 1) {
            // A write refused on any file ends the extraction at the day's first hour.
            if (write_failed(s, MODNAM)) {
                istat = 1;
                return;
            }
            s.io.put(s.units.IPRT, "('+  Stage 1: Extracting surface data for month/day/year ',2(I2.2,'/'),I2.2)",
                     {mo, dy, yr});
        }

        // The values.
        switch (p.kind) {
        case Kind::cd144: d144lv(s, rec, st, p.key); break;
        case Kind::voksa: d028lv(s, rec, st, p.key); break;
        case Kind::samson: break;
        case Kind::td3280: d3280l(s, rec, st, p.key); break;
        }
        if (st == 1) {
            p.say(p.key, "E43", "(' ERROR decoding weather data')");
            istat = 1;
            return;
        }
        if (p.kind == Kind::td3280) {
            p.pending = true;
            continue;
        }
        p.write(1, s.asos.ASOSFLG, by_date);
    }
    end_of_file(p);
}

}  // namespace skyvan
