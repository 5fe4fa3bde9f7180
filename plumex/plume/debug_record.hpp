// Writing the model's debug records: the formats parsed at start-up
// (debug_formats.hpp), the records through the Work's sink, so that they
// reach their files in the order they were raised.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "platform/format.hpp"
#include "plumex/framework/debug_formats.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The records that items make under format f, for unit.
inline void dbg_rec(const State& s, Sink& sink, int unit, DebugFormat f, std::span<const platform::Value> items)
{
    if (const platform::Format* fmt = debug_format(s, f))
        platform::ignore(sink.record(unit, *fmt, items),
                         "a debug format of the program's own; the flush checks the write");
}

inline void dbg_rec(const State& s, Sink& sink, int unit, DebugFormat f,
                    std::initializer_list<platform::Value> items = {})
{
    dbg_rec(s, sink, unit, f, std::span<const platform::Value>(items.begin(), items.size()));
}

// The free-format record of items appended to text (with its line end).
inline void free_line(std::string& text, std::initializer_list<platform::Value> items)
{
    platform::write_list(std::span<const platform::Value>(items.begin(), items.size()), text);
}

// The text of the one record that items make under f, without its line
// end (a message detail).
inline std::string dbg_text(const State& s, DebugFormat f, std::initializer_list<platform::Value> items)
{
    std::string out;
    if (const platform::Format* fmt = debug_format(s, f)) {
        platform::ignore(platform::write_formatted(*fmt, std::span<const platform::Value>(items.begin(), items.size()), out),
                         "a debug format of the program's own");
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace plumex
