// The emission of an open pit for the hour: the share of each particle
// category that escapes the pit, the escaping rates and mass fractions, and
// the rate per unit area of the effective pit (pit_geometry.hpp).
//
// The open-pit driver calls them for one source and hour in this order: QT
// = QS for a gas; for particles QT = 0, then escape(i) and adjemi(i, QT) for
// every category, the source skipped for the hour when QT is 0, and
// amfrac(QT); then the geometry (lwind, pdepth, ptfrac, piteff) and
// pitemi(QT).
#pragma once

#include "plumex/plume/work.hpp"

namespace plumex {

// EFRAC(i) = 1 / (1 + VGRAV(i) / (0.029 UREF10)): 1 for a category that
// does not settle.
void escape(SourceWork& w, int i);

// QPART(i) = EFRAC(i) PHI(i) QS, added to the running total qt.
void adjemi(SourceWork& w, int i, double& qt);

// PHI(i) = QPART(i) / qt for every category: the mass fractions of what
// escapes. qt > 0 (the driver skips a source whose total is 0).
void amfrac(SourceWork& w, double qt);

// QEFF = q / PITFRA: the effective pit emits the rate q over its smaller
// area.
void pitemi(SourceWork& w, double q);

}  // namespace plumex
