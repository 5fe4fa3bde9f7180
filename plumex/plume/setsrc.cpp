/*
 * Copies one source from the per-source arrays into the Work, where the plume routines read it.
 * setsrc clears the members that not every type sets, then branches on the source kind, with small
 * loaders for the base values, the vertices and the particle categories. ISRC must be set
 * beforehand. The particles and the SURFAC flag come after the branch, since SURFAC depends on the
 * release height that the branch settles.
 */
#include "plumex/plume/setsrc.hpp"

#include <algorithm>
#include <cstddef>

namespace plumex {

namespace {

// Location, rate and release height.
void load_base(const Sources& src, int i, Work& w)
{
    w.XS = src.AXS(i);
    w.YS = src.AYS(i);
    w.ZS = src.AZS(i);
    w.QS = src.AQS(i);
    w.HS = src.AHS(i);
}

// Vertices 1..n of source i (n = NVERT + 1, the closing entry included),
// and the centre.
void load_vertices(const Sources& src, int i, int n, Work& w)
{
    // NVERT must be set before this call, since a negative count skips the vertices and leaves
    // IVERT alone. The centre is loaded either way.
    if (w.NVERT >= 0) {
        const int room = static_cast<int>(std::min(w.XVERT.size(), w.YVERT.size()));
        for (int iv = 1; iv <= std::min(n, room); ++iv) {
            w.XVERT[static_cast<std::size_t>(iv - 1)] = src.AXVERT(iv, i);
            w.YVERT[static_cast<std::size_t>(iv - 1)] = src.AYVERT(iv, i);
        }
        // IVERT ends one past the last vertex asked for, even when the arrays had room for fewer.
        w.IVERT = n + 1;
    }
    w.XCNTR = src.AXCNTR(i);
    w.YCNTR = src.AYCNTR(i);
}

void load_particles(const Deposition& d, int i, Work& w)
{
    // An NPD of 0 copies nothing and makes depletion_factors and sum_of_plumes treat the source as
    // a gas.
    w.NPD = d.INPD(i);
    const int n = std::min(w.NPD, static_cast<int>(w.PDIAM.size()));
    for (int k = 1; k <= n; ++k) {
        const std::size_t j = static_cast<std::size_t>(k - 1);
        w.PDIAM[j] = d.APDIAM(k, i);
        w.PHI[j] = d.APHI(k, i);
        w.PDENS[j] = d.APDENS(k, i);
        w.VGRAV[j] = d.AVGRAV(k, i);
        w.TSTOP[j] = d.ATSTOP(k, i);
    }
}

}  // namespace

void setsrc(const State& s, Work& w)
{
    const Sources& src = s.src;
    const int i = w.ISRC;
    w.XINIT = w.YINIT = w.SYINIT = w.SZINIT = w.ANGLE = 0.0;
    w.PALPHA = w.PDEFF = w.PITLEN = w.PITWID = 0.0;

    switch (src.SRCKIND(i)) {
    case SourceKind::point:
    case SourceKind::pointcap:
    case SourceKind::pointhor:
        load_base(src, i, w);
        w.DS = src.ADS(i);
        w.VS = src.AVS(i);
        w.TS = src.ATS(i);
        // Set to 1 for the other stacks, so that a capped stack's factor does not carry over to
        // the next point source.
        w.DSFACT = src.SRCKIND(i) == SourceKind::pointcap ? src.ADSFACT(i) : 1.0;
        break;
    case SourceKind::volume:
        load_base(src, i, w);
        w.SYINIT = src.ASYINI(i);
        w.SZINIT = src.ASZINI(i);
        break;
    case SourceKind::area:
    case SourceKind::line:
        load_base(src, i, w);
        w.XINIT = src.AXINIT(i);
        w.YINIT = src.AYINIT(i);
        w.ANGLE = src.AANGLE(i);
        w.SZINIT = src.ASZINI(i);
        w.NVERT = 4;
        // Four corners plus the closing entry make 5.
        load_vertices(src, i, 5, w);
        break;
    case SourceKind::areapoly:
    case SourceKind::areacirc:
        load_base(src, i, w);
        w.SZINIT = src.ASZINI(i);
        w.NVERT = src.NVERTS(i);
        load_vertices(src, i, w.NVERT + 1, w);
        w.XINIT = src.AXINIT(i);
        w.YINIT = src.AYINIT(i);
        break;
    case SourceKind::openpit:
        load_base(src, i, w);
        // Must follow load_base, which has just put the array's height into HS.
        w.HS = 0.0;  // a pit releases at its base, EMIHGT above the bottom
        w.EMIHGT = src.AHS(i);
        w.NVERT = 4;
        w.XINIT = src.AXINIT(i);
        w.YINIT = src.AYINIT(i);
        w.ANGLE = src.AANGLE(i);
        w.PALPHA = src.AALPHA(i);
        w.PDEFF = src.APDEFF(i);
        w.SZINIT = src.ASZINI(i);
        // The longer side is the length, whichever axis it lies on: XINIT = 200 and YINIT = 500
        // give a length of 500 and a width of 200.
        w.PITLEN = std::max(w.XINIT, w.YINIT);
        w.PITWID = std::min(w.XINIT, w.YINIT);
        load_vertices(src, i, 5, w);
        break;
    case SourceKind::buoyline:
        w.QS = src.AQS(i);
        break;
    case SourceKind::other:
        break;
    }

    load_particles(s.dep, i, w);
    // With ZI = 500 a release at 49 m counts as a surface release and one at 50 m does not.
    w.SURFAC = w.HS < 0.1 * s.met.ZI;
}

}  // namespace plumex
