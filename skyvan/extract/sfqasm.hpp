// The two passes over the surface extract file: the shift of its dates and
// hours from Greenwich to local standard time (sfqatm) and the quality
// assessment (sfqasm), which checks each audited value against its bounds,
// reports calm winds, dew points above the dry bulb and weather without
// precipitation (or the reverse), and copies every record unchanged into
// the QAOUT file.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The extract (unit 21) assessed and copied to QAOUT (unit 22); istat 0 on
// success, 1 on a header or read error or an invalid ASOS flag.
void sfqasm(State& s, int& istat);

// Every record of the extract shifted by iadj hours (hours 1 to 24 after
// it). The records are copied to a scratch file first; a failure sets the
// SURFACE path status to -1 and leaves the extract as it was.
void sfqatm(State& s, int iadj);

// The shift of the records of the scratch copy on unit iscr (positioned at
// its first record) into a second scratch file, then into the extract
// after its header records once every record has shifted. False after
// E42 (a record that does not read) or E48 (the extract's headers), the
// extract left as it was.
bool shift_extract(State& s, int iadj, int iscr);

// One date and hour (two-digit year, hour 0 to 24) moved back by iadj
// hours: hours run 1 to 24 after it.
void shift_hour(int& yr, int& mo, int& dy, int& hr, int iadj);

}  // namespace skyvan
