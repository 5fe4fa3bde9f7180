/*
 * Resets the day arrays in s.mrday to their missing codes, so that a slot not filled afterwards
 * reads as missing. Counts larger than the arrays are cut to their size, and zero or negative
 * counts change nothing.
 */
#include "skyvan/framework/days.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

int nint(float v) { return static_cast<int>(std::lround(v)); }

// The slot i is not checked against the array, unlike the count in flsdg.
void clear_sounding(State& s, int i)
{
    Day& d = s.mrday;
    d.UADY(i) = d.UAMO(i) = d.UAYR(i) = d.UAHR(i) = -9;
    for (int v = 1; v <= 6; ++v) {
        for (int l = 1; l <= Day::LEVELS; ++l) d.UAOBS(i, l, v) = UA_MISSING[static_cast<std::size_t>(v - 1)];
    }
}

void flsdg(State& s, int n)
{
    // In memory order: the sounding is the first index.
    Day& d = s.mrday;
    const int m = std::min(n, Day::SOUNDINGS);
    if (m < 1) return;
    for (int i = 1; i <= m; ++i) d.UADY(i) = d.UAMO(i) = d.UAYR(i) = d.UAHR(i) = -9;
    for (int v = 1; v <= 6; ++v) {
        const int miss = UA_MISSING[static_cast<std::size_t>(v - 1)];
        for (int l = 1; l <= Day::LEVELS; ++l) {
            // Only the first m soundings of each column are filled; later slots keep their values.
            std::fill_n(d.UAOBS.column(l, v).begin(), m, miss);
        }
    }
}

void flsfc(State& s, int n)
{
    Day& d = s.mrday;
    for (int h = 1; h <= std::min(n, Day::HOURS); ++h) {
        // The codes come from the audit settings in the state, so the reset follows whatever codes
        // are in force when it is called.
        for (int v = SF_FIRST; v <= SF_LAST; ++v) d.SFOBS(h, v) = s.qaaudit.SFMISS[QaAudit::sf(v)];
        for (int v = ALC2; v <= ALC6; ++v) d.SFOBS(h, v) = 300;
        d.SFYR(h) = d.SFMO(h) = d.SFDY(h) = d.SFHR(h) = 0;
        d.ASOSFLG[static_cast<std::size_t>(h - 1)] = 'N';
        d.MNYR(h) = d.MNMO(h) = d.MNDY(h) = d.MNHR(h) = MINUTE_DATE_MISSING;
        d.MNSPD(h) = d.MNDIR(h) = MINUTE_MISSING;
    }
}

}  // namespace skyvan
