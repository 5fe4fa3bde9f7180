// Internal writes into fixed-length texts: the record of a write under a
// run-time format, cut or blank-padded to the text's length N, returned by
// value, so that two details built in one expression never share a buffer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text.hpp"
#include "platform/format.hpp"

namespace common {

// The record that items make under fmt, as a text of N characters; the
// status of the write (end_of_record when the record is longer than N) goes
// to *st when given.
template <std::size_t N>
Text<N> write_text(platform::FormatCache& cache, std::string_view fmt,
                   std::initializer_list<platform::Value> items, platform::Status* st = nullptr)
{
    std::string buf;
    const platform::Status r = platform::write_internal(cache, buf, N, fmt, items);
    if (st) *st = r;
    return Text<N>(buf);
}

}  // namespace common
