// A status dropped in so many words: it builds.
#include "platform/status.hpp"

namespace platform {

Status probe_step();

void probe() { ignore(probe_step(), "nothing to lose"); }

}  // namespace platform
