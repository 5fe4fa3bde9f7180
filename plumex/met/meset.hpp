// The ME (meteorology) pathway: the dispatcher mecard (met.hpp, met.cpp)
// and the keyword handlers it calls, by family, each family in a source
// file of its own. Each handler works on the current record through a
// Record (plumex/framework/record.hpp) and stores what it finds in the
// State.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/met/met.hpp"

namespace plumex {

// Met files and the sampled-hour option (mefiles.cpp).
void surfil(State& s);  // SURFFILE
void profil(State& s);  // PROFFILE
void scimit(State& s);  // SCIMBYHR
// At ME FINISHED, after the met files: holds the two SCIM met files named
// on SCIMBYHR on ISUNIT and IPUNIT, to be emptied at the end of a clean
// setup (end_setup_files). A name that is a file of the run (an input, an
// output, a file the run holds open) or both names one file records E550
// "SCIMBYHR" (and E501 with the other file's keyword, where it has one)
// and neither file is kept; a file that cannot be created records E500
// "SCIMBYHR". SCIMOUT is off after either.
void open_scim_files(State& s);
// After the hour loop: closes the SCIM met files; a close that fails (what
// was buffered could not be written) is the run's failure, E520
// "SCIMBYHR".
void close_scim_files(State& s);

// Stations and the profile base elevation (mestation.cpp).
void sfdata(State& s);  // SURFDATA
void uadata(State& s);  // UAIRDATA
void ondata(State& s);  // SITEDATA
void prbase(State& s);  // PROFBASE
// A year of at most two digits completed with the century window
// (ISTRT_CENT, ISTRT_WIND); a year of 100 or more as it is.
int full_year(const State& s, int year);

// The processing window and the days to process (mewindow.cpp).
void staend(State& s);  // STARTEND
void dayrng(State& s);  // DAYRANGE
// IENDMN, IENDDY, IENDHOUR: the last hour of the one-year period that
// begins at the window start (ISYR, ISMN, ISDY, ISHR), the hour before it.
void end_of_year_period(State& s);

// Wind rotation, wind-speed categories and years of the run (meparms.cpp).
void wdrota(State& s);  // WDROTATE
void wscats(State& s);  // WINDCATS
void numyr(State& s);   // NUMYEARS

}  // namespace plumex
