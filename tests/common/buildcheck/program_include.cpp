// A file of common/ that reaches a program's header: it must not build.
#include "common/text.hpp"
#include "plumex/framework/state.hpp"

namespace common {

int probe() { return plumex::NKEYWD; }

}  // namespace common
