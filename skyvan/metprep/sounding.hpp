// The daily pass of the boundary-layer computation: the day's morning
// sounding is chosen, turned into a potential-temperature profile above
// its first level and extended when it ends low, and the day's heat input
// is integrated over it in 15-minute steps into the convective mixing
// height of each convective hour; and the final pass over the hours: the
// convective velocity scale and the gradient above the mixed layer.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Where and when the day's soundings are looked for: the soundings of the
// merged day (s.mrday, in reading order), the hours added to a local
// standard hour to give Greenwich time, the site's longitude text (with
// "W" or "E") and longitude (degrees, west positive), and the sunrise at
// the sounding site (hours, local standard time).
struct SoundingSearch {
    int nsdg = 0;
    int tadj = 0;
    std::string_view lontxt;
    float lon = 0.0F;
    float sunrise = 0.0F;
};

// The sounding of the day taken for the convective heights (an index into
// s.mrday), 0 when none lies within the search window s.metprep.UAWBEG to
// UAWEND about the hour aimed at (the sunrise hour under UASELECT SUNRIS,
// else the Greenwich hour the site's time zone calls for). cday is the
// day's chronological day.
int select_sounding(State& s, const SoundingSearch& where, int cday);

// The daily pass after the day's hourly pass: sets ZICONV of the day's
// convective hours and s.sdg's sounding, level count and top height for
// the final pass (sounding 0 when none was used).
void daily_pass(State& s, const SoundingSearch& where);

// The final pass: WSTAR and, with a sounding, VPTG of the convective hours
// that have a convective mixing height.
void final_pass(State& s);

}  // namespace skyvan
