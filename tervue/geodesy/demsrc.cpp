// The assignment of the sources to the terrain files (demsrc), the twin of demrec on the source arrays.
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/locations.hpp"

namespace tervue {

void demsrc(State& s)
{
    LocationSet set = source_set(s);
    assign_locations(s, set, source_labels(s));
}

}  // namespace tervue
