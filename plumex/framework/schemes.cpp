// The temporally varying schemes and the index rule of their tables; the
// background units.
#include "plumex/framework/schemes.hpp"

#include <array>
#include <utility>

#include "common/text.hpp"

namespace plumex {

Scheme decode_scheme(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, Scheme>, 13> names{{
        {"HOURLY", Scheme::none},   {"ANNUAL", Scheme::annual},   {"SEASON", Scheme::season},
        {"MONTH", Scheme::month},   {"HROFDY", Scheme::hrofdy},   {"WSPEED", Scheme::wspeed},
        {"SEASHR", Scheme::seashr}, {"HRDOW", Scheme::hrdow},     {"HRDOW7", Scheme::hrdow7},
        {"SHRDOW", Scheme::shrdow}, {"SHRDOW7", Scheme::shrdow7}, {"MHRDOW", Scheme::mhrdow},
        {"MHRDOW7", Scheme::mhrdow7},
    }};
    // Only trailing blanks are dropped; the rest must match a whole word in upper case, so HRDOW
    // is never taken for HRDOW7.
    const std::string_view t = common::trimr(text);
    if (t.empty()) return Scheme::none;
    for (const auto& [name, scheme] : names) {
        if (t == name) return scheme;
    }
    return Scheme::other;
}

int scheme_values(Scheme scheme)
{
    // Each size is the product of the scheme's keys: 96 is 4 seasons by 24 hours, 288 is that by 3
    // kinds of day, and 2016 is 12 months by 24 hours by 7 days. The strides in scheme_index must
    // agree with these sizes.
    switch (scheme) {
    case Scheme::annual: return 1;
    case Scheme::season: return 4;
    case Scheme::month: return 12;
    case Scheme::hrofdy: return 24;
    case Scheme::wspeed: return 6;
    case Scheme::seashr: return 96;
    case Scheme::hrdow: return 72;
    case Scheme::hrdow7: return 168;
    case Scheme::shrdow: return 288;
    case Scheme::shrdow7: return 672;
    case Scheme::mhrdow: return 864;
    case Scheme::mhrdow7: return 2016;
    case Scheme::none:
    case Scheme::other: break;
    }
    return 0;
}

bool by_day_of_week(Scheme scheme)
{
    // A new scheme keyed by day has to be added here, since the default answers false.
    switch (scheme) {
    case Scheme::hrdow:
    case Scheme::hrdow7:
    case Scheme::shrdow:
    case Scheme::shrdow7:
    case Scheme::mhrdow:
    case Scheme::mhrdow7: return true;
    default: return false;
    }
}

int scheme_index(Scheme scheme, const Met& m)
{
    // The hour stays counted from 1 while the outer keys are shifted to start at 0, so the first
    // entry gets index 1.
    const int hour = m.IHOUR, seas = m.ISEAS - 1, month = m.IMONTH - 1;
    const int dow = m.IDAY_OF_WEEK - 1, dow7 = m.IDAY_OF_WEEK7 - 1;
    switch (scheme) {
    case Scheme::annual: return 1;
    case Scheme::season: return m.ISEAS;
    case Scheme::month: return m.IMONTH;
    case Scheme::hrofdy: return hour;
    case Scheme::wspeed: return m.IUCAT;
    case Scheme::seashr: return seas * 24 + hour;
    case Scheme::hrdow: return dow * 24 + hour;
    case Scheme::hrdow7: return dow7 * 24 + hour;
    // Day 2, season 3, hour 5 gives 1 * 96 + 2 * 24 + 5 = 149; day 3, season 4, hour 24 gives 288,
    // the last entry.
    case Scheme::shrdow: return dow * 96 + seas * 24 + hour;
    case Scheme::shrdow7: return dow7 * 96 + seas * 24 + hour;
    case Scheme::mhrdow: return dow * 288 + month * 24 + hour;
    case Scheme::mhrdow7: return dow7 * 288 + month * 24 + hour;
    case Scheme::none:
    case Scheme::other: break;
    }
    return 0;
}

void decode_bgunits(State& s)
{
    Background& bg = s.bg;
    const Text<8>& p = s.opt.POLLUT;
    const bool ppb = bg.BACKUNITS == "PPB", ppm = bg.BACKUNITS == "PPM";
    // Both factors start at 1, so a repeated call keeps nothing from an earlier unit and an
    // unlisted pair leaves values unchanged.
    bg.BGDIV = bg.BGMUL = 1.0;
    if (p == "NO2") {
        if (ppb) bg.BGDIV = 0.5319;
        // The PPM divisor is a thousandth of the PPB one, so the same number in PPM comes out a
        // thousand times larger.
        if (ppm) bg.BGDIV = 0.0005319;
    } else if (p == "SO2") {
        if (ppb) bg.BGDIV = 0.3823;
        if (ppm) bg.BGDIV = 0.0003823;
    } else if (p == "CO") {
        if (ppb) bg.BGMUL = 1.144;
        if (ppm) bg.BGMUL = 1144.0;
    }
}

void decode_schemes(State& s)
{
    Sources& src = s.src;
    src.QSCHEME.release();
    // QSCHEME takes its length from QFLAG, or 0 without one; the loop's second bound then keeps it
    // inside both arrays even if NUMSRC is larger.
    src.QSCHEME.allocate({src.QFLAG.allocated() ? src.QFLAG.extent(1) : 0});
    for (int i = 1; i <= src.NUMSRC && i <= static_cast<int>(src.QSCHEME.size()); ++i) {
        src.QSCHEME(i) = decode_scheme(src.QFLAG(i).view());
    }
    for (std::size_t k = 0; k < s.bg.BFLAG.size(); ++k) s.bg.BSCHEME[k] = decode_scheme(s.bg.BFLAG[k].view());
    decode_bgunits(s);
}

}  // namespace plumex
