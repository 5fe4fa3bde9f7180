// A plume kernel that reaches the result routines above it: it must not build.
#include "plumex/results/sums.hpp"
