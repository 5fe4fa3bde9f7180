// Placeholders until the output subsystem is built. oucard only counts the
// FINISHED record (slot 50 of IOSTAT), which the end check of the setup
// pass reads.
#include "plumex/output/output.hpp"

namespace plumex {

void oucard(State& s)
{
    if (s.rs.KEYWRD == "FINISHED") ++s.kw.IOSTAT[NSTAT - 1];
}

void shave(State&) {}
void pstann(State&) {}
void pltann(State&) {}
void plotfl(State&) {}

}  // namespace plumex
