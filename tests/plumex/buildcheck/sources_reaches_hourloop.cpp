// A source driver that reaches the hour loop above it: it must not build.
#include "plumex/hourloop/hrloop.hpp"
