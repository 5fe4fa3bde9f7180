// The value of one Gaussian plume at a receptor: the vertical terms (with
// reflections at the ground, at a lid and at the mixing height), the
// lateral terms, the terrain weight, the decay factor, the value at one
// receptor height, and the value of one plume (one particle size or the
// gas) for every output type. Shared by the point, volume, downwash and
// area-type plume values and by the depletion integrand.
//
// Heights are m above the source base; an exponent at or below EXPLIM
// contributes 0.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// FSUBZ with reflection at the ground and at the lid ziarg, at ZR: a
// receptor above the lid gets 0.
void vrtsbl(const State& s, Work& w, double szarg, double hearg, double ziarg);

// FSUBZ with reflection at the ground only, at ZR.
void vrtsbn(const State& s, Work& w, double szarg, double hearg);

// FSUBZ of the bi-Gaussian convective plume (updraft heights he1, downdraft
// he2, spreads sz1, sz2, weights LAMDA1, LAMDA2) with reflections at the
// ground and at ZI, at ZR: fsign +1 for the direct plume (images above),
// -1 for the indirect one (images below). A receptor above ZI gets 0.
void vrtcbl(const State& s, Work& w, double he1, double he2, double sz1, double sz2, double fsign);

// The Gaussian lateral term of spread syarg at Y, and the uniform
// (meander) one at DISTR, 1/(2 pi DISTR).
void fyplm(const State& s, const Work& w, double syarg, double& fyout);
void fypan(const State& s, const Work& w, double& fyout);

// FOPT, the weight of the terrain-following part: (1 + PHEE) / 2.
void fterm(Work& w);

// The decay coefficient of the current source (1/s, 0 for none) from the
// pollutant, the decay inputs, the regulatory default and whether the
// source is urban (w.URBSRC_Y): urban SO2 in a run with urban areas decays
// with a 4-hour half-life unless the user gave a decay input and the
// default is off; a rural source's SO2 does not decay. Decided once per
// source, so that the receptor loop compares no text.
double decay_coefficient(const State& s, const Work& w);

// D, the decay factor at distance xarg with the coefficient w.DECAYK.
void decay(const State& s, Work& w, double xarg);

// ((1 - FOPT) C(flat) + FOPT C(terrain-following)) of the plume values
// value(z, c) at the two receptor heights: CWRAP at z_terrain where FOPT
// is not 0 (else 0), CLIFT at z_flat where FOPT is not 1 (else 0), and
// CLIFT the same as CWRAP where the two heights are one (ZRT = ZFLAG).
template <class C>
double terrain_weighted(Work& w, double z_terrain, double z_flat, C&& value)
{
    if (w.FOPT != 0.0) {
        value(z_terrain, w.CWRAP);
    } else {
        w.CWRAP = 0.0;
    }
    if (w.ZRT != w.ZFLAG) {
        if (w.FOPT != 1.0) {
            value(z_flat, w.CLIFT);
        } else {
            w.CLIFT = 0.0;
        }
    } else {
        w.CLIFT = w.CWRAP;
    }
    return (1.0 - w.FOPT) * w.CLIFT + w.FOPT * w.CWRAP;
}

// The plume value per unit emission factor (g/m3) at receptor height zarg
// (ZR = zarg), from the lateral terms, heights, spreads and lids in place.
// On an hour that is neither stable nor convective cout is left as it is.
void cplume(const State& s, Work& w, double zarg, double& cout);

// The lateral terms that weight the plumes' vertical terms: of the stable
// plume, of the direct and indirect convective plumes, of the penetrated
// one.
struct LateralTerms {
    double y = 1.0, yd = 1.0, yn = 1.0, y3 = 1.0;
};

// The sum that cplume forms at zarg with rate q and the lateral terms
// fy; with q 1 and every lateral term 1, the crosswind-integrated value per
// unit emission (s/m2). False, and cout left as it is, on an hour that is
// neither stable nor convective.
bool plume_sum(const State& s, Work& w, double zarg, double q, const LateralTerms& fy, double& cout);

// The wet flux factor of one plume per unit lateral term and emission
// rate: adj is the mass fraction times the depletion factors, kiter the
// particle size (1-based; 0 for a gas). 0 without precipitation.
double wet_flux_factor(const State& s, const Work& w, double adj, int kiter);

// The value of one plume for every output type into qorout: adj is the
// mass fraction times the depletion factors, vdinp the dry deposition
// velocity (m/s), kiter the particle size (1-based; 0 for a gas). With
// METEORDBG the evaluation's METEOR debug records follow (metdeb), then
// with DEBUG its receptor table (debout).
void qor_pchi(const State& s, Work& w, double xarg, double adj, double vdinp, int kiter,
              TypeValues& qorout);

}  // namespace plumex
