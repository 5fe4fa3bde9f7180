// SO ELEVUNIT: the unit of the source base elevations of later LOCATION
// records.
#include <string_view>

#include "plumex/framework/errhdl.hpp"
#include "plumex/input/soset.hpp"

namespace plumex {

void soelun(State& s)
{
    constexpr std::string_view MOD = "SOELUN";
    Runstream& r = s.rs;
    const std::string_view path = r.PATH.view();
    if (r.IFC < 3) {
        errhdl(s, path, MOD, "E", "200", "ElevUnit");
    } else if (r.IFC > 3) {
        errhdl(s, path, MOD, "E", "202", r.KEYWRD.view());
    } else if (r.FIELD[2] == "METERS") {
        s.src.SOELEV = "METERS";
    } else if (r.FIELD[2] == "FEET") {
        s.src.SOELEV = "FEET";
    } else {
        errhdl(s, path, MOD, "E", "203", "SO_ELEV");
    }
}

}  // namespace plumex
