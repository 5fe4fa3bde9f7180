// The HUSWO header and records: not built yet, they read nothing and write
// no record.
#include "skyvan/extract/sfreaders.hpp"

namespace skyvan {

void sethus(State&, int& istat) { istat = 0; }
void rdhusw(State&, int&, int& istat) { istat = 0; }

}  // namespace skyvan
