// The plume-volume molar-ratio conversion of NOx to NO2: at each receptor
// the dominant source and its major contributors, the volume of their
// plumes, the ozone in it and the NOx emitted into it, and the NO2/NOx
// ratio that follows, applied to every source's value.
#pragma once

#include <string>

#include "plumex/framework/state.hpp"
#include "plumex/no2/no2.hpp"
#include "plumex/no2/pvmrm_plume.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Whether source isrc is among the sources of the pass: every source
// without PSDCREDIT; under it the IC and NB sources for NAAQSRC, the NB and
// RB sources for ALLBASE, none for any other pass.
bool in_pass(const State& s, int isrc, PvmrmSources srcs2use);

// The largest value CHI(irec, :, ityp) of the pass's sources and the
// source that holds it, into maxchi and imaxsrc (zero-filled: a pass whose
// values are all 0 leaves 0 and 0; among equal values the lowest index).
void qormax(const State& s, PvmrmSources srcs2use, Array<double>& maxchi, Array<int>& imaxsrc);

// Counts the current source w.ISRC into the contributors of receptor
// w.IREC when its value reaches half of chimax and it lies within MAXDIST,
// widening the extremes of p (idom: the dominant source).
void major_cont(const State& s, Work& w, PvmrmReceptor& p, double chimax, int idom);

// The factor that brings a volume at height zp (m above sea level) with
// potential temperature pt (K) to standard conditions.
double standard_factor(double zp, double pt);

// What the ratio of one receptor is formed from.
struct RatioInputs {
    double domvol = 0, plumevol = 0;  // at standard conditions (m3)
    double o3conc = 0;                // ug/m3
    bool o3miss = false;
    double domratio = 0;  // the dominant source's in-stack ratio
    double qd = 0;        // its emission (g/s)
    double distdom = 0, ueffdom = 0;
    double qsum = 0, qsum3 = 0, sum_no2rat = 0, sum3_no2rat = 0;
    double no2equil = 0;
};
struct MolarRatio {
    double domo3moles = 0, o3moles = 0, domnoxmoles = 0, noxmoles = 0;
    double avgno2rat = 0, domconv = 0, sumconv = 0;
    double percent = 0;  // PercentNO2
    bool dominant = true;  // the dominant plume's ratio is taken ("DOM: ")
};
// The ratio; with no emission inside the volume, the equilibrium ratio at
// most 1, as with missing ozone.
MolarRatio molar_ratio(const RatioInputs& in);

// The 12-character hint of the empty-volume warnings for receptor or
// event n on date kurdat.
std::string empty_volume_hint(const State& s, int n, int kurdat);

}  // namespace plumex
