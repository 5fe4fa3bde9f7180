// The pre-scan. Its counting comes with the pre-scan's own routines
// (srcsiz, precart, prepolr, the INCLUDED readers); until then every size
// takes its floor of 1.
#include "tervue/framework/preset.hpp"

#include <algorithm>

namespace tervue {

void preset(State& s)
{
    Sizes& z = s.sz;
    s.io.units.rewind(s.fil.INUNIT);
    s.rs.ILINE = 0;
    s.net.PNETID = Text<8>();
    for (int* n : {&z.NSRC, &z.NREC, &z.NDEM, &z.NNET, &z.IXM, &z.IYM}) *n = std::max(*n, 1);
    z.NARC = z.NREC;
}

}  // namespace tervue
