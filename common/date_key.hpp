// Date keys: a date as one number, YYYYMMDDHH for an hour and YYYYMMDD for a
// day (YYMMDDHH and YYMMDD when the year is given with two digits), as the
// programs order, compare and print their dates. The fields are taken wide
// and the key is held within the integer range: a damaged record whose
// month or day is far out of range gives the nearest end of the range (a
// date no record has), never an overflow or a wrapped value.
#pragma once

#include "common/nint.hpp"

namespace common {

// year * 1000000 + month * 10000 + day * 100 + hour.
inline int date_key(long long year, long long month, long long day, long long hour)
{
    // Each field is first held to the integers, so that the sum is exact.
    const long long k = clamp_to_int(year) * 1000000LL + clamp_to_int(month) * 10000LL +
                        clamp_to_int(day) * 100LL + clamp_to_int(hour);
    return clamp_to_int(k);
}

// year * 10000 + month * 100 + day.
inline int day_key(long long year, long long month, long long day)
{
    const long long k = clamp_to_int(year) * 10000LL + clamp_to_int(month) * 100LL + clamp_to_int(day);
    return clamp_to_int(k);
}

// A day key and an hour as the hour's key: day * 100 + hour.
inline int hour_key(long long day, long long hour)
{
    return clamp_to_int(clamp_to_int(day) * 100LL + clamp_to_int(hour));
}

}  // namespace common
