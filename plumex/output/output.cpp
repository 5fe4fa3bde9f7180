// Placeholders of the end-of-run steps until they are built.
#include "plumex/output/output.hpp"

namespace plumex {

void perave(State&) {}
void shave(State&) {}
void hiper(State&) {}
void pstann(State&) {}
void pltann(State&) {}
void plotfl(State&) {}
void output(State&) {}

}  // namespace plumex
