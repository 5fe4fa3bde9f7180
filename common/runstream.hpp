// Runstream utilities that plumex and tervue share: upper-casing of the
// record and the pathway lookup.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "common/text.hpp"

namespace common {

// Upper-cases the record in place: only the 26 letters a to z change.
void lwrupr(std::string& runst);

// Pathway lookup. A blank field continues the previous pathway (path =
// ppath, ipnum = ippnum) with status 0; otherwise path takes the field and
// ipnum its position (from 1) among the first n entries of table, status 0
// when found and 1 when not (ipnum then unchanged).
void expath(std::string_view field, std::span<const std::string_view> table, int n,
            Text<2>& path, int& ipnum, const Text<2>& ppath, int ippnum, int& status);

}  // namespace common
