#include "plumex/input/srckind.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace plumex {

namespace {

// The types other than the point types, matched by equality.
constexpr std::array<std::pair<std::string_view, SourceKind>, 7> EXACT{{
    {"VOLUME", SourceKind::volume},
    {"AREA", SourceKind::area},
    {"AREAPOLY", SourceKind::areapoly},
    {"AREACIRC", SourceKind::areacirc},
    {"LINE", SourceKind::line},
    {"OPENPIT", SourceKind::openpit},
    {"BUOYLINE", SourceKind::buoyline},
}};

}  // namespace

SourceKind source_kind(std::string_view srctyp)
{
    const Text<8> t(srctyp);
    if (t.view().substr(0, 5) == "POINT") {
        if (t == "POINTCAP") return SourceKind::pointcap;
        if (t == "POINTHOR") return SourceKind::pointhor;
        return SourceKind::point;
    }
    for (const auto& [key, kind] : EXACT) {
        if (t == key) return kind;
    }
    return SourceKind::other;
}

void set_source_kinds(State& s)
{
    Sources& src = s.src;
    if (!src.SRCKIND.allocated() && !src.SRCKIND.allocate({std::max(s.sz.NSRC, src.NUMSRC)})) return;
    for (int i = 1; i <= src.NUMSRC; ++i) src.SRCKIND(i) = source_kind(src.SRCTYP(i).view());
}

}  // namespace plumex
