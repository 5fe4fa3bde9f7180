// An hour-loop file that reaches the output tables above it: it must not build.
#include "plumex/output/output.hpp"
