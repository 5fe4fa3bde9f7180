// SO ELEVUNIT: the unit of the source base elevations of later LOCATION
// records.
#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"

namespace plumex {

void soelun(State& s)
{
    Record r(s, "SOELUN");
    if (!r.fields(3, 3, "ElevUnit")) return;
    if (r.is(3, "METERS")) s.src.SOELEV = "METERS";
    else if (r.is(3, "FEET")) s.src.SOELEV = "FEET";
    else r.error("203", "SO_ELEV");
}

}  // namespace plumex
