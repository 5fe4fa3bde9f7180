// The SO (source) pathway: the dispatcher, source locations, the SRCPARAM
// handlers of every source type and the buoyant-line inputs. The dispatcher
// socard itself is declared with the other pathway handlers in input.hpp.
#pragma once

#include <span>

#include "plumex/framework/state.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

// Most values a SRCPARAM record can carry (fields 4 to IFMAX).
inline constexpr int NPARMS = IFMAX - 3;

// SO LOCATION: checks the id, creates the source and reads its coordinates
// and base elevation.
void soloca(State& s);

// SO ELEVUNIT: METERS or FEET into SOELEV.
void soelun(State& s);

// SO SRCPARAM: finds the source, converts the values and hands them to the
// handler of the source's type when their count suits the type.
void soparm(State& s);

// SRCPARAM handlers: the source index and the values given, in record
// order (p.size() is their count, already checked by soparm).
void pparm(State& s, int isrc, std::span<const double> p);   // POINT, POINTCAP, POINTHOR
void vparm(State& s, int isrc, std::span<const double> p);   // VOLUME
void aparm(State& s, int isrc, std::span<const double> p);   // AREA
void apparm(State& s, int isrc, std::span<const double> p);  // AREAPOLY
void acparm(State& s, int isrc, std::span<const double> p);  // AREACIRC
void lparm(State& s, int isrc, std::span<const double> p);   // LINE
void oparm(State& s, int isrc, std::span<const double> p);   // OPENPIT
void blparm(State& s, int isrc, std::span<const double> p);  // BUOYLINE

// The regular polygon of NVERTS vertices with the area of the circle of
// RADIUS around (AXS, AYS) of source isrc; also AXINIT = AYINIT = the side
// of the square of that area.
void gencir(State& s, int isrc);

// SO BLPINPUT: the six averages of the buoyant lines; L_BLSOURCE once all
// six are read.
void bl_inputs(State& s);

// The frame of the buoyant lines (origin and direction of the first line),
// the end points of every line in it, and the order check (E389).
void bl_rotate1(State& s);

}  // namespace plumex
