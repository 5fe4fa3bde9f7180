// An event file that reaches the input summary beside it in its layer: it must not build.
#include "plumex/summary/inpsum.hpp"
