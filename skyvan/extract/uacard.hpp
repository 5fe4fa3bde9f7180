// The upper-air QA table keywords of the UPPERAIR pathway: RANGE (uachk)
// replaces one variable's inclusion flag, missing code and bounds; AUDIT
// (uaudit) and NO_MISSING (uatra) switch on the range checks of the named
// variables, NO_MISSING also silencing their missing-value messages. Each
// is a handler of the pathway's dispatcher table.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

int uachk(State& s, int kount, std::string_view card, int ipath, int ireread);
int uaudit(State& s, int kount, std::string_view card, int ipath, int ireread);
int uatra(State& s, int kount, std::string_view card, int ipath, int ireread);
// DATA: the archive (datcrd); once accepted in the runstream, an extract
// file that EXTRACT opened for reading before is opened again to be
// replaced (a DATA record re-read from a header never does).
int uadata(State& s, int kount, std::string_view card, int ipath, int ireread);
// EXTRACT: the extract file on unit 12, replaced when DATA was accepted
// (an extraction writes it), else read (the input of a QA-only run); a
// file that does not exist yet, named before DATA, is opened by DATA.
int uaextract(State& s, int kount, std::string_view card, int ipath, int ireread);

// The card routine of UPPERAIR: one keyword record (keyword in IKEY) with
// its record number and the 132-column record in a run of stage istage;
// ireread 1 for a header record of an earlier-stage file applied again.
void uacard(State& s, int& kount, std::string_view card, int istage, int ireread);

}  // namespace skyvan
