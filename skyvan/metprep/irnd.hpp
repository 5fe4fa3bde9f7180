// The fixed table of random digits by hour and day of year.
#pragma once

namespace skyvan {

// The digit (0-9) of hour ihr (1-24) of day of year jday (1-366).
int irnd(int ihr, int jday);

}  // namespace skyvan
