// The RE (receptor) pathway: the dispatcher recard (input.hpp, recard.cpp)
// and the handlers it calls, by family, each family in a source file of its
// own. Receptors are stored in input order; a network's receptors are
// generated when its END record is read.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

// Single receptors and the elevation unit (rediscrete.cpp).
void reelun(State& s);  // ELEVUNIT: METERS or FEET into REELEV
void discar(State& s);  // DISCCART
void dispol(State& s);  // DISCPOLR: a point about a source
void evcart(State& s);  // EVALCART: a receptor on an evaluation arc

// Receptor networks (repolr.cpp, recart.cpp; their shared records in
// renet.cpp).
void repolr(State& s);  // GRIDPOLR
void recart(State& s);  // GRIDCART

// At RE FINISHED with buoyant lines: every receptor in the frame of the
// lines, and the flags of those on the footprint of the lines, with W476
// (blrecp.cpp).
void blrecp(State& s);

// The point (x, y) in the frame of the buoyant lines, into entry i of
// XR_SCS and YR_SCS.
void bl_frame_point(BuoyantLine& b, long long i, double x, double y);

// The footprint of the buoyant lines in their frame: x from the least
// rotated first end to the greatest rotated second end, y over the lines'
// rotated y.
struct BlFootprint {
    double xmin, xmax, ymin, ymax;
    // (x, y) within margin of it, bounds included.
    bool holds(double x, double y, double margin) const
    {
        return y >= ymin - margin && y <= ymax + margin && x >= xmin - margin && x <= xmax + margin;
    }
};
BlFootprint bl_footprint(const BuoyantLine& b);

}  // namespace plumex
