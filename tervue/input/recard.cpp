// The RE pathway: its keywords, their counter slots and repeat rules, the
// elevation unit (reelun), and the checks of RE FINISHED, which fix the
// receptor count. The discrete receptors are in receptors.cpp, the
// networks in renet.cpp, INCLUDED files in includ.cpp.
#include <array>

#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/input/handlers.hpp"
#include "tervue/input/includ.hpp"
#include "tervue/input/receptors.hpp"
#include "tervue/input/renet.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "RECARD";

// RE STARTING starts the receptor list afresh, a repeat as well.
void starting(State& s)
{
    Receptors& r = s.rec;
    Networks& n = s.net;
    n.INNET = 0;
    s.rec.NUMREC = 0;
    r.NUMARC = 0;
    n.IRXR = n.IRYR = n.IRZE = n.IRHZ = n.IRZF = 0;
    n.ISTA = false;
    r.ZETMP1.fill(0.0);
    r.ZETMP2.fill(0.0);
    r.ZFTMP1.fill(0.0);
    r.ZFTMP2.fill(0.0);
}

using enum ReSlot;

// Whether a receptor keyword has been given.
bool receptors_given(const State& s)
{
    for (const ReSlot k : {GRIDCART, GRIDPOLR, DISCCART, DISCPOLR, EVALCART}) {
        if (given(s, k)) return true;
    }
    return false;
}

// ELEVUNIT must come before the first receptor keyword.
bool before_receptors(Record& r) { return r.require(!receptors_given(r.s), "152", "RE"); }
constexpr Rule BEFORE_RECEPTORS{Stage::before_handler, before_receptors};

void reelun(State& s) { elevation_unit(Record(s, "REELUN"), s.opt.REELEV, "RE_ELEV"); }

void re_finished(State& s)
{
    const Record r(s, MODNAM);
    if (!given(s, STARTING)) r.error("130", "STARTING");
    if (!receptors_given(s)) r.error("185", "NUMREC=0");
    if (s.net.ISTA) r.error("175", s.net.PNETID);
    Receptors& c = s.rec;
    c.NUMREC = s.net.IRXR;
    if (c.NUMREC == 0) r.error("227", "NUMREC=0");
    if (!s.opt.FLGPOL) {
        for (int i = 1; i <= c.NUMREC; ++i) c.AZFLAG(i) = 0.0;
    }
}

constexpr std::array<Keyword<ReSlot>, 9> RE_KEYWORDS = {{
    {"STARTING", STARTING, starting, Repeat::noted, {}, Count::last},
    {"GRIDCART", GRIDCART, recart, Repeat::any},
    {"GRIDPOLR", GRIDPOLR, repolr, Repeat::any},
    {"DISCCART", DISCCART, discar, Repeat::any},
    {"DISCPOLR", DISCPOLR, dispol, Repeat::any},
    {"EVALCART", EVALCART, evcart, Repeat::any},
    {"ELEVUNIT", ELEVUNIT, reelun, Repeat::refused, {BEFORE_RECEPTORS}},
    {"INCLUDED", INCLUDED, include_file, Repeat::any},
    {"FINISHED", FINISHED, re_finished, Repeat::refused},
}};

}  // namespace

void recard(State& s) { dispatch(s, MODNAM, RE_KEYWORDS); }

}  // namespace tervue
