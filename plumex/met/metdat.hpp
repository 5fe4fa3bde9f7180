// The listings of the met data: the first day of the surface file and the
// first profile hour in the report and the summary file, and the sampled
// hours of the SCIM option in their two met files.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Lists on unit (the report or the summary file), behind a page header,
// the files and stations, up to the first 24 hours of the surface file
// and the first profile hour (on a page of its own beyond 10 levels). It
// reads ahead in the surface file from the second record on and then puts
// the file back: on return the file is just after its first data record
// and the 24 surface values hold that record again; JDAY is not changed.
// The end of the file ends the listing early. A read error records E510
// and sets RUNERR, leaving the file where it stopped.
void metdat(State& s, int unit);

// The sampled hour on the SCIM met files: its surface line on ISUNIT and
// its profile levels (temperature in degrees C) on IPUNIT, behind the
// header pages of each file at the first sampled hour (ILINE = IFIRSTHR).
void metsum(State& s);

}  // namespace plumex
