// Placeholders of the end-of-run writers that are not built yet.
#include "plumex/output/reports.hpp"

namespace plumex {

void rankfl(State&) {}

}  // namespace plumex
