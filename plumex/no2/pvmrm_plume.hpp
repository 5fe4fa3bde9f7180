// The plume-volume method's measures at one receptor: the plume of the
// dominant source rebuilt out to the receptor and integrated into a volume
// (plume_vol, with the relative spread of a convective plume, reldisp), and
// the NOx emission of the sources whose plumes lie inside that volume
// (moles_nox).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The major contributors at the current receptor and what the sources
// inside their volume emit, shared by the conversion and the routines
// below. Each receptor has one of its own, born in its loop: the extremes
// start wide open the wrong way round (no contributor yet), the sums at 0.
struct PvmrmReceptor {
    int NUMCONT = 0;
    // Crosswind and downwind offsets of the receptor from the contributors
    // (direct plumes, then penetrated plumes).
    double CWMIN = 1.0e20, CWMAX = -1.0e20, DWMIN = 1.0e20, DWMAX = -1.0e20;
    double CWMIN3 = 1.0e20, CWMAX3 = -1.0e20, DWMIN3 = 1.0e20, DWMAX3 = -1.0e20;
    // Plume heights of the contributors: terrain-following (HMNT, HMXT) and
    // relative to the receptor (HMNH, HMXH), then of the penetrated plumes.
    double HMNT = 1.0e10, HMXT = -1.0e10, HMNH = 1.0e10, HMXH = -1.0e10;
    double HMNT3 = 1.0e10, HMXT3 = -1.0e10, HMNH3 = 1.0e10, HMXH3 = -1.0e10;
    double ZRT = 0;  // receptor height above the dominant source's base
    // Emission (g/s) of the direct and penetrated plumes inside the volume,
    // and the same weighted by each source's in-stack NO2 ratio.
    double QSUM = 0, QSUM3 = 0, SUM_NO2RAT = 0, SUM3_NO2RAT = 0;
};

// The downwind steps over which a plume is integrated: 59 fixed distances
// from 10 m to 500 km.
inline constexpr int PVMRM_NSTEPS = 59;
extern const std::array<double, PVMRM_NSTEPS> PVMRM_STEP_DISTANCES;

struct VolumeStep {
    double x = 0;   // where the plume is evaluated (m)
    double dx = 0;  // the length of the step that ends there (m)
};
// The steps out to distance xarg into steps; returns their number (the
// step that reaches xarg ends there; beyond 500 km, 59 steps to 500 km).
int volume_steps(double xarg, std::array<VolumeStep, PVMRM_NSTEPS>& steps);

// Cross-section (m2) of the direct plume with half-width a = nsig sigr,
// widened by bvert and bhoriz; in a convective hour cut at the mixing
// height zi.
double direct_cross_section(double nsig, double sigr, double bvert, double bhoriz, bool convective, double zi);
// Cross-section (m2) of the penetrated plume with half-width a3, widened
// by bvert3 and bhoriz3 (never cut).
double penetrated_cross_section(double a3, double bvert3, double bhoriz3);

// The number of standard deviations that bound a stable-type plume at
// distance x with spread sy and meander weight fran, and its smallest
// relative spread.
struct PlumeBounds {
    double nsig = 0, srmin = 0;
};
PlumeBounds stable_bounds(const State& s, double fran, double x, double sy);

// What one downwind step of the rebuilt plume gives its cross-sections:
// the bounds' standard deviations and the spreads, the step's length, and
// whether the plume is convective there.
struct PlumeStep {
    double nsig = 0, sigr = 0, sigr3 = 0, dx = 0;
    bool cbl = false;
};
// The steps of the plume of one source out to one receptor.
struct PlumeSteps {
    int n = 0;
    double ppfact = 0;  // PPFACT of the source at the receptor
    std::array<PlumeStep, PVMRM_NSTEPS> step{};
    bool silent = false;  // the steps wrote no trace record and no message
};

// The plume of source isrc rebuilt step by step out to receptor irec at
// distance xarg (at least 1 m), into out. Leaves the dominant source's
// meteorology (its urban or rural layer) and plume state in place; the
// trace records go to the Work's sink.
void plume_steps(State& s, Work& w, double xarg, int irec, int isrc, PlumeSteps& out);

// The plumes of one hour's dominant sources stepped once along the fixed
// distances, for every receptor to take its steps from (owned by one
// conversion of one hour).
struct PlumeTrajectory;
struct PlumeTrajectories {
    std::vector<std::unique_ptr<PlumeTrajectory>> list;
    PlumeTrajectories();
    ~PlumeTrajectories();
};
// As plume_steps, the steps before the receptor's own taken from shared
// (stepped there for the first receptor that needs them) and the last one
// from the state they leave; with the model trace, or where the plume's
// set-up or steps write a message, every step rebuilt.
void plume_steps(State& s, Work& w, double xarg, int irec, int isrc, PlumeSteps& out, PlumeTrajectories& shared);

// The lateral spread (m) at distance x of the area-type or open-pit source
// whose plume plume_steps has just rebuilt out to x in w: its ambient
// sigma-y there, with the plume's own stability, effective height and
// plume-layer values of its last step (at x; beyond 500 km, where the
// plume's layer no longer changes, at 500 km), without virtual or
// buoyancy-induced parts (SY = SYAMB).
double area_lateral_spread(const State& s, Work& w, double x);

// The volume (m3) of the plume over its steps, widened by the spreads of
// the major contributors.
double plume_volume(const State& s, const PlumeSteps& steps, double bvert, double bvert3, double bhoriz,
                    double bhoriz3);

// The volume (m3) of the plume of source isrc out to receptor irec at
// distance xarg, widened by the spreads of the major contributors: its
// steps (kept in kept when given) and their volume.
double plume_vol(State& s, Work& w, double xarg, int irec, int isrc, double bvert, double bvert3,
                 double bhoriz, double bhoriz3, PlumeSteps* kept = nullptr);

// Relative spread of the direct (sr) and penetrated (sr3) convective plume
// of the current source at distance xarg.
void reldisp(const State& s, const Work& w, double xarg, double& sr, double& sr3);

// Whether source isrc takes part in a conversion: a buoyant line adds its
// values to the sums unconverted and has no place in the volume.
bool in_conversion(const State& s, int isrc);

// Source w.ISRC at receptor w.IREC (the event in an event-only run), seen
// in the wind frame held in w: its parameters and the hour's rate QTK (an
// open pit's over its effective pit of the hour), then its geometry (ardist
// for the area-type and open-pit sources, xydist for the others).
void conversion_geometry(const State& s, Work& w);

// The hour's emission (g/s) of the source conversion_geometry loaded: an
// area-type source's rate over its area, an open pit's over its effective
// pit, the rate of any other source.
double source_emission(const State& s, const Work& w);

// Adds the NOx emission of the current source w.ISRC to the sums of p when
// its plume lies inside the contributors' volume at receptor w.IREC
// (idom: the dominant source).
void moles_nox(const State& s, Work& w, PvmrmReceptor& p, int idom);

}  // namespace plumex
