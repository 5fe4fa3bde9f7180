// Release-height and plume-layer meteorology of the current source.
#include "plumex/plume/iblval.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/met/layeravg.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/sigmas.hpp"

namespace plumex {

namespace {

constexpr double GRAV = 9.80616;

int level_of(const State& s, double z) { return grid_level(s.met, z); }

// One plume's effective values, as references into the Work; tg and eps
// are null where the plume has none.
struct Effective {
    // The members are references, so an Effective copied by value still writes into the Work;
    // setting eps to null in such a copy switches off that output for the one call only.
    double& u;
    double& sv;
    double& sw;
    double* tg;
    double* eps;
};

// The same number, to the bit.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The plumes of an evaluation, each with its own last values.
enum Part : std::size_t { STABLE_PART, DIRECT_PART, PENETRATED_PART };

// The last values of plume part, when the memo tables are in use.
GridValues* last_values(const State& s, std::array<GridValues, 3>* memo, Part part)
{
    // Null tells the caller to compute afresh and store nothing.
    return memo != nullptr && s.calc.MEMO ? &(*memo)[part] : nullptr;
}

// Reads the slots in the order in which keep fills them, so the two must change together.
void take(const GridValues& g, Effective e)
{
    e.u = g.v[0];
    e.sv = g.v[1];
    e.sw = g.v[2];
    if (e.tg) *e.tg = g.v[3];
    if (e.eps) *e.eps = g.v[4];
}

// A missing tg or eps is stored as 0. Each part has its own entry, so the direct plume's 0 for tg
// never reaches the penetrated plume, which does read that slot.
void keep(GridValues& g, const Effective& e)
{
    g.known = true;
    g.v = {e.u, e.sv, e.sw, e.tg ? *e.tg : 0.0, e.eps ? *e.eps : 0.0};
}

// The values of the grids at the single height z, floored; last: the
// plume's last values at a height, or null.
void set_at(const State& s, GridValues* last, double z, Effective e)
{
    if (!s.opt.PVMRM) e.eps = nullptr;
    // The match is on the height alone, so an entry holds only while the grids and the options
    // stay the same. The stored values are already floored.
    if (last != nullptr && last->known && same(last->z0, z)) return take(*last, e);
    const int k = level_of(s, z);
    e.u = value_at(s, s.met.GRIDWS, k, z);
    e.sv = value_at(s, s.met.GRIDSV, k, z);
    e.sw = value_at(s, s.met.GRIDSW, k, z);
    if (e.tg) *e.tg = value_at(s, s.met.GRIDTG, k, z);
    if (e.eps) *e.eps = value_at(s, s.met.GRIDEPS, k, z);
    floor_effective(s, e.u, e.sv, e.sw);
    if (last == nullptr) return;
    keep(*last, e);
    last->z0 = z;
}

struct Layer {
    double zb, zt;
};

// The averages of the grids over the layer, floored; the layer's ends as
// layer_averages raised them. The whole-layer sums come from the memo table, when
// there is one and the tables are in use.
void set_averaged_over(const State& s, ReceptorMemos* memo, Layer& l, Effective e);

// set_averaged_over, or the plume part's last values when its layer is
// the same.
void set_averaged(const State& s, ReceptorMemos* memo, Part part, Layer& l, Effective e)
{
    GridValues* last = last_values(s, memo != nullptr ? &memo->layer : nullptr, part);
    if (!s.opt.PVMRM) e.eps = nullptr;
    if (last != nullptr && last->known && same(last->z0, l.zb) && same(last->z1, l.zt)) {
        // Gives back the raised ends of the earlier evaluation, so that the trace shows the same
        // layer as after a fresh one.
        l = {last->zb, last->zt};
        return take(*last, e);
    }
    // Averaging may move the ends of l. The ends as asked for are the ones the next lookup
    // compares, so they are copied first.
    const Layer asked = l;
    set_averaged_over(s, memo, l, e);
    if (last == nullptr) return;
    keep(*last, e);
    last->z0 = asked.zb;
    last->z1 = asked.zt;
    last->zb = l.zb;
    last->zt = l.zt;
}

void set_averaged_over(const State& s, ReceptorMemos* memo, Layer& l, Effective e)
{
    const Met& m = s.met;
    int nt = level_of(s, l.zt);
    // nb is the level after the one found for the bottom, so nb to nt are the levels inside the
    // layer; the cap keeps nb on the grid.
    int nb = std::min(level_of(s, l.zb) + 1, MXGLVL);
    // Every profile a plume can need, in one order: the sums of each do
    // not depend on which others are taken.
    const std::array<const double*, MAX_LAYER_PROFILES> p{m.GRIDWS.data(), m.GRIDSV.data(), m.GRIDSW.data(),
                                                         m.GRIDTG.data(), m.GRIDEPS.data()};
    const bool eps = e.eps && s.opt.PVMRM;
    // The count depends on the PVMRM option alone, not on whether this plume wants eps, so sums
    // stored for one plume can serve another.
    const std::size_t count = s.opt.PVMRM ? 5 : 4;
    const std::span<const double* const> profiles(p.data(), count);
    std::array<double, MAX_LAYER_PROFILES> out{};
    const std::span<double> result(out.data(), count);
    raise_layer_ends(l.zb, nb, l.zt, nt);
    // With nb above nt the layer holds no grid level, so there are no whole-layer sums to look up
    // or store.
    if (nb > nt) {
        layer_averages(MXGLVL, m.GRIDHT, profiles, l.zb, nb, l.zt, nt, result);
    } else {
        LayerSums sums{};
        // Packs the level pair into one number; as nt is at most MXGLVL, different pairs give
        // different keys. With MXGLVL 10, nb 3 and nt 7 give 3 * 11 + 7 = 40. The layer's ends are
        // not in the key because the sums do not use them.
        const auto key = BitsKey<1>::of({static_cast<double>(nb * (MXGLVL + 1) + nt)});
        if (!s.calc.MEMO) memo = nullptr;
        const LayerSums* known = memo != nullptr ? memo->layers.find(key) : nullptr;
        if (known != nullptr) {
            sums = *known;
        } else {
            whole_layer_sums(m.GRIDHT, profiles, nb, nt, std::span<double>(sums.data(), count));
            if (memo != nullptr) memo->layers.insert(key, sums);
        }
        layer_averages_from(MXGLVL, m.GRIDHT, profiles, l.zb, nb, l.zt, nt,
                            std::span<const double>(sums.data(), count), result);
    }
    e.u = out[0];
    e.sv = out[1];
    e.sw = out[2];
    if (e.tg) *e.tg = out[3];
    if (eps) *e.eps = out[4];
    floor_effective(s, e.u, e.sv, e.sw);
}

// The layer between a plume at height he with sigma-z sz and a receptor
// at zrt, above the plume or below it.
Layer layer_about(const State& s, double he, double sz, double zrt)
{
    // With c 2, sz 20 and he 100, a receptor at 10 gives the layer 60 to 100, one at 80 gives 80
    // to 100, and one at 300 gives 100 to 140.
    const double c = s.opt.SZCOEF;
    if (he > zrt) return {std::max(zrt, he - c * sz), he};
    return {he, std::min(zrt, he + c * sz)};
}

// Runs between the two passes of iblval: it works from the values at the plume height and leaves
// the spreads that size the averaging layer. PlumeKind::other changes nothing.
void disperse(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    switch (src.KIND) {
    case PlumeKind::point: pdis(s, src, w, sink, x); break;
    case PlumeKind::volume: vdis(s, src, w, sink, x); break;
    case PlumeKind::area: adisz(s, src, w, sink, x); break;
    case PlumeKind::other: break;
    }
}

// The trace on the model debug file.
struct PlumeText {
    const char* initial;    // "Initial effective parameters for the ...plume:"
    const char* calc;       // "... plume calculation"
    const char* effective;  // "Effective parameters for ...plume:"
    const char* u;
    const char* sv;
    const char* sw;
};
constexpr PlumeText STABLE_TEXT{"stable ", "Stable plume calculation", "stable ",
                                "Ueff = ", "SVeff = ", "SWeff = "};
constexpr PlumeText DIRECT_TEXT{"direct convective ", "Direct plume calculation", "direct ",
                                "UeffD = ", "SVeffD = ", "SWeffD = "};
constexpr PlumeText PENETRATED_TEXT{"penetrated ", "Penetrated plume calculation", "penetrated ",
                                    "Ueff3 = ", "SVeff3 = ", "SWeff3 = "};

// Does not test s.ctl.DEBUG itself; trace_initial and trace_layer do so before calling it.
void trace_values(const State& s, const SourceWork&, ReceptorWork&, Sink& sink, const PlumeText& t, double u, double sv,
                  double sw)
{
    dbg_rec(s, sink, s.fil.DBGUNT, DebugFormat::ibl_values, {t.u, u, t.sv, sv, t.sw, sw});
}

void trace_initial(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, const PlumeText& t, double u,
                   double sv, double sw)
{
    if (!s.ctl.DEBUG) return;
    dbg_rec(s, sink, s.fil.DBGUNT, DebugFormat::ibl_initial, {t.initial});
    trace_values(s, src, w, sink, t, u, sv, sw);
}

void trace_penetration(const State& s, const SourceWork& src, ReceptorWork&, Sink& sink)
{
    if (!s.ctl.DEBUG) return;
    dbg_rec(s, sink, s.fil.DBGUNT, DebugFormat::ibl_penetration, {src.PPF});
}

void trace_layer(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, const PlumeText& t, double height,
                 double sz, const Layer& l, double u, double sv, double sw)
{
    if (!s.ctl.DEBUG) return;
    // An event run labels the record with the event number, any other run with the receptor
    // number.
    const bool event = s.sz.EVONLY;
    dbg_rec(s, sink, s.fil.DBGUNT, DebugFormat::ibl_layer,
            {t.calc, event ? " for EVENT # " : " for receptor # ", event ? s.ev.IEVENT : w.IREC, height, sz, w.ZRT,
             l.zb, l.zt});
    dbg_rec(s, sink, s.fil.DBGUNT, DebugFormat::ibl_heading, {t.effective});
    trace_values(s, src, w, sink, t, u, sv, sw);
}

}  // namespace

void layer_values(const State& s, double& zb, double& zt, double& u, double& sv, double& sw, double& tg)
{
    Layer l{zb, zt};
    // The null memo makes this compute its sums afresh, and the null eps drops that output. The
    // ends are copied back because averaging may have raised them.
    set_averaged_over(s, nullptr, l, {u, sv, sw, &tg, nullptr});
    zb = l.zb;
    zt = l.zt;
}

void floor_effective(const State& s, double& u, double& sv, double& sw)
{
    // The negated comparisons also replace a NaN by the floor. The order matters: sv is raised
    // against u before u gets its vector correction, and WSMIN comes last so that it bounds the
    // final u. With u 10, sv 0.3 and SVMIN below 0.5, sv becomes 0.5 and, under L_VECTORWS, u
    // becomes sqrt(100.5), about 10.025.
    if (!(sw >= 0.02)) sw = 0.02;
    if (!(sv >= s.opt.SVMIN)) sv = s.opt.SVMIN;
    if (0.05 * u > sv) sv = 0.05 * u;
    if (s.opt.L_VECTORWS) u = std::sqrt(u * u + 2.0 * sv * sv);
    if (!(u >= s.opt.WSMIN)) u = s.opt.WSMIN;
}

int flow_sector(double afv)
{
    // Rounds to the nearest ten degrees, with halves going down: 90 gives 9.4999 and sector 9, 45
    // gives 4.9999 and sector 4. Below 1, as for afv 3, k is 0 and the sector 36; a value too
    // large or NaN ends there too.
    const double v = afv * 0.1 + 0.4999;
    const int k = (v >= 1.0 && v < 37.0) ? static_cast<int>(v) : 0;
    return k == 0 ? 36 : k;
}

double grid_direction(const State& s, int k, double z)
{
    const Met& m = s.met;
    double wdir = m.GRIDWD[0];
    if (k >= 1) {
        // Across north by the shorter way round.
        const double d1 = m.GRIDWD[static_cast<std::size_t>(k - 1)];
        double d2 = m.GRIDWD[static_cast<std::size_t>(k)];
        // With d1 350 and d2 10 the difference is -340, so d2 becomes 370 and the halfway value is
        // 360 rather than 180.
        if (d2 - d1 < -180.0) {
            d2 += 360.0;
        } else if (d2 - d1 > 180.0) {
            d2 -= 360.0;
        }
        wdir = d1 == d2 ? d1
                        : gintrp(m.GRIDHT[static_cast<std::size_t>(k - 1)], d1,
                                 m.GRIDHT[static_cast<std::size_t>(k)], d2, z);
    }
    // Brings the result back into the range above 0 and up to 360: 365 becomes 5, and 0 becomes
    // 360.
    if (wdir > 360.0) {
        wdir -= 360.0;
    } else if (wdir <= 0.0) {
        wdir += 360.0;
    }
    return wdir;
}

// Sets the release-height values that the later steps start from. w.ISRC and w.HS must be in
// place; the sector found here is what wakflg uses to pick the building dimensions.
void metini(State& s, Work& w)
{
    Met& m = s.met;
    w.KIND = plume_kind(s.src.SRCKIND(w.ISRC));

    // Values at the release height; below the grid, those of level 1.
    const int k = std::min(s.src.NDXSTK(w.ISRC), MXGLVL - 1);
    const double hs = w.HS;
    w.SVS = value_at(s, m.GRIDSV, k, hs);
    w.SWS = value_at(s, m.GRIDSW, k, hs);
    w.US = value_at(s, m.GRIDWS, k, hs);
    w.TGS = value_at(s, m.GRIDTG, k, hs);
    w.PTS = value_at(s, m.GRIDPT, k, hs);
    w.WDIR = grid_direction(s, k, hs);
    floor_effective(s, w.US, w.SVS, w.SWS);
    // Taken after the floors, so the divisor is at least 0.02. pdf uses this factor whenever
    // SWEFFD equals SWS to the bit, so both must come from the same floored value.
    w.PDF_RATIO3 = std::pow(m.WSTAR / w.SWS, 3);

    // On a calm or missing hour the sine, cosine, AFV and sector keep their previous values.
    if (!m.CLMHR && !m.MSGHR) {
        w.WDSIN = std::sin(w.WDIR * s.cst.DTORAD);
        w.WDCOS = std::cos(w.WDIR * s.cst.DTORAD);
        // Turns the direction by half a circle: 270 becomes 90, and 90 becomes -90 and then 270.
        w.AFV = w.WDIR - 180.0;
        if (w.AFV < 0.0) w.AFV += 360.0;
        w.IFVSEC = flow_sector(w.AFV);
    }

    w.TGP = w.TGS;
    // Takes 0.00977 per metre of height off PTS; with ZBASE 100 and hs 50 that is about 1.47.
    // fluxes reads the result as w.TA.
    w.TA = w.PTS - (m.ZBASE + hs) * 0.00977;
    w.UP = w.US;

    // A positive TGS keeps the square root real. A convective hour with the release below ZI takes
    // the tiny fixed values instead, which stay above 0.
    if (w.TGS > 0.0 && (m.STABLE || (m.UNSTAB && hs >= m.ZI))) {
        w.BVF = std::sqrt(GRAV * w.TGS / w.PTS);
        if (w.BVF < 1.0e-10) {
            w.BVF = 1.0e-10;
            w.BVPRIM = 7.0e-11;
        } else {
            w.BVPRIM = 0.7 * w.BVF;
        }
    } else {
        w.BVF = 1.0e-10;
        w.BVPRIM = 0.7e-10;
    }

    // Every plume starts from the release-height values. heff divides by UEFFD and UEFFN even when
    // PPF is 1, a case in which iblval does not compute the direct plume.
    w.UEFF = w.UEFFD = w.UEFFN = w.UEFF3 = w.US;
    w.SVEFF = w.SVEFFD = w.SVEFFN = w.SVEFF3 = w.SVS;
    w.SWEFF = w.SWEFFD = w.SWEFFN = w.SWEFF3 = w.SWS;
    w.TGEFF = w.TGEFF3 = w.TGS;
    w.CENTER = hs;
    // A first setting from the release height; centroid replaces CENTER and SURFAC for a given
    // distance.
    w.SURFAC = hs < 0.1 * m.ZI;
}

// Works in two passes because the layer to average over depends on the plume's spread, and the
// spread depends on the effective values. The plume heights (HE, or CENTER and HE3) must be set
// before the call. With PlumeClass::none the Work stays as it is.
void iblval(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x)
{
    const PlumeClass cls = plume_class(s, src);
    if (cls == PlumeClass::none) return;
    const double zi = s.met.ZI;
    const Effective stable{w.UEFF, w.SVEFF, w.SWEFF, &w.TGEFF, &w.EPSEFF};
    const Effective direct{w.UEFFD, w.SVEFFD, w.SWEFFD, nullptr, &w.EPSEFFD};
    const Effective penetrated{w.UEFF3, w.SVEFF3, w.SWEFF3, &w.TGEFF3, &w.EPSEFF3};

    // First pass: the values at the plume heights.
    if (cls == PlumeClass::stable) {
        w.HTEFF = w.HE;
        set_at(s, last_values(s, &w.memo.at, STABLE_PART), w.HTEFF, stable);
        trace_initial(s, src, w, sink, STABLE_TEXT, w.UEFF, w.SVEFF, w.SWEFF);
    } else {
        // PPF splits the work: 0 gives the direct plume only, 1 the penetrated one only, and a
        // value between them both.
        if (src.PPF < 1.0) {
            w.HTEFF = w.CENTER;
            set_at(s, last_values(s, &w.memo.at, DIRECT_PART), w.HTEFF, direct);
            trace_initial(s, src, w, sink, DIRECT_TEXT, w.UEFFD, w.SVEFFD, w.SWEFFD);
        }
        if (src.PPF > 0.0) {
            w.HTEFF = w.HE3;
            set_at(s, last_values(s, &w.memo.at, PENETRATED_PART), w.HTEFF, penetrated);
            trace_penetration(s, src, w, sink);
            trace_initial(s, src, w, sink, PENETRATED_TEXT, w.UEFF3, w.SVEFF3, w.SWEFF3);
        }
    }

    disperse(s, src, w, sink, x);

    // Second pass: the averages over the layer between plume and receptor.
    const double zrt = w.ZRT;
    if (cls == PlumeClass::stable) {
        w.CENTER = w.HE;
        const double sz = w.SZ;
        // With plume and receptor both within 5 m of the ground, a fixed layer from 0 replaces the
        // thin one between them; it is 5 m deep, or zi if that is lower.
        Layer l = (w.HE <= 5.0 && zrt <= 5.0) ? Layer{0.0, std::min(5.0, zi)}
                                              : layer_about(s, w.HE, sz, zrt);
        set_averaged(s, &w.memo, STABLE_PART, l, stable);
        trace_layer(s, src, w, sink, STABLE_TEXT, w.HE, sz, l, w.UEFF, w.SVEFF, w.SWEFF);
        return;
    }
    if (src.PPF > 0.0) {
        const double sz = w.SZ3;
        Layer l = layer_about(s, w.HE3, sz, zrt);
        set_averaged(s, &w.memo, PENETRATED_PART, l, penetrated);
        trace_layer(s, src, w, sink, PENETRATED_TEXT, w.HE3, sz, l, w.UEFF3, w.SVEFF3, w.SWEFF3);
    }
    if (src.PPF < 1.0) {
        // The direct plume has two spreads, and their mean sets one common layer.
        const double sz = 0.5 * (w.SZD1 + w.SZD2);
        const double c = s.opt.SZCOEF;
        const double center = w.CENTER;
        Layer l;
        if (center <= 5.0 && zrt <= 5.0) {
            l = {0.0, std::min(5.0, zi)};
        } else if (center > zrt) {
            l = {std::max(zrt, center - c * sz), std::min(zi, center)};
        } else {
            // Unlike layer_about, the direct plume's layer is also cut at zi: center 400, zi 500
            // and a receptor at 800 give a top of at most 500.
            l = {center, std::min({zi, zrt, center + c * sz})};
        }
        // The cut can leave no depth, as with the center at zi and the receptor above it; the
        // values at zi then stand in for an average.
        if (l.zt > l.zb) {
            set_averaged(s, &w.memo, DIRECT_PART, l, direct);
        } else {
            w.HTEFF = zi;
            set_at(s, last_values(s, &w.memo.at, DIRECT_PART), zi, direct);
        }
        trace_layer(s, src, w, sink, DIRECT_TEXT, center, sz, l, w.UEFFD, w.SVEFFD, w.SWEFFD);
    }
    // The indirect plume has no averaging of its own and takes the direct plume's values, so this
    // must follow the second pass.
    w.UEFFN = w.UEFFD;
    w.SVEFFN = w.SVEFFD;
    w.SWEFFN = w.SWEFFD;
}

}  // namespace plumex
