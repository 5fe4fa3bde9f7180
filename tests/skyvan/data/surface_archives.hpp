// Short excerpts of the card-image and element surface archives, written
// to their published layouts (no archive of any of them is at hand):
//   - CD-144, 80 columns an hour: station 1-5, year 6-7, month 8-9, day
//     10-11, hour 12-13, ceiling 14-16 (overpunch positions 1-3; "X" in 14
//     unlimited), present weather 24-31, sea-level pressure 32-35 (tenths
//     of mb less 10000 below 800), dew point 36-38 (36 an overpunch),
//     wind direction 39-40 (tens of degrees), wind speed 41-42 (41 an
//     overpunch, knots), station pressure 43-46 (hundredths of inches),
//     temperature 47-49 (47 an overpunch: a digit the hundreds, "-" or
//     "X" the sign, a letter below -100), wet bulb 50-52, humidity 53-55,
//     total sky cover 56 and opaque cover 79 (overpunch positions 12, 35);
//   - VOKSA, 28 columns an hour: station, date and hour as CD-144 (1-13),
//     ceiling 14-16, wind direction 17-18, wind speed 19-21 (knots),
//     temperature 22-24 (deg F), total sky cover 25-26, opaque 27-28;
//   - TD-3280, one element of one day a record: station 7-11, element
//     12-15, units 16-17, year 18-21, month 22-23, ASOS flag 24, day
//     26-27, count of values 28-30, then value groups of 12 columns from
//     31: hour (2), 2 blanks, value (6), flag (1), 1 blank. Fixed blocks of
//     318-column records, or variable blocks of records led by their
//     length (4 columns, counting themselves).
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace skyvan_test {

// A record of width columns, blank but for the texts placed at their
// first columns (from 1).
inline std::string columns(std::size_t width, const std::vector<std::pair<int, std::string>>& at)
{
    std::string rec(width, ' ');
    for (const auto& [col, text] : at) {
        const auto from = static_cast<std::size_t>(col - 1);
        if (rec.size() < from + text.size()) rec.resize(from + text.size(), ' ');
        rec.replace(from, text.size(), text);
    }
    return rec;
}

// Station, date and hour of CD-144 and VOKSA (columns 1-13).
inline std::string card_date(const std::string& station, int yr, int mo, int dy, int hr)
{
    char d[16];
    std::snprintf(d, sizeof d, "%-5.5s%02d%02d%02d%02d", station.c_str(), yr, mo, dy, hr);
    return d;
}

// A CD-144 hour with the fields at their columns.
inline std::string cd144(const std::string& station, int yr, int mo, int dy, int hr,
                         std::vector<std::pair<int, std::string>> at = {})
{
    at.insert(at.begin(), {1, card_date(station, yr, mo, dy, hr)});
    return columns(80, at);
}

// A VOKSA hour: ceiling, direction, speed, temperature, total and opaque
// cover as their column texts.
inline std::string voksa(const std::string& station, int yr, int mo, int dy, int hr, const std::string& ceiling,
                         const std::string& wdir, const std::string& wspd, const std::string& temp,
                         const std::string& total, const std::string& opaque)
{
    return columns(28, {{1, card_date(station, yr, mo, dy, hr)},
                        {14, ceiling},
                        {17, wdir},
                        {19, wspd},
                        {22, temp},
                        {25, total},
                        {27, opaque}});
}

// One value of a TD-3280 record.
struct Value3280 {
    int hour = 0, value = 0;
    char flag = ' ';
};

// A TD-3280 record of station, element and day; count is the number of
// values written in columns 28-30 (the values' number when negative);
// width 0 leaves it at its groups' end.
inline std::string td3280(const std::string& station, const std::string& element, int year, int mo, int dy,
                          const std::vector<Value3280>& values, char asos = ' ', int count = -1, std::size_t width = 318)
{
    char head[40];
    std::snprintf(head, sizeof head, "HLY   %-5.5s%-4.4s  %04d%02d%c %02d%03d", station.c_str(), element.c_str(), year, mo,
                  asos, dy, count < 0 ? static_cast<int>(values.size()) : count);
    std::string rec(head);
    for (const Value3280& v : values) {
        char g[16];
        std::snprintf(g, sizeof g, "%02d  %06d%c ", v.hour, v.value, v.flag);
        rec += g;
    }
    if (width > rec.size()) rec.resize(width, ' ');
    return rec;
}

// Records packed n to a line (fixed blocks), one line a block.
inline std::string fixed_blocks(const std::vector<std::string>& records, std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < records.size(); ++i) {
        text += records[i];
        if ((i + 1) % n == 0 || i + 1 == records.size()) text += '\n';
    }
    return text;
}

// Records in variable blocks of up to n records, each led by its length.
inline std::string variable_blocks(const std::vector<std::string>& records, std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < records.size(); ++i) {
        char len[8];
        std::snprintf(len, sizeof len, "%04d", static_cast<int>(records[i].size() + 4));
        text += len + records[i];
        if ((i + 1) % n == 0 || i + 1 == records.size()) text += '\n';
    }
    return text;
}

}  // namespace skyvan_test
