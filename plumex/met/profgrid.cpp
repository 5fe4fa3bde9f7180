/*
 * Reports on screen an observation height that cannot be compared, ending with KURDAT zero-padded
 * to eight digits; grid_profile then carries on.
 */
#include "plumex/met/profgrid.hpp"

#include "platform/io.hpp"

namespace plumex {

void search_failed(State& s, const SearchLines& lines)
{
    const int scr = platform::screen_unit;
    s.io.put(scr, "(A)", {" ---> ERROR: The search for data to"});
    s.io.put(scr, "(A)", {lines.second});
    s.io.put(scr, "(A,I8.8)", {lines.third, s.met.KURDAT});
}

}  // namespace plumex
