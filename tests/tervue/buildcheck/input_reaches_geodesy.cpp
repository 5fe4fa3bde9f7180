// A pathway handler that reaches the geodesy beside it in its layer: it must not build.
#include "tervue/geodesy/utmgeo.hpp"
