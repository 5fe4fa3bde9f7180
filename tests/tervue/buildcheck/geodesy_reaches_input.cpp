// A geodesy file that reaches the pathway handlers beside it in its layer: it must not build.
#include "tervue/input/codata.hpp"
