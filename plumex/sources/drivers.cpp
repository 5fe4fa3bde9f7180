// The hourly driver of each source type.
#include "plumex/results/sums.hpp"
#include "plumex/sources/calc.hpp"
#include "plumex/sources/pcalc.hpp"
#include "plumex/sources/sources.hpp"
#include "plumex/sources/vcalc.hpp"

namespace plumex {

namespace {

// Types that share a driver are told apart inside it, as pcalc does by SRCKIND for the release
// height. SourceKind::other has no entry; calc skips it before indexing.
constexpr auto DRIVERS = by_kind<SourceDriver>({
    {SourceKind::point, pcalc},
    {SourceKind::pointcap, pcalc},
    {SourceKind::pointhor, pcalc},
    {SourceKind::volume, vcalc},
    {SourceKind::area, acalc},
    {SourceKind::areapoly, acalc},
    {SourceKind::areacirc, acalc},
    {SourceKind::line, acalc},
    {SourceKind::openpit, ocalc},
    {SourceKind::buoyline, bl_calc},
});

}  // namespace

const SourceDrivers& source_drivers()
{
    // Built once, so the returned reference stays valid; computes stays null.
    static const SourceDrivers drivers{DRIVERS, sumback};
    return drivers;
}

}  // namespace plumex
