// The solar routine of the stage's computation, not built yet: it
// computes nothing, so that a day passes through the day loop unchanged.
#include "skyvan/metprep/metprep.hpp"

namespace skyvan {

void sundat(float, float, int, int, float&, float&, std::array<float, 24>*) {}

}  // namespace skyvan
