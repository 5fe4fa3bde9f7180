// The report: the page banner with the run date and time, the setup
// summary (sumry1) and the message summary with the final box (sumry2).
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

// The message summary: the stage-1 scan reports copied into the MESSAGES
// file, the final box, the table of message counts and the error and
// warning listings.
void sumry2(State& s, int& istage);

// The stage-1 QA audit page (ierr 1 when it fails).
void audit(State& s, int& istage, int& ierr);

}  // namespace skyvan
