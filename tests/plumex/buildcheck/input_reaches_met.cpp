// An input file that reaches the met folder beside it in its layer: it must not build.
#include "plumex/met/met.hpp"
