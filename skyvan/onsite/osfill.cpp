// The onsite observation reader: one observation, one line for each READ
// record, read in the declared layout into the read buffer.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/onsite/buffer.hpp"
#include "skyvan/onsite/stage.hpp"

namespace skyvan {

namespace {

// Limits both the lines skipped for one observation and, in the test in osfill, how many other
// lines may already have been counted when a line is skipped.
constexpr int MAX_SKIPPED = 3;
// Characters of a line kept for the messages, the header test and the count of decimal points; the
// values themselves are read from the whole line.
constexpr std::size_t BUFLEN = 500;

// READ records count from 1 and the array from 0. The clamp keeps a declared count within the
// OSDVAR and OSDLEV columns.
int items(const Onsite& o, int irec) { return std::clamp(o.OSDNUM[static_cast<std::size_t>(irec - 1)], 0, Onsite::MAXITEM); }

// The items of one line: the date items of READ record 1 as integers, the
// others as reals, each starting from the buffer's preset.
struct Line {
    std::vector<int> ints;
    std::vector<float> reals;
    // Number of leading items held in ints. It is nonzero for READ record 1 alone, so a date
    // variable on a later record is read as a real and rounded by date().
    int ndate = 0;

    Line(State& s, int irec)
    {
        const Onsite& o = s.onsite;
        const int n = items(o, irec);
        ndate = irec == 1 ? std::clamp(o.NDATE, 0, n) : 0;
        for (int j = 1; j <= n; ++j) {
            const int v = o.OSDVAR(irec, j);
            // The range test comes first because missing() is asked only about variables from HFLX
            // to OSMN; an item with any other number starts at 0 and distribute drops it.
            const float preset = v >= HFLX && v <= OSMN ? o.missing(v) : 0.0F;
            if (j <= ndate) ints.push_back(static_cast<int>(std::lround(preset)));
            else reals.push_back(preset);
        }
    }
    // The targets refer to the elements of ints and reals, so neither vector may grow while they
    // are in use. Integers go first because the date items lead the line, which keeps target k on
    // declared item k + 1.
    std::vector<platform::Target> targets()
    {
        std::vector<platform::Target> t;
        for (int& i : ints) t.emplace_back(i);
        for (float& r : reals) t.emplace_back(r);
        return t;
    }
    std::size_t size() const { return ints.size() + reals.size(); }
    // Item k (from 0) as a value, and as a date item.
    float value(std::size_t k) const { return k < ints.size() ? static_cast<float>(ints[k]) : reals[k - ints.size()]; }
    int date(std::size_t k) const { return k < ints.size() ? ints[k] : static_cast<int>(std::lround(value(k))); }
    // The values into the read buffer by variable and level.
    void distribute(State& s, int irec) const
    {
        Onsite& o = s.onsite;
        for (std::size_t k = 0; k < size(); ++k) {
            const int j = static_cast<int>(k) + 1;
            const int v = o.OSDVAR(irec, j), l = o.OSDLEV(irec, j);
            // An item outside the known variables, or a tower item with a level outside 1 to
            // MAXLEV, is read to keep its place in the line and then dropped, since the buffer has
            // no cell for it.
            if (v < HFLX || v > OSMN || (is_tower(v) && (l < 1 || l > Onsite::MAXLEV))) continue;
            if (is_date(v)) hour_date(o.buffer, v) = date(k);
            else hour_value(o.buffer, v, is_tower(v) ? l : 0) = value(k);
        }
    }
    // The sum of the first four date items (wide: four large values in a
    // damaged file do not overflow it).
    long long date_sum() const
    {
        long long sum = 0;
        for (std::size_t k = 0; k < std::min<std::size_t>(ints.size(), 4); ++k) sum += ints[k];
        return sum;
    }
};

// end_of_file arises here when a layout needs more lines than the file has left; osfill then
// decides by the READ record whether the data ended early.
enum class Outcome { read, end_of_file, error };

// One line read with the layout of READ record irec: a FREE line alone, a
// given layout from the line on (a "/" goes on to the next line).
Outcome read_line(State& s, int iunit, int irec, const std::string& line, Line& items)
{
    const std::string_view fmt = common::trimr(s.onsite.OSFRMT[static_cast<std::size_t>(irec - 1)]);
    std::vector<platform::Target> t = items.targets();
    platform::Status st = platform::Status::ok;
    if (common::triml(fmt) == "*") {
        platform::TextSource src(line);
        st = platform::read_list(t, src);
        return platform::ok(st) ? Outcome::read : Outcome::error;  // too few values included
    }
    const platform::Format* parsed = s.io.format(fmt, &st);
    if (!parsed) return Outcome::error;
    // The caller has already taken this line from the unit, so the unit steps back one line and
    // the layout reads it again, together with any lines that follow in it.
    if (!platform::ok(s.io.units.backspace(iunit))) return Outcome::error;
    st = s.io.read(iunit, *parsed, t);
    if (st == platform::Status::end_of_file) return Outcome::end_of_file;
    return platform::ok(st) ? Outcome::read : Outcome::error;
}

}  // namespace

// Reads one line on with the layout of READ record 1, leaving the read buffer and kount alone, so
// past_window can still name the observation before it. The line is used up, so call it only when
// no more observations will be read. On false, date may be partly filled.
bool next_observation_date(State& s, int iunit, std::array<int, 4>& date)
{
    const Onsite& o = s.onsite;
    std::string line;
    if (o.NREAD < 1 || !platform::ok(s.io.units.read_line(iunit, line))) return false;
    Line values(s, 1);
    if (read_line(s, iunit, 1, line, values) != Outcome::read) return false;
    constexpr std::array<int, 4> ITEMS = {OSYR, OSMO, OSDY, OSHR};
    std::array<bool, 4> set{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        const auto at = std::find(ITEMS.begin(), ITEMS.end(), o.OSDVAR(1, static_cast<int>(k) + 1));
        if (at == ITEMS.end()) continue;
        const auto i = static_cast<std::size_t>(at - ITEMS.begin());
        date[i] = values.date(k);
        // A date item equal to its missing code counts as absent, and so does one that READ record
        // 1 never declares, because its flag stays false.
        set[i] = static_cast<float>(date[i]) != o.OSQA(*at, 2);
    }
    return std::all_of(set.begin(), set.end(), [](bool b) { return b; });
}

// Fills the buffer from one line or layout per READ record. istat is 0 for a whole observation, 2
// for too many read errors, 3 for an end of file inside an observation and 4 for one between
// observations; osnext fails the stage on 2 and 3 and closes the last hour on 4. kount runs on
// from call to call.
void osfill(State& s, int ipath, int& kount, int iunit, int& istat)
{
    Onsite& o = s.onsite;
    const std::string_view path = pathwd(ipath);
    auto say = [&](long long key, std::string_view code, std::string_view fmt,
                   std::initializer_list<platform::Value> v = {}) {
        errhdl(s, key, path, code, "OSFILL  ", common::write_text<120>(s.io.formats, fmt, v).view());
    };
    auto end_of_data = [&](int irec) {
        if (irec == 1) {
            say(0, "I59", "(' EOF for ONSITE data after observation #:', I8)", {kount});
            istat = 4;
        } else {
            say(kount, "E56", "(' EOF encountered too soon with ONSITE data.')");
            istat = 3;
        }
    };
    istat = 0;
    // Variables that no READ record supplies keep these presets, so nothing carries over from the
    // previous observation.
    preset_hour(o, o.buffer);
    int skipped = 0;
    const int nread = std::clamp(o.NREAD, 0, Onsite::MAXREAD);
    for (int irec = 1; irec <= nread; ++irec) {
        std::string line, buf;
        Line values(s, irec);
        for (;;) {  // READ record irec, again after a line skipped
            line.clear();
            const platform::Status st = s.io.units.read_line(iunit, line);
            buf = common::fit(std::string_view(line).substr(0, std::min(line.size(), BUFLEN)), BUFLEN);
            ++kount;
            if (st == platform::Status::end_of_file) return end_of_data(irec);
            // Fresh presets for each attempt, so values left by a line that failed partway cannot
            // pass into the next one.
            values = Line(s, irec);
            const Outcome out = platform::ok(st) ? read_line(s, iunit, irec, line, values) : Outcome::error;
            if (out == Outcome::end_of_file) return end_of_data(irec);
            if (out == Outcome::read) {
                values.distribute(s, irec);
                if (irec != 1 || o.NDATE == 0 || values.date_sum() != 0) break;
                // Only the first line of the file can be a header here, and only with more than 9
                // characters of text. Its values are already in the buffer, but the next line read
                // fills the same items again.
                if (kount == 1 && common::trimr(buf).size() > 9) {
                    say(kount, "W52",
                        "(' All date variables = 0 for first record.',' Treated as ''header'' record and skipped.')");
                    ++skipped;
                    continue;
                }
                say(kount, "W52",
                    "(' All date variables = 0 for record # ',I6,'; possible blank record. Treated as end-of-file.')",
                    {kount});
                // The zeros go back to the missing codes, so the buffer does not hold them as a
                // date when the end of data is reported.
                for (int j = 1; j <= std::min(values.ndate, 4); ++j) {
                    const int v = o.OSDVAR(1, j);
                    if (is_date(v)) hour_date(o.buffer, v) = static_cast<int>(std::lround(o.OSQA(v, 2)));
                }
                return end_of_data(1);
            }
            // A line that cannot be read: skipped near the top of the file.
            const int k = skipped + 1;
            // kount - k is the number of lines counted that were not skipped in this call. A first
            // bad line at kount 4 gives 4 - 1 = 3 and is skipped; at kount 5 it gives 4 and ends
            // the read with istat 2. A fourth skip in one call is refused too.
            const bool skip = k <= MAX_SKIPPED && kount - k <= MAX_SKIPPED;
            const std::string_view code = skip ? "W52" : "E52";
            say(kount, code,
                "(' Error reading ONSITE record #',I6,'; Dates are read as INT, ','data variables read as REAL.')",
                {kount});
            const std::string fmt(common::trimr(o.OSFRMT[static_cast<std::size_t>(irec - 1)]));
            say(kount, code, "('  Read#',I3,'; #Flds=',I2,'; Format: ',A90)",
                {irec, items(o, irec), std::string_view(common::fit(fmt, 90))});
            if (fmt.size() > 90) say(kount, code, "('  Format (cont.): ',A)", {std::string_view(fmt).substr(90)});
            // The label takes 10 characters, so 110 of the record fill the 120 of a message.
            say(kount, code, "('  Record: ',A)", {std::string_view(buf).substr(0, 110)});
            if (!skip) {
                say(kount, "E52",
                    "(' Exceeded limit for ONSITE READ errors (',I2,') or error READing non-''header'' record within ',"
                    "'data file.')",
                    {MAX_SKIPPED});
                istat = 2;
                return;
            }
            say(kount, "W52",
                "('  Max # of READ errors (',I2,') allowed',' for ONSITE data file ''headers'' NOT exceeded.',"
                "' Record skipped.')",
                {MAX_SKIPPED});
            skipped = k;
        }
        // The checks below only warn and never change a value; for a pathway other than ONSITE the
        // reading is all that is done.
        if (ipath != ONSITE) continue;
        // The decimal points of the line against its reals, and against
        // those of the observation before.
        const int ndec = static_cast<int>(std::count(buf.begin(), buf.end(), '.'));
        const int nvar = static_cast<int>(values.reals.size());
        auto data_line = [&] {
            say(kount, "W52", "('  Read#',I3,';  Data: ',A)", {irec, std::string_view(buf).substr(0, 100)});
        };
        // Five reals on a line with four points give the warning. The flag lives in Onsite, so it
        // is given once and not for each observation.
        if (nvar > ndec && !o.L_DECMISMATCH) {
            say(kount, "W52",
                "(' Some REALs do not have decimals;  ','Extracted data should be verified. ','NumVar =', I2, "
                "'; NumDec =', I2)",
                {nvar, ndec});
            data_line();
            o.L_DECMISMATCH = true;
        }
        // Counts are kept for READ records 1 and 2 alone, each with its own flag, since their
        // lines may hold different numbers of reals.
        if (irec > 2) continue;
        int& nsav = irec == 1 ? o.NSAV : o.NSAV2;
        bool& varies = irec == 1 ? o.L_DECVARIES : o.L_DECVARIES2;
        // A saved count of 0 means there is nothing to compare with, as on the first observation.
        // After a line with 5 points, one with 4 warns, once for each of the two records.
        if (nsav != 0 && nsav != ndec && !varies) {
            say(kount, "W52",
                "(' Number of REALs with decimals varies; ','Extracted data may be suspect! ','NumOld =', I2, "
                "'; NumNew =', I2)",
                {nsav, ndec});
            data_line();
            varies = true;
        }
        nsav = ndec;
    }
}

}  // namespace skyvan
