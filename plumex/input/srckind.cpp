/*
 * Decodes source type texts into the SRCKIND values that the checks of srcqa read, so it must run
 * first.
 */
#include "plumex/input/srckind.hpp"

#include <algorithm>

namespace plumex {

SourceKind source_kind(std::string_view srctyp)
{
    const Text<8> t(srctyp);
    if (const SourceType* row = source_type_of(t)) return row->kind;
    // Without a table row, a text such as POINTX still counts as point.
    if (t.view().substr(0, 5) == "POINT") return SourceKind::point;
    return SourceKind::other;
}

void set_source_kinds(State& s)
{
    Sources& src = s.src;
    // The larger count leaves room for the loop up to NUMSRC.
    if (!src.SRCKIND.allocated() && !src.SRCKIND.allocate({std::max(s.sz.NSRC, src.NUMSRC)})) return;
    for (int i = 1; i <= src.NUMSRC; ++i) src.SRCKIND(i) = source_kind(src.SRCTYP(i).view());
}

}  // namespace plumex
