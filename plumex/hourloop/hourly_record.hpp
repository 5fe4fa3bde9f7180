// What the readers of the hourly background and ozone files share: one
// record of a sector's file, its date, and the sector's label in messages.
#pragma once

#include <span>

#include "platform/format.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// One record of the file on unit into items: with the format parsed at
// setup, or free-format when fmt is nullptr. A free-format record is one
// line: a line that ends before the items leaves the items after its last
// field as they were (a value left out is the hour's missing value), and
// never takes the next line's fields; a line without a field is no record
// and is passed over.
platform::Status read_hourly_record(State& s, int unit, const platform::Format* fmt,
                                    std::span<const platform::Target> items);

// The date YYYYMMDDHH of a record's fields, its year widened with the
// two-digit-year window. Wide enough for a year field of any size.
long long record_date(const State& s, int year, int month, int day, int hour);

// "SECT" and the sector's digit.
Text<5> sector_label(int isec);

}  // namespace plumex
