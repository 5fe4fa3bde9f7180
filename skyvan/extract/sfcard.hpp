// The keyword handlers of the SURFACE pathway, each an entry of its
// dispatcher table: the QA table keywords RANGE (sfchk), AUDIT (saudit)
// and NO_MISSING (sftra) over the surface variables 30-51, DATA (the
// archive, with the extract file opened again to be replaced), EXTRACT
// and LOCATION (its station also the expected station of the archive).
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

int sfchk(State& s, int kount, std::string_view card, int ipath, int ireread);
int saudit(State& s, int kount, std::string_view card, int ipath, int ireread);
int sftra(State& s, int kount, std::string_view card, int ipath, int ireread);
// DATA: once accepted in the runstream, an extract file that EXTRACT
// opened (or failed to open) before is opened again to be replaced; a
// DATA record re-read from a header after one was taken changes nothing.
int sfdata(State& s, int kount, std::string_view card, int ipath, int ireread);
// EXTRACT: the extract file on unit 21, replaced when DATA was accepted,
// else read; before DATA a file that does not exist yet waits for DATA.
int sfextract(State& s, int kount, std::string_view card, int ipath, int ireread);
// The number (30-51) of a surface variable name, 0 for any other name.
int surface_variable_number(std::string_view name);

// The card routine of SURFACE, as uacard.
void sfcard(State& s, int& kount, std::string_view card, int istage, int ireread);

}  // namespace skyvan
