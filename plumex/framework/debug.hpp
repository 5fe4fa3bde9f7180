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

// Connects the trace file f during setup, as it is (created when missing,
// not emptied), so that no other file of the run can take its name: E501
// (detail f.detail, under modnam) when its name or its unit is already in
// use, E500 when it cannot be opened. Its contents are replaced only after
// the setup pass, by dbgfil; so a name that turns out to be an input of
// the run, or a setup that fails, leaves the file as it was.
bool hold_debug_file(State& s, std::string_view modnam, const HeldDebugFile& f);

// After the setup pass: refuses each held trace file that names an input
// of the run (E501, the file disconnected untouched and its switch off),
// and, when the setup had no fatal error, empties the others (the model
// trace then begins with the records of the setup, DBGSETUP); after a
// fatal setup they are disconnected untouched, their switches off. Then
// opens the PVMRM, OLM and ARM2 trace files that are not held, the
// relative-dispersion and the deposition debug files (held on the run's
// file list: a file the run reads or writes is E501, and after a fatal
// setup the file is left as it was), and writes the header blocks of the
// debug files in use (the deposition files get theirs from depdbg).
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
