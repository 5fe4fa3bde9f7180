// The energy budget of the boundary-layer stage: the sun's position over
// the day (sunrise, sunset, the elevation at the end of each clock hour),
// the hour's insolation, net radiation and sensible heat flux, the
// critical solar elevation below which net radiation turns negative, and
// the heat accumulated over the convective part of the day.
#pragma once

#include <array>
#include <string>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Sunrise and sunset (hours, local standard time) of day of year jday at
// latitude lat and longitude lon (degrees, positive north and west) in time
// zone tzone (hours, positive west of Greenwich): 12.0 and 12.0 when the sun
// does not rise, 24.0 and 24.0 when it does not set. With angle, the solar
// elevation (radians) at the end of each clock hour 1 to 24.
void sundat(float lat, float lon, int tzone, int jday, float& sunrise, float& sunset,
            std::array<float, 24>* angle = nullptr);

// The solar elevation of hour ihr (degrees): the mean of the elevations
// in angle (radians, as sundat gives them) at the end of the hour before,
// hour 24 standing for hour 0, and at the end of the hour.
float hour_elevation(const std::array<float, 24>& angle, int ihr);

// The albedo at solar elevation angd (degrees) of a surface whose albedo
// for a high sun is alb; 1.0 with the sun down.
float elevation_albedo(float alb, float angd);

// Insolation (W/m2) of hour ihr at solar elevation angd (degrees) under
// cloud cover ccvr (tenths): 0 with the sun at or below 1.74 degrees; qmiss
// and an I71 note under key when ccvr is the missing code ccvr_missing.
float incrad(State& s, long long key, int ihr, float angd, int ccvr, int ccvr_missing, float qmiss);

// Net radiation (W/m2) of hour ihr from its insolation qr, albedo,
// temperature t (K) and cloud cover; -999.0 and an E91 error under key when
// the cloud cover is missing.
float netrad(State& s, long long key, int ihr, int ccvr, int ccvr_missing, float albedo, float qr, float t);

// Sensible heat flux (W/m2) of net radiation rn and Bowen ratio bowen.
float heat(float rn, float bowen);

// Critical solar elevation (degrees) for the high-sun albedo alb, the
// elevation angd (degrees), cloud cover ncld (tenths) and temperature tk
// (K): 94.0 with the sun down, 92.0 when no elevation balances the
// long-wave loss, 0 when any elevation does.
float nr_ang(float alb, float angd, int ncld, float tk);

// The day's heat accumulation: hours are 1 to 24 (element h - 1).
struct HeatSum {
    int ISUN = 99;  // the hour before the first heated hour
    int ILAST = -99;  // the last heated hour
    int MSTART = 0;  // minute of the middle of the first heated hour
    int IFLAG = 1;  // 2 when the day has a convective hour with a heat flux
};

// The accumulated sensible heat smh (J/m2) of the day's convective part
// from the hourly heat flux hflux (W/m2, -999.0 missing) and the hours'
// boundary-layer types ("CBL" or "SBL"); a missing hour between two present
// hours of which one is positive is filled in hflux with their mean.
HeatSum sumhf(std::array<float, 24>& hflux, const std::array<std::string, 24>& bltype,
              std::array<float, 24>& smh);

// The accumulated heat at minute min of the day, interpolated in smh;
// hmax keeps the largest value met so far and hout is that value.
void inthf(const std::array<float, 24>& smh, int min, float& hout, float& hmax);

}  // namespace skyvan
