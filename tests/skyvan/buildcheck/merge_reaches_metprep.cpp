// A merge file that reaches the boundary-layer stage beside it in its layer: it must not build.
#include "skyvan/metprep/metprep.hpp"
