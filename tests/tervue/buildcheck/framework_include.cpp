// A framework file that includes only framework, common and platform
// headers: it builds.
#include "common/text.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/framework/utmzone.hpp"

namespace tervue {

int probe() { return utm_zone(-75.0); }

}  // namespace tervue
