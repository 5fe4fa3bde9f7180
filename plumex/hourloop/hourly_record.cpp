#include "common/date_key.hpp"
#include "plumex/hourloop/hourly_record.hpp"

#include <string>

#include "plumex/met/meset.hpp"

namespace plumex {

platform::Status read_hourly_record(State& s, int unit, const platform::Format* fmt,
                                    std::span<const platform::Target> items)
{
    if (fmt) return s.io.read(unit, *fmt, items);
    return s.io.read_list(unit, items);
}

long long record_date(const State& s, int year, int month, int day, int hour)
{
    return common::date_key(full_year(s, year), month, day, hour);
}

Text<5> sector_label(int isec) { return Text<5>("SECT" + std::to_string(isec)); }

}  // namespace plumex
