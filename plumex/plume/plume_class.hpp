// The two plume classes of an hour. A stable-type plume (a stable hour, or
// a convective hour with the release at or above the mixing height) is one
// Gaussian plume; a convective-type plume (a convective hour with the
// release below the mixing height) is the direct, indirect and penetrated
// plumes. A calm or missing hour is neither.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

enum class PlumeClass { none, stable, convective };

inline PlumeClass plume_class(const State& s, const SourceWork& w)
{
    if (s.met.STABLE || (s.met.UNSTAB && w.HS >= s.met.ZI)) return PlumeClass::stable;
    if (s.met.UNSTAB) return PlumeClass::convective;
    return PlumeClass::none;
}

}  // namespace plumex
