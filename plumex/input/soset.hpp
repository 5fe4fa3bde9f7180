// The SO (source) pathway: the dispatcher socard (input.hpp, socard.cpp)
// and the keyword handlers it calls, by family, each family in a source
// file of its own. Each handler works on the current record through a
// Record (plumex/framework/record.hpp) and stores what it finds in the
// State.
#pragma once

#include <span>

#include "plumex/framework/state.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

// Most values a SRCPARAM record can carry (fields 4 to IFMAX).
inline constexpr int NPARMS = IFMAX - 3;

// Source locations and parameters (soloca.cpp, srcparm.cpp, soelun.cpp).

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

// Buoyant lines (blines.cpp).

// SO BLPINPUT: the six averages of the buoyant lines; L_BLSOURCE once all
// six are read.
void bl_inputs(State& s);

// The frame of the buoyant lines (origin and direction of the first line),
// the end points of every line in it, and the order check (E389).
void bl_rotate1(State& s);

// Background concentrations (background.cpp).
void back_grnd(State& s);  // BACKGRND
void back_unit(State& s);  // BACKUNIT
void bgsector(State& s);   // BGSECTOR

// Source checks at SO FINISHED (srcqa.cpp).
void srcqa(State& s);

// Particle and gas deposition inputs and their set-up at SO FINISHED
// (deposition.cpp).
void partdep(State& s);  // PARTDIAM, MASSFRAX, PARTDENS
void meth_2(State& s);   // METHOD_2
void gasdep(State& s);   // GASDEPOS
void vdp1(State& s);     // deposition set-up at SO FINISHED

// Source groups (srcgroups.cpp).
void sogrp(State& s);   // SRCGROUP
void olmgrp(State& s);  // OLMGROUP
void psdgrp(State& s);  // PSDGROUP

// Emission and output units and the hourly emission file (emisunits.cpp).
void emunit(State& s);  // EMISUNIT
void counit(State& s);  // CONCUNIT
void dpunit(State& s);  // DEPOUNIT
void hremis(State& s);  // HOUREMIS

// Emission factors (emisfact.cpp).
void emvary(State& s);  // EMISFACT
// The factor values of the current EMISFACT record for source isrc, after
// those stored before, in a table of size values.
void effill(State& s, int isrc, int size);

// Building dimensions (building.cpp).
void dsbldg(State& s);  // BUILDHGT, BUILDWID, BUILDLEN, XBADJ, YBADJ
// The sector values of the current record for source isrc, after those
// stored before, into the table of the record's keyword.
void dsfill(State& s, int isrc);

// Area vertices, urban sources and NO2 ratios of single sources
// (srcattrs.cpp).
void arvert(State& s);  // AREAVERT
void urbans(State& s);  // URBANSRC
void no2rat(State& s);  // NO2RATIO

}  // namespace plumex
