// The report: the page banner with the run date and time, and the setup
// summary (sumry1).
#pragma once

#include <string>
#include <string_view>

#include "platform/system.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// The banner of report page ipage of a stage-istage run on unit iunit;
// page 1 takes the run date and time that every later page repeats.
void banner(State& s, int ipage, int istage, std::string_view versn, int iunit);

// The date as DD-MON-YYYY and the time as HH:MM:SS, from the clock or
// from a given reading.
void dater(State& s, std::string& dcall, std::string& tcall);
void dater(State& s, const platform::ClockReading& clock, std::string& dcall, std::string& tcall);

// The setup summary, after setup and before any processing; may set SETERR.
void sumry1(State& s, int& istage);

}  // namespace skyvan
