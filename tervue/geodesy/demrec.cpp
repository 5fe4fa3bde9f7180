// The assignment of the receptors to the terrain files (demrec): location codes, chosen files, gap counts and the receptor assignment listing.
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/locations.hpp"

namespace tervue {

void demrec(State& s)
{
    LocationSet set = receptor_set(s);
    assign_locations(s, set, receptor_labels(s));
}

}  // namespace tervue
