// The merge stage: the upper-air soundings, the surface hours, the
// one-minute ASOS winds and the onsite hours of the stage-1 files joined
// day by day into the merged file, with the daily statistics in the
// report.
#pragma once

#include <string_view>

#include "skyvan/framework/sdgfile.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// Positions the merged file (unit imr) after its header records and each
// input whose QAOUT was accepted after its end-of-header record; the
// count of the merged file's headers goes to unit imsg. ierr 1 on error.
void mrhdr(State& s, std::string_view pathnm, std::string_view modnam, int iua, int isf, int ios, int imr, int imsg,
           int& ierr);

// The merge; ierr 1 when it failed (the merged file holds what was
// written before).
void merge(State& s, int& ierr);

// The sounding just read into sounding slot slot.
void uamove(State& s, const Sounding& sdg, int slot);

// The card routine of MERGE (of a merged file's header records only
// XDATES is applied again) and the stage driver.
void mrcard(State& s, int& kount, std::string_view card, int istage, int ireread);
void mrpath(State& s);

}  // namespace skyvan
