// Arrays sized at run time, indexed from 1 in column-major order like the
// allocatable arrays of the model's global state. An array is either not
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
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#if !defined(NDEBUG) || defined(SUITE_SANITIZE)
#define PLUMEX_ARRAY_CHECKED 1
#else
#define PLUMEX_ARRAY_CHECKED 0
#endif

namespace plumex {

namespace array_detail {

// Aborts with the bounds of the array and the index that missed them
// (rank < 0: the array is not allocated).
[[noreturn]] inline void out_of_bounds(const long long* ext, int rank, const long long* idx, int n)
{
    std::fprintf(stderr, "plumex: array index (");
    for (int d = 0; d < n; ++d) std::fprintf(stderr, d ? ",%lld" : "%lld", idx[d]);
    if (rank < 0) {
        std::fprintf(stderr, ") of an array that is not allocated\n");
    } else {
        std::fprintf(stderr, ") outside the bounds (");
        for (int d = 0; d < rank; ++d) std::fprintf(stderr, d ? ",%lld" : "%lld", ext[d]);
        std::fprintf(stderr, ")\n");
    }
    std::abort();
}

}  // namespace array_detail

template <class T>
class Array {
    static_assert(alignof(T) <= alignof(std::max_align_t));

public:
    static constexpr int max_rank = 5;
    static constexpr bool checked = PLUMEX_ARRAY_CHECKED;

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
        if (alloc_ || bounds.size() == 0 || bounds.size() > max_rank) return false;
        std::array<long long, max_rank> ext{};
        int k = 0;
        for (long long b : bounds) ext[static_cast<std::size_t>(k++)] = b < 0 ? 0 : b;
        const long long n = count(ext, k);
        if (n < 0) return false;
        T* p = nullptr;
        if (n > 0) {
            p = make(static_cast<std::size_t>(n), init);
            if (!p) return false;
        }
        data_ = p;
        ext_ = ext;
        rank_ = k;
        size_ = static_cast<std::size_t>(n);
        origin_ = 0;
        std::ptrdiff_t stride = 1;
        stride_ = {};
        for (int d = 0; d < k; ++d) {
            stride_[static_cast<std::size_t>(d)] = stride;
            origin_ += stride;
            stride *= static_cast<std::ptrdiff_t>(ext[static_cast<std::size_t>(d)]);
        }
        alloc_ = true;
        return true;
    }

    // The number of elements that bounds give, or -1 when the count or the
    // byte size would overflow a signed 64-bit integer.
    static long long elements(std::initializer_list<long long> bounds)
    {
        std::array<long long, max_rank> ext{};
        int k = 0;
        for (long long b : bounds) {
            if (k == max_rank) return -1;
            ext[static_cast<std::size_t>(k++)] = b < 0 ? 0 : b;
        }
        return count(ext, k);
    }

    // Releases the storage; false when the array was not allocated.
    bool release()
    {
        if (!alloc_) return false;
        free_storage();
        data_ = nullptr;
        ext_ = {};
        stride_ = {};
        origin_ = 0;
        rank_ = 0;
        size_ = 0;
        alloc_ = false;
        return true;
    }

    bool allocated() const { return alloc_; }
    std::size_t size() const { return size_; }
    std::size_t bytes() const { return size_ * sizeof(T); }
    int rank() const { return rank_; }
    long long extent(int dim) const { return ext_[static_cast<std::size_t>(dim - 1)]; }

    // Every element set to v (nothing when not allocated).
    void fill(const T& v) { std::fill_n(data_, size_, v); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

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
        return size_ == 0 ? std::span<T>() : std::span<T>(data_ + off, static_cast<std::size_t>(ext_[0]));
    }
    template <std::integral... I>
        requires(sizeof...(I) <= max_rank - 1)
    std::span<const T> column(I... j) const
    {
        const std::ptrdiff_t off = column_offset(static_cast<std::ptrdiff_t>(j)...);
        return size_ == 0 ? std::span<const T>()
                          : std::span<const T>(data_ + off, static_cast<std::size_t>(ext_[0]));
    }

private:
    static long long count(const std::array<long long, max_rank>& ext, int k)
    {
        const long long limit =
            std::numeric_limits<std::int64_t>::max() / static_cast<long long>(sizeof(T));
        long long n = 1;
        for (int d = 0; d < k; ++d) {
            const long long e = ext[static_cast<std::size_t>(d)];
            if (e != 0 && n > limit / e) return -1;
            n *= e;
        }
        return n;
    }

    static bool zero_bytes(const T& v)
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
        return std::all_of(p, p + sizeof(T), [](unsigned char c) { return c == 0; });
    }

    static T* make(std::size_t n, const T& init)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) return nullptr;
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (zero_bytes(init)) return static_cast<T*>(std::calloc(n, sizeof(T)));
        }
        T* p = static_cast<T*>(std::malloc(n * sizeof(T)));
        if (!p) return nullptr;
        if constexpr (std::is_nothrow_copy_constructible_v<T>) {
            std::uninitialized_fill_n(p, n, init);
        } else {
            try {
                std::uninitialized_fill_n(p, n, init);
            } catch (...) {
                std::free(p);
                return nullptr;
            }
        }
        return p;
    }

    void free_storage()
    {
        if (!data_) return;
        if constexpr (!std::is_trivially_destructible_v<T>) std::destroy_n(data_, size_);
        std::free(data_);
    }

    void take(Array& o)
    {
        data_ = std::exchange(o.data_, nullptr);
        ext_ = std::exchange(o.ext_, {});
        stride_ = std::exchange(o.stride_, {});
        origin_ = std::exchange(o.origin_, 0);
        rank_ = std::exchange(o.rank_, 0);
        size_ = std::exchange(o.size_, 0);
        alloc_ = std::exchange(o.alloc_, false);
    }

    // Aborts unless the array is allocated with rank n and idx[d] lies in
    // 1..extent(d+1) for every d from first on.
    void check(const long long* idx, int n, int first) const
    {
        if (!alloc_) array_detail::out_of_bounds(ext_.data(), -1, idx, n);
        if (n != rank_) array_detail::out_of_bounds(ext_.data(), rank_, idx, n);
        for (int d = first; d < n; ++d) {
            if (idx[d] < 1 || idx[d] > ext_[static_cast<std::size_t>(d)])
                array_detail::out_of_bounds(ext_.data(), rank_, idx, n);
        }
    }

    template <class... P>
    std::ptrdiff_t offset(P... i) const
    {
        constexpr std::size_t n = sizeof...(P);
        const std::ptrdiff_t idx[n] = {i...};
        if constexpr (checked) {
            const long long all[n] = {static_cast<long long>(i)...};
            check(all, static_cast<int>(n), 0);
        }
        std::ptrdiff_t off = -origin_;
        for (std::size_t d = 0; d < n; ++d) off += idx[d] * stride_[d];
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
            check(all, static_cast<int>(n), 1);
        }
        if (size_ == 0) return 0;
        std::ptrdiff_t off = -origin_;
        for (std::size_t d = 0; d < n; ++d) off += idx[d] * stride_[d];
        return off;
    }

    T* data_ = nullptr;
    std::array<long long, max_rank> ext_{};
    std::array<std::ptrdiff_t, max_rank> stride_{};
    std::ptrdiff_t origin_ = 0;
    int rank_ = 0;
    std::size_t size_ = 0;
    bool alloc_ = false;
};

}  // namespace plumex
