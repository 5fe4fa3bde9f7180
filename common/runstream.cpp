/*
 * Upper-cases a record and turns its pathway field into a position in the program's table, with a
 * blank field carrying the previous pathway on.
 */
#include "common/runstream.hpp"

namespace common {

void lwrupr(std::string& runst)
{
    for (char& c : runst) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

void expath(std::string_view field, std::span<const std::string_view> table, int n,
            Text<2>& path, int& ipnum, const Text<2>& ppath, int ippnum, int& status)
{
    status = 1;
    if (is_blank(field)) {
        status = 0;
        path = ppath;
        ipnum = ippnum;
        return;
    }
    // The cut to two characters comes before the comparison, so a field COX matches an entry CO.
    path = field;
    const int count = std::min<int>(n, static_cast<int>(table.size()));
    for (int i = 0; i < count; ++i) {
        if (path == table[static_cast<std::size_t>(i)]) {
            ipnum = i + 1;
            status = 0;
            return;
        }
    }
}

}  // namespace common
