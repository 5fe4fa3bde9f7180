// Source-id ranges: the rule by which the SO keywords that name sources
// select them. An id is cut into a prefix (the characters before its first
// digit), a number (the run of digits there, its first 8 digits counting)
// and a suffix (the rest); a field "LOW-HIGH" selects every source whose
// three parts each lie between those of the bounds.
#pragma once

#include <string_view>
#include <type_traits>

#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

struct IdParts {
    Text<12> prefix;
    int number = 0;
    Text<12> suffix;
};

// The parts of a 12-character id.
IdParts setidg(std::string_view inid);

// id lies in the range low-high, each part between its bounds (the range
// itself is not tested).
bool asngrp(const IdParts& id, const IdParts& low, const IdParts& high);

// The range is accepted: no part of the high bound below that of the low.
bool range_accepted(const IdParts& low, const IdParts& high);

// How a keyword reads a field of sources.
enum class Selection {
    id_or_range,      // the source whose id is the field, or a range
    lookup_or_range,  // the field split anyway; equal bounds look the field up
    range_always,     // the field is both bounds of a range
};

enum class Selected {
    sources,   // the sources selected were handed over (a range may select none)
    not_found, // a single id that no source has; the caller records its message
    refused,   // a rejected range, already recorded (E203 with range_detail)
};

// Hands every source that field i of the record selects, in input order
// (1 to NUMSRC), to each(isrc), or to each(isrc, by_id) when each takes
// two arguments: by_id is true when the source was named by its id rather
// than found in a range. A rejected range records E203 with range_detail
// ("SRCRANGE", "PSDRANGE"). The field is a single id, which selects the
// first source of that id, when it holds no "-" (id_or_range) or when its
// bounds are equal (lookup_or_range); range_always splits the field like
// a range (a field without "-" is both bounds).
template <class Each>
Selected select_sources(Record& r, int i, Selection how, std::string_view range_detail, Each&& each);

namespace detail {
// The low and high bounds of field i (E203 or E217 from the split, with the
// keyword); has_dash tells whether the field held the delimiter.
void split_range(Record& r, int i, Text<12>& low, Text<12>& high, bool& has_dash);
int find_id(State& s, std::string_view id);  // the source of the id, 0 when none

template <class Each>
void hand_over(Each& each, int isrc, bool by_id)
{
    if constexpr (std::is_invocable_v<Each&, int, bool>) each(isrc, by_id);
    else each(isrc);
}
}  // namespace detail

template <class Each>
Selected select_sources(Record& r, int i, Selection how, std::string_view range_detail, Each&& each)
{
    State& s = r.s;
    const std::string_view field = r.field(i).view();
    bool has_dash = false;
    Text<12> low, high;
    if (how == Selection::id_or_range && field.find('-') == std::string_view::npos) {
        const int isrc = detail::find_id(s, field);
        if (isrc == 0) return Selected::not_found;
        detail::hand_over(each, isrc, true);
        return Selected::sources;
    }
    detail::split_range(r, i, low, high, has_dash);
    if (how == Selection::lookup_or_range && low == high) {
        const int isrc = detail::find_id(s, field);
        if (isrc == 0) return Selected::not_found;
        detail::hand_over(each, isrc, true);
        return Selected::sources;
    }
    const IdParts lo = setidg(low.view()), hi = setidg(high.view());
    if (!range_accepted(lo, hi)) {
        r.error("203", range_detail);
        return Selected::refused;
    }
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (asngrp(setidg(s.src.SRCID(isrc).view()), lo, hi)) detail::hand_over(each, isrc, false);
    }
    return Selected::sources;
}

}  // namespace plumex
