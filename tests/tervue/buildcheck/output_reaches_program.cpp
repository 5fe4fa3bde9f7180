// An output file that reaches the main program above it: it must not build.
#include "tervue/program/phases.hpp"
