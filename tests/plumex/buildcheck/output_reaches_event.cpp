// An output file that reaches the event folder beside it in its layer: it must not build.
#include "plumex/event/event.hpp"
