// The SO pathway dispatcher: counts each keyword in its slot, applies the
// order, repeat and option rules, hands the record to its handler, and at
// FINISHED checks the pathway as a whole, derives the deposition flags and
// option labels and completes the buoyant-line records.
#include <array>
#include <cstdio>
#include <string_view>

#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/includ.hpp"
#include "plumex/hourloop/emfact.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/soset_later.hpp"
#include "plumex/input/srckind.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "SOCARD";

// Keyword slots read by name below (1-based, as in the slot table).
constexpr int S_STARTING = 1, S_LOCATION = 2, S_SRCPARAM = 3, S_EMISUNIT = 8;
constexpr int S_PARTDIAM = 9, S_MASSFRAX = 10, S_PARTDENS = 11, S_SRCGROUP = 24;
constexpr int S_GASDEPOS = 26, S_METHOD_2 = 27, S_PSDGROUP = 34, S_BACKGRND = 40;
constexpr int S_BACKUNIT = 41, S_FINISHED = 50;
// CO slots of GDSEASON and GDLANUSE.
constexpr int C_GDSEASON = 18, C_GDLANUSE = 20;

// A repeated keyword: allowed, E135 and dropped, or E135 and still handled.
enum class Repeat { allowed, drop, note };

// Conditions a keyword must meet before its handler runs.
enum class Guard {
    none,
    emisunit,  // one output type only (E158)
    elevunit,  // no source defined yet (E152)
    units,     // not after EMISUNIT (E159)
    srcgroup,  // not with PSDCREDIT (E105)
    gasdepos,  // not with GASDEPVD (E195)
    method2,   // not with DFAULT (E197, before the order rule); else non-default
    urbansrc,  // an urban area defined (E130)
    no2ratio,  // PVMRM or OLM (E142)
    olmgroup,  // OLM (E144)
    psdgroup,  // PSDCREDIT (E146)
    houremis,  // sets HOURLY
};

struct SoKeyword {
    std::string_view key;
    int slot;
    void (*handler)(State&);
    bool order;  // the order rule (E140) applies
    Repeat repeat;
    Guard guard;
};

void included(State& s);

const std::array<SoKeyword, 29> SOKEYS = {{
    {"LOCATION", S_LOCATION, soloca, true, Repeat::allowed, Guard::none},
    {"SRCPARAM", S_SRCPARAM, soparm, true, Repeat::allowed, Guard::none},
    {"BUILDHGT", 4, dsbldg, true, Repeat::allowed, Guard::none},
    {"BUILDWID", 5, dsbldg, true, Repeat::allowed, Guard::none},
    {"BUILDLEN", 21, dsbldg, true, Repeat::allowed, Guard::none},
    {"XBADJ", 22, dsbldg, true, Repeat::allowed, Guard::none},
    {"YBADJ", 23, dsbldg, true, Repeat::allowed, Guard::none},
    {"EMISFACT", 7, emvary, true, Repeat::allowed, Guard::none},
    {"EMISUNIT", S_EMISUNIT, emunit, true, Repeat::drop, Guard::emisunit},
    {"PARTDIAM", S_PARTDIAM, partdep, true, Repeat::allowed, Guard::none},
    {"MASSFRAX", S_MASSFRAX, partdep, true, Repeat::allowed, Guard::none},
    {"PARTDENS", S_PARTDENS, partdep, true, Repeat::allowed, Guard::none},
    {"ELEVUNIT", 15, soelun, true, Repeat::drop, Guard::elevunit},
    {"HOUREMIS", 16, hremis, true, Repeat::allowed, Guard::houremis},
    {"CONCUNIT", 17, counit, true, Repeat::note, Guard::units},
    {"DEPOUNIT", 18, dpunit, true, Repeat::note, Guard::units},
    {"AREAVERT", 19, arvert, true, Repeat::allowed, Guard::none},
    {"INCLUDED", 20, included, false, Repeat::allowed, Guard::none},
    {"SRCGROUP", S_SRCGROUP, sogrp, false, Repeat::allowed, Guard::srcgroup},
    {"GASDEPOS", S_GASDEPOS, gasdep, true, Repeat::allowed, Guard::gasdepos},
    {"METHOD_2", S_METHOD_2, meth_2, true, Repeat::allowed, Guard::method2},
    {"URBANSRC", 28, urbans, true, Repeat::allowed, Guard::urbansrc},
    {"NO2RATIO", 29, no2rat, true, Repeat::allowed, Guard::no2ratio},
    {"OLMGROUP", 30, olmgrp, true, Repeat::allowed, Guard::olmgroup},
    {"PSDGROUP", S_PSDGROUP, psdgrp, false, Repeat::allowed, Guard::psdgroup},
    {"BACKGRND", S_BACKGRND, back_grnd, true, Repeat::allowed, Guard::none},
    {"BACKUNIT", S_BACKUNIT, back_unit, true, Repeat::drop, Guard::none},
    {"BGSECTOR", 42, bgsector, false, Repeat::drop, Guard::none},
    {"BLPINPUT", 43, bl_inputs, false, Repeat::drop, Guard::none},
}};

int& slot(State& s, int k) { return s.kw.ISSTAT[static_cast<std::size_t>(k - 1)]; }

void error(State& s, std::string_view code, std::string_view detail)
{
    errhdl(s, s.rs.PATH.view(), MODNAM, "E", code, detail);
}

// An INCLUDED file is read with its own line numbers; the runstream's line
// number is kept for the records after it.
void included(State& s)
{
    const int iline = s.rs.ILINE;
    includ(s);
    s.rs.ILINE = iline;
}

// Source definitions must come before the group keywords.
void order_rule(State& s)
{
    if (s.opt.PSDCREDIT) {
        if (slot(s, S_PSDGROUP) != 0) error(s, "140", "PSDGROUP");
    } else if (slot(s, S_SRCGROUP) != 0) {
        error(s, "140", "SRCGROUP");
    }
}

// True when the handler may run; otherwise the reason is recorded.
bool guard_passes(State& s, Guard g)
{
    const Options& o = s.opt;
    const std::string_view key = s.rs.KEYWRD.view();
    switch (g) {
    case Guard::none:
    case Guard::method2:
        return true;
    case Guard::emisunit:
        if (o.NUMTYP != 1) {
            error(s, "158", " ");
            return false;
        }
        return true;
    case Guard::elevunit:
        if (s.src.NUMSRC >= 1) {
            error(s, "152", "  SO");
            return false;
        }
        return true;
    case Guard::units:
        if (slot(s, S_EMISUNIT) != 0) {
            error(s, "159", key);
            return false;
        }
        return true;
    case Guard::srcgroup:
        if (o.PSDCREDIT) {
            error(s, "105", key);
            return false;
        }
        return true;
    case Guard::gasdepos:
        if (s.dep.LUSERVD) {
            error(s, "195", key);
            return false;
        }
        return true;
    case Guard::urbansrc:
        if (!s.urb.URBAN) {
            error(s, "130", "URBANOPT");
            return false;
        }
        return true;
    case Guard::no2ratio:
        if (!o.PVMRM && !o.OLM) {
            error(s, "142", key);
            return false;
        }
        return true;
    case Guard::olmgroup:
        if (!o.OLM) {
            error(s, "144", key);
            return false;
        }
        return true;
    case Guard::psdgroup:
        if (!o.PSDCREDIT) {
            error(s, "146", key);
            return false;
        }
        return true;
    case Guard::houremis:
        s.src.HOURLY = true;
        return true;
    }
    return true;
}

void keyword(State& s, const SoKeyword& k)
{
    ++slot(s, k.slot);
    if (k.guard == Guard::method2) {
        if (s.opt.DFAULT) {
            error(s, "197", "METHOD_2");
            return;
        }
        s.opt.L_NONDFAULT = true;
    }
    if (k.order) order_rule(s);
    if (k.repeat != Repeat::allowed && slot(s, k.slot) > 1) {
        error(s, "135", s.rs.KEYWRD.view());
        if (k.repeat == Repeat::drop) return;
    }
    if (!guard_passes(s, k.guard)) return;
    k.handler(s);
}

void starting(State& s)
{
    s.calc.ISRC = 0;
    s.grp.IGRP = 0;
    s.src.NUMSRC = 0;
    s.grp.NUMGRP = 0;
    s.grp.NUMOLM = 0;
    s.grp.NUMPSD = 0;
    s.src.NUMCAP = 0;
    s.src.NUMHOR = 0;
    s.urb.NURBSRC = 0;
    s.src.NUMFLAT = 0;
    if (++slot(s, S_STARTING) == 1) {
        s.bl.L_BLSOURCE = false;
        s.bl.NBLINES = 0;
        s.src.IWRK2.fill(0);
    } else {
        error(s, "135", s.rs.KEYWRD.view());
    }
}

// The source fields of one line record per BUOYLINE source, in source
// order, then the line frame. The records were sized by the pre-scan; a
// line beyond them (possible only after a repeated STARTING) is refused.
void buoyant_lines(State& s)
{
    Sources& c = s.src;
    BuoyantLine& b = s.bl;
    s.hdr.MODOPS[24] = "BUOYLINE";
    // Without a complete BLPINPUT record the lines have no inputs to be
    // computed with.
    if (!b.L_BLSOURCE) error(s, "130", "BLPINPUT");
    const long long room = b.BLINEPARMS.allocated() ? b.BLINEPARMS.extent(1) : 0;
    long long k = 0;
    for (int i = 1; i <= c.NUMSRC; ++i) {
        if (!(c.SRCTYP(i) == "BUOYLINE")) continue;
        if (++k > room) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "NBLINES=%4lld", room);
            s.rs.DUMMY = buf;
            error(s, "290", s.rs.DUMMY.view());
            break;
        }
        BlineParms& r = b.BLINEPARMS(k);
        r.LN_SRCNUM = i;
        r.LN_SRCID = c.SRCID(i);
        r.LN_X1 = c.AXS1(i);
        r.LN_Y1 = c.AYS1(i);
        r.LN_X2 = c.AXS2(i);
        r.LN_Y2 = c.AYS2(i);
        r.LN_ELEV = c.AZS(i);
        r.LN_QS = c.AQS(i);
        r.LN_HS = c.AHS(i);
    }
    bl_rotate1(s);
}

void finished(State& s)
{
    Options& o = s.opt;
    Deposition& d = s.dep;
    std::array<Text<12>, NMODOPS>& modops = s.hdr.MODOPS;
    if (++slot(s, S_FINISHED) > 1) error(s, "135", s.rs.KEYWRD.view());

    const Text<8> last = o.PSDCREDIT ? "PSDGROUP" : "SRCGROUP";
    if (!(s.rs.PKEYWD == last)) error(s, "140", "SRCGROUP");

    if (slot(s, S_STARTING) == 0) error(s, "130", "STARTING");
    if (slot(s, S_LOCATION) == 0) error(s, "130", "LOCATION");
    if (slot(s, S_SRCPARAM) == 0) error(s, "130", "SRCPARAM");
    if (o.PSDCREDIT) {
        if (slot(s, S_PSDGROUP) == 0) error(s, "130", "PSDGROUP");
    } else if (slot(s, S_SRCGROUP) == 0) {
        error(s, "130", "SRCGROUP");
    }
    if (slot(s, S_SRCPARAM) < slot(s, S_LOCATION)) error(s, "130", "SRCPARAM");
    if (slot(s, S_BACKUNIT) > 0 && slot(s, S_BACKGRND) == 0) error(s, "193", "SO BACKGRND");
    if (s.src.NUMSRC == 0) {
        error(s, "185", "NUMSRC=0");
        return;
    }

    const bool gasdepos = slot(s, S_GASDEPOS) > 0;
    if (gasdepos) {
        if (o.DFAULT) error(s, "196", "GASDEPOS");
        else o.L_NONDFAULT = true;
    }
    const int co_season = s.kw.ICSTAT[C_GDSEASON - 1];
    const int co_landuse = s.kw.ICSTAT[C_GDLANUSE - 1];
    if (d.LUSERVD || (co_season > 0 && co_landuse > 0 && gasdepos)) d.LDGAS = true;
    if (gasdepos) d.LWGAS = true;
    if ((slot(s, S_PARTDIAM) > 0 && slot(s, S_MASSFRAX) > 0 && slot(s, S_PARTDENS) > 0) ||
        slot(s, S_METHOD_2) > 0) {
        d.LDPART = true;
        d.LWPART = true;
    }
    if (o.DRYDPLT || (!o.NODRYDPLT && (d.LDGAS || d.LDPART))) o.DDPLETE = true;
    if (o.WETDPLT || (!o.NOWETDPLT && (d.LWGAS || d.LWPART))) o.WDPLETE = true;
    if (o.WDPLETE && d.LUSERVD) error(s, "243", "GASDEPVD");

    if (o.DDPLETE && o.ARDPLETE) modops[13] = "AREADPLT";
    else if (o.DDPLETE && o.ROMBERG) modops[13] = "ROMBERG";
    else if (o.DDPLETE) modops[13] = "DRYDPLT";
    else if (o.NODRYDPLT) modops[13] = "NODRYDPLT";
    else modops[13].clear();
    if (o.WDPLETE) modops[14] = "WETDPLT";
    else if (o.NOWETDPLT) modops[14] = "NOWETDPLT";
    else modops[14].clear();

    if ((o.DDPLETE || o.DEPOS || o.DDEP) && !d.LDGAS && !d.LDPART) {
        errhdl(s, "SO", MODNAM, "E", "244", "DRYDEP");
    }
    if ((o.WDPLETE || o.DEPOS || o.WDEP) && !d.LWGAS && !d.LWPART) {
        errhdl(s, "SO", MODNAM, "E", "244", "WETDEP");
    }

    set_source_kinds(s);
    if (s.bl.NBLINES > 0) buoyant_lines(s);
    srcqa(s);
    decode_schemes(s);
    if (d.LDPART || d.LDGAS) vdp1(s);

    if (o.DFAULT) modops[0] = "RegDFAULT";
    else if (o.L_NONDFAULT) modops[0] = "NonDFAULT";
    else modops[0].clear();
}

}  // namespace

void socard(State& s)
{
    const Text<8>& key = s.rs.KEYWRD;
    if (key == "STARTING") {
        starting(s);
        return;
    }
    if (key == "FINISHED") {
        finished(s);
        return;
    }
    for (const SoKeyword& k : SOKEYS) {
        if (key == k.key) {
            keyword(s, k);
            return;
        }
    }
    error(s, "110", key.view());
}

}  // namespace plumex
