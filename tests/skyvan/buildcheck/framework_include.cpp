// A framework file that includes only framework, common and platform
// headers: it builds.
#include "common/text.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/record.hpp"

namespace skyvan {

void probe(State& s) { flsfc(s, 1); }

}  // namespace skyvan
