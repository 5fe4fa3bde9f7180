// The UPPERAIR stage-1 driver (uapath: extraction, then QA), the
// extraction (uaext) and the archive readers it chooses by the DATA
// format (get620 for TD-6201, getfsl for FSL).
#pragma once

#include "skyvan/extract/rdlrec.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// The extraction: the extract file's own header records, the XDATES
// window, the archive's reader; istat 1 when it failed or extracted no
// sounding.
void uaext(State& s, int& istat);

// The archive readers; nsdg counts the soundings written to the extract
// file (FSL: those in the window); istat 0 on success, 1 on failure. The
// TD-6201 archive is read in blocks as b sets out.
void get620(State& s, int& nsdg, Blocking& b, int& istat);
void getfsl(State& s, int& nsdg, int& istat);

// The stage-1 driver of UPPERAIR.
void uapath(State& s);

// The set-up checks of UPPERAIR's extraction and QA keywords (ierr 1 when
// something is missing).
void uaexst(State& s, int& ierr);
void uaqast(State& s, int& ierr);

}  // namespace skyvan
