// Allocation of the setup arrays (after the pre-scan) and of the result
// arrays (after the setup pass), with the storage estimate STORE, and the
// running total of the bytes the run's arrays take.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "plumex/framework/state.hpp"

namespace plumex {

// Allocates the setup arrays group by group from the pre-scan counts; a
// group that fails records E409 "Setup Arrays", sets ALLOC_ERR and (but for
// group 1) writes its report line; the following groups are still tried.
void allsetup(State& s);

// Sets NARC, NMXVAL and STORE and allocates the result arrays; failures as
// in allsetup with the detail "Result Array".
void allresult(State& s);

// The storage estimate in megabytes from the current counts and switches.
float store_estimate(const State& s);

// Adds elements of size bytes each to the run's total ALLOC_BYTES; false
// (nothing added) when the count is invalid (below 0), above the test limit
// ALLOC_LIMIT, or would take the total past ALLOC_CAP.
bool reserve_bytes(State& s, long long elements, std::size_t size);
// Takes bytes off the total again.
void return_bytes(State& s, std::size_t bytes);

// Allocates an array of the run within the run's memory cap: false, as for
// any failed allocation, when it would take the run past the cap.
template <class T>
bool allocate_array(State& s, Array<T>& a, std::initializer_list<long long> bounds)
{
    if (a.allocated()) return false;
    const long long n = Array<T>::elements(bounds);
    if (!reserve_bytes(s, n, sizeof(T))) return false;
    if (a.allocate(bounds)) return true;
    return_bytes(s, static_cast<std::size_t>(n) * sizeof(T));
    return false;
}

// Releases an array of the run and takes its bytes off the total.
template <class T>
void release_array(State& s, Array<T>& a)
{
    return_bytes(s, a.bytes());
    a.release();
}

}  // namespace plumex
