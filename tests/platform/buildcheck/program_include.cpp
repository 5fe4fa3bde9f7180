// A file of platform/ that reaches a program's header: it must not build.
#include "platform/status.hpp"
#include "skyvan/framework/dates.hpp"

namespace platform {

bool probe() { return ok(Status::ok) && skyvan::month_abbr(1) == "JAN"; }

}  // namespace platform
