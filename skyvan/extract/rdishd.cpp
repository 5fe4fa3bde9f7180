// The ISHD reader: not built yet, it reads nothing and writes no record.
#include "skyvan/extract/sfreaders.hpp"

namespace skyvan {

void rdishd(State&, int&, int&) {}

}  // namespace skyvan
