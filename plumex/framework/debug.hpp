// The debug files of the run: opened (where this program opens them) and
// given their header blocks after the setup pass.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// The trace files whose names CO DEBUGOPT gives, which it connects during
// setup: switch, file name, unit and the detail of their messages.
struct HeldDebugFile {
    bool Control::*on;
    Text<200> Control::*name;
    int Files::*unit;
    std::string_view detail;
};
inline constexpr std::array<HeldDebugFile, 7> HELD_DEBUG_FILES = {{
    {&Control::DEBUG, &Control::DBGFIL, &Files::DBGUNT, "DebugFile"},
    {&Control::METEORDBG, &Control::DBMFIL, &Files::DBMUNT, "DbgMetFile"},
    {&Control::AREADBG, &Control::DBAREAFIL, &Files::AREADBUNT, "AreaDbgFile"},
    {&Control::PRIMEDBG, &Control::DBPRMFIL, &Files::PRMDBUNT, "PrimeDbgFile"},
    {&Control::PVMRMDBG, &Control::DBPVFIL, &Files::PVMDBG, "PVMRMDBG"},
    {&Control::OLMDEBUG, &Control::DBOLMFIL, &Files::OLMDBG, "OLMDEBUG"},
    {&Control::ARM2DEBUG, &Control::DBARM2FIL, &Files::ARM2DBG, "ARM2DEBUG"},
}};

// Holds the trace file f on the run's file list from DEBUGOPT on
// (connected as it is, created when missing, not emptied), so that no
// other file of the run can take its name: E501 (detail f.detail, under
// modnam) when its name or its unit is already in use, and a second E501
// naming the file of the run it is; E500 when it cannot be opened. A trace
// that is refused is off. Its contents are replaced only by the release at
// the end of setup (end_setup_files): a setup that fails, a run that only
// checks its setup and an input of the run named later (which refuses it)
// leave the file as it was.
bool hold_debug_file(State& s, std::string_view modnam, const HeldDebugFile& f);

// After the setup pass, before the end of setup: holds the debug files
// that are opened then, as the traces are (the relative-dispersion trace
// and the PVMRM, OLM and ARM2 traces that DEBUGOPT did not hold: a trace
// refused there is off; the deposition debug files, whose refusal also
// sets RUNERR).
void open_debug_files(State& s);

// After the end of setup: the records of the setup to the model trace
// (DBGSETUP), then the header blocks of the debug files in use (the
// deposition files get theirs from depdbg). Released or not, a debug file
// takes them; one that was refused takes none.
void dbgfil(State& s);

// The header lines of the deposition debug files, written after the input
// summary.
void depdbg(State& s);

// The column-title line of the PVMRM debug file (event or non-event run).
std::string pvmrm_titles(bool event);

// The name of the debug switch whose file is on unit ("DEBUG",
// "METEORDBG", ..., "DEPOSDBG" for the deposition files), empty when unit
// is no debug file in use: the detail of E520 when a write to it fails.
std::string_view debug_switch(const State& s, int unit);

// A failed write to the debug file on unit: E520 with the switch name
// (under modnam) and RUNERR.
void debug_write_failed(State& s, std::string_view modnam, int unit);

}  // namespace plumex
