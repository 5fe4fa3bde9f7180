// The OU pathway: its keywords, their counter slots and repeat rules.
// The output and debug file names and the checks of OU FINISHED come with
// the output files; until then those keywords are counted and their
// repeats tested.
#include <array>

#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/pathways.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "OUCARD";
constexpr Repeat ONCE = Repeat::refused;

using enum OuSlot;
constexpr std::array<Keyword<OuSlot>, 7> OU_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, Repeat::any},
    {"RECEPTOR", RECEPTOR, nullptr, ONCE},
    {"SOURCLOC", SOURCLOC, nullptr, ONCE},
    {"DEBUGHIL", DEBUGHIL, nullptr, ONCE},
    {"DEBUGREC", DEBUGREC, nullptr, ONCE},
    {"DEBUGSRC", DEBUGSRC, nullptr, ONCE},
    {"FINISHED", FINISHED, nullptr, Repeat::any},
}};

}  // namespace

void oucard(State& s) { dispatch(s, MODNAM, OU_KEYWORDS); }

}  // namespace tervue
