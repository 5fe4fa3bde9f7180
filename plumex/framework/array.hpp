// Arrays sized at run time, indexed from 1 in column-major order like the
// allocatable arrays of the model's global state. An array is either not
// allocated or allocated with fixed bounds (a bound of 0 or less gives an
// empty, but allocated, array); it is never resized.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>

namespace plumex {

template <class T>
class Array {
public:
    static constexpr int max_rank = 5;

    // Allocates with the given bounds, every element set to init. Fails
    // (returns false, nothing changed) when already allocated, when the
    // element count or byte size would overflow, or when memory is short.
    bool allocate(std::initializer_list<long long> bounds, const T& init = T{})
    {
        if (alloc_ || bounds.size() == 0 || bounds.size() > max_rank) return false;
        long long n = 1;
        int k = 0;
        std::array<long long, max_rank> ext{};
        for (long long b : bounds) {
            ext[static_cast<std::size_t>(k++)] = b < 0 ? 0 : b;
        }
        const long long limit = std::numeric_limits<std::int64_t>::max() / static_cast<long long>(sizeof(T));
        for (int i = 0; i < k; ++i) {
            long long e = ext[static_cast<std::size_t>(i)];
            if (e != 0 && n > limit / e) return false;
            n *= e;
        }
        std::unique_ptr<T[]> data;
        try {
            data = std::make_unique<T[]>(static_cast<std::size_t>(n));
        } catch (...) {
            return false;
        }
        for (long long i = 0; i < n; ++i) data[static_cast<std::size_t>(i)] = init;
        data_ = std::move(data);
        ext_ = ext;
        rank_ = k;
        size_ = static_cast<std::size_t>(n);
        alloc_ = true;
        return true;
    }

    // Releases the storage; false when the array was not allocated.
    bool release()
    {
        if (!alloc_) return false;
        data_.reset();
        ext_ = {};
        rank_ = 0;
        size_ = 0;
        alloc_ = false;
        return true;
    }

    bool allocated() const { return alloc_; }
    std::size_t size() const { return size_; }
    int rank() const { return rank_; }
    long long extent(int dim) const { return ext_[static_cast<std::size_t>(dim - 1)]; }

    // Every element set to v (nothing when not allocated).
    void fill(const T& v)
    {
        for (std::size_t i = 0; i < size_; ++i) data_[i] = v;
    }

    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }

    // Elements by their 1-based indices.
    T& operator()(long long i) { return data_[offset({i})]; }
    const T& operator()(long long i) const { return data_[offset({i})]; }
    T& operator()(long long i, long long j) { return data_[offset({i, j})]; }
    const T& operator()(long long i, long long j) const { return data_[offset({i, j})]; }
    T& operator()(long long i, long long j, long long k) { return data_[offset({i, j, k})]; }
    const T& operator()(long long i, long long j, long long k) const { return data_[offset({i, j, k})]; }
    T& operator()(long long i, long long j, long long k, long long l)
    {
        return data_[offset({i, j, k, l})];
    }
    T& operator()(long long i, long long j, long long k, long long l, long long m)
    {
        return data_[offset({i, j, k, l, m})];
    }

private:
    std::size_t offset(std::initializer_list<long long> idx) const
    {
        long long off = 0, stride = 1;
        int d = 0;
        for (long long i : idx) {
            off += (i - 1) * stride;
            stride *= ext_[static_cast<std::size_t>(d++)];
        }
        return static_cast<std::size_t>(off);
    }

    std::unique_ptr<T[]> data_;
    std::array<long long, max_rank> ext_{};
    int rank_ = 0;
    std::size_t size_ = 0;
    bool alloc_ = false;
};

}  // namespace plumex
