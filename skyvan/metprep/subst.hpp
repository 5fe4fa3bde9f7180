// The hourly inputs of the METPREP day: the cloud cover and temperature of
// each hour (getccvr, gettemp, once a day), then, hour by hour, the
// reference wind, the gaps of temperature and cloud cover filled, station
// pressure, dew point, relative humidity and precipitation (subst), with
// the flags of where each value came from.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The day's cloud cover: onsite sky cover, else NWS total or opaque cover
// or ASKY, else 99 (GOTSKY 0).
void getccvr(State& s);

// The day's temperature and its height: the lowest tower level with a
// temperature (up to 100 m), else with REFLEVEL SUBNWS the NWS dry bulb.
void gettemp(State& s);

// The inputs of hour ihr. istat is 2, or 1 when the surface
// characteristics of a tower level could not be found.
void subst(State& s, int& istat, int ihr);

// The day's date as YYYYMMDD.
long long full_date(const MetDay& d);

}  // namespace skyvan
