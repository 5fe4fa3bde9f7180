// The conversion of the sources (srccnv), the twin of reccnv on the source
// arrays with the source conversion listing.
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/locations.hpp"

namespace tervue {

void srccnv(State& s)
{
    LocationSet set = source_set(s);
    convert_locations(s, set, source_labels(s));
}

}  // namespace tervue
