// A result routine that reaches the source drivers above it: it must not build.
#include "plumex/sources/driver.hpp"
