/*
 * Moves soundings between a formatted unit and the slots of s.mrday, a sounding record first and
 * its level records after it. Writing can take both parts from a slot in one call; reading takes
 * two, since the level count from read_sounding_record tells read_levels how far to go. Both
 * directions share the two formats below, and the first status that is not ok ends the work.
 */
#include "skyvan/framework/sdgfile.hpp"

#include <array>

namespace skyvan {

namespace {

// I2.2 holds two digits, so the year must already be below 100: 2 March 1998, hour 12, gives
// 98030212, then the level count.
constexpr std::string_view SOUNDING_RECORD = "(1X,4I2.2,I5)";
constexpr std::string_view LEVEL_RECORD = "(6(1X,I6))";

}  // namespace

platform::Status write_sounding_record(State& s, int unit, int slot, int nlev)
{
    Day& d = s.mrday;
    return s.io.write(unit, SOUNDING_RECORD, {d.UAYR(slot), d.UAMO(slot), d.UADY(slot), d.UAHR(slot), nlev});
}

platform::Status write_levels(State& s, int unit, int slot, int nlev)
{
    Day& d = s.mrday;
    platform::Status st = platform::Status::ok;
    for (int l = 1; l <= nlev && platform::ok(st); ++l) {
        st = s.io.write(unit, LEVEL_RECORD,
                        {d.UAOBS(slot, l, 1), d.UAOBS(slot, l, 2), d.UAOBS(slot, l, 3), d.UAOBS(slot, l, 4),
                         d.UAOBS(slot, l, 5), d.UAOBS(slot, l, 6)});
    }
    return st;
}

platform::Status write_sounding(State& s, int unit, int slot, int nlev)
{
    const platform::Status st = write_sounding_record(s, unit, slot, nlev);
    return platform::ok(st) ? write_levels(s, unit, slot, nlev) : st;
}

platform::Status read_sounding_record(State& s, int unit, Sounding& sdg)
{
    Sounding d;
    const platform::Status st = s.io.read(unit, SOUNDING_RECORD, {d.yr, d.mo, d.dy, d.hr, d.nlev});
    if (!platform::ok(st)) return st;
    sdg = d;
    return d.nlev > Day::LEVELS ? platform::Status::bad_value : st;
}

platform::Status read_level(State& s, int unit, std::array<int, 6>& v)
{
    return s.io.read(unit, LEVEL_RECORD, {v[0], v[1], v[2], v[3], v[4], v[5]});
}

// nlev must be at most Day::LEVELS, which read_sounding_record tests beforehand.
platform::Status read_levels(State& s, int unit, int slot, int nlev, int& nread)
{
    auto& w = s.mrday.UAOBS;
    nread = 0;
    for (int l = 1; l <= nlev; ++l) {
        // Read aside first, so a level that fails leaves its UAOBS row alone; a failure at level 4
        // leaves nread at 3.
        std::array<int, 6> v{};
        const platform::Status st = read_level(s, unit, v);
        if (!platform::ok(st)) return st;
        for (int k = 1; k <= 6; ++k) w(slot, l, k) = v[static_cast<std::size_t>(k - 1)];
        nread = l;
    }
    return platform::Status::ok;
}

}  // namespace skyvan
