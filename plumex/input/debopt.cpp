// CO DEBUGOPT: the debug switches, the names of the trace files, whether
// each trace applies to the run, and the connection of the trace files it
// names (plumex/framework/debug.hpp).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "plumex/framework/debug.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

namespace {

enum Word { MODEL, METEOR, AREA, LINE, PRIME, PVMRM, OLM, ARM2, DEPOS, NONE };

constexpr std::array<std::string_view, 9> WORDS = {"MODEL", "METEOR", "AREA", "LINE", "PRIME",
                                                   "PVMRM", "OLM",    "ARM2", "DEPOS"};

Word word_of(const Record& r, int i)
{
    for (std::size_t k = 0; k < WORDS.size(); ++k) {
        if (r.is(i, WORDS[k])) return static_cast<Word>(k);
    }
    return NONE;
}

// The first 12 characters of field i without trailing blanks.
std::string_view troubled(const Record& r, int i)
{
    return common::trimr(r.field(i).view().substr(0, 12));
}

}  // namespace

void debopt(State& s)
{
    Record r(s, "DEBOPT");
    Control& c = s.ctl;
    const Options& o = s.opt;
    const Sizes& z = s.sz;
    const int ifc = r.count();
    r.fields(3, 13);  // E200 or E202; the record is read all the same

    // The words, each at the position of its last occurrence; AREA and LINE
    // are one switch, which a second of them turns off again.
    std::array<int, NONE> pos{};
    bool line_word = false;  // the area switch was set by LINE
    int words = 0;
    for (int i = 3; i <= std::min(ifc, IFMAX); ++i) {
        const Word w = word_of(r, i);
        switch (w) {
        case NONE: continue;
        case AREA:
        case LINE:
            if (c.AREADBG) {
                r.error("194", w == AREA ? "AREADEBUG" : "LINEDEBUG");
                c.AREADBG = false;
                continue;
            }
            c.AREADBG = true;
            line_word = w == LINE;
            pos[AREA] = i;
            break;
        case MODEL: c.DEBUG = true; break;
        case METEOR: c.METEORDBG = true; break;
        case PRIME: c.PRIMEDBG = true; break;
        case PVMRM: c.PVMRMDBG = true; break;
        case OLM: c.OLMDEBUG = true; break;
        case ARM2: c.ARM2DEBUG = true; break;
        case DEPOS: c.DEPOSDBG = true; break;
        }
        if (w != AREA && w != LINE) pos[w] = i;
        ++words;
    }
    if (words == 0) {
        r.error("203", troubled(r, 3));
        return;
    }
    const int allowed = 2 * words + (pos[DEPOS] > 0 ? 1 : 2);

    // A trace that does not apply to the run is refused and opens nothing.
    const auto refuse = [&r](bool& on, std::string_view detail) {
        r.error("194", detail);
        on = false;
    };
    if (pos[PVMRM] > 0 && !o.PVMRM) refuse(c.PVMRMDBG, "PVMRMDBG");
    if (pos[OLM] > 0 && !o.OLM) refuse(c.OLMDEBUG, "OLMDEBUG");
    if (pos[ARM2] > 0 && !o.ARM2) refuse(c.ARM2DEBUG, "ARM2DEBUG");
    if (pos[DEPOS] > 0 && !(o.DEPOS || o.DDEP || o.WDEP)) refuse(c.DEPOSDBG, "DEPOSDBG");
    if (c.AREADBG && z.NAREA == 0 && z.NCIRC == 0 && z.NLINE == 0 && z.NPIT == 0)
        refuse(c.AREADBG, line_word ? "LINEDEBUG" : "AREADEBUG");
    if (pos[PRIME] > 0 && z.NSEC == 0) refuse(c.PRIMEDBG, "PRIMEDBG");

    // A file name is the field after the word, when that is no word.
    const auto named = [&](Word w, Text<200>& name, std::string_view def) {
        const int p = pos[w];
        if (p > 0 && p < ifc && word_of(r, p + 1) == NONE) name = r.typed(p + 1).substr(0, 200);
        else if (!def.empty()) name = def;
    };
    if (c.DEBUG) named(MODEL, c.DBGFIL, "MODEL.DBG");
    if (c.METEORDBG) named(METEOR, c.DBMFIL, "METEOR.DBG");
    if (c.AREADBG) named(AREA, c.DBAREAFIL, "AREA.DBG");
    if (c.PRIMEDBG) named(PRIME, c.DBPRMFIL, "PRIME.DBG");
    if (pos[PVMRM] > 0) c.RDISPFIL = "RelDisp.dbg";
    if (c.PVMRMDBG) named(PVMRM, c.DBPVFIL, o.PVMRM ? "PVMRM.DBG" : "");
    if (c.OLMDEBUG) named(OLM, c.DBOLMFIL, "OLM.DBG");
    if (c.ARM2DEBUG) named(ARM2, c.DBARM2FIL, "ARM2.DBG");
    // The deposition traces have fixed names.
    if (pos[DEPOS] > 0 && pos[DEPOS] < ifc && word_of(r, pos[DEPOS] + 1) == NONE)
        r.warning("203", "DEPOSDBG");

    for (const HeldDebugFile& f : HELD_DEBUG_FILES) {
        if (c.*f.on) hold_debug_file(s, "DEBOPT", f);
    }

    if (ifc > allowed) r.error("203", troubled(r, ifc));
}

}  // namespace plumex
