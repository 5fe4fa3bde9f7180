// The SO pathway: its keywords, their counter slots and repeat rules, the
// elevation unit (soelun), the source locations (soloca), INCLUDED files
// and the checks of SO FINISHED. Only a source's id, type, position and
// base elevation are taken; the model's source parameters are not.
#include <algorithm>
#include <array>
#include <string_view>

#include "common/parse.hpp"
#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/input/handlers.hpp"
#include "tervue/input/includ.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "SOCARD";
constexpr double FEET_TO_METRES = 0.3048;
// The characters of a coordinate or an elevation that are read.
constexpr int NUMBER_WIDTH = 40;

// The source types tervue locates (the model's line sources are not).
constexpr std::array<std::string_view, 8> SOURCE_TYPES = {
    "POINT", "POINTCAP", "POINTHOR", "VOLUME", "AREA", "AREAPOLY", "AREACIRC", "OPENPIT"};

// SO STARTING starts the source list afresh, a repeat as well.
void starting(State& s) { s.src.NUMSRC = 0; }

// SRCPARAM belongs to the model's runstream: noted, not counted.
bool srcparam_ignored(Record& r)
{
    r.warning("112", "ignored ");
    return false;
}
constexpr Rule SRCPARAM_IGNORED{Stage::before_count, srcparam_ignored};

// ELEVUNIT must come before the first source.
bool before_sources(Record& r)
{
    return r.require(r.s.src.NUMSRC == 0, "152", "SO");
}
constexpr Rule BEFORE_SOURCES{Stage::before_handler, before_sources};

void soelun(State& s) { elevation_unit(Record(s, "SOELUN"), s.opt.SOELEV, " SO_ELEV"); }

void soloca(State& s)
{
    const Record r(s, "SOLOCA");
    if (!r.fields(6, 7)) return;
    Sources& c = s.src;
    const std::string_view id = r.field(3).trimmed();
    if (id.size() > 12) {
        r.error("206", id.substr(0, 12));
        return;
    }
    int k = 0;
    bool found = false;
    common::sindex(c.SRCID, c.NUMSRC, id, k, found);
    if (found) {
        r.error("377", id);
        return;
    }
    const int i = c.NUMSRC + 1;
    const int nsrc = static_cast<int>(c.SRCID.size());
    if (i > nsrc) {
        r.error("217", r.detail("(I8)", {nsrc}));
        return;
    }
    c.SRCID(i) = id;
    const Text<8> type(r.field(4).view());
    c.SRCTYP(i) = (type == "OPEN_PIT" || type == "OPEN-PIT") ? Text<8>("OPENPIT") : type;
    const auto known = [&](std::string_view t) { return c.SRCTYP(i) == t; };
    if (!r.require(std::ranges::any_of(SOURCE_TYPES, known), "203", " SRCTYP ")) return;
    r.real(5, c.AXS(i), NUMBER_WIDTH);
    r.real(6, c.AYS(i), NUMBER_WIDTH);
    if (r.count() == 7) {
        if (r.real(7, c.AZS(i), NUMBER_WIDTH) && s.opt.SOELEV == "FEET") c.AZS(i) *= FEET_TO_METRES;
    } else {
        c.AZS(i) = 0.0;
        if (!s.opt.EXTRACT) r.warning("205", "ZS = 0.0");
    }
    c.NUMSRC = i;
}

// An SO pathway, when present, holds at least one source.
void so_finished(State& s)
{
    const Record r(s, MODNAM);
    if (!given(s, SoSlot::STARTING)) r.error("130", "STARTING");
    if (!given(s, SoSlot::LOCATION)) r.error("130", "LOCATION");
}

using enum SoSlot;
constexpr std::array<Keyword<SoSlot>, 6> SO_KEYWORDS = {{
    {"STARTING", STARTING, starting, Repeat::noted, {}, Count::last},
    {"LOCATION", LOCATION, soloca, Repeat::any},
    {"SRCPARAM", LOCATION, nullptr, Repeat::any, {SRCPARAM_IGNORED}},
    {"ELEVUNIT", ELEVUNIT, soelun, Repeat::refused, {BEFORE_SOURCES}},
    {"INCLUDED", INCLUDED, include_file, Repeat::any},
    {"FINISHED", FINISHED, so_finished, Repeat::noted},
}};

}  // namespace

void socard(State& s) { dispatch(s, MODNAM, SO_KEYWORDS); }

}  // namespace tervue
