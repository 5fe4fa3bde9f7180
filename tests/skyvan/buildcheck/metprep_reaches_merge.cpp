// A boundary-layer file that reaches the merge beside it in its layer: it must not build.
#include "skyvan/merge/merge.hpp"
