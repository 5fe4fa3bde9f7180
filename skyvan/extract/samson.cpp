// The SAMSON header: not built yet, it reads nothing.
#include "skyvan/extract/sfreaders.hpp"

namespace skyvan {

void setsam(State&, int& istat) { istat = 0; }

}  // namespace skyvan
