/*
 * Keeps a run's byte total: reserve_bytes books a request before memory is obtained, and
 * return_bytes takes it off on release or when the allocation then fails.
 */
#include "common/allocate.hpp"

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace common {

long long physical_memory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return std::numeric_limits<long long>::max();
    if (pages > std::numeric_limits<long long>::max() / page) return std::numeric_limits<long long>::max();
    return static_cast<long long>(pages) * page;
}

bool reserve_bytes(Memory& m, long long elements, std::size_t size)
{
    if (elements < 0) return false;
    if (m.ALLOC_LIMIT > 0 && elements > m.ALLOC_LIMIT) return false;
    if (m.ALLOC_CAP <= 0) m.ALLOC_CAP = physical_memory();
    const long long room = m.ALLOC_CAP - m.ALLOC_BYTES;
    // Dividing the room, not multiplying the request, avoids overflow: with 100 bytes left and
    // size 8, 12 elements pass and 13 fail.
    if (elements > room / static_cast<long long>(size)) return false;
    m.ALLOC_BYTES += elements * static_cast<long long>(size);
    return true;
}

void return_bytes(Memory& m, std::size_t bytes)
{
    m.ALLOC_BYTES -= std::min(static_cast<long long>(bytes), m.ALLOC_BYTES);
}

}  // namespace common
