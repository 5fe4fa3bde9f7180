// Handlers of the SO pathway that socard calls and that are built later:
// building dimensions, emission factors and units, deposition inputs,
// hourly emissions, area vertices, source groups, urban
// sources, NO2 ratios, background inputs, and the end-of-pathway source
// checks and deposition set-up. Until then each does nothing
// (soset_later.cpp).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void dsbldg(State& s);     // BUILDHGT, BUILDWID, BUILDLEN, XBADJ, YBADJ
void emvary(State& s);     // EMISFACT
void emunit(State& s);     // EMISUNIT
void partdep(State& s);    // PARTDIAM, MASSFRAX, PARTDENS
void hremis(State& s);     // HOUREMIS
void counit(State& s);     // CONCUNIT
void dpunit(State& s);     // DEPOUNIT
void arvert(State& s);     // AREAVERT
void sogrp(State& s);      // SRCGROUP
void gasdep(State& s);     // GASDEPOS
void meth_2(State& s);     // METHOD_2
void urbans(State& s);     // URBANSRC
void no2rat(State& s);     // NO2RATIO
void olmgrp(State& s);     // OLMGROUP
void psdgrp(State& s);     // PSDGROUP
void back_grnd(State& s);  // BACKGRND
void back_unit(State& s);  // BACKUNIT
void bgsector(State& s);   // BGSECTOR
void srcqa(State& s);      // source checks at SO FINISHED
void vdp1(State& s);       // deposition set-up at SO FINISHED

}  // namespace plumex
