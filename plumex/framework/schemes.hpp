// The temporally varying schemes of emission factors, background and ozone
// tables: the qualifier words, the size of a scheme's table and the one
// index rule of the schemes, which the emission, background and ozone
// tables share.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// The scheme a qualifier text names (trailing blanks ignored): none for a
// blank text or HOURLY, other for a text that names no scheme.
Scheme decode_scheme(std::string_view text);

// The number of values a table of the scheme holds (1 for annual, 4 for
// season, up to 2016 for mhrdow7); 0 for none and other, which have no
// table.
int scheme_values(Scheme scheme);

// Whether the scheme's table varies with the day of the week, so that the
// day is worked out every hour.
bool by_day_of_week(Scheme scheme);

// Index (from 1) of the current hour's entry in a table of the scheme; the
// first key varies fastest (hours, then seasons or months, then the days of
// the week). 1 for annual; 0 for none and other, which have no table.
int scheme_index(Scheme scheme, const Met& m);

// Decodes, once at the end of the source input, the qualifier QFLAG of
// every source into QSCHEME, the scheme BFLAG of every background sector
// into BSCHEME, and the unit conversion of the background values
// (decode_bgunits).
void decode_schemes(State& s);

// Decodes the conversion of background values to micrograms per cubic
// metre from POLLUT and BACKUNITS into BGDIV and BGMUL: NO2 and SO2 in PPB
// or PPM are divided by their factor, CO is multiplied by its factor, any
// other pollutant or unit is left as it is.
void decode_bgunits(State& s);

}  // namespace plumex
