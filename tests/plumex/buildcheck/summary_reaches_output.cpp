// An input-summary file that reaches the output folder beside it in its layer: it must not build.
#include "plumex/output/output.hpp"
