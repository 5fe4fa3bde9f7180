// The BLPINPUT averages of the buoyant-line tests: lines of F' 900
// m^4/s^3 beside buildings 100 m long, 10 m high and 20 m wide, the lines
// 5 m wide and 15 m apart.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex_test {

inline void blpinput(plumex::BuoyantLine& b)
{
    b.BLAVGBLEN = 100.0;
    b.BLAVGBHGT = 10.0;
    b.BLAVGBWID = 20.0;
    b.BLAVGLWID = 5.0;
    b.BLAVGBSEP = 15.0;
    b.BLAVGFPRM = 900.0;
}

}  // namespace plumex_test
