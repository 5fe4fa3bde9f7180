// A framework file that reaches the ASOS lookups above it: it must not build.
#include "skyvan/asos/asos.hpp"
