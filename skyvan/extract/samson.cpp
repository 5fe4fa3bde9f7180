// The SAMSON header and records: not built yet. The header reads nothing;
// a record is refused as not decoded, so that no SAMSON extraction
// passes for done.
#include "skyvan/extract/sfreaders.hpp"

namespace skyvan {

void setsam(State&, int& istat) { istat = 0; }

void rdsams(State&, std::string_view, int, int&, int&, int&, int&, int& istat) { istat = 1; }

}  // namespace skyvan
