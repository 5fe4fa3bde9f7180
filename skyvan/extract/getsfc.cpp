// The CD-144, VOKSA, SAMSON and TD-3280 reader: not built yet, it reads
// nothing and writes no record.
#include "skyvan/extract/sfreaders.hpp"

namespace skyvan {

void getsfc(State&, int& istat, int, int&, int, int, int, int) { istat = 0; }

}  // namespace skyvan
