// The CO pathway: its keywords, their counter slots, repeat rules and
// handlers. The options' handlers and the FINISHED checks are in
// coopts.cpp, those of the terrain-data keywords in codata.cpp.
#include <array>

#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/input/codata.hpp"
#include "tervue/input/coopts.hpp"
#include "tervue/input/handlers.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "COCARD";
constexpr Repeat ONCE = Repeat::refused;
constexpr Repeat ANY = Repeat::any;

using enum CoSlot;
constexpr std::array<Keyword<CoSlot>, 14> CO_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, ONCE},
    {"TITLEONE", TITLEONE, titles, ONCE},
    {"TITLETWO", TITLETWO, titles, ONCE},
    {"DATATYPE", DATATYPE, dattyp, ONCE},
    {"DATAFILE", DATAFILE, datfil, ANY},
    {"DOMAINXY", DOMAIN, domain, ONCE},
    {"DOMAINLL", DOMAIN, domain, ONCE},
    {"ANCHORXY", ANCHORXY, anchor, ONCE},
    {"TERRHGTS", TERRHGTS, terrht, ONCE},
    {"FLAGPOLE", FLAGPOLE, flagdf, ONCE},
    {"RUNORNOT", RUNORNOT, runnot, ONCE},
    {"DEBUGOPT", DEBUGOPT, debopt, ONCE},
    {"NADGRIDS", NADGRIDS, nadgrids, ONCE},
    {"FINISHED", FINISHED, co_finished, ONCE},
}};

}  // namespace

void cocard(State& s) { dispatch(s, MODNAM, CO_KEYWORDS); }

}  // namespace tervue
