// The conversion of the receptors (reccnv): their UTM and geographic
// positions, own zones and datum shifts, and the receptor conversion
// listing.
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/locations.hpp"

namespace tervue {

void reccnv(State& s)
{
    LocationSet set = receptor_set(s);
    convert_locations(s, set, receptor_labels(s));
}

}  // namespace tervue
