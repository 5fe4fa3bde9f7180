// Emission factors: the hour's emission rate of a source from its table of
// factors (SO EMISFACT), selected by the source's qualifier; and the one
// index rule of the temporally varying schemes, which the background and
// ozone tables share.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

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
// into BSCHEME, and the unit conversion of the background values.
void decode_schemes(State& s);

// The hour's emission rate w.QTK of source w.ISRC: qs times the source's
// factor for the hour, or qs itself for a source without factors or with
// hourly emissions.
void emfact(const State& s, Work& w, double qs);

}  // namespace plumex
