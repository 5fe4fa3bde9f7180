// A met file that reaches the input folder beside it in its layer: it must not build.
#include "plumex/input/input.hpp"
