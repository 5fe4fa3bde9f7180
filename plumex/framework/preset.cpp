// The runstream pre-scan. Pass 1 finds the inputs whose presence changes
// how pass 2 counts (ozone and background sectors, buoyant lines); pass 2
// counts. Wrong values that do not affect a size are left to the setup
// pass; only what makes a size impossible to find is reported here.
#include "plumex/framework/preset.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "common/runstream.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/fsplit.hpp"
#include "plumex/framework/includ.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/pathways.hpp"
#include "plumex/framework/prenet.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"

namespace plumex {

namespace {


// Temporally varying qualifiers and their numbers of values.
struct Qualifier {
    // Compared by qualifier_values as a whole word, with trailing blanks ignored.
    std::string_view name;
    int values;
};
// The value count becomes an array size through raise. Combined qualifiers multiply their parts:
// SEASHR's 96 is SEASON's 4 times HROFDY's 24.
constexpr std::array<Qualifier, 12> QUALIFIERS = {{
    {"ANNUAL", 1}, {"SEASON", 4}, {"MONTH", 12}, {"HROFDY", 24}, {"WSPEED", 6}, {"SEASHR", 96},
    {"HRDOW", 72}, {"HRDOW7", 168}, {"SHRDOW", 288}, {"SHRDOW7", 672}, {"MHRDOW", 864},
    {"MHRDOW7", 2016},
}};

// A word's position plus one is its rank. RANK_ORDINALS is searched with the same index, so both
// tables must keep the same order and length.
constexpr std::array<std::string_view, 10> RANK_WORDS = {
    "FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH", "SEVENTH", "EIGHTH", "NINTH", "TENTH"};
constexpr std::array<std::string_view, 10> RANK_ORDINALS = {"1ST", "2ND", "3RD", "4TH", "5TH",
                                                            "6TH", "7TH", "8TH", "9TH", "10TH"};

// The position of a name here is its index in L_NOHEADER, so the two orders must change together.
constexpr std::array<std::string_view, 8> NOHEADER_FILES = {
    "MAXIFILE", "POSTFILE", "PLOTFILE", "SEASONHR", "RANKFILE", "MAXDAILY", "MXDYBYYR", "MAXDCONT"};

// Field numbers count from 1: the pathway is 1, the keyword 2, and parameters start at 3. An i of
// 0 would wrap to a huge index.
std::string_view field(const State& s, int i)
{
    return s.rs.FIELD[static_cast<std::size_t>(i - 1)].view();
}

bool is(const State& s, int i, std::string_view word) { return common::same(field(s, i), word); }


// Keeps the larger value. The array sizes built with it end up at the largest demand of a single
// record or source, not at a sum.
void raise(int& v, int to)
{
    if (to > v) v = to;
}

// With skip the caller reads on; with handle the pathway and keyword are known and the record may
// be counted. A failed read is also returned as eof.
enum class Read { eof, skip, handle };

// One record of unit through the reader's rules: read, blank records and
// the NO ECHO switch passed over, split into fields, its pathway and
// keyword looked up. included: a record of an INCLUDED file (E510 on a
// read error, column offset of the runstream kept).
Read next_record(State& s, int unit, bool included)
{
    Runstream& r = s.rs;
    const platform::Status st = rdrec(s, unit);
    if (st == platform::Status::end_of_file) return Read::eof;
    if (!platform::ok(st)) {
        if (included) {
            errhdl(s, r.PATH.view(), "PREINCLUD", "E", "510", "INCLUDED");
            s.msg.RUNERR = true;
        }
        // A read error ends the scan just as the end of the file does; only for an INCLUDED file
        // is it recorded here.
        return Read::eof;
    }
    if (r.RUNST1.blank()) return Read::skip;
    if (included) {
        split_included(s);
    } else {
        lwrupr(s);
        define(s);
        getfld(s);
    }
    // Tested before the pathway lookup, because the NO of NO ECHO is not a pathway id.
    if (noecho(s)) return Read::skip;
    // The empty module name keeps the lookup silent, so an unknown pathway is passed over here
    // without an E100.
    if (!lookup_path(s, static_cast<int>(PATHWAYS.size()), "")) return Read::skip;
    if (r.PATH == "**") return Read::skip;
    int status = 0;
    exkey(s, r.FIELD[1].view(), status);
    if (status != 0) {
        r.PKEYWD = r.KEYWRD;
        return Read::skip;
    }
    // The previous pathway moves on only for a record that passed every test above; a skipped
    // record leaves PPATH and IPPNUM as they were.
    r.PPATH = r.PATH;
    r.IPPNUM = r.IPNUM;
    return Read::handle;
}

// Makes the next read start at the first record. ILINE must return to 0: rdrec then numbers that
// record 1, and define works out the column offset only from record 1.
void restart(State& s)
{
    Runstream& r = s.rs;
    platform::ignore(s.io.units.rewind(s.fil.INUNIT),
                     "fails only on a refused write (recorded) or a closed unit");
    r.END_OF_FILE = false;
    r.PATH.clear();
    r.PPATH.clear();
    r.IPNUM = 0;
    r.IPPNUM = 0;
    r.ILINE = 0;
}

// Pass 1. Returns at end of file, at the first RE record, or early once
// both background switches are known.
void pass1(State& s)
{
    Runstream& r = s.rs;
    bool ozone_data = false;
    while (true) {
        const Read rd = next_record(s, s.fil.INUNIT, false);
        if (rd == Read::eof) break;
        if (rd == Read::skip) continue;
        const Text<8>& k = r.KEYWRD;
        if (r.PATH == "RE") break;
        if (r.PATH == "CO") {
            if (k == "O3SECTOR") s.o3.L_O3SECTOR = true;
            else if (k == "OZONEFIL" || k == "O3VALUES" || k == "OZONEVAL") ozone_data = true;
        } else if (r.PATH == "SO") {
            // Taken from the flags as earlier records left them. Once both are set, the first SO
            // keyword outside this short list ends the pass; the listed ones let the scan go on to
            // a BLPINPUT that follows the background records.
            const bool both = s.bg.L_BGSECTOR && s.bg.L_BACKGRND;
            if (both && !(k == "BGSECTOR" || k == "BACKGRND" || k == "URBANSRC" || k == "BLPINPUT" ||
                          k == "BLPGROUP")) {
                break;
            }
            // An INCLUDED file goes through srcsiz already in this pass, which sets the background
            // flags. The source counts it adds are zeroed when pass 2 meets SO STARTING.
            if (k == "BGSECTOR") s.bg.L_BGSECTOR = true;
            else if (k == "BACKGRND") s.bg.L_BACKGRND = true;
            else if (k == "INCLUDED") preinclud(s);
            else if (k == "BLPINPUT") s.bl.L_BLSOURCE = true;
        }
    }
    // Sectors without any data to go with them earn a warning only. Both tests come before
    // restart, which clears the PATH they report.
    if (s.o3.L_O3SECTOR && !ozone_data) errhdl(s, r.PATH.view(), "PRESET", "W", "166", "O3SECTOR");
    if (s.bg.L_BGSECTOR && !s.bg.L_BACKGRND) errhdl(s, r.PATH.view(), "PRESET", "W", "166", "BGSECTOR");
    restart(s);
}

// The rank of one part of a RECTABLE field: its number truncated, a rank
// word, else 0.
double rank_of(std::string_view part)
{
    float v = 0;
    int st = 0;
    common::stonum(part, 8, v, st);
    // Status 1 means that one number was read; its fraction is dropped, so 3.7 gives rank 3.
    if (st == 1) return std::trunc(static_cast<double>(v));
    for (std::size_t i = 0; i < RANK_WORDS.size(); ++i) {
        if (common::same(part, RANK_WORDS[i]) || common::same(part, RANK_ORDINALS[i])) {
            return static_cast<double>(i + 1);
        }
    }
    // Rank 0 cannot enlarge NVAL, so an unknown word is passed over without a message.
    return 0;
}

// Raises NVAL to the highest rank asked for. Ranks start at field 4, and each field may hold a
// range joined by a hyphen.
void rectable(State& s)
{
    Runstream& r = s.rs;
    if (r.IFC < 4) return;
    for (int i = 4; i <= r.IFC && i <= IFMAX; ++i) {
        bool found = false;
        std::string before, after;
        fsplit(s, r.PATH.view(), r.KEYWRD.view(), field(s, i), ILEN_FLD, '-', found, before, after);
        // Each part is held to eight characters, the length that rank_of passes to stonum.
        const double lo = rank_of(Text<8>(before).view());
        const double hi = rank_of(Text<8>(after).view());
        // Taking the larger end serves a range written either way round: 2-6 and 6-2 both need 6
        // values. A part above 999 is refused before the conversion to int.
        if (lo <= 999 && hi <= 999) {
            raise(s.sz.NVAL, static_cast<int>(std::max(lo, hi)));
        } else {
            errhdl(s, r.PATH.view(), "PRESET", "E", "203", "HIVALU");
        }
    }
}

// Counts the output types into NTYP, a repeated word counting again, and notes the options.
// PSDCREDIT is used at the end of preset, where it fixes the number of groups.
void modelopt(State& s)
{
    Options& o = s.opt;
    for (int i = 3; i <= s.rs.IFC; ++i) {
        const std::string_view w = common::trimr(field(s, i));
        if (w == "CONC" || w == "DEPOS" || w == "DDEP" || w == "WDEP") ++s.sz.NTYP;
        else if (w == "PVMRM") o.PVMRM = true;
        else if (w == "PSDCREDIT") o.PSDCREDIT = true;
        else if (w == "OLM") o.OLM = true;
        else if (w == "ARM2") o.ARM2 = true;
        else if (w == "ALPHA") o.L_ALPHA = true;
        else if (w == "BETA") o.BETA = true;
    }
}

void co_record(State& s)
{
    const Runstream& r = s.rs;
    const Text<8>& k = r.KEYWRD;
    if (k == "MODELOPT") {
        modelopt(s);
    } else if (k == "AVERTIME") {
        for (int i = 3; i <= r.IFC; ++i) {
            // PERIOD and ANNUAL take no place among the averaging times counted in NAVE.
            if (!is(s, i, "PERIOD") && !is(s, i, "ANNUAL")) ++s.sz.NAVE;
        }
    } else if (k == "URBANOPT") {
        ++s.sz.NURB;
        // The test must come before the assignment below: the first URBANOPT sets only
        // L_PRESET_URBAN, and a second one finds it set and turns on L_MULTURB.
        if (s.sz.L_PRESET_URBAN) s.sz.L_MULTURB = true;
        s.sz.L_PRESET_URBAN = true;
    } else if (k == "O3SECTOR") {
        s.o3.L_O3SECTOR = true;
        // The pathway and keyword are taken off the field count, so 5 fields give 3 sectors, held
        // to NSECTS.
        s.o3.NUMO3SECTS = std::min(r.IFC - 2, NSECTS);
    } else if (k == "O3VALUES") {
        // With ozone sectors, field 3 is taken by the sector and the qualifier moves to field 4.
        // Pass 1 set the flag, so the order of the CO records does not matter.
        raise(s.sz.NO3F, qualifier_values(field(s, s.o3.L_O3SECTOR ? 4 : 3), true));
    } else if (k == "LOW_WIND") {
        // The switches build up with the number of parameters: one sets L_USERSVMIN, two add
        // L_USERWSMIN, three add L_USERFRANMAX. Any other number sets none of them.
        if (r.IFC >= 3 && r.IFC <= 5) {
            s.sz.L_USERSVMIN = true;
            if (r.IFC >= 4) s.sz.L_USERWSMIN = true;
            if (r.IFC == 5) s.sz.L_USERFRANMAX = true;
        }
        modops(s, 22) = "LOW_WIND";
    }
}

// An OU record; false when it ends pass 2.
bool ou_record(State& s)
{
    const Runstream& r = s.rs;
    const Text<8>& k = r.KEYWRD;
    if (k == "RECTABLE") {
        rectable(s);
    } else if (k == "MAXTABLE" || k == "RANKFILE") {
        float v = 0;
        int st = 0;
        common::stonum(field(s, 4), ILEN_FLD, v, st);
        // A fourth field that is not a number ends pass 2, so later records are not counted.
        if (st != 1) return false;
    } else if (k == "FILEFORM") {
        // The first three characters decide, so a longer word beginning with EXP is accepted too.
        if (field(s, 3).substr(0, 3) == "EXP") s.out.FILE_FORMAT = "EXP";
    } else if (k == "NOHEADER") {
        for (int i = 3; i <= r.IFC; ++i) {
            if (is(s, i, "ALL")) {
                s.out.L_NOHEADER.fill(true);
                break;
            }
            for (std::size_t f = 0; f < NOHEADER_FILES.size(); ++f) {
                if (is(s, i, NOHEADER_FILES[f])) s.out.L_NOHEADER[f] = true;
            }
        }
    } else if (k == "FINISHED") {
        return false;
    }
    return true;
}

// Two ME keywords matter before the setup pass: SURFDATA for the year window and NUMYEARS for the
// number of years. A NUMYEARS that is not one readable number leaves NYEARS unchanged.
void me_record(State& s)
{
    if (s.rs.KEYWRD == "SURFDATA") {
        set_window(s);
    } else if (s.rs.KEYWRD == "NUMYEARS" && s.rs.IFC == 3) {
        float v = 0;
        int st = 0;
        common::stonum(field(s, 3), ILEN_FLD, v, st);
        if (st == 1) s.met.NYEARS = common::nint(v);
    }
}

// Counts each record by its pathway. EVONLY follows the last RE or EV record handled in the
// runstream itself.
void pass2(State& s)
{
    Runstream& r = s.rs;
    while (true) {
        const Read rd = next_record(s, s.fil.INUNIT, false);
        if (rd == Read::eof) break;
        if (rd == Read::skip) continue;
        bool go_on = true;
        if (r.PATH == "CO") {
            co_record(s);
        } else if (r.PATH == "SO") {
            srcsiz(s);
        } else if (r.PATH == "RE") {
            s.sz.EVONLY = false;
            recsiz(s);
        } else if (r.PATH == "EV") {
            s.sz.EVONLY = true;
            if (r.KEYWRD == "EVENTPER") ++s.sz.NEVE;
            else if (r.KEYWRD == "INCLUDED") preinclud(s);
        } else if (r.PATH == "ME") {
            me_record(s);
        } else if (r.PATH == "OU") {
            go_on = ou_record(s);
        }
        // Set after the handlers have run, so that during their work PKEYWD still names the
        // preceding keyword.
        r.PKEYWD = r.KEYWRD;
        if (!go_on) break;
    }
}

// The group counters: consecutive records of one group count once.
void count_group(State& s, int& counter)
{
    Sizes& z = s.sz;
    // The three group keywords share PREVGRPID. Without this reset, a first OLMGROUP with the ID
    // of the last SRCGROUP would go uncounted.
    if (counter == 0) z.PREVGRPID.clear();
    const Text<8> id(field(s, 3));
    // Only the directly preceding ID is compared: A, A, B, A counts as 3 groups.
    if (id == z.PREVGRPID) return;
    ++counter;
    z.PREVGRPID = id;
}

void location(State& s)
{
    Sizes& z = s.sz;
    // Counted before the type is examined, so a source of unknown type still has its place in
    // NSRC.
    ++z.NSRC;
    const std::string_view t = common::trimr(field(s, 4));
    if (t.substr(0, 5) == "POINT") {
        ++z.NPNT;
    } else if (t == "VOLUME") {
        ++z.NVOL;
    } else if (t == "LINE") {
        ++z.NLINE;
    } else if (t == "BUOYLINE") {
        ++s.bl.NBLINES;
    } else if (t.substr(0, 4) == "AREA") {
        // Every type beginning with AREA is counted here; polygons and circles are counted a
        // second time in their own totals, which preset uses to choose NVMAX.
        ++z.NAREA;
        raise(z.NVMAX, 8);
        if (t == "AREAPOLY") {
            ++z.NPOLY;
        } else if (t == "AREACIRC") {
            ++z.NCIRC;
            // Remembered for srcparam, which must look the ID up in this same trimmed form of at
            // most 12 characters.
            z.CIRCID.insert(std::string(Text<12>(field(s, 3)).trimmed()));
        }
    } else if (t == "OPENPIT" || t == "OPEN_PIT" || t == "OPEN-PIT") {
        ++z.NPIT;
    } else if (!t.empty()) {
        // A missing type is left to the setup pass, which reports the record.
        errhdl(s, s.rs.PATH.view(), "SRCSIZ", "E", "203", field(s, 3));
    }
}

// Finds the vertices a circular area needs. Only IDs that location has stored are considered, so
// the LOCATION record must come before the SRCPARAM record.
void srcparam(State& s)
{
    Sizes& z = s.sz;
    const Text<12> id(field(s, 3));
    if (id.blank() || !z.CIRCID.contains(std::string(id.trimmed()))) return;
    if (s.rs.IFC < 7) {
        // Without a seventh field 24 is reserved, the same as a seventh field of 20 gives through
        // the sum below.
        raise(z.NVMAX, 24);
        return;
    }
    double v = 0;
    int st = 0;
    common::stodbl(field(s, 7), ILEN_FLD, v, st);
    if (st != 1) {
        errhdl(s, s.rs.PATH.view(), "SRCSIZ", "E", "208", s.rs.KEYWRD.view());
        return;
    }
    raise(z.NVMAX, common::nint(v + 4.0));
}

// AREAVERT and PARTDIAM: values of consecutive records of one source add up.
void count_values(State& s, int& running)
{
    Sizes& z = s.sz;
    // Pathway, keyword and source ID are not values, so three fields come off; a record without
    // values adds 0.
    const int n = std::max(s.rs.IFC - 3, 0);
    const Text<12> id(field(s, 3));
    // Records of 8 and 4 values for one source give 12. A different ID in between starts the total
    // again.
    if (id == z.PREVSRCID) {
        running += n;
    } else {
        running = n;
        z.PREVSRCID = id;
    }
}

void urbansrc(State& s)
{
    Sizes& z = s.sz;
    const int ifc = s.rs.IFC;
    if (ifc == 3 && is(s, 3, "ALL") && z.L_PRESET_URBAN) {
        if (!z.L_MULTURB) {
            // Takes the sources counted so far, so LOCATION records have to come before URBANSRC
            // ALL.
            s.urb.NURBSRC = z.NSRC;
            z.L_URBAN_ALL = true;
        } else {
            errhdl(s, s.rs.PATH.view(), "SRCSIZ", "E", "279", "URBANSRC ALL");
        }
        return;
    }
    // With several urban areas one more field comes before the sources: 6 fields then mean 3
    // sources, otherwise 4.
    s.urb.NURBSRC += std::max(z.L_MULTURB ? ifc - 3 : ifc - 2, 0);
}

}  // namespace

int qualifier_values(std::string_view q, bool annual_allowed)
{
    for (const Qualifier& e : QUALIFIERS) {
        // A refused ANNUAL gives 0 like an unknown word, and a 0 passed to raise enlarges nothing.
        if (common::same(q, e.name)) return (e.name == "ANNUAL" && !annual_allowed) ? 0 : e.values;
    }
    return 0;
}

void srcsiz(State& s)
{
    Sizes& z = s.sz;
    const Text<8>& k = s.rs.KEYWRD;
    // Starts every source count afresh, which also drops what INCLUDED files added during pass 1.
    if (k == "STARTING") {
        z.NSRC = z.NPNT = z.NVOL = z.NLINE = z.NPIT = z.NAREA = z.NPOLY = z.NCIRC = 0;
        s.bl.NBLINES = 0;
        z.NVMAX = z.NVTEMP = z.NPDMAX = z.NPTEMP = z.NSEC = z.NQF = z.NBF = 0;
        z.NGRP = z.NOLM = z.NPSD = 0;
        s.urb.NURBSRC = 0;
        z.PREVSRCID.clear();
        z.PREVGRPID.clear();
        z.CIRCID.clear();
    } else if (k == "LOCATION") {
        location(s);
    } else if (k == "SRCPARAM") {
        srcparam(s);
    } else if (k == "AREAVERT") {
        count_values(s, z.NVTEMP);
        // Vertices come as pairs of values, hence the half; 12 more are added. For 12 values this
        // gives 6 + 12 = 18.
        raise(z.NVMAX, z.NVTEMP / 2 + 12);
    } else if (k == "PARTDIAM") {
        count_values(s, z.NPTEMP);
        raise(z.NPDMAX, z.NPTEMP);
    } else if (k == "BUILDHGT" || k == "BUILDWID" || k == "BUILDLEN") {
        z.NSEC = 36;
    } else if (k == "METHOD_2") {
        // Needs room for one particle size even when the runstream has no PARTDIAM.
        raise(z.NPDMAX, 1);
    } else if (k == "EMISFACT") {
        raise(z.NQF, qualifier_values(field(s, 4), false));
    } else if (k == "BGSECTOR") {
        s.bg.NUMBGSECTS = std::min(s.rs.IFC - 2, NSECTS);
        // Set here as well as in pass 1, because records of an INCLUDED file reach the flags only
        // through this function.
        s.bg.L_BGSECTOR = true;
    } else if (k == "BACKGRND") {
        s.bg.L_BACKGRND = true;
        raise(z.NBF, qualifier_values(field(s, s.bg.L_BGSECTOR ? 4 : 3), true));
    } else if (k == "URBANSRC") {
        urbansrc(s);
    } else if (k == "SRCGROUP") {
        count_group(s, z.NGRP);
    } else if (k == "OLMGROUP") {
        count_group(s, z.NOLM);
    } else if (k == "PSDGROUP") {
        count_group(s, z.NPSD);
    } else if (k == "INCLUDED") {
        preinclud(s);
    }
}

void recsiz(State& s)
{
    const Text<8>& k = s.rs.KEYWRD;
    if (k == "STARTING") {
        s.sz.NREC = s.sz.NNET = s.sz.IXM = s.sz.IYM = 0;
        // Clears the network state, so that a network left open earlier does not run on into this
        // pathway.
        s.setup.PXSOID.clear();
        s.setup.ISTA = false;
    } else if (k == "GRIDCART") {
        precart(s);
    } else if (k == "GRIDPOLR") {
        prepolr(s);
    } else if (k == "DISCCART" || k == "EVALCART" || k == "DISCPOLR") {
        // Each of these records stands for exactly one receptor.
        ++s.sz.NREC;
    } else if (k == "INCLUDED") {
        preinclud(s);
    }
}

void preinclud(State& s)
{
    Runstream& r = s.rs;
    r.END_OF_FILE = false;
    if (r.IFC != 3) return;  // the setup pass reports the parameter count
    if (!open_included(s, "PREINCLUD")) return;
    const int line = r.ILINE;
    r.ILINE = 0;
    while (true) {
        const Read rd = next_record(s, s.fil.INCUNT, true);
        if (rd == Read::eof) break;
        if (rd == Read::skip) continue;
        // A nested INCLUDED is not followed (the setup pass reports it).
        if (!(r.KEYWRD == "INCLUDED")) {
            if (r.PATH == "SO") srcsiz(s);
            else if (r.PATH == "RE") recsiz(s);
            else if (r.PATH == "EV" && r.KEYWRD == "EVENTPER") ++s.sz.NEVE;
        }
        r.PKEYWD = r.KEYWRD;
    }
    platform::ignore(s.io.units.rewind(s.fil.INCUNT), "closed next");
    platform::ignore(s.io.units.close(s.fil.INCUNT), "an input: nothing to lose at its close");
    // The end of this file must not be taken for the end of the runstream.
    r.END_OF_FILE = false;
    r.ILINE = line;
}

void set_window(State& s)
{
    Met& m = s.met;
    const Runstream& r = s.rs;
    float v = 0;
    int st = 0;
    // With a field count outside 4 to 7, st stays 0 and the default window starting in 1950 is
    // used.
    if (r.IFC >= 4 && r.IFC <= 7) common::stonum(field(s, 4), ILEN_FLD, v, st);
    if (st != 1) {
        m.ISTRT_CENT = 19;
        m.ISTRT_WIND = 50;
        return;
    }
    s.sz.ISYEAR = common::nint(v);
    m.ISYEAR = s.sz.ISYEAR;  // the station year until ME SURFDATA is read
    if (s.sz.ISYEAR > 99) {
        // The window starts one year before the station year: 1988 gives century 19 and year 87.
        // For 2000 the year would be -1 and is held at 0.
        m.ISTRT_CENT = s.sz.ISYEAR / 100;
        m.ISTRT_WIND = std::max(s.sz.ISYEAR % 100 - 1, 0);
        // Any year past 2148 (not only those ending in 49 to 99) lies
        // beyond the dates the program can hold.
        if (m.ISTRT_CENT > 21 || (m.ISTRT_CENT > 20 && m.ISTRT_WIND > 47)) {
            errhdl(s, r.PATH.view(), "SET_WINDOW", "E", "365", r.KEYWRD.view());
            // Falls back to 2147, the latest start allowed: 2148 still passes, 2149 gives year 48
            // and is refused.
            m.ISTRT_CENT = 21;
            m.ISTRT_WIND = 47;
        }
    } else {
        if (!s.out.L_SKIPMESSAGES) errhdl(s, r.PATH.view(), "SET_WINDOW", "W", "360", r.KEYWRD.view());
        m.ISTRT_CENT = 19;
        m.ISTRT_WIND = 50;
    }
}

// Clears the state, runs both passes, then settles the sizes that depend on several counts. Pass 1
// must come first, since its sector flags tell pass 2 which field holds a qualifier.
void preset(State& s)
{
    Setup& u = s.setup;
    Sizes& z = s.sz;
    Runstream& r = s.rs;
    z.PREVSRCID.clear();
    z.PREVGRPID.clear();
    r.PATH.clear();
    r.PPATH.clear();
    r.END_OF_FILE = false;
    // These must start from 0 because raise only ever enlarges a size.
    z.NSEC = z.NURB = z.NPDMAX = z.NVMAX = z.NQF = z.NBF = 0;
    s.bl.NBLINES = 0;
    r.IPNUM = r.IPPNUM = r.ILINE = 0;
    u.IREC = 0;
    u.ISTA = false;
    u.IEND = false;
    u.NEWID = true;
    z.L_PRESET_URBAN = z.L_MULTURB = z.L_URBAN_ALL = false;
    s.o3.L_O3SECTOR = false;
    s.bg.L_BGSECTOR = s.bg.L_BACKGRND = false;
    s.bl.L_BLSOURCE = false;
    s.opt.PVMRM = s.opt.OLM = s.opt.ARM2 = false;
    s.out.FILE_FORMAT = "FIX";

    pass1(s);
    pass2(s);

    // Replaces the SRCGROUP count, so it has to follow pass 2.
    if (s.opt.PSDCREDIT) z.NGRP = 2;
    if (z.NAREA == 0 && z.NLINE == 0 && z.NPIT == 0) {
        z.NVMAX = 0;
        z.NVMAX2 = 0;
    } else if (z.NPOLY == 0 && z.NCIRC == 0) {
        // Without polygons or circles 8 is enough, whatever larger value AREAVERT records gave.
        z.NVMAX = 8;
        z.NVMAX2 = 16;
    } else {
        raise(z.NVMAX, 8);
        z.NVMAX2 = z.NVMAX > INT_MAX / 2 ? INT_MAX : 2 * z.NVMAX;  // held within the int range
    }
    restart(s);
    u.PNETID.clear();
    // Gives every one of these sizes at least one element, even if no record asked for it.
    for (int* n : {&z.NSRC, &z.NGRP, &z.NREC, &z.NAVE, &z.NTYP, &z.NNET, &z.IXM, &z.IYM}) raise(*n, 1);
    // Taken after the minimum is applied, so NARC is at least 1 too.
    z.NARC = z.NREC;
}

}  // namespace plumex
