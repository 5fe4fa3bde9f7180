// A routine array by source type with one entry for every row, but two of
// them out of the table's order: it must not build.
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
    {SourceKind::openpit, nothing},
    {SourceKind::line, nothing},
    {SourceKind::buoyline, nothing},
});

}  // namespace plumex
