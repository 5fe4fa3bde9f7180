// The runstream record reader of plumex: the framework's reader
// (common/reader.hpp) on the run's record, report and recorder.
#pragma once

#include "common/reader.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// rdrec(s, unit), lwrupr(s), define(s), getfld(s), split_included(s),
// echorec(s) and noecho(s) on the run's context.
using common::define;
using common::echorec;
using common::getfld;
using common::lwrupr;
using common::noecho;
using common::rdrec;
using common::split_included;

}  // namespace plumex
