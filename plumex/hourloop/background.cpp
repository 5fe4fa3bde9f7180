// Table values of the hourly background and their unit conversion.
#include "plumex/hourloop/background.hpp"

#include "plumex/framework/schemes.hpp"

namespace plumex {

double bgval(const State& s, int isec)
{
    const int k = scheme_index(s.bg.BSCHEME[static_cast<std::size_t>(isec - 1)], s.met);
    if (k < 1) return 0.0;
    return bg_to_ugm3(s.bg, s.bg.BACKGRND(k, isec));
}

void bgext(State&, int& error, Text<5>&, Text<5>&) { error = 0; }

}  // namespace plumex
