/*
 * Turns a single clock reading into date and time texts, so that both describe the same moment.
 */
#include "common/datime.hpp"

namespace common {

void datime(const platform::ClockReading& c, Text<8>& date, Text<8>& time)
{
    date.clear();
    time.clear();
    date = platform::run_date_text(c);
    time = platform::run_time_text(c);
}

void datime(Text<8>& date, Text<8>& time)
{
    datime(platform::read_clock(), date, time);
}

}  // namespace common
