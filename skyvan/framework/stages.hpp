// The routines of the stages that setup and the main program call: the
// card routines of the UPPERAIR, SURFACE, ONSITE, MERGE and METPREP
// pathways, the header steps of the stage files, the stage drivers and
// their closing pages.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Card routines: one keyword record (keyword in IKEY) of their pathway,
// with its record number and the 132-column record; ireread 1 for a header
// record of an earlier-stage file applied again.
void uacard(State& s, int& kount, std::string_view card, int istage, int ireread);
void sfcard(State& s, int& kount, std::string_view card, int istage, int ireread);
void oscard(State& s, int& kount, std::string_view card, int istage, int ireread);
void mrcard(State& s, int& kount, std::string_view card, int istage, int ireread);
void mpcard(State& s, int& kount, std::string_view card);

// Header records of the stage files: the earlier stages' records of the
// input files applied again (hdproc), this run's records written at the
// head of its output files (header).
void hdproc(State& s, int& istage);
void header(State& s, int& istage);

// METPREP after setup: its checks (mptest) and its header step (mphead).
void mptest(State& s);
void mphead(State& s);

// Stage drivers: stage 1 by pathway (uapath, sfpath, ospath), the merge
// (mrpath) and stage 3 (mpmet, ierr 1 when it fails).
void uapath(State& s);
void sfpath(State& s);
void ospath(State& s);
void mrpath(State& s);
void mpmet(State& s, int& ierr);

// Closing pages: the onsite summary on unit iunit, the stage-1 QA audit
// (ierr 1 when it fails) and the stage-3 pages, which end with the message
// summary.
void ossmry(State& s, int iunit);
void audit(State& s, int& istage, int& ierr);
void mpfin(State& s, int& istage);

}  // namespace skyvan
