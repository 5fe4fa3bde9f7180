// The ASOS routines of the SURFACE side: the station's commissioning
// lookup (fndcomdt), the automated flag of an hour (asosrec) and the
// ASOS1MIN keyword (getasos).
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Fills the station table and finds the first record whose WBAN number
// is s.asos.ASOS_WBAN, or CALL4 or CALL3 the station's: its date and
// anemometer height are kept (and its call identifiers when found by
// WBAN), I41; no record or no readable date leaves ICOMDT -9, I81. The
// messages go under pathway name pathnm; the table is marked searched.
void fndcomdt(State& s, std::string_view pathnm);

// The ASOS flag of an hour (2-digit year, hour 0 to 24, day of year jday)
// whose GMT-to-LST adjustment is tzadj: "A" when its local date and hour
// are after the start of the commissioning date, counted in NASOSHR.
void asosrec(State& s, int year, int month, int day, int hour, int jday, int tzadj);

// ASOS1MIN on pathway ipath: the one-minute wind file's name, the file
// opened OLD unless the record is re-read from a header (ireread 1).
// Returns 2 when accepted, 1 on an error.
int getasos(State& s, int kount, std::string_view card, int ipath, int ireread);

}  // namespace skyvan
