// An onsite file that reaches the UPPERAIR pathway beside it in its layer: it must not build.
#include "skyvan/extract/uacard.hpp"
