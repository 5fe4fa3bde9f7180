// The SO pathway: its keywords, their counter slots and repeat rules.
// LOCATION, ELEVUNIT, INCLUDED and the checks of SO FINISHED come with the
// sources; until then those keywords are counted and their repeats tested.
#include <array>

#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/pathways.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "SOCARD";

// SO STARTING starts the source list afresh, a repeat as well.
void starting(State& s) { s.src.NUMSRC = 0; }

// SRCPARAM belongs to the model's runstream: noted, not counted.
bool srcparam_ignored(Record& r)
{
    r.warning("112", "ignored ");
    return false;
}
constexpr Rule SRCPARAM_IGNORED{Stage::before_count, srcparam_ignored};

using enum SoSlot;
constexpr std::array<Keyword<SoSlot>, 6> SO_KEYWORDS = {{
    {"STARTING", STARTING, starting, Repeat::noted, {}, Count::last},
    {"LOCATION", LOCATION, nullptr, Repeat::any},
    {"SRCPARAM", LOCATION, nullptr, Repeat::any, {SRCPARAM_IGNORED}},
    {"ELEVUNIT", ELEVUNIT, nullptr, Repeat::refused},
    {"INCLUDED", INCLUDED, nullptr, Repeat::any},
    {"FINISHED", FINISHED, nullptr, Repeat::noted},
}};

}  // namespace

void socard(State& s) { dispatch(s, MODNAM, SO_KEYWORDS); }

}  // namespace tervue
