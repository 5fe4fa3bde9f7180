// The dispatchers of the CO, SO and RE pathways; each hands
// the current record to the handler of its keyword. And OU FILEFORM, which
// the OU pathways of both kinds of run share.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void cocard(State& s);
void socard(State& s);
void recard(State& s);

void fileform(State& s);  // OU FILEFORM

}  // namespace plumex
