// The routines of the stage's computation and output that are not built
// yet: they compute and write nothing, so that a day passes through the
// day loop unchanged.
#include "skyvan/metprep/metprep.hpp"

namespace skyvan {

void write_surface_header(State&) {}

void mppbl(State&, int& istat) { istat = STAGE_GO_ON; }

void mpout(State&, int&) {}

void sundat(float, float, int, int, float&, float&, std::array<float, 24>*) {}

}  // namespace skyvan
