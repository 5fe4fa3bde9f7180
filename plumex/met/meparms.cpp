// ME WDROTATE, WINDCATS and NUMYEARS: the wind-direction rotation, the
// upper bounds of the wind-speed categories and the years of per-year
// results.
#include <array>
#include <cmath>

#include "common/nint.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

void wdrota(State& s)
{
    Record r(s, "WDROTA");
    Met& m = s.met;
    if (!r.fields(3, 3)) return;
    m.ROTANG = 0.0;
    r.real(3, m.ROTANG);
    if (std::fabs(m.ROTANG) > 180.0) r.error("380", "ROTANG");
}

void wscats(State& s)
{
    Record r(s, "WSCATS");
    std::array<double, 5>& ucat = s.met.UCAT;
    // Fewer than five bounds is a missing parameter, whatever the count.
    if (!r.require(r.count() >= 7, "200") || !r.fields(7, 7)) return;
    for (std::size_t i = 0; i < ucat.size(); ++i) {
        double v = 0.0;
        if (!r.real(static_cast<int>(i) + 3, v)) continue;
        if (v < 1.0 || v > 20.0) {
            r.error("380", "UCAT");
            continue;
        }
        ucat[i] = v;
        if (i > 0 && v <= ucat[i - 1]) r.error("203", "UCAT");
    }
}

void numyr(State& s)
{
    Record r(s, "NUMYR");
    if (!r.fields(3, 3)) return;
    float v = 0.0f;
    if (!r.real(3, v)) return;
    s.met.NYEARS = common::nint(v);
    // Only a whole number of years.
    if (std::fabs(static_cast<double>(v) - s.met.NYEARS) > 0.00001) r.error("208");
}

}  // namespace plumex
