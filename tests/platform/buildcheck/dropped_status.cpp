// A status dropped without a word: it must not build.
#include "platform/status.hpp"

namespace platform {

Status probe_step();

void probe() { probe_step(); }

}  // namespace platform
