// The RE pathway: its keywords, their counter slots and repeat rules.
// The receptor keywords, INCLUDED and the checks of RE FINISHED come with
// the receptors; until then those keywords are counted and their repeats
// tested.
#include <array>

#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/includ.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/renet.hpp"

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
constexpr std::array<Keyword<ReSlot>, 9> RE_KEYWORDS = {{
    {"STARTING", STARTING, starting, Repeat::noted, {}, Count::last},
    {"GRIDCART", GRIDCART, recart, Repeat::any},
    {"GRIDPOLR", GRIDPOLR, repolr, Repeat::any},
    {"DISCCART", DISCCART, nullptr, Repeat::any},
    {"DISCPOLR", DISCPOLR, nullptr, Repeat::any},
    {"EVALCART", EVALCART, nullptr, Repeat::any},
    {"ELEVUNIT", ELEVUNIT, nullptr, Repeat::refused},
    {"INCLUDED", INCLUDED, include_file, Repeat::any},
    {"FINISHED", FINISHED, nullptr, Repeat::refused},
}};

}  // namespace

void recard(State& s) { dispatch(s, MODNAM, RE_KEYWORDS); }

}  // namespace tervue
