/*
 * Processes the records of the CO pathway of the run input. For each record cocard looks up the
 * keyword in a table, applies that keyword's rule on repeats, order and required options, and
 * calls a handler that reads the fields from s.rs and stores settings in State. Problems go to
 * errhdl as coded messages and setup carries on, so one pass can report several of them. The
 * keyword counts in ICSTAT link the steps: they catch repeats, prove that MODELOPT or POLLUTID
 * came earlier, and tell the FINISHED steps what was given. FINISHED then makes the checks and
 * labels that need the whole pathway, and opens the restart files.
 */
#include "plumex/input/coset.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/parse.hpp"
#include "common/text_io.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/input/coset_later.hpp"

namespace plumex {

namespace {

using platform::FileStatus;

// Shared helpers of the CO handlers.

void message(State& s, std::string_view modnam, std::string_view type, std::string_view code,
             std::string_view detail)
{
    errhdl(s, s.rs.PATH.view(), modnam, type, code, detail);
}

std::string_view keyword(const State& s) { return s.rs.KEYWRD.view(); }

// Whether the record holds from min to max fields; E200 (too few) or E202
// (too many) with the keyword otherwise.
bool field_count(State& s, std::string_view modnam, int min, int max = IFMAX)
{
    // IFC also counts the pathway and the keyword, so a keyword that takes exactly one parameter
    // asks for 3, 3.
    if (s.rs.IFC < min) {
        message(s, modnam, "E", "200", keyword(s));
        return false;
    }
    if (s.rs.IFC > max) {
        message(s, modnam, "E", "202", keyword(s));
        return false;
    }
    return true;
}

// Field i of the record, counted from 1 (1 pathway, 2 keyword).
const Text<ILEN_FLD>& field(const State& s, int i)
{
    // The index is not checked here, so i must be at least 1; callers compare with IFC first to
    // know that the field was present on the record.
    return s.rs.FIELD[static_cast<std::size_t>(i - 1)];
}

// Writes items under fmt into the 12-character scratch text DUMMY.
std::string_view dummy(State& s, std::string_view fmt, std::initializer_list<platform::Value> items)
{
    // The returned view points into DUMMY, which the next call overwrites, so the text must be
    // used before another one is built. Formats used here must fit 12 characters.
    s.rs.DUMMY = common::write_text<12>(s.io.formats, fmt, items);
    return s.rs.DUMMY.view();
}

// The text of field i as typed (case kept, from RUNST1 at its columns) into
// name; false after E291 when it is longer than a file name may be.
bool file_name(State& s, std::string_view modnam, int i, Text<200>& name)
{
    const auto k = static_cast<std::size_t>(i - 1);
    const int b = s.rs.LOCB[k];
    const int e = s.rs.LOCE[k];
    // LOCB and LOCE are columns counted from 1, both inclusive. A name in columns 13 to 20 gives n
    // = 20 - 13 + 1 = 8 and is cut out below as substr(12, 8).
    const int n = e - b + 1;
    if (n > 200) {
        // The detail of the message is the permitted length, not the length found.
        message(s, modnam, "E", "291", dummy(s, "(I8)", {200}));
        return false;
    }
    // A field without columns yields an empty name and still counts as success; this test also
    // keeps b - 1 from wrapping round as an unsigned offset.
    if (n <= 0 || b < 1) {
        name.clear();
        return true;
    }
    name = s.rs.RUNST1.view().substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(n));
    return true;
}

// Integer nearest to v, halves away from zero.
int nearest(double v) { return static_cast<int>(std::lround(v)); }

// True when text matches at least one of the names under common::same.
bool one_of(std::string_view text, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names) {
        if (common::same(text, n)) return true;
    }
    return false;
}

// The pollutant ids that carry 24-hour PM2.5 design-value processing.
bool is_pm25(std::string_view id) { return one_of(id, {"PM25", "PM-2.5", "PM-25", "PM2.5"}); }

// ---------------------------------------------------------------------
// The dispatcher.

int& slot(State& s, int k) { return s.kw.ICSTAT[static_cast<std::size_t>(k - 1)]; }

// Stands apart from the consecutive slots of the ordinary keywords, which end at 32.
constexpr int FINISHED_SLOT = 50;

// How cocard treats a keyword before its handler.
enum class Rule {
    starting,     // IURB = 0, ISTART, repeat E135
    once,         // repeat E135
    decay,        // W155 after the other decay keyword; repeat E135; E140 out of order
    normal_once,  // normal runs only; repeat E135
    eventfil,     // normal runs only; repeat E135; W147 with PSDCREDIT
    urbanopt,     // any number; E140 unless MODELOPT counted once
    no2_any,      // any number; E142 without PVMRM or OLM
    no2_once,     // repeat E135; E142 without PVMRM or OLM
    low_wind,     // repeat E135; E133 without ALPHA
    armratio,     // repeat E135; E145 without ARM2
    finished,     // IFINIS, repeat E135, completion steps
};

// One row of the dispatch table. The slot is the 1-based position of the keyword's count in
// ICSTAT, and the completion steps use the same numbers. The handler is null for STARTING and
// FINISHED, whose rules do the work inside cocard and must not call it.
struct CoKeyword {
    std::string_view key;
    int slot;
    void (*handler)(State&);
    Rule rule;
};

// Declared ahead because cocard calls it, while the definition follows in the reopened unnamed
// namespace.
void finish_co(State& s);

// Keywords in the order they are compared; the first match decides.
const std::array<CoKeyword, 31> CO_KEYWORDS = {{
    {"STARTING", 1, nullptr, Rule::starting},
    {"TITLEONE", 2, titles, Rule::once},
    {"TITLETWO", 3, titles, Rule::once},
    {"MODELOPT", 4, modopt, Rule::once},
    {"AVERTIME", 5, avetim, Rule::once},
    {"POLLUTID", 6, pollid, Rule::once},
    {"HALFLIFE", 7, edecay, Rule::decay},
    {"DCAYCOEF", 8, edecay, Rule::decay},
    {"FLAGPOLE", 11, flagdf, Rule::once},
    {"RUNORNOT", 12, runnot, Rule::once},
    {"EVENTFIL", 13, evntfl, Rule::eventfil},
    {"SAVEFILE", 14, savefl, Rule::normal_once},
    {"INITFILE", 15, initfl, Rule::normal_once},
    {"MULTYEAR", 16, myear, Rule::normal_once},
    {"ERRORFIL", 17, errfil, Rule::once},
    {"GDSEASON", 18, gdseas, Rule::once},
    {"GASDEPDF", 19, gddef, Rule::once},
    {"GDLANUSE", 20, gdland, Rule::once},
    {"GASDEPVD", 21, gvsubd, Rule::once},
    {"DEBUGOPT", 22, debopt, Rule::once},
    {"URBANOPT", 23, urbopt, Rule::urbanopt},
    {"OZONEVAL", 24, o3val, Rule::no2_any},
    {"O3VALUES", 25, o3vals, Rule::no2_any},
    {"OZONEFIL", 26, o3file, Rule::no2_any},
    {"OZONUNIT", 27, ozon_unit, Rule::no2_once},
    {"NO2STACK", 28, no2stk, Rule::no2_once},
    {"NO2EQUIL", 29, no2eq, Rule::no2_once},
    {"LOW_WIND", 30, low_wnd, Rule::low_wind},
    {"O3SECTOR", 31, o3sector, Rule::no2_once},
    {"ARMRATIO", 32, arm2_ratios, Rule::armratio},
    {"FINISHED", FINISHED_SLOT, nullptr, Rule::finished},
}};

// Returns null both for an unknown keyword and for a normal-run keyword met in an event run, so
// SAVEFILE with EVONLY set ends in the same E110 as a misspelt word.
const CoKeyword* find_keyword(const State& s)
{
    for (const CoKeyword& k : CO_KEYWORDS) {
        if (!(s.rs.KEYWRD == k.key)) continue;
        const bool normal_only = k.rule == Rule::normal_once || k.rule == Rule::eventfil;
        if (normal_only && s.sz.EVONLY) return nullptr;
        return &k;
    }
    return nullptr;
}

}  // namespace

// Handles one CO record. The lambdas report their own message and return whether to go on, so the
// cases below mainly differ in which tests they chain and whether a failed test stops the handler.
void cocard(State& s)
{
    constexpr std::string_view MODNAM = "COCARD";
    const Options& o = s.opt;
    const CoKeyword* k = find_keyword(s);
    if (k == nullptr) {
        message(s, MODNAM, "E", "110", keyword(s));
        return;
    }
    auto counted_once = [&]() {
        // The count rises even for a repeat that is then refused. A second MODELOPT leaves slot 4
        // at 2, and since the order checks ask for exactly 1, a later URBANOPT then gets E140 as
        // well.
        ++slot(s, k->slot);
        if (slot(s, k->slot) > 1) {
            message(s, MODNAM, "E", "135", keyword(s));
            return false;
        }
        return true;
    };
    auto need = [&](bool ok, std::string_view code) {
        if (!ok) message(s, MODNAM, "E", code, keyword(s));
        return ok;
    };
    const bool no2_option = o.PVMRM || o.OLM;

    switch (k->rule) {
    case Rule::starting:
        // IURB starts from zero before URBANOPT records arrive. Both assignments are made on a
        // repeated STARTING too, because the count is tested after them.
        s.urb.IURB = 0;
        s.rs.ISTART = true;
        counted_once();
        return;
    case Rule::once:
    case Rule::normal_once:
        if (counted_once()) k->handler(s);
        return;
    case Rule::decay: {
        // Slots 7 and 8 are HALFLIFE and DCAYCOEF, two ways to set the same coefficient. The first
        // one given wins; the other is dropped with a warning and is not counted.
        const int other = k->slot == 7 ? 8 : 7;
        if (slot(s, other) != 0) {
            message(s, MODNAM, "W", "155", keyword(s));
            return;
        }
        if (!counted_once()) return;
        // edecay reads DFAULT and POLLUT, so both keywords have to come first. The error is
        // reported but the handler still runs, which lets it report faults in the value too.
        if (slot(s, 4) != 1 || slot(s, 6) != 1) message(s, MODNAM, "E", "140", keyword(s));
        k->handler(s);
        return;
    }
    case Rule::eventfil:
        if (!counted_once()) return;
        // Only a warning, so the event file is still set up.
        if (o.PSDCREDIT) message(s, MODNAM, "W", "147", keyword(s));
        k->handler(s);
        return;
    case Rule::urbanopt:
        // Counted without a repeat test, since several URBANOPT records are allowed.
        ++slot(s, k->slot);
        if (slot(s, 4) != 1) message(s, MODNAM, "E", "140", keyword(s));
        k->handler(s);
        return;
    case Rule::no2_any:
        // The count rises before the option test, so no2_inputs sees a record refused with E142 as
        // given. PVMRM or OLM must therefore be set by an earlier MODELOPT for the record to take
        // effect.
        ++slot(s, k->slot);
        if (need(no2_option, "142")) k->handler(s);
        return;
    case Rule::no2_once:
        // The short-circuit keeps a repeat at a single message: after E135 the option is not
        // tested, so E142 does not follow.
        if (counted_once() && need(no2_option, "142")) k->handler(s);
        return;
    case Rule::low_wind:
        if (counted_once() && need(o.L_ALPHA, "133")) k->handler(s);
        return;
    case Rule::armratio:
        if (counted_once() && need(o.ARM2, "145")) k->handler(s);
        return;
    case Rule::finished:
        // Set before the repeat test, so a second FINISHED also leaves the pathway marked as
        // ended, while the completion steps run just once.
        s.rs.IFINIS = true;
        if (counted_once()) finish_co(s);
        return;
    }
}

namespace {

// ---------------------------------------------------------------------
// Completion steps at CO FINISHED.

constexpr std::string_view CO_MODNAM = "COCARD";

void co_message(State& s, std::string_view type, std::string_view code, std::string_view detail)
{
    message(s, CO_MODNAM, type, code, detail);
}

// Tells that a keyword was counted, not that its handler accepted it: a record with a bad value
// still counts as given. A decay keyword dropped with W155 does not.
bool given(State& s, int k) { return slot(s, k) != 0; }

// The mandatory keywords, in this order.
void mandatory(State& s)
{
    static constexpr std::array<std::pair<int, std::string_view>, 6> REQUIRED = {{
        {1, "STARTING"}, {2, "TITLEONE"}, {4, "MODELOPT"},
        {5, "AVERTIME"}, {6, "POLLUTID"}, {12, "RUNORNOT"},
    }};
    for (const auto& [k, key] : REQUIRED) {
        // The loop goes on after a missing keyword, so one run reports every gap in the list.
        if (!given(s, k)) co_message(s, "E", "130", key);
    }
}

// The ozone and in-stack ratio checks of the OLM and PVMRM options.
void no2_inputs(State& s)
{
    const Options& o = s.opt;
    const Ozone& z = s.o3;
    // Any one of OZONEVAL, O3VALUES and OZONEFIL is enough to avoid the error.
    if (!given(s, 24) && !given(s, 25) && !given(s, 26))
        co_message(s, "E", "283", o.OLM ? "OLM Option" : "PVMRM Option");
    // OZONEVAL and O3VALUES clash outright without sectors. With sectors they clash only inside
    // one sector: a value for sector 1 and a value list for sector 2 pass, while both for sector 2
    // give E148 naming sector 2.
    if (given(s, 24) && given(s, 25)) {
        if (!z.L_O3SECTOR) {
            co_message(s, "E", "148", o.OLM ? "for OLM" : "for PVMRM");
        } else {
            // NUMO3SECTS is capped at NSECTS so that the loop stays inside the per-sector arrays.
            const int n = std::min(z.NUMO3SECTS, NSECTS);
            for (int k = 1; k <= n; ++k) {
                const auto i = static_cast<std::size_t>(k - 1);
                if (!(z.L_O3VAL[i] && z.L_O3VALUES[i])) continue;
                co_message(s, "E", "148",
                           dummy(s, o.OLM ? "('  OLM SECT',I1)" : "('PVMRM SECT',I1)", {k}));
            }
        }
    }
    // Fills the whole array, so it must stay tied to the absence of NO2STACK.
    if (!given(s, 28)) s.opt.ANO2_RATIO.fill(-9.0);
    if (!given(s, 25) && given(s, 27)) co_message(s, "E", "193", "CO O3VALUES");
}

// Opens a save file so that it exists, and closes it again. A file that is
// there already is opened without being emptied: the setup may still end
// with a fatal error, and a restart file of an earlier run must then
// survive; the hour loop replaces the contents when it saves.
bool touch_save_file(State& s, int unit, const Text<200>& name)
{
    platform::OpenSpec opts;
    opts.file = std::string(name.trimmed());
    opts.status = FileStatus::unknown;
    opts.action = platform::Action::write;
    opts.form = platform::Form::unformatted;
    // On a failed open there is nothing to close, and the caller reports the error.
    if (!platform::ok(s.io.units.open(unit, opts))) return false;
    s.io.units.close(unit, platform::Disposition::keep);
    return true;
}

// The restart files. False when an open failed (the remaining checks
// are then skipped).
bool restart_files(State& s)
{
    Control& c = s.ctl;
    // The restart input is compared with both save names, since reading from and saving to one
    // file would destroy the state being read. After E590 neither file is opened, but the result
    // is true because no open failed, so the remaining completion steps still run.
    if (c.RSTSAV && c.RSTINP &&
        (c.INIFIL.str() == c.SAVFIL.str() || c.INIFIL.str() == c.SAVFL2.str())) {
        co_message(s, "E", "590", "       ");
        return true;
    }
    if (c.RSTSAV) {
        // DUMMY holds the keyword for the E500 message below; touch_save_file does not write to
        // it.
        s.rs.DUMMY = "SAVEFILE";
        bool ok = touch_save_file(s, s.fil.IDPUNT, c.SAVFIL);
        // The second name is touched only when it differs from the first. With SAVEFILE given a
        // single name both are equal and one open is enough.
        if (ok && c.SAVFL2.str() != c.SAVFIL.str()) ok = touch_save_file(s, s.fil.IDPUN2, c.SAVFL2);
        if (!ok) {
            co_message(s, "E", "500", s.rs.DUMMY.view());
            // Withdraws the save request along with the error, so that the flag does not promise a
            // file that could not be opened.
            c.RSTSAV = false;
            return false;
        }
    }
    if (c.RSTINP) {
        s.rs.DUMMY = "INITFILE";
        platform::OpenSpec opts;
        opts.file = std::string(c.INIFIL.trimmed());
        // The restart input must exist already, unlike the save files. Its unit also stays open
        // after a successful open, ready for the state to be read.
        opts.status = FileStatus::old_file;
        opts.action = platform::Action::read;
        opts.form = platform::Form::unformatted;
        if (!platform::ok(s.io.units.open(s.fil.IRSUNT, opts))) {
            co_message(s, "E", "500", s.rs.DUMMY.view());
            c.RSTINP = false;
            return false;
        }
    }
    return true;
}

// SCREEN periods and the gas deposition keywords.
void screen_and_gas_deposition(State& s)
{
    Options& o = s.opt;
    if (o.SCREEN) {
        // SCREEN accepts exactly one short-term period of 1 hour. KAVE(1) is read only once NUMAVE
        // is known to be 1, so an empty period list is not touched. A PERIOD average earns its own
        // E295 below.
        if (!(o.NUMAVE == 1 && o.KAVE(1) == 1)) co_message(s, "E", "295", " 1h Only");
        if (o.PERIOD) co_message(s, "E", "295", " 1h Only");
    }
    static constexpr std::array<std::pair<int, std::string_view>, 4> GAS = {{
        {18, "GDSEASON"}, {19, "GASDEPDF"}, {20, "GDLANUSE"}, {21, "GASDEPVD"},
    }};
    for (const auto& [k, key] : GAS) {
        if (!given(s, k)) continue;
        // Under the regulatory default these keywords are errors; otherwise they make the run
        // non-default. This has to happen before option_labels, which takes label 1 from
        // L_NONDFAULT.
        if (o.DFAULT) co_message(s, "E", "196", key);
        else o.L_NONDFAULT = true;
    }
    if (s.dep.LUSERVD) {
        if (o.DEPOS || o.WDEP || o.WDPLETE) co_message(s, "E", "243", "GASDEPVD");
        // Covers the first three rows of GAS and leaves out GASDEPVD itself: a user-given
        // deposition velocity excludes the other gas keywords, not its own.
        for (std::size_t i = 0; i < 3; ++i) {
            if (given(s, GAS[i].first)) co_message(s, "E", "195", GAS[i].second);
        }
    }
}

// The option labels MODOPS (elements 1 to 21 and 23).
void option_labels(State& s)
{
    // Each label has a fixed position in MODOPS, and set converts the 1-based number to an index.
    // Where a condition fails, set_if leaves the element as it was, whereas set with an empty text
    // clears it.
    const Options& o = s.opt;
    auto& m = s.hdr.MODOPS;
    auto set = [&](int e, std::string_view text) { m[static_cast<std::size_t>(e - 1)] = text; };
    auto set_if = [&](int e, bool cond, std::string_view text) {
        if (cond) set(e, text);
    };
    set(1, o.DFAULT ? "RegDFAULT" : o.L_NONDFAULT ? "NonDFAULT" : "");
    set_if(2, o.CONC, "CONC");
    set_if(3, o.DEPOS, "DEPOS");
    set_if(4, o.DDEP, "DDEP");
    set_if(5, o.WDEP, "WDEP");
    // FLATSRCS means flat and elevated sources in one run. Elements 6 and 7 then read together as
    // "FLAT and" followed by "ELEV"; with FLAT alone element 7 is not set.
    if (o.FLATSRCS) set(6, "FLAT and");
    else if (o.FLAT) set(6, "FLAT");
    set_if(7, o.FLATSRCS || !o.FLAT, "ELEV");
    set_if(8, s.ctl.FLGPOL, "FLGPOL");
    set_if(9, o.NOSTD, "NOSTD");
    // SCREEN outside the regulatory default also turns NOCHKD on, so a screening run carries this
    // label as well.
    if (o.NOCHKD) set(10, "NOCHKD");
    else if (o.L_WARNCHKD) set(10, "WARNCHKD");
    // The wider option is tested first: FASTALL also sets FASTAREA and would otherwise be labelled
    // as that. Element 14 follows the same idea, since AREADPLT and ROMBERG both set DDPLETE as
    // well.
    if (o.FASTALL) set(11, "FASTALL");
    else if (o.FASTAREA) set(11, "FASTAREA");
    else if (o.NOWARN) set(11, "NOWARN");
    set_if(12, o.SCREEN, "SCREEN");
    set_if(13, s.ctl.MULTYR, "MULTYR");
    set(14, o.ARDPLETE ? "AREADPLT" : o.ROMBERG ? "ROMBERG" : o.DDPLETE ? "DRYDPLT" : "NODRYDPLT");
    set(15, o.WDPLETE ? "WETDPLT" : "NOWETDPLT");
    set_if(16, o.SCIM, "SCIM");
    if (o.PVMRM) set(17, "PVMRM");
    else if (o.OLM) set(17, "OLM");
    else if (o.ARM2) set(17, "ARM2");
    set_if(18, o.PSDCREDIT, "PSDCREDIT");
    if (!o.DFAULT) {
        set_if(19, o.L_ALPHA, "ALPHA");
        set_if(19, o.BETA, "BETA");
    }
    // With 5 sources, 0 urban ones give RURAL, 5 give URBAN and 2 give Urb&Rur. Zero is tested
    // first, so a run without sources is labelled RURAL.
    const int nurb = s.urb.NURBSRC;
    set(20, nurb == 0 ? "RURAL" : nurb == s.sz.NSRC ? "URBAN" : "Urb&Rur");
    set_if(21, !o.L_URBANTRANSITION, "NoUrbTran");
    set_if(23, o.L_VECTORWS, "VectorWS");
}

// SCIM restrictions and the annual deposition labels.
void scim_and_annual(State& s)
{
    Options& o = s.opt;
    if (o.SCIM) {
        if (o.NUMAVE > 0) co_message(s, "E", "154", "ST AVES");
        if (o.PERIOD) co_message(s, "E", "154", "PERIOD");
        // NUMTYP counts the chosen output types, so it drops together with the DEPOS flag. This
        // comes before the annual loop, which runs up to NUMTYP.
        if (o.DEPOS) {
            o.DEPOS = false;
            --o.NUMTYP;
            co_message(s, "W", "156", " DEPOS ");
        }
    }
    if (o.ANNUAL) {
        // An unallocated PERLBL counts as length 0, so the loop then writes nothing.
        const long long n = o.PERLBL.allocated() ? o.PERLBL.extent(1) : 0;
        // The loop variable is the shared ITYP of the options, which is left at NUMTYP + 1
        // afterwards.
        for (o.ITYP = 1; o.ITYP <= o.NUMTYP; ++o.ITYP) {
            // CONC comes first in OUTPUT_TYPES, so when chosen it is type 1, and it keeps its
            // concentration label. The deposition types get a yearly unit.
            if (o.ITYP == 1 && o.CONC) continue;
            if (o.ITYP <= n) o.PERLBL(o.ITYP) = "GRAMS/M**2/YR";
        }
    }
}

// Completeness of the ozone inputs, per sector.
void ozone_data(State& s)
{
    const Ozone& z = s.o3;
    auto short_of_values = [&](int k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // Reports a sector, or the whole run without sectors, that has fewer values than it needs:
        // 24 values set against a maximum of 96 give E261, while 96 of 96 pass.
        if (z.IO3SET[i] >= z.IO3MAX[i]) return;
        if (!z.L_O3SECTOR) {
            co_message(s, "E", "261", dummy(s, "('NumVals=',I4)", {z.IO3SET[i]}));
        } else if (z.IO3SET[i] <= 99) {
            // The two sector formats exist to fit the 12 characters of DUMMY. Sector 3 with 24
            // values gives "O3SECT3 N=24", already 12 long; 120 values need the shorter prefix and
            // give "SECT3 N= 120".
            co_message(s, "E", "261", dummy(s, "('O3SECT',I1,' N=',I2)", {k, z.IO3SET[i]}));
        } else {
            co_message(s, "E", "261", dummy(s, "('SECT',I1,' N=',I4)", {k, z.IO3SET[i]}));
        }
    };
    // Without sectors the data sit in element 1 of the arrays, so a single pass checks them.
    const int n = z.L_O3SECTOR ? std::min(z.NUMO3SECTS, NSECTS) : 1;
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // A value list must be complete with or without an ozone file. A file alone draws a
        // warning if no single OZONEVAL value stands beside it.
        if (z.L_O3FILE[i] && z.L_O3VALUES[i]) {
            short_of_values(k);
        } else if (z.L_O3FILE[i]) {
            if (!z.L_O3VAL[i])
                co_message(s, "W", "271", z.L_O3SECTOR ? dummy(s, "('O3SECT',I1)", {k}) : " ");
        } else if (z.L_O3VALUES[i]) {
            short_of_values(k);
        } else if (z.L_O3SECTOR && !z.L_O3VAL[i]) {
            // A sector with no ozone input of its own is an error. Without sectors a total lack is
            // not reported here, because no2_inputs gives E283 for it.
            co_message(s, "E", "261", dummy(s, "('O3SECT',I1,' Msg')", {k}));
        }
    }
}

// The special design-value processing of PM2.5, NO2 and SO2.

struct Periods {
    int n = 0;          // short-term periods
    int first = 0;      // length of the first one
    int shortest = 0;   // length of the shortest one
};

// Summarises KAVE for the design-value rules. Periods of 3, 1 and 24 hours give n 3, first 3 and
// shortest 1; with no short-term period all three stay 0. MONTH takes part as 720 hours.
Periods short_term(const State& s)
{
    Periods p;
    p.n = s.opt.NUMAVE;
    for (int i = 1; i <= p.n; ++i) {
        const int k = s.opt.KAVE(i);
        if (i == 1) p.first = p.shortest = k;
        p.shortest = std::min(p.shortest, k);
    }
    return p;
}

// Three digits suffice, as the longest stored period is 720 hours for MONTH. The view lies in
// DUMMY and must be used at once.
std::string_view hours_detail(State& s, int hours) { return dummy(s, "(I3,'-hr Ave')", {hours}); }

// Decides whether PM2.5 design values are processed. The flag is set first and then withdrawn by
// each averaging period that does not fit, so several errors can appear for one run. An ANNUAL
// average does not disturb it.
void pm25_processing(State& s)
{
    Options& o = s.opt;
    const bool evonly = s.sz.EVONLY;
    if (o.L_NO_PM25AVE || o.NOCHKD || o.L_WARNCHKD) {
        if (!(o.SCREEN || evonly)) {
            // Names the option that switched the processing off. Nothing is said when the POLLUTID
            // option alone did it, because pollid has already given W276.
            if (o.NOCHKD) co_message(s, "W", "363", "NOCHKD");
            else if (o.L_WARNCHKD) co_message(s, "W", "363", "WARNCHKD");
        }
        o.PM25AVE = false;
        return;
    }
    if (evonly) {
        o.PM25AVE = false;
        return;
    }
    o.PM25AVE = true;
    const Periods p = short_term(s);
    if (p.n > 1 || (p.n == 1 && p.first != 24)) {
        for (int i = 1; i <= p.n; ++i) {
            // 24-hour periods fit and are passed over. With periods 1 and 24, the 1-hour one draws
            // E363 with "  1-hr Ave" and the flag goes off although 24 is present.
            if (o.KAVE(i) == 24) continue;
            co_message(s, "E", "363", hours_detail(s, o.KAVE(i)));
            o.PM25AVE = false;
        }
    }
    if (o.PERIOD) {
        co_message(s, "E", "363", "PERIOD Ave");
        o.PM25AVE = false;
    }
}

// NO2 and SO2 share their rules except where the pollutant differs: SO2
// does not test SCREEN outside the switch-off branch, is silent with one
// period that is not 1 hour, and with several periods warns only when the
// shortest is 1 hour.
void one_hour_processing(State& s, bool so2)
{
    Options& o = s.opt;
    bool& flag = so2 ? o.SO2AVE : o.NO2AVE;
    const bool switched_off = (so2 ? o.L_NO_SO2AVE : o.L_NO_NO2AVE) || o.NOCHKD || o.L_WARNCHKD;
    const bool evonly = s.sz.EVONLY;
    const bool multyr = s.ctl.MULTYR;
    const Periods p = short_term(s);
    // An annual average in a multi-year run rules out the 1-hour design values even when the sole
    // short-term period is 1 hour, unless PERIOD is set too.
    const bool annual_multyr = o.ANNUAL && multyr && !o.PERIOD;
    const bool one_hour = p.n == 1 && p.first == 1;
    // Used for a warning only; a long-term average without MULTYEAR does not turn the flag off.
    const bool needs_multyear = (o.PERIOD || o.ANNUAL) && !multyr;
    auto warn_multyear = [&]() {
        if (needs_multyear) co_message(s, "W", "361", "MULTYEAR Opt");
    };
    auto warn_not_one_hour = [&]() {
        for (int i = 1; i <= p.n; ++i) {
            if (o.KAVE(i) != 1) co_message(s, "W", "362", hours_detail(s, o.KAVE(i)));
        }
    };

    if (switched_off) {
        // The switch-off is mentioned only where it changes something, that is, where the
        // averaging periods would otherwise have turned the processing on.
        if (!(o.SCREEN || evonly) && one_hour && !annual_multyr) {
            if (o.NOCHKD) co_message(s, "W", "362", "NOCHKD");
            else if (o.L_WARNCHKD) co_message(s, "W", "362", "WARNCHKD");
        }
        flag = false;
    } else if (evonly || (!so2 && o.SCREEN)) {
        flag = false;
    } else if (one_hour) {
        flag = !annual_multyr;
        warn_multyear();
    } else if (p.n == 1) {
        if (!so2) {
            warn_multyear();
            warn_not_one_hour();
        }
        flag = false;
    } else if (p.n > 1) {
        // With periods 1, 3 and 24 both pollutants get W362 for 3 and for 24. With 3 and 24 NO2 is
        // warned for both, while SO2 stays silent because its shortest period is 3. The flag goes
        // off in each case.
        if (!so2 || p.shortest == 1) {
            warn_multyear();
            warn_not_one_hour();
        }
        flag = false;
    } else {
        flag = false;
    }
}

// Picks the rules by pollutant id. For other pollutants the three flags keep the values they had.
void design_values(State& s)
{
    const Text<8>& pollut = s.opt.POLLUT;
    if (is_pm25(pollut.view())) pm25_processing(s);
    else if (pollut == "NO2") one_hour_processing(s, false);
    else if (pollut == "SO2") one_hour_processing(s, true);
}

// Plot record layout for the design values, with up to ten pairs of a value and an eight-digit
// date. The colon ends the output when the values run out, so a record with fewer pairs is valid.
constexpr std::string_view SPECIAL_PLTFRM =
    "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,               "
    "10(F13.5,2X,I8.8,2X:))";

// Runs the completion steps in an order that matters: gas deposition may mark the run non-default
// before the labels are made, and the design-value flags must be settled before the plot format is
// chosen.
void finish_co(State& s)
{
    Options& o = s.opt;
    mandatory(s);
    if (o.OLM || o.PVMRM) no2_inputs(s);
    // Default ratio limits, used when no ARMRATIO record was counted.
    if (o.ARM2 && !given(s, 32)) {
        o.ARM2_MIN = 0.5;
        o.ARM2_MAX = 0.9;
    }
    // A restart file that cannot be opened ends the completion here, so the labels, the ozone
    // checks and the design-value setup below are not done.
    if (!restart_files(s)) return;
    screen_and_gas_deposition(s);
    option_labels(s);
    scim_and_annual(s);
    ozone_data(s);
    if (!given(s, 27)) s.o3.OZONEUNITS = "PPB";
    design_values(s);
    if ((o.PVMRM || o.OLM || o.ARM2) && !(o.POLLUT == "NO2")) co_message(s, "E", "284", " NO2 ");
    // Replaces the plot format that record_formats may have built during MODELOPT, which is why it
    // comes last.
    if (o.PM25AVE || o.NO2AVE || o.SO2AVE) s.out.PLTFRM = SPECIAL_PLTFRM;
}

// ---------------------------------------------------------------------
// MODELOPT.

constexpr std::string_view MODOPT = "MODOPT";

// The option word of field i: its first nine characters.
std::string_view word(const State& s, int i) { return field(s, i).view().substr(0, 9); }

// Since word keeps nine characters, the length of the longest option names such as NODRYDPLT, a
// longer spelling like NOURBTRANS is read as NOURBTRAN.
bool is_word(const State& s, int i, std::string_view name) { return common::same(word(s, i), name); }

// Looks through the whole record from the first parameter on, which makes the early passes
// independent of word order. Without parameters the result is false.
bool any_word(const State& s, std::string_view name)
{
    for (int i = 3; i <= s.rs.IFC; ++i) {
        if (is_word(s, i, name)) return true;
    }
    return false;
}

// Labels of one output type.
struct OutputType {
    // A pointer to the option's flag, so that option_word and output_labels can set and test the
    // four types in one loop.
    bool Options::*flag;
    std::string_view outtyp, chidep;  // chidep: 24 characters, six words of 4
    // Factor from grams per second to the output unit: 1.0E6 micrograms in a gram for
    // concentration, 3600 seconds in an hour for deposition.
    double emifac;
    std::string_view outlbl;
};

// The order of the rows fixes the numbering of the output types. With CONC and DDEP chosen, CONC
// is type 1 and DDEP type 2, in whatever order they were typed; scim_and_annual relies on CONC
// coming first.
const std::array<OutputType, 4> OUTPUT_TYPES = {{
    {&Options::CONC, "CONC", "AVERAGE CONCENTRATION   ", 1.0E6, "MICROGRAMS/M**3"},
    {&Options::DEPOS, "DEPOS", "  TOTAL DEPOSITION      ", 3600.0, "GRAMS/M**2"},
    {&Options::DDEP, "DDEP", "    DRY DEPOSITION      ", 3600.0, "GRAMS/M**2"},
    {&Options::WDEP, "WDEP", "    WET DEPOSITION      ", 3600.0, "GRAMS/M**2"},
}};

// First pass: the regulatory default and what it forces.
void default_pass(State& s)
{
    Options& o = s.opt;
    // Without either spelling of the default, nothing is touched and early_passes does its work
    // instead.
    if (!any_word(s, "DFAULT") && !any_word(s, "DEFAULT")) return;
    o.DFAULT = true;
    o.ELEV = true;
    // Clears the options that the regulatory default excludes before the main pass sees any word,
    // so DFAULT has the same effect as first or last word of the record.
    for (bool* f : {&o.FLAT, &o.FLATSRCS, &o.NOSTD, &o.NOCHKD, &o.SCREEN, &o.SCIM, &o.PSDCREDIT,
                    &o.BETA, &o.L_ALPHA, &o.FASTAREA, &o.FASTALL, &o.L_EFFSIGY, &o.LOW_WIND,
                    &o.L_NONDFAULT})
        *f = false;
    o.MSGPRO = true;
    o.L_URBANTRANSITION = true;
    for (int i = 3; i <= s.rs.IFC; ++i) {
        // FLAT is reported here because option_word passes over it in silence; the other excluded
        // words get their message there.
        if (is_word(s, i, "FLAT")) message(s, MODOPT, "W", "206", word(s, i));
    }
}

// Passes two and three, without the regulatory default: terrain, then
// BETA and ALPHA, so that the main pass can test them in any word order.
void early_passes(State& s)
{
    Options& o = s.opt;
    if (o.DFAULT) return;
    if (any_word(s, "FLAT")) {
        // FLAT alone switches elevated terrain off. FLAT with ELEV sets all three flags, meaning
        // that both kinds of source occur; ELEV alone changes nothing here.
        o.FLAT = true;
        o.ELEV = false;
        if (any_word(s, "ELEV")) {
            o.ELEV = true;
            o.FLATSRCS = true;
        }
    }
    if (any_word(s, "BETA")) o.BETA = true;
    // PSDCREDIT and LOW_WIND test this flag in the main pass. With "PSDCREDIT ALPHA" it is on
    // before PSDCREDIT is read, so the order causes no E198.
    if (any_word(s, "ALPHA")) o.L_ALPHA = true;
}

// One word of the main pass.
void option_word(State& s, int i)
{
    Options& o = s.opt;
    const std::string_view w = word(s, i);
    auto is = [&](std::string_view name) { return common::same(w, name); };
    auto msg = [&](std::string_view type, std::string_view code) { message(s, MODOPT, type, code, w); };
    // Under the regulatory default: E204 and no effect.
    auto not_default = [&]() {
        if (o.DFAULT) msg("E", "204");
        return !o.DFAULT;
    };
    // A word that conflicts with an earlier one: E149 and no effect.
    auto no_conflict = [&](bool conflict) {
        if (conflict) msg("E", "149");
        return !conflict;
    };

    if (is("DFAULT") || is("DEFAULT")) {
        o.DFAULT = true;
        return;
    }
    for (const OutputType& t : OUTPUT_TYPES) {
        if (!is(t.outtyp)) continue;
        // A repeated word is counted once: "CONC DDEP CONC" gives NUMTYP 2. The count must match
        // the flags because the labels and record formats are sized by it.
        if (!(o.*t.flag)) {
            o.*t.flag = true;
            ++o.NUMTYP;
        }
        return;
    }
    // Already handled by the earlier passes; without this return the two words would fall through
    // to E203.
    if (is("FLAT") || is("ELEV")) return;
    if (is("DRYDPLT")) {
        // DRYDPLT and NODRYDPLT record which word was typed, while DDPLETE holds the effect.
        // Testing the typed words lets the first of two opposites win and gives E149 to the
        // second. WETDPLT and NOWETDPLT work the same way.
        if (no_conflict(o.NODRYDPLT)) o.DDPLETE = o.DRYDPLT = true;
    } else if (is("NODRYDPLT")) {
        if (no_conflict(o.DRYDPLT)) {
            o.DDPLETE = false;
            o.NODRYDPLT = true;
        }
    } else if (is("ROMBERG")) {
        o.ROMBERG = o.DDPLETE = true;
    } else if (is("AREADPLT")) {
        if (not_default()) o.ARDPLETE = o.DDPLETE = true;
    } else if (is("WETDPLT")) {
        if (no_conflict(o.NOWETDPLT)) o.WDPLETE = o.WETDPLT = true;
    } else if (is("NOWETDPLT")) {
        if (no_conflict(o.WETDPLT)) {
            o.WDPLETE = false;
            o.NOWETDPLT = true;
        }
    } else if (is("NOSTD")) {
        // Some words are merely ignored under the regulatory default, with W206, while those that
        // go through not_default are errors with E204.
        if (o.DFAULT) msg("W", "206");
        o.NOSTD = !o.DFAULT;
    } else if (is("NOWARN")) {
        o.NOWARN = true;
    } else if (is("NOCHKD")) {
        if (o.DFAULT) {
            msg("W", "206");
            o.NOCHKD = false;
        } else if (no_conflict(o.L_WARNCHKD)) {
            o.NOCHKD = true;
        }
    } else if (is("WARNCHKD")) {
        if (no_conflict(o.NOCHKD)) o.L_WARNCHKD = true;
    } else if (is("SCREEN")) {
        if (o.DFAULT) {
            msg("W", "206");
            o.SCREEN = false;
        } else {
            // Screening implies NOCHKD, so a WARNCHKD later on the same record gets E149.
            o.SCREEN = o.NOCHKD = true;
        }
    } else if (is("SCIM")) {
        o.SCIM = not_default();
    } else if (is("TOXICS")) {
        // TOXICS acts as FASTAREA, but only when the run has area, line or open-pit sources for it
        // to speed up. The W198 message is given either way, with a blank detail when there are
        // none.
        const bool area_types = s.sz.NAREA > 0 || s.sz.NLINE > 0 || s.sz.NPIT > 0;
        message(s, MODOPT, "W", "198", area_types ? "FASTAREA" : "        ");
        if (not_default() && area_types) o.FASTAREA = true;
    } else if (is("PVMRM")) {
        // PVMRM, OLM and ARM2 are accepted here without comparing them; modopt tests for clashes
        // after all words are read.
        o.PVMRM = true;
    } else if (is("OLM")) {
        o.OLM = true;
    } else if (is("ARM2")) {
        o.ARM2 = true;
        if (o.DFAULT) {
            o.ARM2_MIN = 0.5;
            o.ARM2_MAX = 0.9;
        }
    } else if (is("PSDCREDIT")) {
        if (!not_default()) return;
        // PSDCREDIT needs ALPHA, and its further need for PVMRM is checked in modopt, since PVMRM
        // may still follow on the record.
        if (!o.L_ALPHA) msg("E", "198");
        else o.PSDCREDIT = true;
    } else if (is("ALPHA")) {
        if (not_default()) o.L_ALPHA = true;
    } else if (is("BETA")) {
        if (not_default()) o.BETA = true;
    } else if (is("FASTAREA")) {
        if (o.FASTALL) message(s, MODOPT, "W", "192", "        ");
        if (not_default()) o.FASTAREA = true;
    } else if (is("FASTALL")) {
        if (o.FASTAREA) message(s, MODOPT, "W", "192", "        ");
        // FASTALL includes the area-source shortcut, so it sets FASTAREA as well.
        if (not_default()) o.FASTAREA = o.FASTALL = o.L_EFFSIGY = true;
    } else if (is("NOURBTRAN")) {
        if (!not_default()) return;
        o.L_URBANTRANSITION = false;
        message(s, MODOPT, "W", "151", "Keyword");
    } else if (is("VECTORWS")) {
        o.L_VECTORWS = true;
        msg("W", "116");
    } else if (is("LOW_WIND")) {
        // Under the regulatory default L_ALPHA is false, as default_pass clears it and ALPHA is
        // refused. LOW_WIND then takes the second branch and gets both E133 and E204.
        if (o.L_ALPHA) {
            o.LOW_WIND = true;
            message(s, MODOPT, "W", "136", "NonDFAULT");
            msg("W", "198");
        } else {
            o.LOW_WIND = false;
            message(s, MODOPT, "E", "133", "NonDFAULT");
            if (o.DFAULT) msg("E", "204");
            else msg("W", "198");
        }
    } else {
        msg("E", "203");
    }
}

// Labels and unit factors of the chosen output types, numbered in the
// fixed order of the types.
void output_labels(State& s)
{
    Options& o = s.opt;
    // The arrays may be unallocated or shorter than the number of types; the loop stops before
    // writing past their end.
    const long long room = o.OUTTYP.allocated() ? o.OUTTYP.extent(1) : 0;
    int n = 0;
    for (const OutputType& t : OUTPUT_TYPES) {
        if (!(o.*t.flag)) continue;
        if (++n > room) return;
        o.OUTTYP(n) = t.outtyp;
        for (int w = 1; w <= 6; ++w) {
            // Cuts the 24-character heading into six words of four: for CONC, words 1 to 3 are
            // "AVER", "AGE " and "CONC". The padding in the table keeps every cut inside the text.
            o.CHIDEP(w, n) = t.chidep.substr(static_cast<std::size_t>(4 * (w - 1)), 4);
        }
        o.EMIFAC(n) = t.emifac;
        o.EMILBL(n) = "GRAMS/SEC";
        o.OUTLBL(n) = t.outlbl;
        // The period label starts out equal to the output label; scim_and_annual replaces it for
        // deposition types when ANNUAL is set.
        o.PERLBL(n) = t.outlbl;
    }
}

// Result-file record formats for more than one output type.
void record_formats(State& s)
{
    Options& o = s.opt;
    Output& u = s.out;
    // With a single type the formats already in place are kept.
    if (o.NUMTYP <= 1) return;
    const bool exp = u.FILE_FORMAT == "EXP";
    // The value fields: x, y and one value per type.
    std::string head = exp ? "(2(1X,F13.5)," : "(";
    // The fixed form counts x and y among the repeated fields, the EXP form writes them apart.
    // Three types give "(5(1X,F13.5)" in the first case and "(2(1X,F13.5),3(1X,E13.6)" in the
    // second.
    head += std::to_string(exp ? o.NUMTYP : o.NUMTYP + 2);
    head += exp ? "(1X,E13.6)" : "(1X,F13.5)";
    auto build = [&](std::string_view tail) {
        std::string f = head;
        f += tail;
        return f;
    };
    u.PSTFRM = build(",3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)");
    u.MXDFRM = build(",3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)");
    u.PLTFRM = build(",3(1X,F8.2),3X,A5,2X,A8,2X,A5,5X,A8,2X,I8)");
}

}  // namespace

// Reads the option words in passes, then makes the checks that need the complete set, and finally
// builds the labels. The combination tests stand after the loop so that the order of the words
// does not matter.
void modopt(State& s)
{
    Options& o = s.opt;
    const int ifc = s.rs.IFC;
    // Too few fields is an error, too many only a warning. In the second case the surplus words
    // are still interpreted.
    if (ifc < 3) message(s, MODOPT, "E", "200", keyword(s));
    else if (ifc > 14) message(s, MODOPT, "W", "202", keyword(s));

    o.SVMIN = 0.2;
    o.WSMIN = 0.2828;
    o.FRANMAX = 1.0;
    o.SZCOEF = 2.15;

    if (ifc >= 3) {
        // The order is fixed: early_passes does nothing once default_pass has set DFAULT, and
        // option_word depends on the flags of both.
        default_pass(s);
        early_passes(s);
        o.NUMTYP = 0;
        for (int i = 3; i <= ifc; ++i) option_word(s, i);
    }

    // At most one pair is reported. If all three options are present, the message names OLM &
    // PVMRM.
    if (o.OLM && o.PVMRM) message(s, MODOPT, "E", "141", "OLM & PVMRM");
    else if (o.OLM && o.ARM2) message(s, MODOPT, "E", "141", "OLM & ARM2");
    else if (o.PVMRM && o.ARM2) message(s, MODOPT, "E", "141", "PVMRM & ARM2");
    if (o.PSDCREDIT && !o.PVMRM) message(s, MODOPT, "E", "143", "PSDCREDIT");
    if (o.PSDCREDIT && s.sz.EVONLY) message(s, MODOPT, "E", "147", " EVENTS ");

    if (!o.DFAULT &&
        (o.FLAT || o.FLATSRCS || o.ARDPLETE || o.NOSTD || o.NOCHKD || o.SCREEN || o.SCIM ||
         o.PSDCREDIT || o.BETA || o.FASTAREA || o.FASTALL || o.LOW_WIND || o.L_ALPHA ||
         !o.L_URBANTRANSITION))
        o.L_NONDFAULT = true;

    bool labels = true;
    // More types than the NTYP allowed for would not fit the label arrays, so the labels are left
    // out.
    if (o.NUMTYP > s.sz.NTYP) {
        message(s, MODOPT, "E", "280", dummy(s, "(I4)", {s.sz.NTYP}));
        labels = false;
    } else if (o.NUMTYP == 0) {
        message(s, MODOPT, "W", "205", "CONC");
        // A record that names no output type means concentration. This has to precede the labels
        // and formats, which need a type count of at least 1.
        o.CONC = true;
        o.NUMTYP = 1;
    }
    if (labels) output_labels(s);
    o.EMICON = 1.0E6;
    record_formats(s);
}

// ---------------------------------------------------------------------
// Titles, averaging periods, pollutant, decay, flagpole and run switch.

void titles(State& s)
{
    const std::string_view rec = s.rs.RUNST1.view();
    // LOCE[1] is the 1-based last column of the keyword, so adding 1 gives a 0-based index just
    // past one separator. With the keyword ending in column 11, start is 12 and the title begins
    // at column 13. The text comes from RUNST1, so it keeps the case and inner blanks as typed.
    const std::size_t start = static_cast<std::size_t>(s.rs.LOCE[1] + 1);
    const std::size_t last = s.rs.RUNST1.len_trim();
    std::string_view title;
    // When nothing follows the keyword the title stays empty; it is stored as such and draws W200.
    // Longer text is cut to 200 characters.
    if (start < last) title = rec.substr(start, std::min<std::size_t>(last - start, 200));
    Text<200>& target = s.rs.KEYWRD == "TITLEONE" ? s.hdr.TITLE1 : s.hdr.TITLE2;
    target = title;
    if (title.empty()) message(s, "TITLES", "W", "200", keyword(s));
}

void avetim(State& s)
{
    constexpr std::string_view MODNAM = "AVETIM";
    Options& o = s.opt;
    const int ifc = s.rs.IFC;
    if (!field_count(s, MODNAM, 3)) return;
    for (int i = 3; i <= ifc; ++i) {
        // Long-term averages are found in a first pass because the permitted number of fields
        // depends on them.
        const std::string_view f = field(s, i).view().substr(0, 8);
        if (common::same(f, "PERIOD")) o.PERIOD = true;
        else if (common::same(f, "ANNUAL")) o.ANNUAL = true;
    }
    const int nave = s.sz.NAVE;
    if (o.PERIOD && o.ANNUAL) message(s, MODNAM, "E", "294", keyword(s));
    else if ((o.PERIOD || o.ANNUAL) ? ifc > nave + 3 : ifc > nave + 2)
        message(s, MODNAM, "E", "202", keyword(s));

    int j = 0;
    // Stores a period of length hours as the next one; E290 beyond NAVE.
    auto store = [&](int hours, std::string_view label) {
        // Counts periods beyond NAVE too, so each surplus one gets its own E290 and none is
        // written past the arrays.
        ++j;
        if (j > nave) {
            message(s, MODNAM, "E", "290", dummy(s, "('NAVE=',I7)", {nave}));
            return;
        }
        o.KAVE(j) = hours;
        o.CHRAVE(j) = label;
        o.NUMAVE = j;
        for (int k = 1; k < j; ++k) {
            // A duplicate is reported after it has been stored, so it still occupies a place and
            // counts in NUMAVE.
            if (o.KAVE(k) == hours) message(s, MODNAM, "E", "211", keyword(s));
        }
    };
    for (int i = 3; i <= ifc; ++i) {
        const std::string_view f = field(s, i).view().substr(0, 8);
        if (common::same(f, "PERIOD") || common::same(f, "ANNUAL")) continue;
        if (common::same(f, "MONTH")) {
            // Set only if the period will fit, matching the limit that store applies next.
            if (j + 1 <= nave) o.MONTH = true;
            store(720, "MONTH");
            continue;
        }
        float value = 0.0f;
        int status = 0;
        common::stonum(f, 8, value, status);
        if (status != 1) {
            message(s, MODNAM, "E", "208", keyword(s));
            message(s, MODNAM, "E", "203", "AVEPER");
            continue;
        }
        // The range is tested before rounding so that a huge number is not converted to int;
        // anything outside becomes 0 and fails below. A value of 2.6 is taken as 3.
        const int n = (value > 0.0f && value < 100.0f) ? nearest(value) : 0;
        // A period must divide the day evenly: 1, 2, 3, 4, 6, 8, 12 and 24 pass, while 5 leaves a
        // remainder of 4 and gets E203.
        if (n < 1 || n > 24 || 24 % n != 0) {
            message(s, MODNAM, "E", "203", "AVEPER");
            continue;
        }
        std::string label;
        // The label is 5 characters wide, so 3 hours gives " 3-HR" and 12 hours "12-HR".
        platform::write_internal(s.io.formats, label, 5, "(I2,\"-HR\")", {n});
        store(n, label);
    }
}

void pollid(State& s)
{
    constexpr std::string_view MODNAM = "POLLID";
    Options& o = s.opt;
    const int ifc = s.rs.IFC;
    if (!field_count(s, MODNAM, 3, 4)) return;
    // Stored before the optional fourth field is examined, so the pollutant is known even if that
    // field is refused.
    o.POLLUT = field(s, 3).view().substr(0, 8);
    if (ifc == 3) return;

    const std::string_view id = field(s, 3).view();
    const std::string_view opt = field(s, 4).view();
    const bool option_word = one_of(opt, {"H1H", "H2H", "INC"});
    auto detail = [&]() {
        // An id of 8 characters, a blank and 3 option characters fill the 12 of DUMMY exactly.
        return dummy(s, "(A,1X,A3)", {std::string(o.POLLUT.trimmed()), std::string(opt.substr(0, 3))});
    };
    // Point to the switch-off flag and the option text of the matching pollutant. They stay null
    // for a pollutant without special processing, which is how the branches below tell the two
    // groups apart.
    bool* off = nullptr;
    Text<3>* stored = nullptr;
    if (common::same(id, "NO2")) {
        off = &o.L_NO_NO2AVE;
        stored = &o.NO2_FIELD4;
    } else if (common::same(id, "SO2")) {
        off = &o.L_NO_SO2AVE;
        stored = &o.SO2_FIELD4;
    } else if (is_pm25(id)) {
        off = &o.L_NO_PM25AVE;
        stored = &o.PM25_FIELD4;
    }
    if (off != nullptr) {
        // For these pollutants a fourth field other than H1H, H2H or INC is passed over without a
        // message.
        if (!option_word) return;
        *off = true;
        *stored = opt.substr(0, 3);
        message(s, MODNAM, "W", "276", detail());
    } else if (option_word) {
        message(s, MODNAM, "E", "277", detail());
    } else {
        message(s, MODNAM, "E", "202", keyword(s));
    }
}

void edecay(State& s)
{
    constexpr std::string_view MODNAM = "EDECAY";
    Options& o = s.opt;
    if (!field_count(s, MODNAM, 3, 3)) return;
    double value = 0.0;
    int status = 0;
    common::stodbl(field(s, 3).view(), ILEN_FLD, value, status);
    if (status != 1) {
        message(s, MODNAM, "E", "208", keyword(s));
        return;
    }
    // Both decay keywords share this handler, and the keyword decides whether the number is a
    // half-life or the coefficient itself. A zero coefficient is valid and means no decay.
    const bool halflife = s.rs.KEYWRD == "HALFLIFE";
    if (halflife && value == 0.0) {
        // A zero half-life has no decay coefficient (0.693 / 0).
        message(s, MODNAM, "E", "203", keyword(s));
        return;
    }
    double coef = value;
    if (halflife) {
        o.HAFLIF = value;
        // 0.693 approximates the natural logarithm of 2. A half-life of 14400 gives 4.8125E-5.
        coef = 0.693 / value;
    }
    o.DECOEF = coef;
    if (o.DFAULT) {
        // The regulatory default fixes the coefficient: 4.81E-5 for SO2 with L_PRESET_URBAN set, 0
        // otherwise. A different input draws W206 and is replaced; even the 4.8125E-5 from a
        // half-life of 14400 differs and is overridden.
        const double rule = (s.sz.L_PRESET_URBAN && o.POLLUT == "SO2") ? 4.81E-5 : 0.0;
        if (coef != rule) message(s, MODNAM, "W", "206", "DCAYCOEF");
        o.DECOEF = rule;
    } else if (o.DECOEF != 0.0) {
        o.L_NONDFAULT = true;
    }
}

void flagdf(State& s)
{
    constexpr std::string_view MODNAM = "FLAGDF";
    // Set before the value is checked, so flagpole heights stay switched on even if the field is
    // missing or refused.
    s.ctl.FLGPOL = true;
    const int ifc = s.rs.IFC;
    if (ifc < 3) {
        // A missing value is only a warning, and AZFLAG is left as it stands.
        message(s, MODNAM, "W", "205", "ZFLAG=0.");
        return;
    }
    if (ifc > 3) {
        message(s, MODNAM, "E", "202", keyword(s));
        return;
    }
    double value = 0.0;
    int status = 0;
    common::stodbl(field(s, 3).view(), ILEN_FLD, value, status);
    if (status != 1) {
        message(s, MODNAM, "E", "208", keyword(s));
        message(s, MODNAM, "E", "203", keyword(s));
    } else if (value < 0.0) {
        message(s, MODNAM, "E", "209", "ZFLAG");
    } else {
        s.rec.AZFLAG.fill(value);
    }
}

void runnot(State& s)
{
    constexpr std::string_view MODNAM = "RUNNOT";
    if (!field_count(s, MODNAM, 3, 3)) {
        return;
    } else if (field(s, 3) == "RUN") {
        s.opt.RUN = true;
    } else if (field(s, 3) == "NOT") {
        // Only the exact words RUN and NOT change the switch; other text leaves it as it was and
        // gives E203.
        s.opt.RUN = false;
    } else {
        message(s, MODNAM, "E", "203", keyword(s));
    }
}

// ---------------------------------------------------------------------
// Multi-year runs, restart and event files.

namespace {

// The save interval in days from field i; E208 (and INCRST unchanged) when
// it is not a plain number.
void save_interval(State& s, std::string_view modnam, int i)
{
    float value = 0.0f;
    int status = 0;
    common::stonum(field(s, i).view(), ILEN_FLD, value, status);
    if (status != 1) message(s, modnam, "E", "208", keyword(s));
    else s.ctl.INCRST = nearest(value);
}

// The save-only first year, or, with a restart name, a later year of a
// multi-year series (fields save and restart, restart 0 for none).
void multi_year(State& s, int save, int restart)
{
    Control& c = s.ctl;
    Text<200> name;
    // A save name that is too long ends the step before any flag is set. If the restart name fails
    // later, the save side of the multi-year setup stays in force without a restart input.
    if (!file_name(s, "MYEAR", save, name)) return;
    c.RSTSAV = true;
    c.MULTYR = true;
    c.SAVFIL = name;
    // Both save names are equal in a multi-year run, so restart_files prepares just one file.
    c.SAVFL2 = name;
    if (restart == 0) return;
    if (!file_name(s, "MYEAR", restart, name)) return;
    c.RSTINP = true;
    c.INIFIL = name;
}

}  // namespace

void savefl(State& s)
{
    constexpr std::string_view MODNAM = "SAVEFL";
    Control& c = s.ctl;
    const int ifc = s.rs.IFC;
    // SAVEFILE and MULTYEAR exclude each other because both set the save names. This catches
    // MULTYEAR coming first; myear catches the opposite order through RSTSAV.
    if (c.MULTYR) {
        message(s, MODNAM, "E", "150", keyword(s));
        return;
    }
    if (ifc > 5) {
        message(s, MODNAM, "E", "202", keyword(s));
        return;
    }
    // The bare keyword selects a default file name and an interval of 1, with a warning.
    if (ifc == 2) {
        message(s, MODNAM, "W", "207", keyword(s));
        c.RSTSAV = true;
        c.SAVFIL = "SAVE.FIL";
        c.SAVFL2 = "SAVE.FIL";
        c.INCRST = 1;
        return;
    }
    Text<200> name;
    if (!file_name(s, MODNAM, 3, name)) return;
    c.RSTSAV = true;
    c.SAVFIL = name;
    c.SAVFL2 = name;
    // The default interval goes in first, so it remains if field 4 is absent or not a number.
    c.INCRST = 1;
    if (ifc >= 4) save_interval(s, MODNAM, 4);
    // A second name gives two different save files. If it is too long, SAVFL2 keeps the first
    // name.
    if (ifc == 5 && file_name(s, MODNAM, 5, name)) c.SAVFL2 = name;
}

void initfl(State& s)
{
    constexpr std::string_view MODNAM = "INITFL";
    Control& c = s.ctl;
    const int ifc = s.rs.IFC;
    if (c.MULTYR) {
        message(s, MODNAM, "E", "150", keyword(s));
    } else if (ifc == 2) {
        message(s, MODNAM, "W", "207", keyword(s));
        c.RSTINP = true;
        // The same default name as in savefl, so giving both keywords bare makes restart_files
        // report E590.
        c.INIFIL = "SAVE.FIL";
    } else if (ifc == 3) {
        Text<200> name;
        if (!file_name(s, MODNAM, 3, name)) return;
        c.RSTINP = true;
        c.INIFIL = name;
    } else {
        message(s, MODNAM, "E", "202", keyword(s));
    }
}

void myear(State& s)
{
    constexpr std::string_view MODNAM = "MYEAR";
    const Control& c = s.ctl;
    const int ifc = s.rs.IFC;
    if (c.RSTSAV) {
        message(s, MODNAM, "E", "150", "SAVEFILE");
        return;
    }
    if (c.RSTINP) {
        message(s, MODNAM, "E", "150", "INITFILE");
        return;
    }
    // POLLUT must already hold one of these ids, so POLLUTID has to come before MULTYEAR;
    // otherwise the record is refused with E150.
    if (!one_of(s.opt.POLLUT.view(), {"PM10", "PM-10", "NO2", "SO2", "LEAD", "OTHER", "PM25",
                                      "PM-2.5", "PM-25", "PM2.5"})) {
        message(s, MODNAM, "E", "150", s.opt.POLLUT.view());
        return;
    }
    if (!field_count(s, MODNAM, 3)) return;
    const bool h6h = field(s, 3) == "H6H";
    if (ifc == 3) {
        if (h6h) message(s, MODNAM, "E", "201", keyword(s));
        else multi_year(s, 3, 0);
        return;
    }
    // H6H is accepted with a warning and just shifts the names by one field. "CO MULTYEAR H6H A B"
    // has 5 fields, so first is 4, names is 2, the save file is field 4 and the restart file field
    // 5.
    const int first = h6h ? 4 : 3;  // first name
    if (h6h) message(s, MODNAM, "W", "352", "Keyword");
    const int names = ifc - first + 1;
    if (names > 2) message(s, MODNAM, "E", "202", keyword(s));
    else multi_year(s, first, names == 2 ? first + 1 : 0);
}

void evntfl(State& s)
{
    constexpr std::string_view MODNAM = "EVNTFL";
    Control& c = s.ctl;
    const int ifc = s.rs.IFC;
    if (ifc > 4) {
        message(s, MODNAM, "E", "202", keyword(s));
        return;
    }
    Text<200> name("EVENTS.INP");
    // The bare keyword keeps the default name set above. A name that is too long returns before
    // EVENTS is switched on.
    if (ifc == 2) message(s, MODNAM, "W", "207", keyword(s));
    else if (!file_name(s, MODNAM, 3, name)) return;
    c.EVENTS = true;
    c.EVFILE = name;
    c.EVPARM = "DETAIL";
    if (ifc == 4) {
        c.EVPARM = field(s, 4).view().substr(0, 6);
        // An unknown word is only warned about and stays in EVPARM as typed.
        if (!(c.EVPARM == "DETAIL" || c.EVPARM == "SOCONT"))
            message(s, MODNAM, "W", "203", "EVPARM");
    }
    // The event file exists, empty, from setup on; the event writers add
    // to it at the end of the run.
    platform::OpenSpec opts;
    opts.file = std::string(c.EVFILE.trimmed());
    // An event file of the same name from an earlier run is emptied. The unit is left open after a
    // successful open.
    opts.status = FileStatus::replace;
    opts.action = platform::Action::readwrite;
    if (!platform::ok(s.io.units.open(s.fil.IEVUNT, opts))) {
        message(s, MODNAM, "E", "500", keyword(s));
        // Without the file the event output is switched off again, undoing the setting made above.
        c.EVENTS = false;
    }
}

}  // namespace plumex
