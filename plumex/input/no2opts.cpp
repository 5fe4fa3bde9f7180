// CO NO2STACK, NO2EQUIL, LOW_WIND and ARMRATIO: the NO2 and low-wind
// settings. Not built yet: cocard counts the records and applies its rules,
// and the handlers store nothing.
#include "plumex/input/coset.hpp"

namespace plumex {

void no2stk(State&) {}
void no2eq(State&) {}
void low_wnd(State&) {}
void arm2_ratios(State&) {}

}  // namespace plumex
