// Short excerpts of the two raw sounding formats, written field by field
// to their published layouts (no archive of either format is at hand):
//   - TD-6201: a logical record of station (columns 1-8), date and hour in
//     GMT (22-29), level count (30-32) and levels of 36 columns from
//     column 33 (pressure in tenths of mb 6-10, height 11-16, temperature
//     in tenths of deg C 17-20, relative humidity 21-23, direction 24-26,
//     speed 27-29); fixed blocks of 2876-character records or variable
//     blocks of records led by their length (I4, counting itself);
//   - FSL: a group of line 1 (type 254, hour, day, month name, year), line
//     2 (WBAN in columns 10-14, WMO 17-21), line 3 (line count of the
//     group in 29-35), line 4 (wind unit in 48-49) and one 7I7 line a
//     level (type, pressure, height, temperature, dew point, direction,
//     speed).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace skyvan_test {

struct Level6201 {
    int p = 0, h = 0, t = 0, rh = 0, wd = 0, ws = 0;
};

// A TD-6201 logical record; count is the level count written in columns
// 30-32 (the number of levels when negative); length 0 leaves the record
// at its levels' end, else it is blank-padded to length.
inline std::string td6201(const std::string& station, int yr, int mo, int dy, int hr, const std::vector<Level6201>& levels,
                          int count = -1, std::size_t length = 2876)
{
    char head[40];
    std::snprintf(head, sizeof head, "%-8.8s%13s%02d%02d%02d%02d%3d", station.c_str(), "", yr, mo, dy, hr,
                  count < 0 ? static_cast<int>(levels.size()) : count);
    std::string rec(head);
    for (const Level6201& l : levels) {
        char lv[48];
        std::snprintf(lv, sizeof lv, "%5s%5d%6d%4d%3d%3d%3d%7s", "", l.p, l.h, l.t, l.rh, l.wd, l.ws, "");
        rec += lv;
    }
    if (length > rec.size()) rec.resize(length, ' ');
    return rec;
}

// A variable block of records, each led by its length.
inline std::string vb_block(const std::vector<std::string>& records)
{
    std::string block;
    for (const std::string& r : records) {
        char len[8];
        std::snprintf(len, sizeof len, "%4d", static_cast<int>(r.size() + 4));
        block += len + r;
    }
    return block;
}

struct LevelFsl {
    int type = 0, p = 0, h = 0, t = 0, td = 0, wd = 0, ws = 0;
};

// An FSL group of the WBAN station at hour (GMT), day, month name and
// four-digit year, wind unit "kt" or "ms".
inline std::string fsl_group(const std::string& wban, int hour, int day, const std::string& month, int year,
                             const std::string& unit, const std::vector<LevelFsl>& levels, int type = 254)
{
    char buf[128];
    std::string g;
    std::snprintf(buf, sizeof buf, "%7d%7d%7d%6s%3s%8d\n", type, hour, day, "", month.c_str(), year);
    g += buf;
    std::snprintf(buf, sizeof buf, "%9s%5s%2s%5s %6.2f %6.2f\n", "", wban.c_str(), "", "72201", 24.55, 81.75);
    g += buf;
    std::snprintf(buf, sizeof buf, "%28s%7d\n", "", static_cast<int>(levels.size() + 4));
    g += buf;
    std::snprintf(buf, sizeof buf, "%47s%2s\n", "", unit.c_str());
    g += buf;
    for (const LevelFsl& l : levels) {
        std::snprintf(buf, sizeof buf, "%7d%7d%7d%7d%7d%7d%7d\n", l.type, l.p, l.h, l.t, l.td, l.wd, l.ws);
        g += buf;
    }
    return g;
}

}  // namespace skyvan_test
