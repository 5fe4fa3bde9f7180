// A met file that reaches the plume kernels above it: it must not build.
#include "plumex/plume/work.hpp"
