// A routine array by source type that leaves out the last row of the
// source-type table (as when a type is added to the table without its
// entry): it must not build.
#include "plumex/framework/state.hpp"

namespace plumex {

namespace {

void nothing(State&, int) {}

}  // namespace

using Probe = void (*)(State&, int);

extern const auto PROBES = by_kind<Probe>({
    {SourceKind::point, nothing},
    {SourceKind::pointcap, nothing},
    {SourceKind::pointhor, nothing},
    {SourceKind::volume, nothing},
    {SourceKind::area, nothing},
    {SourceKind::areapoly, nothing},
    {SourceKind::areacirc, nothing},
    {SourceKind::line, nothing},
    {SourceKind::openpit, nothing},
});

}  // namespace plumex
