// The checks after setup. Not built yet: nothing is found missing and the
// path statuses stay as setup left them.
#include "skyvan/framework/checks.hpp"

namespace skyvan {

void test(State&, int&) {}

}  // namespace skyvan
