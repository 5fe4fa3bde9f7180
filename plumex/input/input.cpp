// Placeholders until the pathway handlers are built: each only counts the
// FINISHED record of its pathway (slot 50 of its keyword counters), which
// the end check of the setup pass reads.
#include "plumex/input/input.hpp"

namespace plumex {

namespace {

void count_finished(State& s, std::array<int, NSTAT>& counters)
{
    if (s.rs.KEYWRD == "FINISHED") ++counters[NSTAT - 1];
}

}  // namespace

void recard(State& s) { count_finished(s, s.kw.IRSTAT); }

}  // namespace plumex
