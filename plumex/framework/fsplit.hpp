// The field split at a delimiter, with its messages recorded.
#pragma once

#include "common/fsplit.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// fsplit(s, pathwy, keywrd, field, len, delim, found, before, after):
// common/fsplit.hpp on the run's recorder.
using common::fsplit;

}  // namespace plumex
