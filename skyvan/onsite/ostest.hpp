// The ONSITE pathway judged as a whole at the end of setup: the layout
// and its consistency with the tower, delta-T, date, THRESHOLD and
// OBS/HOUR keywords (ostest, which derives NREAD, NDT, NDATE and, without
// OSHEIGHTS, NLEV), the audit flags against the variables READ declares
// (autchk) and the keywords that the QA needs (osqast).
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Audited variables that no READ record declares lose their no-missing
// flag (a scalar its audit flag too, W20); each declared level of an
// audited tower variable is marked in OSVAUD.
void autchk(State& s);

// The ONSITE layout with its consistency with the other ONSITE keywords
// (which derives the counts of the layout; the OSMN checks in stage 1
// only), ierr 1 when something is missing.
void ostest(State& s, int istage, int& ierr);
// The ONSITE QA keywords, ierr 1 when something is missing.
void osqast(State& s, int& ierr);

}  // namespace skyvan
