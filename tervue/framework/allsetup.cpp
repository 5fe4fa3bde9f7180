/*
 * Sizes and allocates the run's arrays from one shared list of arrays and bounds. The function
 * arrays passes each group to an Allocator, and allsetup walks that list twice: a first pass that
 * only tests sizes, then a second that allocates. An array added to the list therefore gets both
 * steps. The size fields of the State must be set beforehand, since both passes take their bounds
 * from them.
 */
#include "tervue/framework/allsetup.hpp"

#include <initializer_list>

namespace tervue {

namespace {

// Allocates arrays in turn until one fails; with check, only tests that
// the byte size of each can be represented.
class Allocator {
public:
    Allocator(State& s, bool check) : s_(s), check_(check) {}

    // T is deduced from the whole list, so one call takes arrays of a single element type; arrays
    // with equal bounds but other types need their own call.
    template <class T>
    Allocator& operator()(std::initializer_list<Array<T>*> arrays, std::initializer_list<long long> bounds)
    {
        for (Array<T>* a : arrays) {
            // Once one array has failed, the remaining arrays of this call and of later calls are
            // skipped, so result_ keeps the first failure.
            if (result_ != Alloc::done) return *this;
            // A negative element count marks bounds whose size cannot be represented; it is tested
            // in both passes, before any allocation.
            if (Array<T>::elements(bounds) < 0) result_ = Alloc::overflow;
            else if (!check_ && !common::allocate_array(s_.sz, *a, bounds)) result_ = Alloc::no_memory;
        }
        return *this;
    }
    Alloc result() const { return result_; }

private:
    State& s_;
    bool check_;
    Alloc result_ = Alloc::done;
};

// Every array with its bounds, to a.
void arrays(State& s, Allocator& a)
{
    const Sizes& z = s.sz;
    const long long D = z.NDEM, R = z.NREC, S = z.NSRC, N = z.NNET;
    Receptors& r = s.rec;
    a({&r.AXR, &r.AYR, &r.AZELEV, &r.AZHILL, &r.AZFLAG, &r.ZETMP1, &r.ZETMP2, &r.ZFTMP1, &r.ZFTMP2,
       &r.XRECU, &r.YRECU, &r.RLAT, &r.RLON, &r.XRDIFS, &r.YRDIFS, &r.XRDIFM, &r.YRDIFM, &r.DATUMSHFT},
      {R});
    a({&r.RECNAM}, {R});
    a({&r.NDXARC, &r.IZONR, &r.JDM}, {R});
    a({&r.ARCID}, {z.NARC});
    a({&r.IRIN}, {R, D});
    a({&r.LREC_FILLED}, {R, D});

    Networks& n = s.net;
    a({&n.NTID}, {N});
    a({&n.XCOORD}, {z.IXM, N});
    a({&n.YCOORD}, {z.IYM, N});

    Sources& c = s.src;
    a({&c.SRCID}, {S});
    a({&c.SRCTYP}, {S});
    a({&c.AXS, &c.AYS, &c.AZS, &c.XSRCU, &c.YSRCU, &c.SLAT, &c.SLON, &c.XSDIFS, &c.YSDIFS, &c.XSDIFM,
       &c.YSDIFM, &c.DATUMSHFTS},
      {S});
    a({&c.IZONS, &c.JDMS}, {S});
    a({&c.ISIN}, {S, D});
    a({&c.LSRC_FILLED}, {S, D});

    Terrain& t = s.dem;
    a({&t.DEMFIL, &t.DIRFIL, &t.IDXFIL, &t.TIFFDBGFIL}, {D});
    a({&t.IDMUNT, &t.IDRUNT, &t.IDXUNT, &t.ITIFFDBG_UNT, &t.USERELEVUNITS}, {D});
    a({&t.L_DEMCHECK, &t.L_TIFFDEBUG, &t.L_USERELEVUNITS, &t.L_NEDSKIP, &t.BYTESWAP}, {D});
    a({&t.USERDCI, &t.ELEVMN, &t.ELEVMX, &t.CNTRC, &t.DXM, &t.DYM, &t.DCI, &t.TIEPTX, &t.TIEPTY,
       &t.TIEPTZ, &t.PXLSCALEX, &t.PXLSCALEY, &t.PXLSCALEZ},
      {D});
    a({&t.CHR_USERELEVUNITS}, {D});
    a({&t.MAPN, &t.FREEF, &t.FLN}, {D});
    a({&t.FILR1}, {D});
    a({&t.PROCODE, &t.FILR2, &t.INSPF}, {D});
    a({&t.SECTNL}, {D});
    a({&t.MCTR}, {D});
    a({&t.DEMLVL, &t.ELEVPAT, &t.IPLAN, &t.IZO, &t.CUNIT, &t.ELUNIT, &t.SIDZ, &t.ACCUC, &t.NROW,
       &t.NPROF, &t.LPRIM, &t.LPINT, &t.SPRIM, &t.SPINT, &t.DDATE, &t.DINSP, &t.DVALD, &t.SUSF,
       &t.VDAT, &t.NADD, &t.EDITN, &t.PVOID, &t.FT},
      {D});
    a({&t.MPROJ}, {D, 15});
    a({&t.DMCNR}, {D, 2, 4});
    a({&t.NCOLS, &t.NROWS, &t.ROWSPERSTRIP, &t.TILEWID, &t.TILELEN, &t.BYTESPERSAMPLE}, {D});
    a({&t.TIFFTYPE}, {D});
    a({&t.DATAOS}, {D});

    Corners& k = s.cnr;
    a({&k.SWLAT_DEGS, &k.SWLON_DEGS, &k.NWLAT_DEGS, &k.NWLON_DEGS, &k.NELAT_DEGS, &k.NELON_DEGS,
       &k.SELAT_DEGS, &k.SELON_DEGS, &k.SWLAT_ARCS, &k.SWLON_ARCS, &k.NWLAT_ARCS, &k.NWLON_ARCS,
       &k.NELAT_ARCS, &k.NELON_ARCS, &k.SELAT_ARCS, &k.SELON_ARCS, &k.SWE_MTRS, &k.SWN_MTRS,
       &k.NWE_MTRS, &k.NWN_MTRS, &k.NEE_MTRS, &k.NEN_MTRS, &k.SEE_MTRS, &k.SEN_MTRS},
      {D});
    a({&k.SW_UTMZ, &k.NW_UTMZ, &k.NE_UTMZ, &k.SE_UTMZ, &k.IZOND}, {D});
    // These two take one entry more than the other per-file arrays: with NDEM 3 the bounds are 4
    // for MAPNAME and 4 by 9 for ADJMAP.
    a({&k.MAPNAME}, {D + 1});
    a({&k.ADJMAP}, {D + 1, 9});

    a({&s.prf.NUMPRF}, {D});
}

}  // namespace

// The sizes are checked first, so that a size no array can take is
// reported as such whatever the order of the arrays.
Alloc allsetup(State& s)
{
    Allocator check(s, true);
    arrays(s, check);
    // Returning here means an overflow leaves every array unallocated, while a no_memory result
    // from the second pass can leave the earlier arrays of the list allocated.
    if (check.result() != Alloc::done) return check.result();
    Allocator a(s, false);
    arrays(s, a);
    return a.result();
}

const char* alloc_text(Alloc a)
{
    switch (a) {
    case Alloc::overflow:
        return "Integer overflow when calculating the amount of memory to allocate";
    case Alloc::no_memory:
        return "Allocation would exceed memory limit";
    // Success has no message and falls through to the empty text.
    case Alloc::done:
        break;
    }
    return "";
}

}  // namespace tervue
