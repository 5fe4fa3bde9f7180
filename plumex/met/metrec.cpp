/*
 * Serves met records one line at a time through the shared buffer METREC, and turns a record's
 * text into values. A read takes a record held for its unit first and goes to the file only when
 * there is none, so code that looks ahead can give a record back. Values are parsed from the
 * buffered text alone, after its fields are counted. Each read overwrites METREC, so a caller must
 * use or hold its record before the next one.
 */
#include "plumex/met/metrec.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace plumex {

namespace {

constexpr std::size_t HEADER_LENGTH = 256;  // what a header search looks at

bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The one record of a read: a second record is never given.
class OneRecord final : public platform::RecordSource {
public:
    explicit OneRecord(std::string_view record) : record_(record) {}
    platform::Status next(std::string_view& record) override
    {
        // Ends a list read that wants more items than the record has, instead of letting it run on
        // into another line.
        if (given_) return platform::Status::end_of_record;
        given_ = true;
        record = record_;
        return platform::Status::ok;
    }

private:
    std::string_view record_;
    bool given_ = false;
};

}  // namespace

void hold_met_record(State& s, int unit) { s.met.HELD.emplace_back(unit, s.met.METREC); }

platform::Status read_value_line(platform::Units& units, int unit, std::string& rec)
{
    // The one character beyond the limit shows whether the line was longer.
    const platform::Status st = units.read_line(unit, rec, MET_RECORD_LENGTH + 1);
    if (!platform::ok(st) || rec.size() <= MET_RECORD_LENGTH) return st;
    // A longer line: the kept part ends at a separator, so that a value at
    // the limit is not taken cut short.
    std::size_t end = MET_RECORD_LENGTH;
    // A value at indexes 508 to 514 moves end back to 508; a separator at 512 keeps all 512
    // characters. Text without a separator leaves an empty record.
    if (!is_separator(rec[end])) {
        while (end > 0 && !is_separator(rec[end - 1])) --end;
    }
    rec.resize(end);
    return st;
}

platform::Status read_met_record(State& s, int unit)
{
    std::string& rec = s.met.METREC;
    std::vector<std::pair<int, std::string>>& held = s.met.HELD;
    // The search runs from the front, so records held for one unit return in the order they were
    // held.
    for (auto h = held.begin(); h != held.end(); ++h) {
        if (h->first != unit) continue;
        rec = std::move(h->second);
        held.erase(h);
        return platform::Status::ok;
    }
    return read_value_line(s.io.units, unit, rec);
}

platform::Status read_value_record(State& s, int unit)
{
    for (;;) {
        const platform::Status st = read_met_record(s, unit);
        if (!platform::ok(st) || count_fields(s.met.METREC) > 0) return st;
    }
}

bool holds_another_record(State& s, int unit)
{
    // This replaces METREC, and blank records passed over are not held.
    const platform::Status st = read_value_record(s, unit);
    if (st == platform::Status::end_of_file) return false;
    if (platform::ok(st)) hold_met_record(s, unit);
    return true;
}

int count_fields(std::string_view text)
{
    int n = 0;
    bool in_field = false;
    for (const char c : text) {
        const bool sep = is_separator(c);
        // Counts only field starts, so "1,,2" has two fields.
        if (!sep && !in_field) ++n;
        in_field = !sep;
    }
    return n;
}

platform::Status read_record_values(std::string_view record,
                                    std::span<const platform::Target> items)
{
    OneRecord src(record);
    return platform::read_list(items, src);
}

bool is_header_record(std::string_view record)
{
    return record.substr(0, HEADER_LENGTH).find(':') != std::string_view::npos;
}

SurfaceValues read_surface_values(State& s, int& jday)
{
    Met& m = s.met;
    if (count_fields(m.METREC) < (deposition_run(s) ? 25 : 20)) return SurfaceValues::too_few;
    // Cleared first, since a short record would leave the previous hour's values here. IPCODE and
    // PRATE, items 21 and 22, are cleared by metext before its call.
    m.RH = m.SFCP = 0.0;
    m.NCLOUD = 0;
    const std::array<platform::Target, 25> items = {
        m.IYEAR, m.IMONTH, m.IDAY,   jday,   m.IHOUR, m.SFCHF, m.USTAR,  m.WSTAR,  m.VPTGZI,
        m.ZICONV, m.ZIMECH, m.OBULEN, m.SFCZ0, m.BOWEN, m.ALBEDO, m.UREF, m.WDREF, m.UREFHT,
        m.TA,     m.TREFHT, m.IPCODE, m.PRATE, m.RH,    m.SFCP,   m.NCLOUD};
    const platform::Status st = read_record_values(m.METREC, items);
    // A record of 20 to 24 values ends before the items: what it lacks stays 0.
    if (st != platform::Status::ok && st != platform::Status::end_of_record) return SurfaceValues::bad_value;
    return SurfaceValues::ok;
}

}  // namespace plumex
