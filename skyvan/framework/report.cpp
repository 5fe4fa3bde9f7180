// The page banner and the setup summary. Not built yet: neither writes
// anything.
#include "skyvan/framework/report.hpp"

namespace skyvan {

void banner(State&, int, int, std::string_view, int) {}

void sumry1(State&, int&) {}

}  // namespace skyvan
