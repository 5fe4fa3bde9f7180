// INCLUDED files of the SO, RE and EV pathways in the setup pass.
#pragma once

#include <string_view>

#include "common/reader.hpp"
#include "plumex/framework/pathways.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Reads the file named on the current INCLUDED record and hands each record
// to its pathway handler among handlers as if it stood in place of the
// INCLUDED record. ILINE counts the records of the included file from 1;
// the caller keeps and restores its own ILINE. On return the file is closed
// and EOF false.
void includ(State& s, const PathwayHandlers& handlers);

// The INCLUDED keyword of a pathway handler: the file is read by card()
// when the handler returns (INCLUDE), with include_file.
void included(State& s);

// includ with the runstream's line number kept, so that the records after
// the INCLUDED record keep their own numbers.
void include_file(State& s, const PathwayHandlers& handlers);

// Opens the file named in field 3 of the current record (as typed) on
// INCUNT for reading and sets INCFIL; false after E291 (name longer than
// 200) or E500 "INCFILE", recorded under modnam. The file is named on the
// run's file list first (name_input): an output held on it is refused.
bool open_included(State& s, std::string_view modnam);

// split_included(s): the records of included files are split as the
// framework splits them (common/reader.hpp).
using common::split_included;

}  // namespace plumex
