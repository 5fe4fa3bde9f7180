// An ASOS file that reaches the stage-1 readers above it: it must not build.
#include "skyvan/extract/sfcard.hpp"
