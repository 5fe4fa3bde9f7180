// Placeholder until the meteorology input is built: only counts the
// FINISHED record (slot 50 of IMSTAT), which the end check of the setup
// pass reads.
#include "plumex/met/met.hpp"

namespace plumex {

void mecard(State& s)
{
    if (s.rs.KEYWRD == "FINISHED") ++s.kw.IMSTAT[NSTAT - 1];
}

}  // namespace plumex
