// The SURFACE stage-1 driver (sfpath: extraction, then QA; declared with
// the stage routines) and the extraction (sfext), which chooses the
// archive's reader by the DATA format, sets the XDATES window, checks the
// LOCATION time adjustment against the longitude and shifts the extract
// to local standard time.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// istat 1 when the extraction failed or extracted no record.
void sfext(State& s, int& istat);

// The west-positive longitude of a LOCATION longitude text: the number
// before its first hemisphere letter, negative for "E" or "e".
float surface_longitude(std::string_view text);

// The stage-1 driver of SURFACE.
void sfpath(State& s);

// The set-up checks of SURFACE's extraction and QA keywords (ierr 1 when
// something is missing).
void sfexst(State& s, int& ierr);
void sfqast(State& s, int& ierr);

}  // namespace skyvan
