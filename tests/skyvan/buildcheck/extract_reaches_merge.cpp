// A stage-1 reader that reaches the merge stage above it: it must not build.
#include "skyvan/merge/merge.hpp"
