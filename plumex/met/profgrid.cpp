#include "plumex/met/profgrid.hpp"

#include "platform/io.hpp"

namespace plumex {

void search_failed(State& s, const SearchLines& lines)
{
    const int scr = platform::screen_unit;
    s.io.write(scr, "(A)", {" ---> ERROR: The search for data to"});
    s.io.write(scr, "(A)", {lines.second});
    s.io.write(scr, "(A,I8.8)", {lines.third, s.met.KURDAT});
}

}  // namespace plumex
