// The OU pathway of an event-only run: the report style of the events
// (EVENTOUT) and the record form of its files (FILEFORM).
#include <array>
#include <string_view>

#include "plumex/event/event.hpp"
#include "plumex/framework/dispatch.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

namespace {

using enum OuSlot;

constexpr std::string_view MODNAM = "EV_OUCARD";

void finished(State& s)
{
    const Record r(s, MODNAM);
    if (!given(s, STARTING)) r.error("130", "STARTING");
    if (!given(s, EVENTOUT)) r.error("130", "EVENTOUT");
    if (counter(s, FINISHED) != 1) r.error("135");
}

// A repeated EVENTOUT or FILEFORM is handled before its E135.
constexpr std::array<Keyword<OuSlot>, 4> EV_OU_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, Repeat::refused},
    {"EVENTOUT", EVENTOUT, oevent, Repeat::noted, {}, Count::last},
    {"FILEFORM", FILEFORM, fileform, Repeat::noted, {}, Count::last},
    {"FINISHED", FINISHED, finished},
}};

}  // namespace

void ev_oucard(State& s) { dispatch(s, MODNAM, EV_OU_KEYWORDS); }

void oevent(State& s)
{
    const Record r(s, "OEVENT");
    if (!r.fields(3, 3)) return;
    const Text<6> style = r.field(3).view();
    if (style == "SOCONT") s.ev.SOCONT = true;
    else if (style == "DETAIL") s.ev.DETAIL = true;
    else r.error("203");
}

}  // namespace plumex
