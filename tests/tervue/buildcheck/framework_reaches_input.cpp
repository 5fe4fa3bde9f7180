// A framework file that reaches the pathway handlers above it: it must not build.
#include "tervue/input/handlers.hpp"
