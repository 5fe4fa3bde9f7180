/*
 * Holds the command-line arguments and reads the local clock. The text functions take a
 * ClockReading instead of reading the clock themselves, so a caller that passes one reading to
 * several of them gets a date and time that belong together.
 */
#include "platform/system.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

CommandLine::CommandLine(int argc, char** argv)
{
    // Starts at 1 to skip the program name; a null pointer becomes an empty argument, so later
    // arguments keep their numbers.
    for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i] ? argv[i] : "");
}

Status CommandLine::get(int n, std::string& value) const
{
    if (n < 1 || n > count()) return Status::not_found;
    value = args_[static_cast<std::size_t>(n - 1)];
    return Status::ok;
}

Status CommandLine::get(int n, std::string& value, std::size_t room) const
{
    Status st = get(n, value);
    if (!ok(st)) return st;
    // With room 4, "abcdef" gives "abcd" and end_of_record; an argument of exactly 4 characters is
    // returned whole with ok.
    if (value.size() > room) {
        value.resize(room);
        return Status::end_of_record;
    }
    return Status::ok;
}

ClockReading read_clock()
{
    using namespace std::chrono;
    // One reading of the clock gives both the seconds and the milliseconds,
    // so that they cannot disagree across a second boundary.
    const auto now = system_clock::now();
    // Rounding down keeps the remainder below between 0 and 999 milliseconds, even for a time
    // before the epoch.
    const auto secs = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(secs);
    std::tm tm{};
    localtime_r(&t, &tm);
    ClockReading c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    c.millisecond = static_cast<int>(duration_cast<milliseconds>(now - secs).count());
    return c;
}

namespace {

// The three two-digit fields a, b, c joined by sep.
std::string three_fields(int a, int b, int c, char sep)
{
    char buf[16];
    // The remainder keeps each field to two digits, so the year 2024 prints as 24.
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", a % 100, sep, b % 100, sep, c % 100);
    return buf;
}

}  // namespace

std::string run_date_text(const ClockReading& c)
{
    return three_fields(c.month, c.day, c.year, '/');
}

std::string run_time_text(const ClockReading& c)
{
    return three_fields(c.hour, c.minute, c.second, ':');
}

std::string date_stamp(const ClockReading& c)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.year % 10000, c.month % 100, c.day % 100);
    return buf;
}

std::string time_stamp(const ClockReading& c)
{
    char buf[32];
    // For 9:05:07 and 42 milliseconds this gives "090507.042"; the zero padding makes stamps of
    // one day sort by time as plain text.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d.%03d", c.hour % 100, c.minute % 100,
                  c.second % 100, c.millisecond % 1000);
    return buf;
}

}  // namespace platform
