// The SO pathway dispatcher: its keyword table with the order, repeat and
// option rules applied before each handler, and at FINISHED the checks of
// the pathway as a whole, the deposition flags and option labels and the
// buoyant-line records.
#include <array>
#include <string_view>

#include "plumex/framework/dispatch.hpp"
#include "plumex/framework/includ.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srckind.hpp"

namespace plumex {

namespace {

using enum SoSlot;

// Given to dispatch and to the Record made in finished, so both work under the same module name.
constexpr std::string_view MODNAM = "SOCARD";

// Declared ahead because the keyword table takes their addresses before they are defined.
void first_starting(State& s);
void finished(State& s);

// ---------------------------------------------------------------------
// Rules of the keyword table.

// Every STARTING, a repeated one too, clears the source counters.
bool resets_source_counters(Record& r)
{
    State& s = r.s;
    s.setup.ISRC = 0;
    s.grp.IGRP = 0;
    s.src.NUMSRC = 0;
    s.grp.NUMGRP = 0;
    s.grp.NUMOLM = 0;
    s.grp.NUMPSD = 0;
    s.src.NUMCAP = 0;
    s.src.NUMHOR = 0;
    s.urb.NURBSRC = 0;
    s.src.NUMFLAT = 0;
    return true;
}

// Source definitions come before the group keywords: E140, handled all the
// same.
bool before_groups(Record& r)
{
    // Only the group keyword in use is looked at. The other one is refused by NOT_UNDER_PSDCREDIT
    // or NEEDS_PSDCREDIT, so it draws no E140 here.
    if (r.s.opt.PSDCREDIT) {
        if (given(r.s, PSDGROUP)) r.error("140", "PSDGROUP");
    } else if (given(r.s, SRCGROUP)) {
        r.error("140", "SRCGROUP");
    }
    return true;
}

// METHOD_2 is a non-default option: refused under DFAULT.
bool method2_not_default(Record& r)
{
    // The refusal returns before L_NONDFAULT is set, so a METHOD_2 record under DFAULT leaves that
    // flag alone.
    if (!r.require(!r.s.opt.DFAULT, "197", "METHOD_2")) return false;
    r.s.opt.L_NONDFAULT = true;
    return true;
}

// In these one-line rules the first argument of require is the condition that must hold; when it
// fails, the code is recorded and the false result keeps the handler from running.
bool one_output_type(Record& r) { return r.require(r.s.opt.NUMTYP == 1, "158", " "); }
// soloca converts each elevation as it reads it: under FEET, 100 is stored as 30.48. A unit
// changed after the first source would apply to the later sources only.
bool no_source_yet(Record& r) { return r.require(r.s.src.NUMSRC < 1, "152", "  SO"); }
// The check works one way: CONCUNIT or DEPOUNIT after EMISUNIT is refused, but the EMISUNIT row
// has no rule against the reverse order.
bool not_after_emisunit(Record& r) { return r.require(!given(r.s, EMISUNIT), "159"); }
bool not_under_psdcredit(Record& r) { return r.require(!r.s.opt.PSDCREDIT, "105"); }
bool not_with_gasdepvd(Record& r) { return r.require(!r.s.dep.LUSERVD, "195"); }
bool needs_urban_area(Record& r) { return r.require(r.s.urb.URBAN, "130", "URBANOPT"); }
bool needs_olm(Record& r) { return r.require(r.s.opt.OLM, "144"); }
bool needs_psdcredit(Record& r) { return r.require(r.s.opt.PSDCREDIT, "146"); }
bool sets_hourly(Record& r)
{
    // Set before hremis runs, so the flag does not depend on what the handler makes of the record.
    r.s.src.HOURLY = true;
    return true;
}

// This runs ahead of the repeat check, which is how a second STARTING still clears the counters
// although its handler is refused.
constexpr Rule RESETS_SOURCE_COUNTERS{Stage::before_count, resets_source_counters};
constexpr Rule BEFORE_GROUPS{Stage::before_repeat, before_groups};
constexpr Rule METHOD2_NOT_DEFAULT{Stage::before_repeat, method2_not_default};
constexpr Rule ONE_OUTPUT_TYPE{Stage::before_handler, one_output_type};
constexpr Rule NO_SOURCE_YET{Stage::before_handler, no_source_yet};
constexpr Rule NOT_AFTER_EMISUNIT{Stage::before_handler, not_after_emisunit};
constexpr Rule NOT_UNDER_PSDCREDIT{Stage::before_handler, not_under_psdcredit};
constexpr Rule NOT_WITH_GASDEPVD{Stage::before_handler, not_with_gasdepvd};
constexpr Rule NEEDS_URBAN_AREA{Stage::before_handler, needs_urban_area};
constexpr Rule NEEDS_OLM{Stage::before_handler, needs_olm};
constexpr Rule NEEDS_PSDCREDIT{Stage::before_handler, needs_psdcredit};
constexpr Rule SETS_HOURLY{Stage::before_handler, sets_hourly};

// ANY takes repeats silently, ONCE reports a repeat and drops it, and NOTED reports it but still
// runs the handler.
constexpr Repeat ANY = Repeat::any;
constexpr Repeat ONCE = Repeat::refused;
constexpr Repeat NOTED = Repeat::noted;

// The size must match the rows: an extra row does not compile, and a missing one leaves an empty
// entry at the end. Rows without BEFORE_GROUPS, such as INCLUDED or BLPINPUT, may follow the group
// keywords.
constexpr std::array<Keyword<SoSlot>, 31> SO_KEYWORDS = {{
    {"STARTING", STARTING, first_starting, ONCE, {RESETS_SOURCE_COUNTERS}},
    {"LOCATION", LOCATION, soloca, ANY, {BEFORE_GROUPS}},
    {"SRCPARAM", SRCPARAM, soparm, ANY, {BEFORE_GROUPS}},
    {"BUILDHGT", BUILDHGT, dsbldg, ANY, {BEFORE_GROUPS}},
    {"BUILDWID", BUILDWID, dsbldg, ANY, {BEFORE_GROUPS}},
    {"BUILDLEN", BUILDLEN, dsbldg, ANY, {BEFORE_GROUPS}},
    {"XBADJ", XBADJ, dsbldg, ANY, {BEFORE_GROUPS}},
    {"YBADJ", YBADJ, dsbldg, ANY, {BEFORE_GROUPS}},
    {"EMISFACT", EMISFACT, emvary, ANY, {BEFORE_GROUPS}},
    {"EMISUNIT", EMISUNIT, emunit, ONCE, {BEFORE_GROUPS, ONE_OUTPUT_TYPE}},
    {"PARTDIAM", PARTDIAM, partdep, ANY, {BEFORE_GROUPS}},
    {"MASSFRAX", MASSFRAX, partdep, ANY, {BEFORE_GROUPS}},
    {"PARTDENS", PARTDENS, partdep, ANY, {BEFORE_GROUPS}},
    {"ELEVUNIT", ELEVUNIT, soelun, ONCE, {BEFORE_GROUPS, NO_SOURCE_YET}},
    {"HOUREMIS", HOUREMIS, hremis, ANY, {BEFORE_GROUPS, SETS_HOURLY}},
    {"CONCUNIT", CONCUNIT, counit, NOTED, {BEFORE_GROUPS, NOT_AFTER_EMISUNIT}},
    {"DEPOUNIT", DEPOUNIT, dpunit, NOTED, {BEFORE_GROUPS, NOT_AFTER_EMISUNIT}},
    {"AREAVERT", AREAVERT, arvert, ANY, {BEFORE_GROUPS}},
    {"INCLUDED", INCLUDED, included, ANY},
    {"SRCGROUP", SRCGROUP, sogrp, ANY, {NOT_UNDER_PSDCREDIT}},
    {"GASDEPOS", GASDEPOS, gasdep, ANY, {BEFORE_GROUPS, NOT_WITH_GASDEPVD}},
    {"METHOD_2", METHOD_2, meth_2, ANY, {METHOD2_NOT_DEFAULT, BEFORE_GROUPS}},
    {"URBANSRC", URBANSRC, urbans, ANY, {BEFORE_GROUPS, NEEDS_URBAN_AREA}},
    {"NO2RATIO", NO2RATIO, no2rat, ANY, {BEFORE_GROUPS, NEEDS_PVMRM_OR_OLM}},
    {"OLMGROUP", OLMGROUP, olmgrp, ANY, {BEFORE_GROUPS, NEEDS_OLM}},
    {"PSDGROUP", PSDGROUP, psdgrp, ANY, {NEEDS_PSDCREDIT}},
    {"BACKGRND", BACKGRND, back_grnd, ANY, {BEFORE_GROUPS}},
    {"BACKUNIT", BACKUNIT, back_unit, ONCE, {BEFORE_GROUPS}},
    {"BGSECTOR", BGSECTOR, bgsector, ONCE},
    {"BLPINPUT", BLPINPUT, bl_inputs, ONCE},
    {"FINISHED", FINISHED, finished, NOTED},
}};

// ---------------------------------------------------------------------
// STARTING and FINISHED.

// The first STARTING also clears the buoyant-line state and the per-source
// value counters.
void first_starting(State& s)
{
    // A repeated STARTING does not get here, so NUMSRC then restarts at 0 while NBLINES goes on
    // counting. IWRK2 must start at zero because arvert, for one, keeps its vertex count there and
    // recognises a polygon's first vertex by a count of 1.
    s.bl.L_BLSOURCE = false;
    s.bl.NBLINES = 0;
    s.src.IWRK2.fill(0);
}

// The source fields of one line record per BUOYLINE source, in source
// order, then the line frame. The records were sized by the pre-scan; a
// line beyond them (possible only after a repeated STARTING) is refused.
void buoyant_lines(Record& r)
{
    State& s = r.s;
    Sources& c = s.src;
    BuoyantLine& b = s.bl;
    modops(s, 25) = "BUOYLINE";
    // Without a complete BLPINPUT record the lines have no inputs to be
    // computed with.
    r.require(b.L_BLSOURCE, "130", "BLPINPUT");
    // Without an allocated array the room is 0, so the first line is already refused.
    const long long room = b.BLINEPARMS.allocated() ? b.BLINEPARMS.extent(1) : 0;
    long long k = 0;
    for (int i = 1; i <= c.NUMSRC; ++i) {
        if (!(c.SRCTYP(i) == "BUOYLINE")) continue;
        // k counts lines, i counts sources. With a POINT followed by two BUOYLINE sources, records
        // 1 and 2 get LN_SRCNUM 2 and 3. If room is 1, the second line gives E290 and ends the
        // loop.
        if (++k > room) {
            r.error("290", r.detail("('NBLINES=',I4)", {room}));
            break;
        }
        BlineParms& l = b.BLINEPARMS(k);
        l.LN_SRCNUM = i;
        l.LN_SRCID = c.SRCID(i);
        l.LN_X1 = c.AXS1(i);
        l.LN_Y1 = c.AYS1(i);
        l.LN_X2 = c.AXS2(i);
        l.LN_Y2 = c.AYS2(i);
        l.LN_ELEV = c.AZS(i);
        l.LN_QS = c.AQS(i);
        l.LN_HS = c.AHS(i);
    }
    // Must follow the loop, since the frame is built from the end points copied there.
    bl_rotate1(s);
}

// Most checks ignore the result of require, so one run reports several faults; only a pathway
// without sources stops early. The order matters after that: deposition flags, then depletion,
// then the labels and checks that read them.
void finished(State& s)
{
    Record r(s, MODNAM);
    Options& o = s.opt;
    Deposition& d = s.dep;

    const Text<8> last = o.PSDCREDIT ? "PSDGROUP" : "SRCGROUP";
    r.require(s.rs.PKEYWD == last, "140", "SRCGROUP");

    r.require(given(s, STARTING), "130", "STARTING");
    r.require(given(s, LOCATION), "130", "LOCATION");
    r.require(given(s, SRCPARAM), "130", "SRCPARAM");
    if (o.PSDCREDIT) r.require(given(s, PSDGROUP), "130", "PSDGROUP");
    else r.require(given(s, SRCGROUP), "130", "SRCGROUP");
    // Compares numbers of records, not ids: two LOCATION and one SRCPARAM give 1 >= 2, hence E130.
    // Matching by id is done in soparm.
    r.require(counter(s, SRCPARAM) >= counter(s, LOCATION), "130", "SRCPARAM");
    r.require(!given(s, BACKUNIT) || given(s, BACKGRND), "193", "SO BACKGRND");
    // NUMSRC counts only the LOCATION records that soloca carried through to its end. At zero, the
    // flags, labels and source set-up below are all skipped.
    if (!r.require(s.src.NUMSRC != 0, "185", "NUMSRC=0")) return;

    const bool gasdepos = given(s, GASDEPOS);
    if (gasdepos) {
        if (o.DFAULT) r.error("196", "GASDEPOS");
        else o.L_NONDFAULT = true;
    }
    const bool co_season = given(s, CoSlot::GDSEASON);
    const bool co_landuse = given(s, CoSlot::GDLANUSE);
    // Dry gas deposition needs GDSEASON and GDLANUSE besides GASDEPOS, unless LUSERVD is set; wet
    // gas deposition needs GASDEPOS alone.
    if (d.LUSERVD || (co_season && co_landuse && gasdepos)) d.LDGAS = true;
    if (gasdepos) d.LWGAS = true;
    // The three particle keywords count only together; METHOD_2 is enough by itself.
    if ((given(s, PARTDIAM) && given(s, MASSFRAX) && given(s, PARTDENS)) || given(s, METHOD_2)) {
        d.LDPART = true;
        d.LWPART = true;
    }
    // Depletion follows from the deposition flags unless switched off: METHOD_2 without NODRYDPLT
    // sets DDPLETE even if DRYDPLT was not asked for.
    if (o.DRYDPLT || (!o.NODRYDPLT && (d.LDGAS || d.LDPART))) o.DDPLETE = true;
    if (o.WETDPLT || (!o.NOWETDPLT && (d.LWGAS || d.LWPART))) o.WDPLETE = true;
    if (o.WDPLETE && d.LUSERVD) r.error("243", "GASDEPVD");

    // The first match wins, so AREADPLT hides ROMBERG, and NODRYDPLT shows only when DDPLETE is
    // off.
    if (o.DDPLETE && o.ARDPLETE) modops(s, 14) = "AREADPLT";
    else if (o.DDPLETE && o.ROMBERG) modops(s, 14) = "ROMBERG";
    else if (o.DDPLETE) modops(s, 14) = "DRYDPLT";
    else if (o.NODRYDPLT) modops(s, 14) = "NODRYDPLT";
    else modops(s, 14).clear();
    if (o.WDPLETE) modops(s, 15) = "WETDPLT";
    else if (o.NOWETDPLT) modops(s, 15) = "NOWETDPLT";
    else modops(s, 15).clear();

    // DEPOS needs both kinds of input. With GASDEPOS alone, LWGAS is set but LDGAS is not, so only
    // the DRYDEP error appears.
    if ((o.DDPLETE || o.DEPOS || o.DDEP) && !d.LDGAS && !d.LDPART) r.error("244", "DRYDEP");
    if ((o.WDPLETE || o.DEPOS || o.WDEP) && !d.LWGAS && !d.LWPART) r.error("244", "WETDEP");

    set_source_kinds(s);
    // soloca raised NBLINES for each BUOYLINE source it accepted; with none, a missing BLPINPUT is
    // no error.
    if (s.bl.NBLINES > 0) buoyant_lines(r);
    srcqa(s);
    decode_schemes(s);
    // Wet deposition alone does not call for this set-up.
    if (d.LDPART || d.LDGAS) vdp1(s);

    // Written last, after the GASDEPOS test above may have set L_NONDFAULT. DFAULT takes
    // precedence over that flag.
    if (o.DFAULT) modops(s, 1) = "RegDFAULT";
    else if (o.L_NONDFAULT) modops(s, 1) = "NonDFAULT";
    else modops(s, 1).clear();
}

}  // namespace

void socard(State& s) { dispatch(s, MODNAM, SO_KEYWORDS); }

}  // namespace plumex
