// Small physical relations of the hourly inputs: relative humidity from
// the dry-bulb and dew-point temperatures, air density, the hypsometric
// move of a pressure between two heights, and the cloud cover that would
// cut clear-sky insolation down to a measured value.
#pragma once

namespace skyvan {

// Relative humidity (%) of dry-bulb tdry and dew point tdew (deg C).
float humid(float tdry, float tdew);

// Air density (kg/m3) at pressure p (mb) and temperature t (K).
float rhocal(float p, float t);

// Mode 1: the sea-level pressure psl from the station pressure pstn at
// height z (m) and temperature t (K); mode 2: pstn from psl. Any other
// mode changes nothing.
void geo(int mode, float z, float t, float& pstn, float& psl);

// Cloud cover (tenths) under which clear-sky insolation at solar
// elevation angd (degrees) falls to the measured qr (W/m2).
int eq_ccvr(float qr, float angd);

}  // namespace skyvan
