// Area, open-pit and buoyant-line sources: the entry points that the
// hourly source loop calls.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/sources/acalc.hpp"
#include "plumex/sources/bl_calc.hpp"
#include "plumex/sources/ocalc.hpp"
