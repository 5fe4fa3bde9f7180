// A source driver that reaches the NO2 methods beside it in its layer: it must not build.
#include "plumex/no2/no2.hpp"
