// Placeholders until the downwash value at a receptor is built.
#include "plumex/plume/prime_calc.hpp"

namespace plumex {

void prmcalc(const State&, Work& w, double, double) { w.PRMVAL = w.QORVAL; }

void gamcalc(const State&, Work& w, double, double) { w.GAMFACT = 0.0; }

}  // namespace plumex
