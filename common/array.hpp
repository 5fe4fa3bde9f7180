// Arrays sized at run time, indexed from 1 in column-major order like the
// allocatable arrays of a program's global state. An array is either not
// allocated or allocated with fixed bounds (a bound of 0 or less gives an
// empty, but allocated, array); it is never resized.
//
// Element (i1, ..., in) lies at i1 + i2*s2 + ... + in*sn - origin, with the
// strides s and the origin computed once at allocation. Inner loops run
// over the first index; column() gives that run as a span.
//
// In Debug builds (NDEBUG not defined) and sanitizer builds (SUITE_SANITIZE)
// every access checks its rank and each index against the bounds, and a
// wrong one aborts with the array's bounds and the index. Release builds
// check nothing.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#if !defined(NDEBUG) || defined(SUITE_SANITIZE)
#define SUITE_ARRAY_CHECKED 1
#else
#define SUITE_ARRAY_CHECKED 0
#endif

namespace common {

namespace array_detail {

inline constexpr int max_rank = 5;

// Bounds, strides and size of an allocated array.
struct Shape {
    std::array<long long, max_rank> ext{};
    std::array<std::ptrdiff_t, max_rank> stride{};
    std::ptrdiff_t origin = 0;  // the offset that indices (1, 1, ...) give
    int rank = 0;
    std::size_t size = 0;
};

// The element count of bounds for elements of elem bytes, or -1 when the
// rank is not 1 to 5 or the count or the byte size would overflow a signed
// 64-bit integer; the shape goes to *sh when given.
inline long long shape_of(std::initializer_list<long long> bounds, std::size_t elem, Shape* sh = nullptr)
{
    if (bounds.size() == 0 || bounds.size() > static_cast<std::size_t>(max_rank)) return -1;
    const long long limit = std::numeric_limits<std::int64_t>::max() / static_cast<long long>(elem);
    Shape s;
    long long n = 1;
    for (long long b : bounds) {
        const long long e = b < 0 ? 0 : b;
        if (e != 0 && n > limit / e) return -1;
        const auto d = static_cast<std::size_t>(s.rank++);
        s.ext[d] = e;
        s.stride[d] = static_cast<std::ptrdiff_t>(n);
        s.origin += static_cast<std::ptrdiff_t>(n);
        n *= e;
    }
    s.size = static_cast<std::size_t>(n);
    if (sh) *sh = s;
    return n;
}

// Storage for n elements of elem bytes: zeroed by the system when zero
// (fresh pages are not written at all), else uninitialised.
inline void* storage(std::size_t n, std::size_t elem, bool zero)
{
    return zero ? std::calloc(n, elem) : std::malloc(n * elem);
}

// Aborts with the bounds of the array and the index that missed them
// (rank < 0: the array is not allocated).
[[noreturn]] inline void out_of_bounds(const Shape& s, int rank, const long long* idx, int n)
{
    std::fprintf(stderr, "array index (");
    for (int d = 0; d < n; ++d) std::fprintf(stderr, d ? ",%lld" : "%lld", idx[d]);
    if (rank < 0) {
        std::fprintf(stderr, ") of an array that is not allocated\n");
    } else {
        std::fprintf(stderr, ") outside the bounds (");
        for (int d = 0; d < rank; ++d) std::fprintf(stderr, d ? ",%lld" : "%lld", s.ext[static_cast<std::size_t>(d)]);
        std::fprintf(stderr, ")\n");
    }
    std::abort();
}

// Aborts unless the array is allocated with rank n and idx[d] lies in
// 1..extent(d+1) for every d from first on.
inline void check(const Shape& s, bool allocated, const long long* idx, int n, int first)
{
    if (!allocated) out_of_bounds(s, -1, idx, n);
    if (n != s.rank) out_of_bounds(s, s.rank, idx, n);
    for (int d = first; d < n; ++d) {
        if (idx[d] < 1 || idx[d] > s.ext[static_cast<std::size_t>(d)]) out_of_bounds(s, s.rank, idx, n);
    }
}

}  // namespace array_detail

template <class T>
class Array {
    static_assert(alignof(T) <= alignof(std::max_align_t));

public:
    static constexpr int max_rank = array_detail::max_rank;
    static constexpr bool checked = SUITE_ARRAY_CHECKED;

    Array() = default;
    ~Array() { free_storage(); }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    Array(Array&& o) noexcept { take(o); }
    Array& operator=(Array&& o) noexcept
    {
        if (this != &o) {
            free_storage();
            take(o);
        }
        return *this;
    }

    // Allocates with the given bounds, every element set to init; the
    // memory is written once (an element of zero bytes is not written at
    // all: fresh pages are zero). Fails (returns false, nothing changed)
    // when already allocated, when the element count or byte size would
    // overflow a signed 64-bit integer, or when memory is short.
    bool allocate(std::initializer_list<long long> bounds, const T& init = T{})
    {
        array_detail::Shape sh;
        if (alloc_ || array_detail::shape_of(bounds, sizeof(T), &sh) < 0) return false;
        T* p = nullptr;
        if (sh.size > 0) {
            p = make(sh.size, init);
            if (!p) return false;
        }
        data_ = p;
        sh_ = sh;
        alloc_ = true;
        return true;
    }

    // The number of elements that bounds give, or -1 when the count or the
    // byte size would overflow a signed 64-bit integer.
    static long long elements(std::initializer_list<long long> bounds)
    {
        return array_detail::shape_of(bounds, sizeof(T));
    }

    // Releases the storage; false when the array was not allocated.
    bool release()
    {
        if (!alloc_) return false;
        free_storage();
        data_ = nullptr;
        sh_ = {};
        alloc_ = false;
        return true;
    }

    bool allocated() const { return alloc_; }
    std::size_t size() const { return sh_.size; }
    std::size_t bytes() const { return sh_.size * sizeof(T); }
    int rank() const { return sh_.rank; }
    long long extent(int dim) const { return sh_.ext[static_cast<std::size_t>(dim - 1)]; }

    // Every element set to v (nothing when not allocated).
    void fill(const T& v) { std::fill_n(data_, sh_.size, v); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + sh_.size; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + sh_.size; }

    // Element by its 1-based indices, one for each dimension.
    template <std::integral... I>
        requires(sizeof...(I) >= 1 && sizeof...(I) <= max_rank)
    T& operator()(I... i)
    {
        return data_[offset(static_cast<std::ptrdiff_t>(i)...)];
    }
    template <std::integral... I>
        requires(sizeof...(I) >= 1 && sizeof...(I) <= max_rank)
    const T& operator()(I... i) const
    {
        return data_[offset(static_cast<std::ptrdiff_t>(i)...)];
    }

    // The elements (1..extent(1), j, k, ...): the run of the first index for
    // the given trailing indices, one for each dimension after the first.
    template <std::integral... I>
        requires(sizeof...(I) <= max_rank - 1)
    std::span<T> column(I... j)
    {
        const std::ptrdiff_t off = column_offset(static_cast<std::ptrdiff_t>(j)...);
        if (sh_.size == 0) return {};
        return std::span<T>(data_ + off, static_cast<std::size_t>(sh_.ext[0]));
    }
    template <std::integral... I>
        requires(sizeof...(I) <= max_rank - 1)
    std::span<const T> column(I... j) const
    {
        const std::ptrdiff_t off = column_offset(static_cast<std::ptrdiff_t>(j)...);
        if (sh_.size == 0) return {};
        return std::span<const T>(data_ + off, static_cast<std::size_t>(sh_.ext[0]));
    }

private:
    static bool zero_bytes(const T& v)
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
        return std::all_of(p, p + sizeof(T), [](unsigned char c) { return c == 0; });
    }

    static T* make(std::size_t n, const T& init)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            const bool zero = zero_bytes(init);
            T* p = static_cast<T*>(array_detail::storage(n, sizeof(T), zero));
            if (p && !zero) std::uninitialized_fill_n(p, n, init);
            return p;
        } else {
            T* p = static_cast<T*>(array_detail::storage(n, sizeof(T), false));
            if (!p) return nullptr;
            try {
                std::uninitialized_fill_n(p, n, init);
            } catch (...) {
                std::free(p);
                return nullptr;
            }
            return p;
        }
    }

    void free_storage()
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            if (data_) std::destroy_n(data_, sh_.size);
        }
        std::free(data_);
    }

    void take(Array& o)
    {
        data_ = std::exchange(o.data_, nullptr);
        sh_ = std::exchange(o.sh_, {});
        alloc_ = std::exchange(o.alloc_, false);
    }

    template <class... P>
    std::ptrdiff_t offset(P... i) const
    {
        constexpr std::size_t n = sizeof...(P);
        const std::ptrdiff_t idx[n] = {i...};
        if constexpr (checked) {
            const long long all[n] = {static_cast<long long>(i)...};
            array_detail::check(sh_, alloc_, all, static_cast<int>(n), 0);
        }
        std::ptrdiff_t off = -sh_.origin;
        for (std::size_t d = 0; d < n; ++d) off += idx[d] * sh_.stride[d];
        return off;
    }

    // Offset of element (1, j...); 0 for an empty array.
    template <class... P>
    std::ptrdiff_t column_offset(P... j) const
    {
        constexpr std::size_t n = sizeof...(P) + 1;
        const std::ptrdiff_t idx[n] = {1, j...};
        if constexpr (checked) {
            const long long all[n] = {1, static_cast<long long>(j)...};
            array_detail::check(sh_, alloc_, all, static_cast<int>(n), 1);
        }
        if (sh_.size == 0) return 0;
        std::ptrdiff_t off = -sh_.origin;
        for (std::size_t d = 0; d < n; ++d) off += idx[d] * sh_.stride[d];
        return off;
    }

    T* data_ = nullptr;
    array_detail::Shape sh_;
    bool alloc_ = false;
};

}  // namespace common
