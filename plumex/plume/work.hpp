// The working values of the source calculations.
//
// The plume routines of one hour work on one source at a time and, for that
// source, on one receptor at a time. Their values do not belong to the run:
// they live in a Work object that the source loop owns and passes to every
// plume, met-layer and area routine, beside the run's State (read, and
// written only by the serial set-up steps of a source).
//
//   SourceWork   - filled when a source is set up for the hour (current
//                  source, release-height meteorology, plume rise, wake
//                  set-up, deposition parameters); read by the receptor loop.
//   ReceptorWork - overwritten at every receptor (geometry, effective
//                  meteorology, heights, spreads, plume terms, depletion,
//                  the receptor's hourly values).
//
// Work derives from both so that the formulas read with the names the
// model's documentation uses (w.XS, w.HE, w.SZ). A receptor loop run on
// several threads gives each thread a copy of the SourceWork part and its
// own ReceptorWork; messages and debug records raised inside the loop go to
// the Work's Sink and reach the message file in receptor order, so the
// results do not depend on the number of threads.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "platform/format.hpp"
#include "plumex/framework/msgtable.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/memo.hpp"

namespace plumex {

// Values by output type (entry k-1 for the k-th type requested; at most
// the four types CONC, DEPOS, DDEP, WDEP).
inline constexpr int NTYPMAX = 4;
using TypeValues = std::array<double, NTYPMAX>;

// Messages and debug records raised while a source is computed, kept in
// the order they were raised until the source loop flushes them.
class Sink {
public:
    struct Entry {
        enum class Kind : unsigned char { message, record, met_hour, prime_rise };
        Kind kind = Kind::message;
        // A message: pathway, module, type, code and detail, as errhdl takes them.
        common::Text<2> path;
        common::Text<12> modnam;
        char type = 'E';
        common::Text<3> code;
        common::Text<12> detail;
        // A record: unit and the text of the records (each ended by '\n').
        int unit = 0;
        std::string text;
    };

    void message(std::string_view path, std::string_view modnam, char type, Code code,
                 std::string_view detail);
    // The records that items make under a parsed format, for unit.
    platform::Status record(int unit, const platform::Format& fmt, std::span<const platform::Value> items);
    void record_text(int unit, std::string text);
    // Places of the blocks that a source's set-up fixes and flush writes
    // once: the hour block of the METEOR debug file (before a receptor's
    // first METEOR record) and the records of the source's PRIME rise
    // (where a receptor first reaches the rise). One of each per sink.
    void met_hour_block();
    void prime_rise_block();

    // A fatal condition of the processing phase (sets RUNERR when flushed).
    bool runerr = false;

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty() && !runerr; }
    void clear()
    {
        entries_.clear();
        runerr = false;
        met_hour_placed_ = prime_rise_placed_ = false;
    }

private:
    std::vector<Entry> entries_;
    bool met_hour_placed_ = false, prime_rise_placed_ = false;
};

struct SourceWork;

// Writes the Sink's entries in order (messages through errhdl, records to
// their units), sets RUNERR when the Sink asks for it, and empties it. At
// the place of the METEOR hour block, while METHDR is set, the block of
// src (METHOUR) is written and METHDR cleared; at the place of the PRIME
// rise, the first time for the source, the rise's records (prm.RISE) are
// written, with their E499 and RUNERR when the rise failed.
void flush(State& s, Sink& sink);
void flush(State& s, Sink& sink, SourceWork& src);

// Building-downwash (PRIME) state of the current source: plume-element
// state, building scales, wake tables and trajectory. (Its constants are
// the run's: State::prime.) Tables hold entry k at [k-1].
inline constexpr int PRIME_NTAB = 50;  // entries of the wake tables and of the trajectory
struct PrimeWork {
    // Plume element of the numerical rise; V stays 0, so Y stays 0.
    double X = 0, Y = 0, Z = 0, R = 0, U = 0, V = 0, W = 0, USC = 0, PHI = 0, DEN = 0, TP = 0;
    double S = 0;
    double DS = 0;  // step length of the integration (lowered at a low start)

    // Building for the flow sector and its scales (wake_ini, wake_scales).
    double HB = 0, WB = 0, XLB = 0, XBADJ = 0, YBADJ = 0, UB = 0, URH = 0, THIRD = 0;
    bool LRURL = false;
    double RB = 0, HR = 0, XLR = 0, XLC = 0;

    // Wake table of the primary plume and table of the cavity source, with
    // the virtual spreads that continue them, and the captured fraction.
    int NWAK = 0, NCAV = 0;
    std::array<double, PRIME_NTAB> XWAK{}, SZWAK{}, SYWAK{}, DRWAK{};
    std::array<double, PRIME_NTAB> XCAV{}, SZCAV{}, SYCAV{};
    double VSIGY = 0, VSIGZ = 0, VSIGYC = 0, VSIGZC = 0;
    double FQCAV = 0;

    // Reduced trajectory of the numerical rise (integrated at the source's
    // set-up) and whether the plume enters the wake; RISE_FAILED: the
    // integration failed (E499). RISE holds the debug records of the
    // integration and its wake table, or E499, for the first receptor
    // that reaches the rise; RISE_WRITTEN once they are written.
    std::array<double, PRIME_NTAB> XTR{}, YTR{}, ZTR{}, RTR{};
    double HSEFF = 0, REFF = 0;
    bool CAPPED = false, HORIZ = false, L_INWAKE_SAVE = false;
    bool RISE_FAILED = false, RISE_WRITTEN = false;
    Sink RISE;

    // The wake layer of the source and hour (from the ground to the wake
    // height 15 scale lengths downwind) and its effective meteorology,
    // the same at every receptor: formed at the first receptor of the hour.
    double LAYER_ZLO = 0, LAYER_ZHI = 0;
    double LAYER_UEFF = 0, LAYER_SVEFF = 0, LAYER_SWEFF = 0, LAYER_TGEFF = 0;
};

// The meteorology of a stable plume's rise: wind speed, potential
// temperature gradient and Brunt-Vaisala frequencies (BVPRIM = 0.7 BVF).
struct RiseMet {
    double UP = 0, TGP = 0, BVF = 0, BVPRIM = 0;
};

struct SourceWork {
    // Current source (setsrc).
    int ISRC = 0;
    double XS = 0, YS = 0, ZS = 0, QS = 0, HS = 0, TS = 0, VS = 0, DS = 0, DSFACT = 0;
    double SYINIT = 0, SZINIT = 0, XINIT = 0, YINIT = 0, ANGLE = 0, XCNTR = 0, YCNTR = 0;
    int NVERT = 0;
    std::vector<double> XVERT, YVERT;  // (NVMAX+1), 1-based through [i-1]
    double PALPHA = 0, PDEFF = 0, PITLEN = 0, PITWID = 0, EMIHGT = 0;
    int NPD = 0;
    std::vector<double> PDIAM, PHI, PDENS, VGRAV, TSTOP;  // (NPDMAX)
    double QTK = 0;  // the hour's emission rate (g/s)
    bool URBSRC_Y = false;  // the source is modelled as urban
    int IURB = 0;           // its urban area
    double DECAYK = 0;      // its decay coefficient (1/s; 0: no decay), decoded at set-up
    double XRAD = 0;        // exclusion radius of a volume source (m)

    // Release-height meteorology.
    double US = 0, SVS = 0, SWS = 0, TGS = 0, PTS = 0;
    double WDIR = 0, WDSIN = 0, WDCOS = 0, AFV = 0;
    int IFVSEC = 0;
    double BVF = 0, BVPRIM = 0, UP = 0, TGP = 0;
    double TA = 0;  // ambient temperature at the release height (K)

    // pow(WSTAR / SWS, 3), the skewness factor of the convective velocity
    // distribution at the release height.
    double PDF_RATIO3 = 0;

    // Fluxes and plume rise.
    double FB = 0, FM = 0, DHF = 0, DHFQOR = 0, XMAX = 0, HSP = 0, PPF = 0, PSUBS = 0, HEDHH = 0;
    // Reference heights and distances of the effective parameters.
    double DHCRIT = 0, XFINAL = 0, XMIXED = 0, ZMIDMX = 0;
    // Which dispersion routines the plume-layer meteorology calls for the
    // source (decoded from its type by metini).
    PlumeKind KIND = PlumeKind::other;

    // The receptor loop may take the meander component from its memo
    // table: no value of an evaluation is replayed afterwards (no debug
    // output, PVMRM, evaluation file, event run or building wake).
    bool MEMO_MEANDER = false;

    // Building-downwash inputs.
    bool WAKE = false;
    double DSBH = 0, DSBW = 0, DSBL = 0, XADJ = 0, YADJ = 0, B_SUBS = 0, B_SUBL = 0, RSCALE = 0;
    PrimeWork prm;
    // The hour block of the METEOR debug file from this source's set-up
    // (the hour's met as the source sees it, TA at its release height).
    Sink METHOUR;

    // Deposition parameters of the source for the hour.
    std::vector<double> VDEP, SCHMIDT, PSCVRT, WASHOUT, ECOLL;  // (NPDMAX)
    double VDEPG = 0, GSCVRT = 0;
    double ZRDEP = 0, XNU = 0, RM = 0, RCUT = 0;  // reference height, viscosity, resistances
    double ZSUBP = 0, DENOM = 0, FRACSAT = 0, LIQCONT = 0;  // wet scavenging of a gas

    // Area sources: the factor of the virtual-point distance for the hour,
    // and the virtual point's values by output type.
    double VP_FACT = 0;
    TypeValues QOROUT{};

    // Open-pit working values: the escape fraction and the emission rate
    // that escapes, per particle category; the 10-m reference wind speed
    // they use; the wind's angle to the pit's long axis (0 to 90 degrees),
    // the pit's along-wind length and relative depth, the fraction of the
    // opening that emits; the sides of the effective pit and its emission
    // rate per unit area.
    std::vector<double> EFRAC, QPART;  // (NPDMAX)
    double UREF10 = 0;
    double THETA = 0, PITL = 0, PDREL = 0, PITFRA = 0;
    double XEFF = 0, YEFF = 0, QEFF = 0;
};

// The meander component of a point source at one receptor distance and
// height: its values by output type and the meander weight.
struct MeanderValue {
    TypeValues qorpan{};
    double fran = 0;
};

// One pass of the stable rise iteration at a mid-rise height (or at the
// release height): its rise meteorology, the distance to final rise at it
// and the rise at that distance.
struct RisePass {
    RiseMet met;
    double distance = 0, rise = 0;
    double neutral = 0;  // the neutral limit of the rise at the pass's UP
};

// The memo tables of a receptor loop, for one source and hour (cleared at
// the source's set-up; every loop, or thread, has its own): the meander
// component by the exact DISTR, ZRT, ZFLAG, ZELEV, ZHILL; the passes of the
// stable rise by the exact mid-rise height, and the release-height pass;
// the whole-layer sums of the grid profiles (GRIDWS, GRIDSV, GRIDSW,
// GRIDTG, GRIDEPS) by the pair of levels.
using LayerSums = std::array<double, 5>;

// The grids' values (speed, sigma-v, sigma-w, gradient, dissipation rate)
// that one plume of the evaluation last took at a height (z0) or over a
// layer (z0 to z1, which the averaging may have moved to zb, zt).
struct GridValues {
    bool known = false;
    double z0 = 0, z1 = 0, zb = 0, zt = 0;
    std::array<double, 5> v{};
};

struct ReceptorMemos {
    Memo<BitsKey<5>, MeanderValue> meander;
    Memo<BitsKey<1>, RisePass> rise;
    bool release_known = false;
    RisePass release;
    Memo<BitsKey<1>, LayerSums> layers;
    // The stable surface factor (1 + 0.7 x / L)^(-1/3) of the distance x
    // last asked for (the spreads and the reflecting lid take it at one x).
    bool surface_known = false;
    double surface_x = 0, surface = 0;
    // The last values at a height and over a layer of each plume (stable,
    // direct, penetrated): an area source's integration points share them
    // (in a stable hour its plume height and layer do not change with the
    // distance), as do the receptors past a stack's final rise.
    std::array<GridValues, 3> at, layer;
    // The skewness factor pow(WSTAR / SWEFFD, 3) of the sigma-w last asked
    // for.
    bool skew_known = false;
    double skew_sw = 0, skew_ratio3 = 0;
    // The reflecting lid's values at the height last asked for: the
    // floored sigma-w and speed, the Lagrangian time factor (from sigma-w
    // before its floor) and the Brunt-Vaisala frequency.
    bool lid_known = false;
    double lid_height = 0, lid_sw = 0, lid_u = 0, lid_tlag = 0, lid_bvf = 0;

    void clear()
    {
        meander.clear();
        rise.clear();
        release_known = false;
        layers.clear();
        surface_known = false;
        for (GridValues& g : at) g.known = false;
        for (GridValues& g : layer) g.known = false;
        skew_known = false;
        lid_known = false;
    }
};

// The plume terms of one plume value as its MODEL debug record shows
// them: the lateral terms (stable or single, direct, indirect, penetrated
// plume), the vertical terms, the plume at the two receptor heights, the
// terrain weights and the decay factor.
struct PlumeTerms {
    double fsuby = 0, fsubyd = 0, fsubyn = 0, fsuby3 = 0;
    double fsubz = 0, fsubzd = 0, fsubzn = 0, fsubz3 = 0;
    double cwrap = 0, clift = 0, fopt = 0, phee = 0, d = 0;
};

struct ReceptorWork {
    // Source-receptor geometry.
    int IREC = 0;
    double X = 0, Y = 0, DISTR = 0, XR = 0, YR = 0, ZELEV = 0, ZHILL = 0, ZFLAG = 0, ZRT = 0;
    double XDIST = 0;

    // Plume rise at the receptor's distance.
    double DHP = 0, DHP1 = 0, DHP2 = 0, DHP3 = 0;
    double ZEFF = 0;  // height of the building-downwash plume at the distance

    // Plume centroid and the convective velocity distribution about it.
    double CENTER = 0;
    bool SURFAC = false;
    double SKEW = 0, R = 0, ALPHPD = 0, BETAPD = 0, ASUB1 = 0, ASUB2 = 0, BSUB1 = 0, BSUB2 = 0;
    double LAMDA1 = 0, LAMDA2 = 0;

    // Effective meteorology about the plume.
    double HTEFF = 0, UEFF = 0, SVEFF = 0, SWEFF = 0, TGEFF = 0, EPSEFF = 0;
    double UEFFD = 0, SVEFFD = 0, SWEFFD = 0, EPSEFFD = 0;
    double UEFFN = 0, SVEFFN = 0, SWEFFN = 0;
    double UEFF3 = 0, SVEFF3 = 0, SWEFF3 = 0, TGEFF3 = 0, EPSEFF3 = 0;

    // Effective plume heights.
    double HE = 0, HED1 = 0, HED2 = 0, HEN1 = 0, HEN2 = 0, HE3 = 0, HESETL = 0, HE3SETL = 0;
    double HV = 0, HSBL = 0, HPEN = 0, HCRIT = 0, ZR = 0;

    // Dispersion coefficients.
    double SYAMB = 0, SZAMB = 0, SZAS = 0, SZAD1 = 0, SZAD2 = 0, SZAN1 = 0, SZAN2 = 0;
    double SYA3 = 0, SZA3 = 0, SYAN = 0, SZSURF = 0;
    double SYB = 0, SZB = 0, SZBD = 0, SZBN = 0, SYB3 = 0, SZB3 = 0;
    double VSIGY = 0, VSIGZ = 0, VSYN = 0, VSY3 = 0, VSZD1 = 0, VSZD2 = 0, VSZN1 = 0, VSZN2 = 0;
    double VSZ3 = 0;
    double SY = 0, SZ = 0, SYN = 0, SY3 = 0, SZ3 = 0, SZD1 = 0, SZD2 = 0, SZN1 = 0, SZN2 = 0;
    double SYEFF = 0;

    // Plume terms and terrain weighting.
    double FSUBY = 0, FSUBYD = 0, FSUBYN = 0, FSUBY3 = 0;
    double FSUBZ = 0, FSUBZD = 0, FSUBZN = 0, FSUBZ3 = 0;
    double CWRAP = 0, CLIFT = 0, FOPT = 0, PHEE = 0, D = 0;
    // The terms of the last area-source plume value formed at the receptor
    // for the output type being integrated, as they entered it (all 0
    // before the first): what the MODEL debug record of the integral shows.
    PlumeTerms AREA_TERMS;

    // Depletion factors and deposition working values at the receptor.
    std::vector<double> DQCOR, WQCOR;  // (NPDMAX)
    double DQCORG = 1.0, WQCORG = 1.0;
    double VSETL = 0;

    // Area-source integration at the receptor. SPA: the source polygon in
    // the wind frame relative to the receptor, SPA[i-1] = {U, V} of vertex
    // i (U the downwind distance from the vertex to the receptor, V the
    // receptor's crosswind offset from it; NVERT+1 vertices, the last
    // repeating the first). The polygon clipped at the receptor's upwind
    // edge (UVERT, VVERT) with each vertex's V / sigma-y and lateral
    // fraction (NVMAX+1 each), the side being integrated (joining vertices
    // IVERT and IVERT+1), the full-width segments the sides record (NSEGS,
    // from UASEGS to UBSEGS; after their combination the net segments,
    // hence 2 (NVMAX+1) entries), and LSEG while those are integrated.
    // ITYP: the output type being integrated (1 .. NUMTYP).
    std::vector<std::array<double, 2>> SPA;
    // The extremes of SPA (U, then V), the source's extents seen from the
    // receptor (WIDTH crosswind, LENGTH along the wind) and the distance
    // at which a whole source is depleted (AREADPLT).
    double XMINREC = 0, XMAXREC = 0, YMINREC = 0, YMAXREC = 0, WIDTH = 0, LENGTH = 0, DEPDIST = 0;
    std::vector<double> UVERT, VVERT, VNVERT, WVERT;
    int IVERT = 0;
    int NSEGS = 0;
    std::vector<double> UASEGS, UBSEGS;
    bool LSEG = false;
    int ITYP = 1;
    // Scratch tables of the segment combination: the sorted segment ends,
    // each segment's direction, the net segments and their multiplicities.
    std::vector<double> ULIST;
    std::vector<int> USIGN, USEGF;
    std::vector<std::array<double, 2>> USEG;

    // Hourly values of the source at the receptor, by output type
    // (entry k-1 for the k-th type requested).
    std::array<double, 4> HRVAL{}, QORVAL{}, PRMVAL{};
    double GAMFACT = 0;
    double PARTCH = 0;  // a buoyant line's part of the value at the receptor
    // The coherent-plume and the meander component of the hourly values.
    TypeValues QORPLM{}, QORPAN{};

    ReceptorMemos memo;
};

struct Work : SourceWork, ReceptorWork {
    Sink sink;
};

// Sizes the vertex, area-integration and particle arrays of w from the
// run's counts (NVMAX, NPDMAX), every entry 0 and the depletion factors
// (DQCOR, WQCOR, DQCORG, WQCORG) 1: no depletion.
void size_work(const State& s, Work& w);

}  // namespace plumex
