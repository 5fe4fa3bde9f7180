// An NO2 method that reaches the source drivers beside it in its layer: it must not build.
#include "plumex/sources/sources.hpp"
