// Opening of the surface and profile met files at ME FINISHED, with the
// checks of the surface-file header (version, option words, station ids,
// latitude) and of the first profile hour.
#pragma once

#include <string>
#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// Opens METINP on MFUNIT and PROINP on MPUNIT for reading only (a met file
// is never written). A name that the run holds open already, or a unit in
// use, records E501 and the file is not used; a file that cannot be opened
// E500. Then reads the surface-file header (C_METVER, L_OLDMETVER and the
// option flags, MODOPS(23) and (24), ALAT, ALON, XLAT, TSIGN), compares its
// station ids with those of SURFDATA, UAIRDATA and SITEDATA, and reads the
// first profile hour (NPLVLS levels, converted) before rewinding the
// profile file; a profile file that ends inside that hour records E510
// "PROFFILE" and is rewound. The surface file is left after its header.
void meopen(State& s);

// A station id of a surface-file header: the 8 characters that follow the
// label and one more character (blank when the label is absent), and
// their value to the nearest integer, 0 when they are no number.
struct HeaderId {
    std::string text;
    int id = 0;
};
HeaderId header_station(std::string_view header, std::string_view label);

}  // namespace plumex
