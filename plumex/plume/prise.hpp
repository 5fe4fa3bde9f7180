// Plume rise of a buoyant point source: the final rise and its distance,
// the share of a convective plume that penetrates the mixed-layer top, and
// the rise at a downwind distance.
//
// A stable-type plume (a stable hour, or a convective hour with the release
// at or above the mixing height) is one plume whose stable rise is found by
// iterating on the profiles; a convective-type plume (a convective hour with
// the release below the mixing height) has a direct, an indirect and a
// penetrated part with closed-form rises.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

inline bool stable_plume(const State& s, const SourceWork& w)
{
    return s.met.STABLE || (s.met.UNSTAB && w.HS >= s.met.ZI);
}

inline bool convective_plume(const State& s, const SourceWork& w) { return s.met.UNSTAB && w.HS < s.met.ZI; }

// Final rise DHFQOR and its distance XMAX at the rise meteorology (UP,
// BVF, BVPRIM); an urban stable plume reaching the urban mixing height also
// gets PSUBS, HEDHH and PPF, and DHFQOR then becomes its penetrated rise.
void distf(const State& s, Work& w);

// The penetrated fraction PPF: 0 on a stable hour, 1 for a release at or
// above the mixing height, else from PSUBS and HEDHH, which it sets.
void penfct(const State& s, Work& w);

// The rise at downwind distance x: DHP for a stable-type plume (DHFQOR at
// or beyond XMAX, else the iteration on the profiles at the mid-rise
// height, on rise meteorology of its own: the source's UP, TGP, BVF and
// BVPRIM stay as they are); DHP1, DHP2, DHP3 for a convective-type plume.
void deltah(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);

// The rise meteorology of a stable plume whose rise reaches mid-rise
// height zp: the means of the release-height values and the floored grid
// values at zp; the same at the release height; the source's own (UP,
// TGP, BVF, BVPRIM); and the source's set to r (at its set-up only).
RiseMet rise_met_at(const State& s, const SourceWork& w, double zp);
RiseMet rise_met_at_release(const SourceWork& w);
RiseMet rise_met(const SourceWork& w);
void set_rise_met(SourceWork& w, const RiseMet& r);

// The stable final-rise iteration: DHFQOR and XMAX from the rise
// meteorology at the mid-rise height, until two estimates agree to 1 %
// (at most 5 passes, then the mean of the last two); the rise meteorology
// is back at the release height afterwards. With the model debug option
// the passes are traced, unless trace is false.
void stable_final_rise(const State& s, Work& w, bool trace = true);

void cblprd(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink,
            double x);  // direct convective rise DHP1 at x
void cblprn(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink,
            double x);                                                            // indirect convective rise DHP2 at x
void cblpr3(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);  // penetrated rise DHP3

}  // namespace plumex
