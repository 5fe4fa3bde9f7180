/*
 * Reads one record of a sector's hourly file, through a parsed format or as free-format values,
 * and turns its date fields into a key to compare and its sector into a label.
 */
#include "common/date_key.hpp"
#include "plumex/hourloop/hourly_record.hpp"

#include <string>

#include "plumex/met/meset.hpp"
#include "plumex/met/metrec.hpp"

namespace plumex {

platform::Status read_hourly_record(State& s, int unit, const platform::Format* fmt,
                                    std::span<const platform::Target> items)
{
    if (fmt) return s.io.read(unit, *fmt, items);
    std::string line;
    do {
        const platform::Status st = read_value_line(s.io.units, unit, line);
        if (!platform::ok(st)) return st;
    } while (count_fields(line) == 0);
    const platform::Status st = read_record_values(line, items);
    // A short line still succeeds: in bgext an omitted concentration stays at -99 and counts as
    // missing.
    return st == platform::Status::end_of_record ? platform::Status::ok : st;
}

long long record_date(const State& s, int year, int month, int day, int hour)
{
    return common::date_key(full_year(s, year), month, day, hour);
}

Text<5> sector_label(int isec) { return Text<5>("SECT" + std::to_string(isec)); }

}  // namespace plumex
