// The source types, one row each: the type keyword of SO LOCATION, the
// numbers of SRCPARAM values, the decoded kind and the dispersion routines
// the type uses. The layers that choose by type keep their own routines in
// arrays indexed by the kind (by_kind), which build only with one entry for
// every row, in the table's order: a new type is one row here plus its
// SRCPARAM handler and its hourly driver.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace plumex {

// A source type decoded once, at the end of the SO pathway, so that the
// source calculations choose by type without comparing texts. The point
// types are those whose type text begins with "POINT" (POINTCAP and
// POINTHOR by equality, every other one as point); the others match their
// keyword exactly; a text that matches none is other.
enum class SourceKind : std::uint8_t {
    other, point, pointcap, pointhor, volume, area, areapoly, areacirc, line, openpit, buoyline
};

// The source types by the dispersion routines they use: the point types
// (POINT, POINTCAP, POINTHOR), VOLUME, the area types (AREA, AREAPOLY,
// AREACIRC, LINE, OPENPIT) and the others (BUOYLINE).
enum class PlumeKind : unsigned char { point, volume, area, other };

struct SourceType {
    std::string_view word;  // the type keyword of SO LOCATION
    int least, most;        // the numbers of SRCPARAM values
    SourceKind kind;
    PlumeKind plume;
    bool area_arrays;  // its SRCPARAM handler fills the area-source arrays
    bool two_ends;     // SO LOCATION gives two end points (x1 y1 x2 y2)
    bool together;     // the hour computes every source of the type at once, at the first
};

inline constexpr std::array<SourceType, 10> SOURCE_TYPES = {{
    {"POINT", 5, 5, SourceKind::point, PlumeKind::point, false, false, false},
    {"POINTCAP", 5, 5, SourceKind::pointcap, PlumeKind::point, false, false, false},
    {"POINTHOR", 5, 5, SourceKind::pointhor, PlumeKind::point, false, false, false},
    {"VOLUME", 4, 4, SourceKind::volume, PlumeKind::volume, false, false, false},
    {"AREA", 3, 6, SourceKind::area, PlumeKind::area, true, false, false},
    {"AREAPOLY", 3, 4, SourceKind::areapoly, PlumeKind::area, true, false, false},
    {"AREACIRC", 3, 5, SourceKind::areacirc, PlumeKind::area, true, false, false},
    {"LINE", 3, 4, SourceKind::line, PlumeKind::area, true, true, false},
    {"OPENPIT", 5, 6, SourceKind::openpit, PlumeKind::area, true, false, false},
    {"BUOYLINE", 2, 2, SourceKind::buoyline, PlumeKind::other, false, true, true},
}};

inline constexpr std::size_t NUM_SOURCE_TYPES = SOURCE_TYPES.size();

// The index of a kind's row (any kind but other).
constexpr std::size_t type_index(SourceKind k) { return static_cast<std::size_t>(k) - 1; }

namespace srctypes_detail {
consteval bool rows_in_kind_order()
{
    for (std::size_t i = 0; i < NUM_SOURCE_TYPES; ++i) {
        if (type_index(SOURCE_TYPES[i].kind) != i) return false;
    }
    return static_cast<std::size_t>(SourceKind::buoyline) == NUM_SOURCE_TYPES;
}
void by_kind_entry_out_of_order();  // not constexpr: a call stops the build
}  // namespace srctypes_detail

static_assert(srctypes_detail::rows_in_kind_order(), "the rows of SOURCE_TYPES follow SourceKind");

// The row of a kind other than other.
constexpr const SourceType& source_type(SourceKind k) { return SOURCE_TYPES[type_index(k)]; }

// The row of a type keyword (exactly, blank-padded), or nullptr.
template <class Word>
constexpr const SourceType* source_type_of(const Word& word)
{
    for (const SourceType& t : SOURCE_TYPES) {
        if (word == t.word) return &t;
    }
    return nullptr;
}

// The plume kind of a decoded source type.
constexpr PlumeKind plume_kind(SourceKind k)
{
    return k == SourceKind::other ? PlumeKind::other : source_type(k).plume;
}

// An array indexed by type_index, from one {kind, entry} pair for every row
// of SOURCE_TYPES in its order; any other list does not build.
template <class T, std::size_t N>
consteval std::array<T, N> by_kind(const std::pair<SourceKind, T> (&entries)[N])
{
    static_assert(N == NUM_SOURCE_TYPES, "one entry for every row of SOURCE_TYPES");
    std::array<T, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i].first != SOURCE_TYPES[i].kind)
            srctypes_detail::by_kind_entry_out_of_order();
        out[i] = entries[i].second;
    }
    return out;
}

}  // namespace plumex
