/*
 * Moves one observation at a time between the data files and the onsite day arrays. osfill2 reads
 * it with the user's formats into the read buffer, and osswap copies that buffer into a slot of
 * the day arrays. osdump writes a slot to the merged file in a fixed layout, and osread brings it
 * back into the read buffer. The merged lines carry no variable names, so osdump and osread depend
 * on the same READ lists in the same order; a change to the layout on one side must be made on the
 * other.
 */
#include "skyvan/onsite/merged.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

// The limit holds within one observation, as osfill2 starts its error count afresh on each call.
constexpr int MAX_READ_ERRORS = 3;
// A list longer than one line runs on to the next by format reversion, so 8 values take two lines
// of 6 and 2.
constexpr std::string_view DATES = "(8(I8,1X))";
constexpr std::string_view VALUES = "(6(F14.6,1X))";
// One field of each.
constexpr std::string_view DATE_FIELD = "(I8)";
// The widths must stay those of DATES and VALUES, since osfill2 tests with these whether an item
// will fit when osdump writes it. F14.6 leaves seven places before the point: 9999999 fits,
// 12345678 does not.
constexpr std::string_view VALUE_FIELD = "(F14.6)";

// An item's place exists: a variable 1 to 56, a tower variable with a
// level 1 to 50.
bool placed(int v, int lev) { return v >= HFLX && v <= OSMN && (!is_tower(v) || (lev >= 1 && lev <= Onsite::MAXLEV)); }

// The clamp matters because osdtcd leaves a count above MAXITEM in place after it refuses a card.
int items(const State& s, int irec)
{
    return std::clamp(s.onsite.OSDNUM[static_cast<std::size_t>(irec - 1)], 0, Onsite::MAXITEM);
}

// One READ record's items: each as an integer or a real, read into its own
// slot and then put in its place in the hour.
struct Items {
    // All the lists have one entry per item, so one index serves them all; integer tells which of
    // ival and rval holds the value.
    std::vector<int> var, lev, ival;
    std::vector<float> rval;
    std::vector<bool> integer;

    // The items of READ record irec taken from hour h; date items as
    // integers when dates_as_int.
    Items(State& s, Onsite::Hour& h, int irec, bool dates_as_int, int first, int last)
    {
        for (int i = first; i <= last; ++i) {
            const int v = s.onsite.OSDVAR(irec, i), l = s.onsite.OSDLEV(irec, i);
            var.push_back(v);
            lev.push_back(l);
            const bool as_int = dates_as_int && is_date(v);
            integer.push_back(as_int);
            // Slots start with the hour's present values, so an item that a failed read does not
            // reach is put back unchanged. An item without a valid place gets 0 but still takes up
            // its field, which keeps the later items aligned.
            ival.push_back(as_int && placed(v, l) ? hour_date(h, v) : 0);
            rval.push_back(!placed(v, l) ? 0.0F : is_date(v) ? static_cast<float>(hour_date(h, v))
                                                              : hour_value(h, v, l));
        }
    }
    // The targets refer to the slots of this object, so it must outlive the read and its lists
    // must not grow in between.
    std::vector<platform::Target> targets()
    {
        std::vector<platform::Target> t;
        for (std::size_t i = 0; i < var.size(); ++i) {
            if (integer[i]) t.emplace_back(ival[i]);
            else t.emplace_back(rval[i]);
        }
        return t;
    }
    // Items are stored in list order, so a variable named twice keeps the later value. A date that
    // was read as a real is rounded to the nearest integer.
    void put(Onsite::Hour& h) const
    {
        for (std::size_t i = 0; i < var.size(); ++i) {
            const int v = var[i], l = lev[i];
            if (!placed(v, l)) continue;
            if (is_date(v)) hour_date(h, v) = integer[i] ? ival[i] : nint(rval[i]);
            else hour_value(h, v, l) = rval[i];
        }
    }
};

platform::Status read_with(State& s, int unit, std::string_view fmt, std::vector<platform::Target> t)
{
    const std::string_view f = common::trimr(fmt);
    if (common::triml(f) == "*") return s.io.read_list(unit, t);
    platform::Status st = platform::Status::ok;
    const platform::Format* parsed = s.io.format(f, &st);
    // A format that cannot be parsed comes back as a status, so osfill2 counts it as a read error
    // of that record.
    if (!parsed) return platform::Status::bad_format;
    return s.io.read(unit, *parsed, t);
}

platform::Status write_with(State& s, int unit, std::string_view fmt, const std::vector<platform::Value>& v)
{
    platform::Status st = platform::Status::ok;
    const platform::Format* parsed = s.io.format(fmt, &st);
    if (!parsed) return platform::Status::bad_format;
    return s.io.write(unit, *parsed, v);
}

// The number of date and time items that READ record 1 declares.
int date_items(const State& s)
{
    // osread takes this many items from the front of record 1 as its dates, so the READ list must
    // name the dates ahead of the other variables.
    int n = 0;
    for (int i = 1; i <= items(s, 1); ++i) n += is_date(s.onsite.OSDVAR(1, i)) ? 1 : 0;
    return n;
}

}  // namespace

// Reads the next observation, one file record or more for each READ record, into the read buffer.
// istat is 0 when all went well, 1 after a read error or a refused field, 2 after too many errors,
// 3 at end of file before any observation and 4 at end of file after one.
void osfill2(State& s, int ipath, int& kount, int iunit, int& istat)
{
    const std::string_view path = pathwd(ipath);
    auto say = [&](std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> v) {
        errhdl(s, kount, path, code, "OSFILL2 ", common::write_text<200>(s.io.formats, fmt, v).view());
    };
    auto end_of_file = [&] {
        say("I59", "(' EOF for ONSITE data after observation #:', I8)", {kount});
        if (kount == 0) {
            say("E56", "(' EOF encountered too soon with ONSITE data.')", {});
            istat = 3;
        } else {
            istat = 4;
        }
    };
    int errors = 0;
    // A READ record that could not be read; false once too many.
    auto read_error = [&](int irec) {
        // The first three errors return true and reading goes on with the next READ record, istat
        // staying 1. The fourth sets istat 2 and ends the call.
        ++errors;
        istat = 1;
        say("E52", "(' Error reading ONSITE record #',I6,'; Dates are read as INT, ','data variables read as REAL.')",
            {kount});
        const std::string fmt(common::trimr(s.onsite.OSFRMT[static_cast<std::size_t>(irec - 1)]));
        const std::string first = common::fit(fmt, 90);
        say("E52", "('  Read#',I3,'; #Flds=',I2,'; Format: ',A90)", {irec, items(s, irec), std::string_view(first)});
        if (fmt.size() > 90) say("E52", "('  Format (cont.): ',A)", {std::string_view(fmt).substr(90)});
        if (errors <= MAX_READ_ERRORS) return true;
        say("E52",
            "(' Exceeded limit for ONSITE data READ errors (',I2,') or error READing non-''header'' record within ',"
            "'data file.')",
            {MAX_READ_ERRORS});
        istat = 2;
        return false;
    };

    istat = 0;
    Onsite::Hour& buffer = s.onsite.buffer;
    // Variables that no READ record names, or that a failed read leaves untouched, thus stay
    // missing instead of keeping the previous observation's values.
    preset_hour(s.onsite, buffer);
    // An item that the merged file's field cannot hold (a QAOUT field
    // wider than it, or a damaged one): a value is made missing with W64,
    // so that the merged file stays readable; a date or time item, which
    // places the hour, refuses the hour with E64, as does a value whose
    // missing code cannot be held either.
    auto merged_field = [&](int irec, int v, int lev) {
        const Onsite& o = s.onsite;
        std::string what;
        bool refused = true;
        if (is_date(v)) {
            const int x = hour_date(buffer, v);
            if (fits(s, DATE_FIELD, x)) return;
            what = common::triml(common::write_text<40>(s.io.formats, "(I11)", {x}).view());
        } else {
            float& x = hour_value(buffer, v, lev);
            if (fits(s, VALUE_FIELD, x)) return;
            what = common::triml(common::write_text<40>(s.io.formats, "(ES12.5)", {x}).view());
            // The code is put in first and then tested itself, because a user's missing code may
            // be too wide for F14.6 as well.
            x = is_tower(v) ? o.OSQA(v, 2) : o.missing(v);
            refused = !fits(s, VALUE_FIELD, x);
        }
        const std::string name = item_name(v, lev);
        const std::string head = std::string(common::trimr(
            common::write_text<80>(s.io.formats, "(' ONSITE QAOUT obs. #',I6,', READ record ',I2,': ',A,' = ',A)",
                                   {kount, irec, std::string_view(name), std::string_view(what)})
                .view()));
        if (!refused) {
            say("W64", "(A,A)", {std::string_view(head), " too wide for the merged file; set missing"});
            // istat is left alone here: the hour stays usable with this one value missing.
            return;
        }
        say("E64", "(A,A)", {std::string_view(head), is_date(v) ? " too wide for the merged file"
                                                                 : " and its missing code too wide for the merged file"});
        istat = 1;
    };
    const int nread = std::clamp(s.onsite.NREAD, 0, Onsite::MAXREAD);
    for (int irec = 1; irec <= nread; ++irec) {
        // Only in record 1 are dates read as integers. A date item in a later record is read as a
        // real, so the user's format needs a real field for it there.
        Items it(s, buffer, irec, irec == 1, 1, items(s, irec));
        const platform::Status st = read_with(s, iunit, s.onsite.OSFRMT[static_cast<std::size_t>(irec - 1)], it.targets());
        if (st == platform::Status::end_of_file) return end_of_file();
        it.put(buffer);
        if (irec == 1) {
            // kount numbers observations, not file records, hence the step at READ record 1 alone.
            ++kount;
            if (platform::ok(st)) {
                long long sum = 0;  // wide: large values in a damaged file
                int seen = 0;
                // Up to four date items are summed to detect a blank line, whose integer fields
                // read as zero. Hour 0 alone does not trigger it: 15, 7, 88 and 0 sum to 110.
                for (std::size_t i = 0; i < it.var.size() && seen < 4; ++i) {
                    if (!is_date(it.var[i])) continue;
                    sum += it.ival[i];
                    ++seen;
                }
                if (seen > 0 && sum == 0) {
                    say("W52",
                        "(' All date variables = 0 for record # ',I6,'; possible blank record. Treated as "
                        "end-of-file.')",
                        {kount});
                    return end_of_file();
                }
            }
        }
        // The check runs after a failed read too, on whatever put has stored, so both kinds of
        // error can be reported for one record.
        for (std::size_t i = 0; i < it.var.size(); ++i) {
            if (placed(it.var[i], it.lev[i])) merged_field(irec, it.var[i], it.lev[i]);
        }
        if (!platform::ok(st) && !read_error(irec)) return;
    }
}

// Does a trial write of v into a string. A format that cannot be parsed or a write that fails also
// counts as not fitting.
bool fits(State& s, std::string_view fmt, const platform::Value& v)
{
    const platform::Format* f = s.io.format(fmt);
    if (f == nullptr) return false;
    std::string out;
    bool overflowed = false;
    const platform::Value one[1] = {v};
    return platform::ok(platform::write_formatted(*f, one, out, &overflowed)) && !overflowed;
}

// Copies the read buffer into one slot of the day arrays. The tower is copied up to NLEV, so
// higher levels of the slot keep what they held.
void osswap(State& s, int slot)
{
    Onsite& o = s.onsite;
    Onsite::Hour& h = o.buffer;
    o.OSDAY(slot) = hour_date(h, OSDY);
    o.OSMON(slot) = hour_date(h, OSMO);
    o.OSYR(slot) = hour_date(h, OSYR);
    o.OSHOUR(slot) = hour_date(h, OSHR);
    o.OSMINUTE(slot) = hour_date(h, OSMN);
    for (int v = HFLX; v <= US03; ++v) o.OSSOBS(slot, v) = hour_value(h, v, 0);
    for (int v = PRCP; v <= SF_LAST; ++v) o.OSSURF(slot, v) = hour_value(h, v, 0);
    for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
        for (int l = 1; l <= std::min(o.NLEV, Onsite::MAXLEV); ++l) o.OSVOBS(slot, l, tower_var(v)) = hour_value(h, v, l);
    }
}

void osdump(State& s, long long key, int slot, int& iflag)
{
    // iflag is -1 after a failed write, so later calls do nothing and the error is reported once.
    if (iflag == -1) return;
    Onsite& o = s.onsite;
    // The slot is gathered in staged and not in the read buffer, which may hold an observation
    // still to be used.
    Onsite::Hour& r = o.staged;
    hour_date(r, OSDY) = o.OSDAY(slot);
    hour_date(r, OSMO) = o.OSMON(slot);
    hour_date(r, OSYR) = o.OSYR(slot);
    hour_date(r, OSHR) = o.OSHOUR(slot);
    hour_date(r, OSMN) = o.OSMINUTE(slot);
    for (int v = HFLX; v <= US03; ++v) hour_value(r, v, 0) = o.OSSOBS(slot, v);
    for (int v = PRCP; v <= SF_LAST; ++v) hour_value(r, v, 0) = o.OSSURF(slot, v);
    for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
        for (int l = 1; l <= std::min(o.NLEV, Onsite::MAXLEV); ++l) hour_value(r, v, l) = o.OSVOBS(slot, l, tower_var(v));
    }
    const int unit = s.units.MERGED;
    bool failed = false;
    const int nread = std::clamp(o.NREAD, 0, Onsite::MAXREAD);
    for (int irec = 1; irec <= nread && !failed; ++irec) {
        // Integers go out on date lines ahead of the values. Date items of later READ records are
        // not integers here and are written among the values, which is how osread reads them.
        const Items it(s, r, irec, irec == 1, 1, items(s, irec));
        std::vector<platform::Value> dates, values;
        for (std::size_t i = 0; i < it.var.size(); ++i) {
            if (it.integer[i]) dates.emplace_back(it.ival[i]);
            else values.emplace_back(it.rval[i]);
        }
        if (!dates.empty()) failed = !platform::ok(write_with(s, unit, DATES, dates));
        if (!values.empty() && !failed) failed = !platform::ok(write_with(s, unit, VALUES, values));
    }
    if (failed) {
        errhdl(s, key, "MERGE", "E65", "OSDUMP  ", " ERROR WRITING ONSITE DATA RECORD");
        iflag = -1;
    }
}

// Reads one merged observation into the read buffer and gives its hour in ihour. istat is 2 on
// success, 1 on an error and 3 at end of file, also when the file ends partway through the
// observation; the buffer is then only partly filled.
void osread(State& s, int ipath, long long key, int& ihour, int& istat)
{
    Onsite& o = s.onsite;
    Onsite::Hour& h = o.buffer;
    const std::string_view path = pathwd(ipath);
    auto error = [&](std::string_view code, const std::string& text) { errhdl(s, key, path, code, "OSREAD  ", text); };
    const int unit = s.units.MERGED;
    preset_hour(o, h);
    // READ record 1: its date and time items, then its other items.
    const int n1 = items(s, 1), nd = std::min(date_items(s), n1);
    // Both lists load their starting values from the hour, so they must be built after
    // preset_hour. The two reads follow the separate date and value lines that osdump writes.
    Items dates(s, h, 1, true, 1, nd);
    Items rest(s, h, 1, true, nd + 1, n1);
    platform::Status st = read_with(s, unit, DATES, dates.targets());
    if (platform::ok(st) && !rest.var.empty()) st = read_with(s, unit, VALUES, rest.targets());
    if (st == platform::Status::end_of_file) {
        istat = 3;
        return;
    }
    if (!platform::ok(st)) {
        error("E73", " ERROR reading first MERGE'd ONSITE data record!");
        istat = 1;
        return;
    }
    dates.put(h);
    rest.put(h);
    ihour = hour_date(h, OSHR);
    // The missing code is tested ahead of the range, since it would normally fail the range too
    // and get the less exact message.
    if (ihour == nint(o.missing(OSHR))) {
        error("E76", " HOUR IS DEFINED AS MISSING");
        istat = 1;
        return;
    }
    // Hour 0 is refused; midnight has to come as 24.
    if (ihour < 1 || ihour > 24) {
        error("E74", " OS DATA NOT ON 1 - 24 HOUR CLOCK");
        istat = 1;
        return;
    }
    if (o.OSAVG == 1) hour_date(h, OSMN) = nint(o.missing(OSMN));
    const int nread = std::clamp(o.NREAD, 0, Onsite::MAXREAD);
    for (int irec = 2; irec <= nread; ++irec) {
        Items it(s, h, irec, false, 1, items(s, irec));
        st = read_with(s, unit, VALUES, it.targets());
        if (st == platform::Status::end_of_file) {
            istat = 3;
            return;
        }
        if (!platform::ok(st)) {
            error("E73", std::string(common::write_text<80>(
                                     s.io.formats, "(' ERROR READING MERGED ONSITE DATA RECORD #', I2.2)", {irec})
                                     .view()));
            istat = 1;
            return;
        }
        it.put(h);
    }
    istat = 2;
}

}  // namespace skyvan
