// Short excerpts of the two text surface archives whose header names the
// variables, written field by field to their published layouts (no
// archive of either format is at hand):
//   - HUSWO: a header line of blank-delimited fields (station, date, then
//     the variable numbers 3-20 in file order) and one line an hour:
//     WBAN in columns 1-5, the ASOS indicator in 6, year 7-10, month
//     11-12, day 13-14, hour 15-16, then each variable right-justified in
//     its width after its leading blank (none before 6, opaque sky cover;
//     a trailing blank after 7, 10 and 18): widths 4, 4 (3, 4), 2, 2 (5,
//     6, sky cover), 5, 5, 3, 4, 3, 4, 6, 5, 8, 5, 5, 5, 4, 3 (7 dry bulb
//     to 20); the three ASOS cloud layers (16-18) hold a 2-digit coverage
//     code and a 3-digit height, the precipitation (19) three columns of
//     amount in mm and a flag;
//   - SAMSON: header line 1 with "~", the WBAN in columns 2-6 and the
//     elevation in metres in 56-59; header line 2 "~YR MO DA HR I" and the
//     variable numbers; one line an hour of year, month, day and hour in
//     3 columns each, a blank, the observation indicator, a blank, then
//     each variable in its width followed by one blank (widths 4, 4, 7,
//     7, 7 for 1-5, 2, 2, 5, 5, 3, 4, 3, 5, 6, 6, 9 for 6-16, 4, 6, 4, 3
//     for 17-20 and 7 for 21, the hourly precipitation in hundredths of an
//     inch with its flag in the last column).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace skyvan_test {

// HUSWO: the width of variable v (3-20) with its leading and trailing
// blanks.
struct HuswoWidth {
    int lead, width, trail;
};
inline HuswoWidth huswo_width(int v)
{
    static const std::map<int, HuswoWidth> w = {
        {3, {1, 4, 0}},  {4, {1, 4, 0}},  {5, {1, 2, 0}},  {6, {0, 2, 0}},  {7, {1, 5, 1}},  {8, {1, 5, 0}},
        {9, {1, 3, 0}},  {10, {1, 4, 1}}, {11, {1, 3, 0}}, {12, {1, 4, 0}}, {13, {1, 6, 0}}, {14, {1, 5, 0}},
        {15, {1, 8, 0}}, {16, {1, 5, 0}}, {17, {1, 5, 0}}, {18, {1, 5, 1}}, {19, {1, 4, 0}}, {20, {1, 3, 0}}};
    return w.at(v);
}

// The HUSWO variables 3-20 in their usual order.
inline std::vector<int> huswo_all()
{
    std::vector<int> v;
    for (int i = 3; i <= 20; ++i) v.push_back(i);
    return v;
}

// A HUSWO header line naming vars.
inline std::string huswo_header(const std::vector<int>& vars)
{
    std::string h = "WBAN YYYYMMDDHH";
    for (int v : vars) {
        h += ' ';
        h += std::to_string(v);
    }
    return h;
}

// An hour of HUSWO: the values by variable number, as text (a variable
// not given is written with its missing code; 15 blank and 16-18
// "99999").
struct HuswoHour {
    std::string wban = "94849";
    char indicator = ' ';
    int yr = 1993, mo = 1, dy = 1, hr = 1;
    std::map<int, std::string> values;
};

inline std::string huswo_missing(int v)
{
    static const std::map<int, std::string> m = {
        {3, "9999"},  {4, "9999"},   {5, "99"},    {6, "99"},     {7, "999.9"}, {8, "999.9"},
        {9, "999"},   {10, "9999"},  {11, "999"},  {12, "99.9"},  {13, "9999.9"}, {14, "99999"},
        {15, ""},     {16, "99999"}, {17, "99999"}, {18, "99999"}, {19, "000 "}, {20, "999"}};
    return m.at(v);
}

// The line of hour h under the header's vars.
inline std::string huswo_line(const HuswoHour& h, const std::vector<int>& vars)
{
    char head[32];
    std::snprintf(head, sizeof head, "%5.5s%c%04d%02d%02d%02d", h.wban.c_str(), h.indicator, h.yr, h.mo, h.dy, h.hr);
    std::string line = head;
    for (int v : vars) {
        const HuswoWidth w = huswo_width(v);
        const auto it = h.values.find(v);
        const std::string value = it == h.values.end() ? huswo_missing(v) : it->second;
        line += std::string(static_cast<std::size_t>(w.lead), ' ');
        line += std::string(static_cast<std::size_t>(w.width) - std::min<std::size_t>(value.size(), static_cast<std::size_t>(w.width)), ' ') +
                value.substr(0, static_cast<std::size_t>(w.width));
        line += std::string(static_cast<std::size_t>(w.trail), ' ');
    }
    return line + std::string(140 - std::min<std::size_t>(line.size(), 140), ' ');
}

// SAMSON: the width of variable v (1-21).
inline int samson_width(int v)
{
    static const int w[] = {0, 4, 4, 7, 7, 7, 2, 2, 5, 5, 3, 4, 3, 5, 6, 6, 9, 4, 6, 4, 3, 7};
    return w[v];
}

// SAMSON header line 1 of station wban with the elevation text elev (4
// columns, blank for none).
inline std::string samson_header1(const std::string& wban, const std::string& elev)
{
    char h[80];
    std::snprintf(h, sizeof h, "~%5.5s %-20.20s %-2.2s %3d  N41 59  W 87 54  %4.4s", wban.c_str(), "CHICAGO", "IL", -6,
                  elev.c_str());
    std::string line = h;
    line.resize(55, ' ');
    return line + elev.substr(0, 4);
}

// SAMSON header line 2 naming vars.
inline std::string samson_header2(const std::vector<int>& vars)
{
    std::string h = "~YR MO DA HR I";
    for (int v : vars) {
        h += "    ";
        h += std::to_string(v);
    }
    return h;
}

// An hour of SAMSON: the values by variable number, as text,
// right-justified in their widths (the precipitation: amount and flag as
// one 7-column text); a variable not given is written as 9s (the
// precipitation as none, 0 with a blank flag).
struct SamsonHour {
    int yr = 61, mo = 1, dy = 1, hr = 1;
    char indicator = '0';
    std::map<int, std::string> values;
};

inline std::string samson_line(const SamsonHour& h, const std::vector<int>& vars)
{
    char head[32];
    std::snprintf(head, sizeof head, "%3d%3d%3d%3d %c ", h.yr, h.mo, h.dy, h.hr, h.indicator);
    std::string line = head;
    for (int v : vars) {
        const std::size_t w = static_cast<std::size_t>(samson_width(v));
        const auto it = h.values.find(v);
        const std::string value = it != h.values.end() ? it->second : v == 21 ? "     0 " : std::string(w, '9');
        line += std::string(w - std::min(value.size(), w), ' ') + value.substr(0, w) + " ";
    }
    return line;
}

}  // namespace skyvan_test
