// A boundary-layer file that reaches the main program above it: it must not build.
#include "skyvan/program/setup.hpp"
