// Command line and clock.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/status.hpp"

namespace platform {

// The program's command-line arguments, without the program name.
class CommandLine {
public:
    CommandLine(int argc, char** argv);
    explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}
    int count() const { return static_cast<int>(args_.size()); }
    // Argument n, counted from 1; not_found when there is none.
    Status get(int n, std::string& value) const;
    // The same into a text of room characters: a longer argument is cut to
    // them and returns end_of_record.
    Status get(int n, std::string& value, std::size_t room) const;

private:
    std::vector<std::string> args_;
};

// A local date and time of day to the millisecond.
struct ClockReading {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

ClockReading read_clock();

// "MM/DD/YY" and "HH:MM:SS" of a reading, as report headers print them.
std::string run_date_text(const ClockReading& c);
std::string run_time_text(const ClockReading& c);

// "YYYYMMDD" and "hhmmss.sss" of a reading, the pieces of time-stamped
// file names.
std::string date_stamp(const ClockReading& c);
std::string time_stamp(const ClockReading& c);

}  // namespace platform
