// CO MODELOPT: the option words, the regulatory default and the conflicts
// between words, the output types with their labels, and the record
// formats of the result files for the number of types.
#include <array>
#include <string>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

namespace {

// The option word of field i: its first nine characters.
std::string_view word(const Record& r, int i) { return r.field(i).view().substr(0, 9); }

bool any_word(const Record& r, std::string_view name)
{
    for (int i = 3; i <= r.count(); ++i) {
        if (common::same(word(r, i), name)) return true;
    }
    return false;
}

// Labels of one output type.
struct OutputType {
    bool Options::*flag;
    std::string_view outtyp, chidep;  // chidep: 24 characters, six words of 4
    double emifac;
    std::string_view outlbl;
};

const std::array<OutputType, 4> OUTPUT_TYPES = {{
    {&Options::CONC, "CONC", "AVERAGE CONCENTRATION   ", 1.0E6, "MICROGRAMS/M**3"},
    {&Options::DEPOS, "DEPOS", "  TOTAL DEPOSITION      ", 3600.0, "GRAMS/M**2"},
    {&Options::DDEP, "DDEP", "    DRY DEPOSITION      ", 3600.0, "GRAMS/M**2"},
    {&Options::WDEP, "WDEP", "    WET DEPOSITION      ", 3600.0, "GRAMS/M**2"},
}};

// First pass: the regulatory default and what it forces.
void default_pass(Record& r)
{
    Options& o = r.s.opt;
    if (!any_word(r, "DFAULT") && !any_word(r, "DEFAULT")) return;
    o.DFAULT = true;
    o.ELEV = true;
    for (bool* f : {&o.FLAT, &o.FLATSRCS, &o.NOSTD, &o.NOCHKD, &o.SCREEN, &o.SCIM, &o.PSDCREDIT,
                    &o.BETA, &o.L_ALPHA, &o.FASTAREA, &o.FASTALL, &o.L_EFFSIGY, &o.LOW_WIND,
                    &o.L_NONDFAULT})
        *f = false;
    o.MSGPRO = true;
    o.L_URBANTRANSITION = true;
    for (int i = 3; i <= r.count(); ++i) {
        if (common::same(word(r, i), "FLAT")) r.warning("206", word(r, i));
    }
}

// Passes two and three, without the regulatory default: terrain, then
// BETA and ALPHA, so that the main pass can test them in any word order.
void early_passes(Record& r)
{
    Options& o = r.s.opt;
    if (o.DFAULT) return;
    if (any_word(r, "FLAT")) {
        o.FLAT = true;
        o.ELEV = false;
        if (any_word(r, "ELEV")) {
            o.ELEV = true;
            o.FLATSRCS = true;
        }
    }
    if (any_word(r, "BETA")) o.BETA = true;
    if (any_word(r, "ALPHA")) o.L_ALPHA = true;
}

// One word of the main pass.
void option_word(Record& r, int i)
{
    State& s = r.s;
    Options& o = s.opt;
    const std::string_view w = word(r, i);
    auto is = [&](std::string_view name) { return common::same(w, name); };
    // Under the regulatory default: E204 and no effect.
    auto not_default = [&]() { return r.require(!o.DFAULT, "204", w); };
    // A word that conflicts with an earlier one: E149 and no effect.
    auto no_conflict = [&](bool conflict) { return r.require(!conflict, "149", w); };

    if (is("DFAULT") || is("DEFAULT")) {
        o.DFAULT = true;
        return;
    }
    for (const OutputType& t : OUTPUT_TYPES) {
        if (!is(t.outtyp)) continue;
        if (!(o.*t.flag)) {
            o.*t.flag = true;
            ++o.NUMTYP;
        }
        return;
    }
    if (is("FLAT") || is("ELEV")) return;
    if (is("DRYDPLT")) {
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
        if (o.DFAULT) r.warning("206", w);
        o.NOSTD = !o.DFAULT;
    } else if (is("NOWARN")) {
        o.NOWARN = true;
    } else if (is("NOCHKD")) {
        if (o.DFAULT) {
            r.warning("206", w);
            o.NOCHKD = false;
        } else if (no_conflict(o.L_WARNCHKD)) {
            o.NOCHKD = true;
        }
    } else if (is("WARNCHKD")) {
        if (no_conflict(o.NOCHKD)) o.L_WARNCHKD = true;
    } else if (is("SCREEN")) {
        if (o.DFAULT) {
            r.warning("206", w);
            o.SCREEN = false;
        } else {
            o.SCREEN = o.NOCHKD = true;
        }
    } else if (is("SCIM")) {
        o.SCIM = not_default();
    } else if (is("TOXICS")) {
        const bool area_types = s.sz.NAREA > 0 || s.sz.NLINE > 0 || s.sz.NPIT > 0;
        r.warning("198", area_types ? "FASTAREA" : "        ");
        if (not_default() && area_types) o.FASTAREA = true;
    } else if (is("PVMRM")) {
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
        if (not_default() && r.require(o.L_ALPHA, "198", w)) o.PSDCREDIT = true;
    } else if (is("ALPHA")) {
        if (not_default()) o.L_ALPHA = true;
    } else if (is("BETA")) {
        if (not_default()) o.BETA = true;
    } else if (is("FASTAREA")) {
        if (o.FASTALL) r.warning("192", "        ");
        if (not_default()) o.FASTAREA = true;
    } else if (is("FASTALL")) {
        if (o.FASTAREA) r.warning("192", "        ");
        if (not_default()) o.FASTAREA = o.FASTALL = o.L_EFFSIGY = true;
    } else if (is("NOURBTRAN")) {
        if (!not_default()) return;
        o.L_URBANTRANSITION = false;
        r.warning("151", "Keyword");
    } else if (is("VECTORWS")) {
        o.L_VECTORWS = true;
        r.warning("116", w);
    } else if (is("LOW_WIND")) {
        if (o.L_ALPHA) {
            o.LOW_WIND = true;
            r.warning("136", "NonDFAULT");
            r.warning("198", w);
            // Without a FRANMAX of its own on CO LOW_WIND, the run is told so.
            if (!s.sz.L_USERFRANMAX) r.warning("117", "0.9D0");
        } else {
            o.LOW_WIND = false;
            r.error("133", "NonDFAULT");
            if (o.DFAULT) r.error("204", w);
            else r.warning("198", w);
        }
    } else {
        r.error("203", w);
    }
}

// Labels and unit factors of the chosen output types, numbered in the
// fixed order of the types.
void output_labels(State& s)
{
    Options& o = s.opt;
    const long long room = o.OUTTYP.allocated() ? o.OUTTYP.extent(1) : 0;
    int n = 0;
    for (const OutputType& t : OUTPUT_TYPES) {
        if (!(o.*t.flag)) continue;
        if (++n > room) return;
        o.OUTTYP(n) = t.outtyp;
        for (int w = 1; w <= 6; ++w) {
            o.CHIDEP(w, n) = t.chidep.substr(static_cast<std::size_t>(4 * (w - 1)), 4);
        }
        o.EMIFAC(n) = t.emifac;
        o.EMILBL(n) = "GRAMS/SEC";
        o.OUTLBL(n) = t.outlbl;
        o.PERLBL(n) = t.outlbl;
    }
}

// Result-file record formats for more than one output type.
void record_formats(State& s)
{
    Options& o = s.opt;
    Output& u = s.out;
    if (o.NUMTYP <= 1) return;
    const bool exp = u.FILE_FORMAT == "EXP";
    // The value fields: x, y and one value per type.
    std::string head = exp ? "(2(1X,F13.5)," : "(";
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

void modopt(State& s)
{
    Record r(s, "MODOPT");
    Options& o = s.opt;
    // Without words no output type is chosen; with more than twelve all
    // are still read.
    const bool words = r.fields(3);
    if (r.count() > 14) r.warning("202");

    o.SVMIN = 0.2;
    o.WSMIN = 0.2828;
    o.FRANMAX = 1.0;
    o.SZCOEF = 2.15;

    if (words) {
        default_pass(r);
        early_passes(r);
        o.NUMTYP = 0;
        for (int i = 3; i <= r.count(); ++i) option_word(r, i);
    }

    if (o.OLM && o.PVMRM) r.error("141", "OLM & PVMRM");
    else if (o.OLM && o.ARM2) r.error("141", "OLM & ARM2");
    else if (o.PVMRM && o.ARM2) r.error("141", "PVMRM & ARM2");
    if (o.PSDCREDIT && !o.PVMRM) r.error("143", "PSDCREDIT");
    if (o.PSDCREDIT && s.sz.EVONLY) r.error("147", " EVENTS ");

    if (!o.DFAULT &&
        (o.FLAT || o.FLATSRCS || o.ARDPLETE || o.NOSTD || o.NOCHKD || o.SCREEN || o.SCIM ||
         o.PSDCREDIT || o.BETA || o.FASTAREA || o.FASTALL || o.LOW_WIND || o.L_ALPHA ||
         !o.L_URBANTRANSITION))
        o.L_NONDFAULT = true;

    bool labels = true;
    if (o.NUMTYP > s.sz.NTYP) {
        r.error("280", r.detail("(I4)", {s.sz.NTYP}));
        labels = false;
    } else if (o.NUMTYP == 0) {
        r.warning("205", "CONC");
        o.CONC = true;
        o.NUMTYP = 1;
    }
    if (labels) output_labels(s);
    o.EMICON = 1.0E6;
    record_formats(s);
}

}  // namespace plumex
