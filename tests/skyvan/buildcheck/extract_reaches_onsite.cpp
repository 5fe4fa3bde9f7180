// An extract file that reaches the ONSITE pathway beside it in its layer: it must not build.
#include "skyvan/onsite/cards.hpp"
