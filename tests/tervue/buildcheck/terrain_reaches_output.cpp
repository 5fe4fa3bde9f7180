// A terrain file that reaches the output files beside it in its layer: it must not build.
#include "tervue/output/output.hpp"
