// The runstream record reader: reading a record, upper-casing it, cutting
// it into fields, and the echo of the record on the report.
#pragma once

#include "platform/status.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Increments ILINE and reads the next record of unit into RUNST1 and RUNST
// (cut or blank-padded to 512 columns). Returns the read status
// (end_of_file at the end).
platform::Status rdrec(State& s, int unit);

// Upper-cases RUNST in place.
void lwrupr(State& s);

// Sets LOCB, LOCE, IFC and BLINE for the current record; on the first
// record of the runstream (ILINE 1) also the column offset.
void define(State& s);

// Fills FIELD(1..IFC) from RUNST; the rest of FIELD is blank.
void getfld(State& s);

// Echoes the record on the report while ECHO is on (the OU FINISHED record
// only up to its keyword).
void echorec(State& s);

// The record is the echo switch: pathway field "NO", keyword field "ECHO".
bool noecho(const State& s);

}  // namespace plumex
