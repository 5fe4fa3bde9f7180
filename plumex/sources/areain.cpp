// The area-source integration of the model.
#include "plumex/sources/areain.hpp"

#include "plumex/plume/areain.hpp"
#include "plumex/plume/plumef.hpp"
#include "plumex/plume/pwidth.hpp"
#include "plumex/sources/qor_achi.hpp"

namespace plumex {

double AreaModelPlume::value(double x) { return plumef(s, w, x, qor_achi); }

void AreaModelPlume::width(double x, double y, double& vn, double& wl) { pwidth(s, w, x, y, vn, wl); }

// Computes one output type per call, so area_value steps w.ITYP from 1 to NUMTYP around it.
bool areain(const State& s, Work& w)
{
    // The plume holds references, not copies: area_integral and the plume's value and width work
    // on the same w.
    AreaModelPlume plume{s, w};
    return area_integral(s, w, plume);
}

}  // namespace plumex
