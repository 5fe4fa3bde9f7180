// OBS/HOUR, THRESHOLD, DELTA_TEMP and OSHEIGHTS: how the observations were
// sampled and where on the tower.
#include <array>
#include <cmath>
#include <string>

#include "skyvan/framework/record.hpp"
#include "skyvan/onsite/cards.hpp"

namespace skyvan {

namespace {

// A field's text of up to 8 characters read as a real; false when it does
// not read (value unchanged).
bool real_field(State& s, const std::string& text, float& value)
{
    float v = 0.0F;
    int iost = 0;
    readrl(s, text, 8, v, iost);
    if (iost != 0) return false;
    value = v;
    return true;
}

}  // namespace

// NFLD counts the keyword itself, so exactly 2 means the keyword and one value. The result is 2
// for an accepted record and 1 for a refused one, as in the other card routines here.
int avgcrd(State& s, int kount, std::string_view, int, int)
{
    Onsite& o = s.onsite;
    const Report report{s, kount, "AVGCRD  ", ONSITE};
    if (s.card.NFLD < 2) {
        report("E04", "(' Too few fields on ''OBS/HOUR'' keyword!')");
        return 1;
    }
    if (s.card.NFLD > 2) {
        report("E04", "(' Too many fields on ''OBS/HOUR'' keyword!')");
        return 1;
    }
    std::string text;
    if (!word(s, 2, kount, s.card.RUNST1, 1, 2, 1, "OBS/HOUR", text)) {
        report("E07", "( ' ERROR FROM S.GETWRD: OBS/HOUR')");
        return 1;
    }
    // The number goes straight into OSAVG, so one refused by the two tests below stays there;
    // OSMIN is then not updated.
    if (!read_as(s, text, "( I2 )", o.OSAVG)) {
        report("E06", "( ' Error dedcoding OBS/HOUR field:', A2)", {std::string_view(text)});
        return 1;
    }
    if (o.OSAVG < 1 || o.OSAVG > 12) {
        report("E06", "( ' Invalid number of OBS/HOUR: ',I3,'; must be between 1 & 12, inclusive')", {o.OSAVG});
        return 1;
    }
    // Keeps the sampling interval a whole number of minutes: 1, 2, 3, 4, 5, 6, 10 and 12 pass,
    // while 8 is refused because 60 % 8 is 4.
    if (60 % o.OSAVG != 0) {
        report("E06", "( ' Invalid number of OBS/HOUR: ',I3,'; must be evenly divisible into 60.')", {o.OSAVG});
        return 1;
    }
    // Half of OSAVG rounded up by integer division: 12 gives 13 / 2 = 6, 5 gives 3 and 1 gives 1,
    // so OSMIN is at least 1.
    o.OSMIN = (o.OSAVG + 1) / 2;
    return 2;
}

int clmcrd(State& s, int kount, std::string_view, int, int)
{
    Onsite& o = s.onsite;
    const Report report{s, kount, "CLMCRD  ", ONSITE};
    if (s.card.NFLD < 2) {
        report("E04", "(' Too few fields on ''ONSITE THRESHOLD'' keyword')");
        return 1;
    }
    if (s.card.NFLD > 2) {
        report("E04", "(' Too many fields on ''ONSITE THRESHOLD'' keyword')");
        return 1;
    }
    // A field error is kept here and does not return at once: the limit tests below still run,
    // then on the threshold OSCALM held before this record.
    int istat = 2;
    std::string text;
    if (!word(s, 2, kount, s.card.RUNST1, 1, 8, 1, "THRESHLD", text)) {
        report("E07", "( ' ERROR FROM S.GETWRD: ONSITE THRESHOLD WIND SPEED')");
        istat = 1;
    } else if (!real_field(s, text, o.OSCALM)) {
        report("E06", "( ' ERROR: READING ONSITE THRESHOLD WIND SPEED ',A8)", {std::string_view(text)});
        istat = 1;
    }
    if (o.OSCALM < 0.0F) {
        report("E06", "(' ERROR: NEGATIVE ONSITE THRESHOLD WIND SPEED ',F6.2)", {o.OSCALM});
        return 1;
    }
    if (o.OSCALM > 1.0F) {
        report("E06", "(' ERROR:ONSITE THRESHOLD WIND EXCEEDS 1.0 m/s:',F6.2)", {o.OSCALM});
        return 1;
    }
    // A threshold of 0.7 gives the warning and still counts as accepted; 0.5 passes silently, and
    // exactly 1.0 is accepted with the warning.
    if (o.OSCALM > 0.5F) report("W06", "(' WARNING: ONSITE THRESHOLD WIND EXCEEDS 0.5 m/s:',F6.2)", {o.OSCALM});
    return istat;
}

// Takes a pair index, then a lower and an upper height. Field errors gather in istat so that one
// pass reports them all; the heights are compared only when all three fields have been read.
int dtcrd(State& s, int kount, std::string_view, int, int)
{
    Onsite& o = s.onsite;
    const Report report{s, kount, " DTCRD  ", ONSITE};
    constexpr std::string_view label = " D-TEMP ";
    const int nfld = s.card.NFLD;
    if (nfld < 4) {
        report("E04", "(' Too few fields for ''DELTA_TEMP'' keyword: ',I3)", {nfld});
        return 1;
    }
    if (nfld > 4) {
        report("E04", "(' Too many fields for ''DELTA_TEMP'' keyword: ',I3)", {nfld});
        return 1;
    }
    int istat = 2;
    std::string text;
    int index = 0;
    if (!word(s, 2, kount, s.card.RUNST1, 1, 1, 1, label, text)) {
        report("E07", "( ' ERROR FROM S.GETWRD: DELTA_TEMP LEVEL')");
        istat = 1;
    } else if (!read_as(s, text, "(I1)", index)) {
        report("E06", "( ' Error decoding level index on DELTA_TEMP ','keyword: ', A1)", {std::string_view(text)});
        istat = 1;
    } else if (index < 1 || index > Onsite::MAXDT) {
        // There are three pairs: a record for another is refused whole.
        report("E06", "(' DELTA_TEMP level index must be 1 to 3: ',A1)", {std::string_view(text)});
        istat = 1;
    }
    // The two heights, kept only for a pair that exists.
    std::array<float, 2> h{};
    const std::array<std::string_view, 2> no_field = {"(' ERROR FROM S.GETWRD: DELTA_T 1st HEIGHT')",
                                                      "(' ERROR FROM S.GETWRD: DELTA_T 2nd HEIGHT')"};
    const std::array<std::string_view, 2> no_number = {
        "(' Error decodeing DELTA_TEMP height #1 (',A8,') for level index: ',I2)",
        "(' Error decodeing DELTA_TEMP height #2 (',A8,') for level index: ',I2)"};
    // Taken before the heights are read, since a bad height also sets istat to 1 and would hide
    // that the index was good.
    const bool pair_exists = istat == 2;
    // Index 3 gives slot 2. Without a valid index the slot is 0, so that index - 1 cannot become a
    // huge unsigned subscript; nothing is then stored.
    const auto slot = static_cast<std::size_t>(pair_exists ? index - 1 : 0);
    // Starting from the stored heights means that a height that does not read is written back
    // unchanged.
    if (pair_exists) h = {o.OSLL[slot], o.OSUL[slot]};
    for (std::size_t k = 0; k < 2; ++k) {
        if (!word(s, static_cast<int>(k) + 3, kount, s.card.RUNST1, 1, 8, 1, label, text)) {
            report("E07", no_field[k]);
            istat = 1;
        } else if (!real_field(s, text, h[k])) {
            report("E06", no_number[k], {std::string_view(text), index});
            istat = 1;
        }
    }
    if (pair_exists) {
        o.OSLL[slot] = h[0];
        o.OSUL[slot] = h[1];
    }
    if (istat == 1) return 1;
    const float lower = h[0], upper = h[1];
    // Heights 2.0 and 10.0 pass; 10.0 and 2.0 fail on their order, and 2.00 with 2.05 fails
    // because the two must differ by at least 0.1.
    if (lower < upper && lower > 0.0F && upper > 0.0F && std::fabs(upper - lower) >= 0.1F) return 2;
    report("E06", "(' DELTA_TEMP ',I1,' height errors: ',2F8.3 )", {index, lower, upper});
    return 1;
}

int hgtcrd(State& s, int kount, std::string_view, int, int)
{
    Onsite& o = s.onsite;
    const Report report{s, kount, "HGTCRD  ", ONSITE};
    if (s.card.NFLD < 2) {
        report("E04", "(' Too few fields on ''OSHEIGHTS'' keyword.')");
        return 1;
    }
    const int k = s.card.NFLD - 1;
    // Heights add up over repeated records. With NLEV at 3, a record of three more makes k 3 and
    // NLEV 6, and the loop fills OSHT subscripts 3, 4 and 5.
    o.NLEV += k;
    if (o.NLEV > Onsite::MAXLEV) {
        report("E06", "(' Number of OSHEIGHTS (',I2,') exceeds MAX allowed:',I3)", {o.NLEV, Onsite::MAXLEV});
        o.NLEV -= k;  // the levels stay those of the records before
        return 1;
    }
    // A height that fails does not end the loop, so each bad one gets its own message; its OSHT
    // entry keeps its value and NLEV still counts it.
    int istat = 2;
    for (int i = 1; i <= k; ++i) {
        std::string text;
        if (!word(s, i + 1, kount, s.card.RUNST1, 1, 8, 2, "OSHEIGHT", text)) {
            report("E07", "(' ERROR FROM S.GETWRD: ONSITE HEIGHT # ',I2)", {i});
            istat = 1;
        } else if (!real_field(s, text, o.OSHT[static_cast<std::size_t>(o.NLEV - k + i - 1)])) {
            report("E06", "(' ERROR DECODING HEIGHT # ',I2,': ',A8)", {i, std::string_view(text)});
            istat = 1;
        }
    }
    return istat;
}

}  // namespace skyvan
