// The area-source integration of the model: the integral of the current
// area-type source (AREA, AREAPOLY, AREACIRC, LINE, and an open pit
// through its effective pit) at the current receptor for one output type,
// with the model's plume.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// HRVAL(ITYP) of the current source at the current receptor, its polygon
// in SPA (ardist), the source, the hour's meteorology, QTK and the
// deposition set up. False after a fatal error (E406 in the Work's sink,
// HRVAL(ITYP) as it was).
bool areain(const State& s, Work& w);

// The model's plume of the area integral: the integrand plumef with the
// area plume value qor_achi, and the lateral fraction pwidth.
struct AreaModelPlume {
    const State& s;
    Work& w;
    double value(double x);
    void width(double x, double y, double& vn, double& wl);
};

}  // namespace plumex
