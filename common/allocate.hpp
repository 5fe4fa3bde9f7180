// The bytes that the arrays of a run take: every array sized by the input
// is allocated within the run's memory cap, and its bytes are totalled, so
// that an allocation that would pass the machine's physical memory fails
// like any other failed allocation.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "common/array.hpp"

namespace common {

// Bytes that the run's arrays take, and the most they may take: an
// allocation that would pass ALLOC_CAP fails (0: the machine's physical
// memory, found at the first allocation).
struct Memory {
    long long ALLOC_BYTES = 0, ALLOC_CAP = 0;
    // Test hook: an array of more elements than this cannot be allocated
    // (0: no limit), so that allocation failures can be shown.
    long long ALLOC_LIMIT = 0;
};

// The machine's physical memory in bytes (the largest value when the
// system does not say).
long long physical_memory();

// Adds elements of size bytes each to the run's total ALLOC_BYTES; false
// (nothing added) when the count is invalid (below 0), above the test limit
// ALLOC_LIMIT, or would take the total past ALLOC_CAP.
bool reserve_bytes(Memory& m, long long elements, std::size_t size);
// Takes bytes off the total again.
void return_bytes(Memory& m, std::size_t bytes);

// Allocates an array of the run within the run's memory cap: false, as for
// any failed allocation, when it would take the run past the cap.
template <class T>
bool allocate_array(Memory& m, Array<T>& a, std::initializer_list<long long> bounds)
{
    if (a.allocated()) return false;
    const long long n = Array<T>::elements(bounds);
    if (!reserve_bytes(m, n, sizeof(T))) return false;
    if (a.allocate(bounds)) return true;
    return_bytes(m, static_cast<std::size_t>(n) * sizeof(T));
    return false;
}

// Releases an array of the run and takes its bytes off the total.
template <class T>
void release_array(Memory& m, Array<T>& a)
{
    return_bytes(m, a.bytes());
    a.release();
}

}  // namespace common
