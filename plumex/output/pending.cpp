// Placeholders of the end-of-run writers that are not built yet.
#include "plumex/output/reports.hpp"

namespace plumex {

void shout(State&) {}
void rankfl(State&) {}

}  // namespace plumex
