// Unique temporary file names. Candidates, each taken when no file of that
// name exists: prefix_name; prefix_YYYYMMDD_name; prefix_YYYYMMDDhhmmss_name;
// prefix_YYYYMMDDhhmmss.sss_name, the last rebuilt from a fresh clock reading
// up to 999999 times. When all exist the last candidate is returned. An
// empty prefix drops "prefix_" from every candidate: the name itself is
// taken only when no file of that name exists, so that a file of the user's
// is never replaced (and then deleted) as a temporary file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/datime.hpp"

namespace common {

namespace {

// Something stands at the name, a link included (even one that leads
// nowhere): the name is in use.
bool exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// prefix + "_" + stamp + "_" + name, without the stamp part when there is
// no stamp and without the prefix part when there is no prefix.
std::string candidate(std::string_view prefix, std::string_view stamp, std::string_view name)
{
    std::string c;
    c.reserve(prefix.size() + stamp.size() + name.size() + 2);
    if (!prefix.empty()) c.append(prefix).push_back('_');
    if (!stamp.empty()) c.append(stamp).push_back('_');
    c.append(name);
    return c;
}

}  // namespace

void uninam(std::string_view prefix, std::string_view name, Text<300>& out, int& length)
{
    std::string cand;
    auto give = [&](const std::string& s) {
        out = s;
        length = static_cast<int>(std::min<std::size_t>(s.size(), Text<300>::size()));
    };

    cand = candidate(prefix, "", name);
    if (!exists(cand)) return give(cand);

    platform::ClockReading clock = platform::read_clock();
    std::string date = platform::date_stamp(clock);
    std::string time = platform::time_stamp(clock);
    cand = candidate(prefix, date, name);
    if (!exists(cand)) return give(cand);
    cand = candidate(prefix, date + time.substr(0, 6), name);
    if (!exists(cand)) return give(cand);
    cand = candidate(prefix, date + time, name);
    if (!exists(cand)) return give(cand);
    for (int i = 0; i < 999999; ++i) {
        clock = platform::read_clock();
        cand = candidate(prefix, platform::date_stamp(clock) + platform::time_stamp(clock), name);
        if (!exists(cand)) break;
    }
    give(cand);
}

}  // namespace common
