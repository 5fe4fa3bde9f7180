// Setup and result array allocation. Arrays are grouped; a group is
// allocated only when its condition holds, and a failure in one group does
// not keep the next groups from being tried.
#include "plumex/framework/allocate.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/lines.hpp"

namespace plumex {

namespace {

// 366 x 24. Each year gets this many hours, so one bound serves leap and common years alike; a
// common year leaves the last 24 unused.
constexpr long long HOURS = 8784;  // hours of a leap year
// The level limits are widened to long long so that products such as HOURS * GLVL are worked out
// in 64 bits.
constexpr long long GLVL = MXGLVL;
constexpr long long PLVL = MXPLVL;
const std::string FAILURE = "  Error Occurred During Allocation";

// One group of arrays. By default the rest of a group is not tried after
// its first failure; every = true tries every array.
class Group {
public:
    explicit Group(State& s, bool every = false) : s_(s), every_(every) {}

    // Allocates one array and returns the group, so calls chain as g(a, {A})(b, {T}). After a
    // failure the later calls of the chain still run, but do nothing unless every is set.
    template <class T>
    Group& operator()(Array<T>& a, std::initializer_list<long long> bounds)
    {
        // allocate_array stands left of && on purpose: with every set, the array is tried even
        // when ok_ is already false. The && then keeps the earlier failure, so a later success
        // can't hide it.
        if (ok_ || every_) ok_ = allocate_array(s_.sz, a, bounds) && ok_;
        return *this;
    }
    // Gives several arrays of one element type the same bounds. Each goes through the call
    // operator, so the rule on stopping after a failure is the same, and the arrays are tried in
    // list order.
    template <class T>
    Group& all(std::initializer_list<Array<T>*> arrays, std::initializer_list<long long> bounds)
    {
        for (Array<T>* a : arrays) (*this)(*a, bounds);
        return *this;
    }
    // True until an array fails, and false from then on. A group in which no array was tried
    // counts as good.
    bool ok() const { return ok_; }

private:
    State& s_;
    bool every_;
    bool ok_ = true;
};

// Reports a finished group once, however many of its arrays failed. ALLOC_ERR is only ever set
// here, not cleared, so a good group after a bad one leaves the error standing. An empty name
// gives the message without the report line.
void setup_failed(State& s, const Group& g, std::string_view name)
{
    if (g.ok()) return;
    errhdl(s, s.rs.PATH.view(), "ALLSET", "E", "409", "Setup Arrays");
    s.sz.ALLOC_ERR = true;
    if (!name.empty()) putline(s, s.fil.IOUNIT, FAILURE + " of " + std::string(name));
}

// tail: the text after FAILURE (" of " and the group name); empty for the
// first result arrays, which have no report line of their own.
void result_failed(State& s, const Group& g, std::string_view tail)
{
    // Works as setup_failed does, but puts a blank line before the report line and takes the " of
    // " as part of the tail.
    if (g.ok()) return;
    errhdl(s, s.rs.PATH.view(), "ALLRESULT", "E", "409", "Result Array");
    s.sz.ALLOC_ERR = true;
    if (tail.empty()) return;
    putline(s, s.fil.IOUNIT, "");
    putline(s, s.fil.IOUNIT, FAILURE + std::string(tail));
}

// Each block makes its own Group, which starts out good, so a failure skips the rest of that block
// only. The bounds are the limits in Sizes, apart from the sector counts and NBLINES, which come
// from their own structures.
void setup_groups(State& s)
{
    const Sizes& z = s.sz;
    // Held as long long so that bounds made from them, such as S + 1 below, can't overflow an int.
    const long long S = z.NSRC, G = z.NGRP, A = z.NAVE, T = z.NTYP, R = z.NREC;
    const long long V1 = static_cast<long long>(z.NVMAX) + 1;  // no int overflow at the int maximum
    Options& o = s.opt;
    Sources& src = s.src;
    Deposition& d = s.dep;
    Calc& c = s.calc;
    Receptors& rc = s.rec;
    Output& out = s.out;
    Events& ev = s.ev;
    Urban& u = s.urb;
    BuoyantLine& bl = s.bl;
    Groups& gr = s.grp;

    {  // the averaging periods and output types: no report line of their own
        Group g(s);
        g(o.KAVE, {A})(o.CHRAVE, {A})(o.CHIDEP, {6, T})(o.OUTTYP, {T});
        setup_failed(s, g, "");
    }
    {
        Group g(s);
        g.all<double>({&src.AXS, &src.AYS, &src.AZS, &src.AQS, &src.AHS, &src.ATS, &src.AVS, &src.ADS,
                       &src.ASYINI, &src.ASZINI, &src.AFP, &src.AXS1, &src.AYS1, &src.AXS2, &src.AYS2,
                       &src.AWIDTH, &src.ADSFACT, &src.AWDSIN, &src.AWDCOS, &src.AAFV},
                      {S});
        g.all<int>({&src.NDXSTK, &d.INPD}, {S});
        g.all<bool>({&src.EVAL, &src.L_HRLYSIG, &src.L_FLATSRC, &d.L_METHOD2, &src.L_WAKEMESSAGE}, {S});
        g.all<Text<1>>({&src.URBSRC, &src.SOPCRD, &src.SOGAS}, {S});
        g(src.SRCID, {S});
        g.all<Text<8>>({&src.SRCTYP, &src.QFLAG}, {S});
        g(src.SRCKIND, {S});
        g(gr.IGROUP, {S, G})(gr.GRPID, {G})(gr.GRP_BACK, {G});
        // Both sector counts must be at least 1 here; allsetup sees to that before it calls this
        // function. Without it a run with no sectors would ask for a zero second bound.
        g(s.o3.O3VARY, {z.NO3F, s.o3.NUMO3SECTS})(s.bg.BACKGRND, {z.NBF, s.bg.NUMBGSECTS});
        g.all<Text<40>>({&o.EMILBL, &o.OUTLBL, &o.PERLBL}, {T});
        g(o.EMIFAC, {T});
        setup_failed(s, g, "Basic Source Arrays!");
    }
    if (z.NSEC >= 1) {
        Group g(s);
        g.all<double>({&src.ADSBH, &src.ADSBW, &src.ADSBL, &src.ADSXADJ, &src.ADSYADJ}, {z.NSEC, S});
        setup_failed(s, g, "Source Downwash Arrays!");
    }
    if (z.NQF >= 1) {
        Group g(s);
        g(src.QFACT, {z.NQF, S});
        setup_failed(s, g, "Source Emission Factor Arrays!");
    }
    // The particle arrays run by category first, then source. With 20 categories and 100 sources
    // each of the five holds 2,000 values.
    if (z.NPDMAX >= 1) {
        const long long P = z.NPDMAX;
        Group g(s);
        g.all<double>({&d.APDIAM, &d.APHI, &d.APDENS, &d.AVGRAV, &d.ATSTOP}, {P, S});
        // The per-category working values of the source calculations are
        // the Work's (size_work).
        g(d.SCF, {P})(d.FINEMASS, {S});
        setup_failed(s, g, "Source Particle Deposition Arrays!");
    }
    {
        Group g(s);
        g.all<double>({&d.PDIFF, &d.PDIFFW, &d.HENRY, &d.RCLI}, {S});
        setup_failed(s, g, "Gas Deposition Arrays!");
    }
    if (z.NVMAX >= 1) {
        Group g(s);
        g.all<double>({&src.AXINIT, &src.AYINIT, &src.AANGLE}, {S});
        // Vertex arrays have one row more than NVMAX: with NVMAX = 20 each source has 21 places.
        g.all<double>({&src.AXVERT, &src.AYVERT}, {V1, S});
        g.all<double>({&src.AALPHA, &src.APDEFF, &src.AVOLUM, &src.RADIUS}, {S});
        g(src.NVERTS, {S});
        g.all<double>({&src.AXCNTR, &src.AYCNTR}, {S});
        setup_failed(s, g, "Area Source Arrays!");
    }
    if (bl.NBLINES >= 1) {
        const long long B = bl.NBLINES;
        Group g(s);
        // YS_SCS keeps a single value a line, where the other three coordinate arrays keep 129.
        g(bl.BLINEPARMS, {B})(bl.XS_SCS, {B, 129})(bl.YS_SCS, {B})(bl.XS_RCS, {B, 129})(bl.YS_RCS, {B, 129});
        setup_failed(s, g, "Buoyant Line Arrays!");
    }
    if (z.NURB >= 1) {
        const long long U = z.NURB;
        Group g(s);
        g(u.IURBGRP, {S, U})(u.URBID, {U})(u.URBNAM, {U});
        g.all<double>({&u.URBPOP, &u.URBZ0, &u.ZIURB, &u.URBWSTR, &u.URBUSTR, &u.URBOBULEN}, {U});
        g.all<double>({&u.GRDSWU, &u.GRDSVU, &u.GRDTGU, &u.GRDPTU}, {GLVL, U});
        g(u.L_MORNINGTRANS, {U});
        setup_failed(s, g, "Urban Arrays!");
    }
    // AXR, AYR, AZELEV, AZFLAG and AZHILL are allocated in both branches, by event in an
    // event-only run and by receptor otherwise. Code that loops over them has to use the count
    // that fits the kind of run.
    if (z.EVONLY) {
        const long long E = z.NEVE;
        Group g(s);
        // Source first, then hour. HRVALS in event_arrays has the two the other way round.
        g.all<double>({&ev.EV_HRQS, &ev.EV_HRTS, &ev.EV_HRVS, &ev.EV_HRHS, &ev.EV_HRSY, &ev.EV_HRSZ,
                       &ev.EV_HRFP},
                      {S, 24});
        g.all<int>({&ev.EVAPER, &ev.EVDATE, &ev.EVJDAY, &ev.IDXEV}, {E});
        g.all<double>({&rc.AXR, &rc.AYR, &rc.AZELEV, &rc.AZFLAG, &rc.AZHILL}, {E});
        g(ev.EVNAME, {E})(ev.EVGRP, {E})(ev.EV_ORIGCONC, {E});
        setup_failed(s, g, "EVENT Processing Arrays!");
    } else {
        const long long N = z.NNET;
        Group g(s);
        g.all<double>({&rc.AXR, &rc.AYR, &rc.AZELEV, &rc.AZFLAG, &rc.AZHILL}, {R});
        g(rc.IREF, {R})(rc.NETID, {R})(rc.RECTYP, {R})(rc.NDXARC, {R})(rc.ARCID, {z.NARC});
        g.all<Text<8>>({&rc.NTID, &rc.NTTYP}, {N});
        g(rc.XCOORD, {z.IXM, N})(rc.YCOORD, {z.IYM, N});
        g.all<double>({&rc.XORIG, &rc.YORIG}, {N});
        g.all<int>({&rc.NETSTA, &rc.NETEND, &rc.NUMXPT, &rc.NUMYPT}, {N});
        setup_failed(s, g, "Receptor Arrays!");
    }
    if (bl.NBLINES >= 1) {
        Group g(s);
        g.all<double>({&bl.XR_SCS, &bl.YR_SCS, &bl.XR_RCS, &bl.YR_RCS}, {R});
        g(bl.BL_RFLAG, {R});
        setup_failed(s, g, "Receptor Arrays for Buoyant Line!");
    }
    {
        const long long V = z.NVAL;
        Group g(s);
        g(out.NHIAVE, {V, A});
        g.all<int>({&out.MAXAVE, &out.IMXVAL, &out.IDYTAB, &out.INHI, &out.IQRNFL, &out.IRNKFL,
                    &out.IRKVAL, &out.IQXUNT, &out.IRKUNT},
                   {A});
        // Bounds run group before period, and a leading high-value bound comes before both, as in
        // {V, G, A}. NHIAVE has no group and is {V, A}.
        g.all<int>({&out.MAXFLE, &out.IPSTFL, &out.IMXUNT, &out.IPSUNT, &out.IPSFRM}, {G, A});
        g.all<int>({&out.IPLTFL, &out.IPLUNT}, {V, G, A});
        g.all<int>({&out.IANPST, &out.IANPLT, &out.IAPUNT, &out.IANFRM, &out.IPPUNT, &out.ISEAHR,
                    &out.ISHUNT, &out.IMXDLY, &out.IMDUNT, &out.IMXDLY_BYYR, &out.IMDUNT_BYYR,
                    &out.MAXDCONT, &out.IMXDCUNT},
                   {G});
        g(out.IELUNT, {S})(out.MXD_RANK, {G, 2});
        g(out.THRESH, {G, A})(out.QRNTHR, {A})(out.MAXD_THRESH, {G});
        g.all<Text<200>>({&out.THRFIL, &out.PSTFIL}, {G, A});
        g(out.PLTFIL, {V, G, A});
        g.all<Text<200>>({&out.ANNPST, &out.ANNPLT, &out.SEAHRS, &out.MAXDLY, &out.MAXDLY_BYYR,
                          &out.MAXDCONT_FILE},
                         {G});
        g.all<Text<200>>({&out.QRNFIL, &out.RNKFIL}, {A});
        g(out.EVLFIL, {S});
        setup_failed(s, g, "Output Option Arrays!");
    }
    if (bl.NBLINES >= 1) {
        Group g(s);
        g(c.CHIBL, {R});
        setup_failed(s, g, "Concentration Arrays for Buoyant Line!");
    }
    {
        Group g(s);
        g(out.IDCONC, {A, 100})(out.QXCONC, {A, 100})(out.IPAIR, {A});
        setup_failed(s, g, "QRNXFILE Arrays!");
    }
    {
        Group g(s);
        // WORKID has one entry more than there are sources.
        g(src.WORKID, {S + 1})(src.IWRK2, {S, 13});
        setup_failed(s, g, "Temporary Source Arrays!");
    }
    if (!z.EVONLY) {
        Group g(s);
        Setup& u = s.setup;
        g.all<double>({&u.ZETMP1, &u.ZETMP2, &u.ZHTMP1, &u.ZHTMP2, &u.ZFTMP1, &u.ZFTMP2}, {R});
        setup_failed(s, g, "Temporary Receptor Arrays!");
    }
    // The outer test also governs PSDCREDIT: its arrays are tried only when one of the three NO2
    // options is on. The CHI group comes first and is shared by all three.
    if (o.PVMRM || o.OLM || o.ARM2) {
        {
            Group g(s);
            // CHI grows with the product of three counts: 1,000 receptors, 100 sources and 2
            // output types make 200,000 values.
            g(o.ANO2_RATIO, {S})(c.CHI, {R, S, T});
            setup_failed(s, g, "PVMRM/OLM/ARM2 CHI Array!");
        }
        if (o.PVMRM) {
            Group g(s);
            g.all<double>({&c.HECNTR, &c.HECNTR3, &c.UEFFS, &c.UEFF3S, &c.EPSEF, &c.EPSEF3, &c.FOPTS,
                           &c.PPFACT},
                          {R, S});
            setup_failed(s, g, "PVMRM Source Data Arrays!");
        }
        if (o.OLM) {
            Group g(s);
            g(gr.OLMID, {z.NOLM})(gr.L_OLMGRP, {S})(gr.IGRP_OLM, {S, z.NOLM});
            setup_failed(s, g, "OLMGROUP Source Data Arrays!");
        }
        if (o.PSDCREDIT) {
            Group g(s);
            g(gr.PSDSRCTYP, {S})(gr.PSDID, {z.NPSD})(gr.L_PSDGRP, {S})(gr.IGRP_PSD, {S, z.NPSD});
            g(c.ABVAL, {R, T})(c.BCVAL, {R, T});
            setup_failed(s, g, "PSDCREDIT Source Data Arrays!");
        }
    }
}

// One day of hours in a single year column, the (h, 1) that meread fills. The rows have to last
// from one day to the next: for hour 1 meread takes the earlier precipitation from rows 23 and 24,
// which still hold the day before. All arrays form one group, so the first failure skips the rest.
void event_arrays(State& s)
{
    HourStores& h = s.hs;
    Events& ev = s.ev;
    const long long S = s.sz.NSRC, G = s.sz.NGRP;
    Group g(s);
    g.all<double>({&h.ASFCHF, &h.AUREF, &h.AUREFHT, &h.ATA, &h.ATREFHT, &h.AWDREF, &h.AUSTAR, &h.AWSTAR,
                   &h.AZICONV, &h.AZIMECH, &h.AOBULEN, &h.AVPTGZI, &h.ASFCZ0, &h.ABOWEN, &h.AALBEDO,
                   &h.AWNEW, &h.AWOLD, &h.AESTA, &h.AKST, &h.ABLTA, &h.AF2, &h.APREC1, &h.AQSW,
                   &h.APRATE, &h.ARH, &h.ASFCP, &h.APREC2, &h.AO3CONC, &h.ABGCONC},
                  {24, 1});
    g.all<int>({&h.IAPCODE, &h.NACLOUD, &h.ANPLVLS, &h.ANTGLVL}, {24, 1});
    g.all<bool>({&h.ACLMHR, &h.AMSGHR, &h.AUNSTAB, &h.ASTABLE, &h.AURBSTAB}, {24, 1});
    g.all<double>({&h.AAQS, &h.AAHS, &h.AAVS, &h.AATS, &h.AAFP, &h.AASYINI, &h.AASZINI}, {24, 1, S});
    // The profile reader holds its level number at MXPLVL when a record has more levels, so PLVL
    // rows are enough for (h, n, 1).
    g(h.AIFLAG, {24, PLVL, 1});
    g.all<double>({&h.APFLHT, &h.APFLWD, &h.APFLWS, &h.APFLTA, &h.APFLSA, &h.APFLSW, &h.APFLSV,
                   &h.APFLTG, &h.APFLTGZ},
                  {24, PLVL, 1});
    // The hour is the first index of HRVALS but the second of GRPVAL and BACKHR.
    g(ev.EV_AVEVAL, {S})(ev.HRVALS, {24, S})(ev.GRPVAL, {G, 24})(ev.BACKHR, {G, 24})(ev.GRPAVE, {G});
    result_failed(s, g, " of Event Arrays!");
}

// Stores whole years of hourly data, so size follows HOURS times NYEARS: five years make 43,920
// entries before levels, sources or urban areas multiply them. Several arrays are the ones
// event_arrays gives 24 hours and one year, with the same index order.
void maxdcont_arrays(State& s)
{
    HourStores& h = s.hs;
    const long long Z = s.met.NYEARS, S = s.sz.NSRC, U = s.sz.NURB;
    const Options& o = s.opt;
    {
        // The hour's met (its deposition inputs also in runs without deposition).
        Group g(s);
        g(h.AMETHOUR, {HOURS, Z});
        result_failed(s, g, " of MAXDCONT Arrays!");
    }
    {
        // With every set, a failure of one array doesn't keep the others from being tried; they
        // still share one report.
        Group g(s, true);
        if (o.PVMRM) g(h.AGRIDEPS, {HOURS, GLVL, Z})(h.AO3CONC, {HOURS, Z});
        else if (o.OLM) g(h.AO3CONC, {HOURS, Z});
        if (s.bg.L_BACKGRND) g(h.ABGCONC, {HOURS, Z});
        if (s.sz.NSEC >= 1) g(h.AGRIDRHO, {HOURS, GLVL, Z});
        result_failed(s, g, " of MAXDCONT Arrays!");
    }
    if (s.src.HOURLY) {
        Group g(s);
        g(h.AAQS, {HOURS, Z, S})(h.AAHS, {HOURS, Z, S});
        // AAQS and AAHS are needed for any hourly source, the arrays from here on only when the
        // run has sources of the kind tested.
        if (s.sz.NPNT >= 1) g(h.AAVS, {HOURS, Z, S})(h.AATS, {HOURS, Z, S});
        if (s.sz.NVOL >= 1 || s.sz.NVMAX >= 1) g(h.AASYINI, {HOURS, Z, S})(h.AASZINI, {HOURS, Z, S});
        if (s.bl.NBLINES >= 1) g(h.AAFP, {HOURS, Z, S});
        result_failed(s, g, " of MAXDCONT Arrays for HOUREMIS!");
    }
    if (U >= 1) {
        Group g(s);
        g.all<double>({&h.AGRDSWR, &h.AGRDSVR, &h.AGRDTGR, &h.AGRDPTR}, {HOURS, GLVL, Z});
        g.all<double>({&h.AGRDSWU, &h.AGRDSVU, &h.AGRDTGU, &h.AGRDPTU}, {HOURS, GLVL, Z, U});
        g.all<double>({&h.AZIURB, &h.AURBWSTR, &h.AURBUSTR, &h.AURBOBULEN}, {HOURS, Z, U});
        g(h.AL_MORNINGTRANS, {HOURS, Z, U});
        result_failed(s, g, " of MAXDCONT Arrays for URBANOPT!");
    }
}

// The bounds are mostly the counts that setup arrived at (NUMREC, NUMGRP, NUMAVE, NUMTYP), not the
// limits setup_groups uses. NMXVAL must be set before the call, as M is read at the top.
void result_groups(State& s)
{
    Results& r = s.res;
    const Options& o = s.opt;
    const long long R = s.rec.NUMREC, G = s.grp.NUMGRP, A = o.NUMAVE, T = o.NUMTYP;
    const long long H = s.out.NHIVAL, M = s.sz.NMXVAL, C = s.rec.NUMARC;
    {  // no group name; a failure is reported all the same
        Group g(s);
        // HRVAL, QORVAL and PRMVAL are the Work's, four by output type.
        g.all<double>({&r.BACKAVE, &r.BACKANN}, {G});
        if (C >= 1) {
            g.all<double>({&r.ARCMAX, &r.QMAX, &r.DXMAX, &r.UMAX, &r.SVMAX, &r.SWMAX, &r.SYMAX, &r.SY3MX,
                           &r.U3MAX, &r.HEMAX, &r.ARCCL, &r.SZMAX, &r.CHIDMW, &r.CHINMW, &r.CHI3MW,
                           &r.CHIDML, &r.CHINML, &r.CHI3ML, &r.HSBLMX},
                          {C});
        }
        result_failed(s, g, "");
    }
    const bool special = o.PM25AVE || o.NO2AVE || o.SO2AVE;
    if (!s.sz.EVONLY) {
        {
            Group g(s);
            // HIVALU and NHIDAT are the large ones: 500 receptors, 8 high values, 3 groups, 2
            // periods and 1 type make 24,000 entries each.
            g(r.AVEVAL, {R, G, A, T})(r.HIVALU, {R, H, G, A, T})(r.HMAX, {H, G, A, T});
            g(r.HMLOC, {H, G, A, T})(r.HMDATE, {H, G, A, T})(r.NHIDAT, {R, H, G, A, T});
            result_failed(s, g, " of Short Term Average Results Arrays!");
        }
        if (o.PERIOD || o.ANNUAL) {
            Group g(s);
            g(r.ANNVAL, {R, G, T})(r.AMXVAL, {NHIANN, G, T})(r.IMXLOC, {NHIANN, G, T});
            result_failed(s, g, " of Long Term Average Results Arrays!");
        }
        {
            Group g(s);
            g(r.RMXVAL, {M, G, A, T})(r.MXDATE, {M, G, A, T})(r.MXLOCA, {M, G, A, T});
            g.all<int>({&r.NUMHRS, &r.NUMCLM, &r.NUMMSG}, {A});
            result_failed(s, g, " of Overall Maximum Results Arrays!");
        }
        if (s.out.SEASONHR) {
            Group g(s);
            g(r.SHVALS, {R, G, 4, 24, T});
            result_failed(s, g, " of SEASONHR Results Array!");
            if (s.bg.L_BACKGRND) {
                // A group of its own, so the background array is tried and reported even when
                // SHVALS has failed.
                Group b(s);
                b(r.BACKSEASHR, {G, 4, 24});
                result_failed(s, b, " of SEASONHR BACKGRND Array!");
            }
        }
        if (special) {
            // Raised before D is read, so the daily maximum arrays have room for at least NHIVAL
            // ranks. The raised value stays in Sizes for later users.
            s.sz.NHIMXDLY = std::max(s.sz.NHIMXDLY, s.out.NHIVAL);
            const long long D = s.sz.NHIMXDLY, Z = s.met.NYEARS;
            Group g(s);
            g(r.MXDVAL, {R, G})(r.HIMXDLY, {R, G, D})(r.HIMXDLY_BYYR, {R, G, D, Z});
            g(r.IMXDHR, {R, G})(r.NHIDATMXD, {R, G, D})(r.NHIDATMXD_BYYR, {R, G, D, Z});
            result_failed(s, g, " of MAXDAILY Results Arrays!");
        }
        {
            Group g(s);
            // The bounds repeat those of HIVALU, RMXVAL and HMAX, so a flag is found at the same
            // index as its value.
            g(r.HCLMSG, {R, H, G, A, T})(r.MCLMSG, {M, G, A, T})(r.HMCLM, {H, G, A, T});
            result_failed(s, g, " of High Value Result Flag Arrays!");
        }
        if (o.ANNUAL) {
            Group g(s);
            g(r.SUMANN, {R, G, T});
            result_failed(s, g, " of ANNUAL Results Arrays!");
        }
        if (special) {
            Group g(s);
            g(r.SUMHNH, {R, G, H})(r.MXPMVAL, {NHIANN, G, H})(r.MXPMLOC, {NHIANN, G, H});
            // SO2 needs no test: special is true, so it is what remains when the other two are
            // off. If several are on, PM-2.5 is named first, then NO2.
            result_failed(s, g, o.PM25AVE  ? " of PM-2.5 24-hr Results Arrays!"
                                : o.NO2AVE ? " of NO2 1-hr Results Arrays!"
                                           : " of SO2 1-hr Results Arrays!");
        }
    } else {
        event_arrays(s);
    }
    if (s.out.L_MAXDCONT) maxdcont_arrays(s);
}

// Starts from 0, so an empty array or one without positive entries gives 0, never a negative
// bound.
int largest(const Array<int>& a)
{
    int m = 0;
    for (int v : a) m = std::max(m, v);
    return m;
}

}  // namespace

// Clears ALLOC_ERR, then allocates; the caller learns of failures from that flag alone. A sector
// count of 0 becomes 1, because a run without ozone sectors still uses sector 1, as
// stability_and_sectors does.
void allsetup(State& s)
{
    s.sz.ALLOC_ERR = false;
    s.bg.NUMBGSECTS = std::max(s.bg.NUMBGSECTS, 1);
    s.o3.NUMO3SECTS = std::max(s.o3.NUMO3SECTS, 1);
    setup_groups(s);
}

// Must follow allsetup, which allocates the IMXVAL and IRKVAL read here. ALLOC_ERR is cleared
// again, so a setup failure has to be looked at before this call.
void allresult(State& s)
{
    s.sz.ALLOC_ERR = false;
    s.sz.NARC = s.rec.NUMARC;
    // One bound serves both tables: with IMXVAL {0, 50} and IRKVAL {10, 0} it is 50. It has to be
    // known before the estimate and result_groups, which both read it.
    s.sz.NMXVAL = std::max(largest(s.out.IMXVAL), largest(s.out.IRKVAL));
    s.sz.STORE = store_estimate(s);
    result_groups(s);
}

// Adds up array entries in units of 8 bytes and turns the sum into megabytes. The sum is a float,
// so it is approximate for large runs. An event-only run gets 0.
float store_estimate(const State& s)
{
    if (s.sz.EVONLY) return 0.0f;
    const Sizes& z = s.sz;
    const Options& o = s.opt;
    // Counts become float before they are multiplied, so large products lose digits instead of
    // overflowing an int.
    const auto f = [](long long v) { return static_cast<float>(v); };
    const float S = f(z.NSRC), R = f(z.NREC), G = f(z.NGRP), A = f(z.NAVE), T = f(z.NTYP);
    const float H = f(s.out.NHIVAL), M = f(z.NMXVAL), C = f(s.rec.NUMARC), U = f(z.NURB);
    const float E = f(z.NSEC), Q = f(z.NQF), P = f(z.NPDMAX), V = f(z.NVMAX), N = f(z.NNET);
    const float X = f(z.IXM), Y = f(z.IYM), L = f(z.NOLM), K = f(z.NPSD), Z = f(s.met.NYEARS);
    const float D = f(z.NHIMXDLY);
    // A weight of 1 is 8 bytes an entry, so 0.5 adds 4 bytes.
    float w = 11 * G + A * (3 * H * G + 212 + 8 * G) + 2.25f * G * A * T * M + 20 * C +
              S * (0.5f * (U + G) + 5 * E + Q + 54 + 5 * P + 2 * V) + 14 * P +
              R * (2 * G * T + 1.75f * G * H * A * T + 9 + G * A * T + G) + N * (X + 9 + Y) +
              3 * G * A * T * H + 15 * G * T + 38 * T + 20 * V;
    if (s.out.SEASONHR) w += 96 * R * G * T;
    if (o.PVMRM) {
        w += 5 * S * R + S + S * R * T + S;
        // 2 * R * T covers ABVAL and BCVAL; (K + 2) * S covers IGRP_PSD and the two arrays with
        // one entry a source.
        if (o.PSDCREDIT) w += 2 * R * T + (K + 2) * S;
    } else if (o.OLM) {
        w += T * S * R + S + 0.5f * L * S + L + S;
    }
    // Per receptor and group, with D = 8 and Z = 5, this is 12 + 1.5 + 60 = 73.5 units. The
    // by-year arrays make up most of it.
    if (o.PM25AVE || o.NO2AVE || o.SO2AVE) w += R * G * (1.5f * D + 1.5f + 1.5f * D * Z);
    if (s.out.L_MAXDCONT) {
        w += 5604192 * Z;
        const Deposition& d = s.dep;
        if (d.LDGAS || d.LDPART || d.LWGAS || d.LWPART) w += 14 * f(HOURS) * Z;
        // The tests from here on follow those in maxdcont_arrays; a change to the arrays there
        // needs the matching change here.
        if (z.NSEC >= 1) w += f(HOURS * GLVL) * Z;
        if (o.PVMRM) w += f(HOURS * GLVL) * Z + f(HOURS) * Z;
        else if (o.OLM) w += f(HOURS) * Z;
        if (s.bg.L_BACKGRND) w += f(HOURS) * Z;
        if (s.src.HOURLY) {
            // 17568 is 2 x 8784, two arrays of hourly values for each source and year. The next
            // two lines add a further pair each.
            w += 17568 * S * Z;
            if (z.NPNT >= 1) w += 17568 * S * Z;
            if (z.NVOL >= 1 || z.NVMAX >= 1) w += 17568 * S * Z;
        }
        if (z.NURB >= 1) {
            // Kept in 64 bits until the product is done: 300 urban areas over 5 years give 3057856
            // x 1500 = 4,586,784,000, beyond a 32-bit int. 43920 is 5 x 8784, for the five arrays
            // without levels.
            const long long u = z.NURB, y = s.met.NYEARS;
            w += f(3057856LL * u * y) + f(3057856LL * y) + f(43920LL * u * y);
        }
    }
    // 9.5367431640625e-07 is 1 / 1,048,576, so w * 8 bytes becomes megabytes, and a fixed 3.5 is
    // added. For w = 1,310,720 the result is 10 + 3.5 = 13.5.
    return w * 8 * 9.5367431640625e-07f + 3.5f;
}

}  // namespace plumex
