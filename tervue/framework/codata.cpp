// The CO terrain-data keywords. Not built yet: their records are counted
// (and a repeat refused) by cocard; the file type, the terrain-file catalog
// and the grid folder are not stored, so a run has no terrain files.
#include "tervue/framework/codata.hpp"

namespace tervue {

void dattyp(State&) {}
void datfil(State&) {}
void nadgrids(State&) {}

}  // namespace tervue
