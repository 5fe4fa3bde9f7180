// The message recorder of plumex: common::errhdl on the run's recorder,
// with the texts of plumex's message table.
#pragma once

#include "common/errhdl.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// errhdl(s, pathwy, modnam, type, code, detail) records one message of the
// run (common/errhdl.hpp); the record layout as written and as read back.
using common::errhdl;
using common::MSG_READ_FORMAT;
using common::MSG_WRITE_FORMAT;

}  // namespace plumex
