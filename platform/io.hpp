// Formatted reads and writes on numbered units: the unit table and the
// format cache of one run, together.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/format.hpp"
#include "platform/runfiles.hpp"
#include "platform/units.hpp"

namespace platform {

// The unit number that stands for the screen (standard output); it needs
// no open.
inline constexpr int screen_unit = 6;

class Io {
public:
    Units units;
    FormatCache formats;
    // The run's inputs and outputs, held on units of this table.
    RunFiles files{units};

    // One formatted write statement on a unit: the records that the items
    // make under fmt. The screen unit writes to standard output.
    Status write(int unit, std::string_view fmt, std::initializer_list<Value> items = {});
    Status write(int unit, const Format& fmt, std::span<const Value> items);
    // Records already formatted (each ended by '\n'), as write makes them.
    Status write_text(int unit, std::string_view records);

    // The same writes for the lines of a report or the records of a result
    // file, where the caller has nothing to do about a failure on the spot:
    // a write the system refuses is recorded on the unit (it refuses every
    // later read and write) and in Units::first_write_error, which each
    // program reports at the end of its run, failing the run. A format
    // text that does not parse, an item that does not suit its descriptor
    // (asterisks in its field) or a unit with no file are faults of the
    // calling code, as they are where write is used, not of the run.
    void put(int unit, std::string_view fmt, std::initializer_list<Value> items = {})
    {
        ignore(write(unit, fmt, items), "recorded on the unit");
    }
    void put(int unit, const Format& fmt, std::span<const Value> items)
    {
        ignore(write(unit, fmt, items), "recorded on the unit");
    }
    void put_text(int unit, std::string_view records)
    {
        ignore(write_text(unit, records), "recorded on the unit");
    }

    // One formatted read statement from a unit.
    Status read(int unit, std::string_view fmt, std::initializer_list<Target> items);
    Status read(int unit, const Format& fmt, std::span<const Target> items);

    // One free-format read statement from a unit.
    Status read_list(int unit, std::initializer_list<Target> items);
    Status read_list(int unit, std::span<const Target> items);

    // The parsed format of a text, from the cache.
    const Format* format(std::string_view fmt, Status* st = nullptr) {
        return formats.get(fmt, st);
    }

private:
    std::string out_;  // reused record buffer
};

}  // namespace platform
