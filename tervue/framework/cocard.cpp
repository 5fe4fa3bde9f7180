// The CO pathway: its keywords, their counter slots and repeat rules.
// The keywords' handlers and the checks of CO FINISHED come with the CO
// options and the terrain files; until then a CO keyword is counted and
// its repeat tested, and nothing more.
#include <array>

#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/pathways.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "COCARD";
constexpr Repeat ONCE = Repeat::refused;
constexpr Repeat ANY = Repeat::any;

using enum CoSlot;
constexpr std::array<Keyword<CoSlot>, 14> CO_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, ONCE},
    {"TITLEONE", TITLEONE, nullptr, ONCE},
    {"TITLETWO", TITLETWO, nullptr, ONCE},
    {"DATATYPE", DATATYPE, nullptr, ONCE},
    {"DATAFILE", DATAFILE, nullptr, ANY},
    {"DOMAINXY", DOMAIN, nullptr, ONCE},
    {"DOMAINLL", DOMAIN, nullptr, ONCE},
    {"ANCHORXY", ANCHORXY, nullptr, ONCE},
    {"TERRHGTS", TERRHGTS, nullptr, ONCE},
    {"FLAGPOLE", FLAGPOLE, nullptr, ONCE},
    {"RUNORNOT", RUNORNOT, nullptr, ONCE},
    {"DEBUGOPT", DEBUGOPT, nullptr, ONCE},
    {"NADGRIDS", NADGRIDS, nullptr, ONCE},
    {"FINISHED", FINISHED, nullptr, ONCE},
}};

}  // namespace

void cocard(State& s) { dispatch(s, MODNAM, CO_KEYWORDS); }

}  // namespace tervue
