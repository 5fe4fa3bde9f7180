// A file of platform/ that reaches common/, the layer above it: it must
// not build.
#include "common/text.hpp"
#include "platform/status.hpp"

namespace platform {

bool probe() { return common::is_blank("  "); }

}  // namespace platform
