// Placeholders of the end-of-run steps until they are built.
#include "plumex/output/output.hpp"

namespace plumex {

void pltann(State&) {}

}  // namespace plumex
