// The receptor networks of the RE pathway: GRIDPOLR (rings of distances
// about an origin along a set of directions) and GRIDCART (every x point
// with every y point). A network is a group of records from STA to END,
// its id left out where the record's first parameter is a secondary
// keyword; its points and rows are collected in the network state
// (Networks) and its receptors generated at END, in receptor order: the
// directions (y points) one after the other, all distances (x points) of
// each. An error inside a network sets RECERR, which keeps the network
// from being generated; its later records are still read.
#pragma once

#include "tervue/framework/record.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

// One GRIDPOLR record; one GRIDCART record.
void repolr(State& s);
void recart(State& s);

// Generation at END of the network in progress: polar, Cartesian.
void setpol(State& s);
void setcar(State& s);

// The field after the last one equal to the secondary keyword KTYPE: where
// the record's values begin (count() + 1 when none follows).
int values_from(const Record& r);

// A direction in degrees brought into (0, 360] once: 360 off one above
// 360, 360 onto one of 0 or below.
double direction_in_range(double a);

}  // namespace tervue
