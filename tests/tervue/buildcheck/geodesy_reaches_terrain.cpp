// A geodesy file that reaches the terrain files above it: it must not build.
#include "tervue/terrain/terrain.hpp"
