/*
 * Builds two tables of albedo, Bowen ratio and roughness by month and wind sector from input
 * records, and reads an hour's values back from them by wind direction. One set of routines serves
 * both tables, with a Twin choosing the table and the wording of the messages. The records depend
 * on order: the frequency record sets the period type and the number of sectors, and sector and
 * characteristics records are refused until it has been accepted. Characteristics are spread over
 * the months of their period when stored, so the hourly lookup needs just the month and the first
 * sector that holds the direction.
 */
#include "skyvan/metprep/sfchar.hpp"

#include <string>
#include <type_traits>

#include "common/date_key.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/record.hpp"

namespace skyvan {

namespace {

// What tells the secondary set's routines from the primary ones outside
// them: their names, keywords, field labels and the words of their texts.
struct Twin {
    // Besides choosing the table, this turns on the record-order check in site_char and limits
    // lookup to the roughness length.
    bool secondary;
    std::string_view sfccrd, seccrd, chrcrd, sfcch;
    std::string_view freq_sect, sector, site_char;  // keyword names
    std::string_view freq_label, nwds_label, sect_label, stop_label;
    std::string_view caps;  // "PRIMARY"
    std::string_view set_sector;  // "primary SECTOR"
    std::string_view sector_index;  // "SECTOR index ("
    std::string_view set_sectors;  // "primary SECTORs"
    std::string_view set_site_char;  // "primary SITE_CHAR"
    std::string_view no_sector;  // the E77 text
};

constexpr Twin PRIMARY{false, "SFCCRD", "SECCRD", "CHRCRD", " SFCCH",
                       "FREQ_SECT", "SECTOR", "SITE_CHAR",
                       "SFC-FREQ", "OSNWDS", "SECT-ID", "WDSTOP",
                       "PRIMARY", "primary SECTOR", " SECTOR index (", "primary SECTORs", "primary SITE_CHAR",
                       " Cannot determine wind direction sector for HR: "};
constexpr Twin SECONDARY{true, "SFCCRD2", "SECCRD2", "CHRCRD2", " SFCCH2",
                         "FREQ_SECT2", "SECTOR2", "SITE_CHAR2",
                         "SFCFREQ2", "OSNWDS2", "SECT2-ID", "WDEND",
                         "SECONDARY", "secondary SECTOR2", " SECTOR2 index (", "secondary SECTORs",
                         "secondary SITE_CHAR2",
                         " Cannot determine SECONDARY wind direction sector for HR: "};

SfcCharSet& set_of(State& s, const Twin& w) { return w.secondary ? s.sfchar.secondary : s.sfchar.primary; }

std::string cat(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {})
{
    std::string t(a);
    return t.append(b).append(c).append(d);
}

// The months that period iper of frequency osfreq covers.
template <typename F>
void for_months(int osfreq, int iper, F f)
{
    // Seasons begin in December, March, June and September. Season 1 steps through 12, 1 and 2,
    // the modulo carrying it over the year's end. A frequency of 0 or 1 covers no month, so
    // nothing is called.
    if (osfreq == 2) {
        f(iper);
    } else if (osfreq == 3) {
        static constexpr int FIRST[4] = {12, 3, 6, 9};
        for (int k = 0; k < 3; ++k) f((FIRST[iper - 1] + k - 1) % 12 + 1);
    } else if (osfreq == 4) {
        for (int m = 1; m <= 12; ++m) f(m);
    }
}

// OSFREQ carries the outcome to later records: 0 means no frequency record was taken, 1 that one
// was refused, and 2 to 4 name monthly, seasonal and annual periods. frequency_usable words its
// message by this difference.
void freq_sect(State& s, const Twin& w, int kount, std::string_view card, int& istat)
{
    const Report report{s, kount, w.sfccrd};
    SfcCharSet& c = set_of(s, w);
    istat = 0;
    c.OSFREQ = 0;
    if (!count_fits(report, s.card.NFLD, 3, 3, w.freq_sect)) {
        c.OSFREQ = 1;
        istat = 1;
        return;
    }
    // A new frequency record starts the sectors afresh: earlier bounds and counts must not mix
    // with the new number of sectors.
    c.oswds.fill(0.0F);
    c.OSNWDS = 0;
    c.OSNSEC = 0;
    std::string text;
    if (!word(s, 2, kount, card, 6, 8, 2, w.freq_label, text)) {
        report("E07", "(A)", {cat(" ERROR FROM S.GETWRD: ", w.caps, " SFC CHAR FREQUENCY")});
        istat = 1;
        return;
    }
    const std::string_view head = std::string_view(text).substr(0, 3);
    // An unknown period does not end the routine at once, so the sector count is still checked and
    // one record can report both errors.
    bool known = true;
    if (head == "MON") {
        c.OSFREQ = 2;
        c.OSNFRQ = 12;
    } else if (head == "SEA") {
        c.OSFREQ = 3;
        c.OSNFRQ = 4;
    } else if (head == "ANN") {
        c.OSFREQ = 4;
        c.OSNFRQ = 1;
    } else {
        report("E06", "(A,A8)", {cat(" Unknown frequency specified on '", w.freq_sect, "' keyword: "), text});
        istat = 1;
        known = false;
    }
    if (!word(s, 3, kount, card, 1, 2, 1, w.nwds_label, text)) {
        report("E07", "(A)", {cat(" ERROR FROM S.GETWRD: # ", w.caps, " WIND SECTORS")});
        istat = 1;
        return;
    }
    int n = 0;
    const bool read = read_as(s, text, "( I2 )", n);
    // The upper limit is the room in the set's arrays. Later records check their sector index
    // against the accepted count, so this test also bounds their indexing.
    if (!read || n < 1 || n > SfcCharSet::SECTORS) {
        if (!read) {
            report("E06", "(A,A2)", {cat(" Error decoding # of wind sectors specified on '", w.freq_sect, "' keyword: "), text});
        } else {
            report("E06", "(A,I2)", {cat(" Invalid # of wind sectors specified on '", w.freq_sect, "': "), n});
        }
        istat = 1;
        c.OSFREQ = 1;
        c.OSNWDS = 0;
        return;
    }
    // The count was good but the period was not. The set is marked refused here, and istat is
    // already 1.
    if (!known) {
        c.OSFREQ = 1;
        c.OSNWDS = 0;
        return;
    }
    c.OSNWDS = n;
    istat = 2;
}

// The FREQ_SECT check of a SECTOR or SITE_CHAR record; false when the
// set has no usable FREQ_SECT (message written, the set's sectors cleared).
bool frequency_usable(const Report& report, const Twin& w, SfcCharSet& c, std::string_view keyword,
                      std::string_view in_error)
{
    if (c.OSFREQ == 0) {
        report("E15", "(A)", {cat(" Missing or misplaced '", w.freq_sect, "' keyword; '",
                                  cat(w.freq_sect, "' must appear before '", keyword, "'."))});
    } else if (c.OSFREQ == 1) {
        report("E15", "(A)", {std::string(in_error)});
    } else {
        return true;
    }
    // With no sectors left, lookup finds none for the hour and reports the direction as
    // undetermined.
    c.OSNWDS = 0;
    return false;
}

void sector(State& s, const Twin& w, int kount, std::string_view card, int& istat)
{
    const Report report{s, kount, w.seccrd};
    SfcCharSet& c = set_of(s, w);
    istat = 0;
    if (!count_fits(report, s.card.NFLD, 4, 4, w.sector)) {
        istat = 1;
        return;
    }
    if (!frequency_usable(report, w, c, w.sector, cat(" Error on '", w.freq_sect, "' keyword"))) {
        istat = 1;
        return;
    }
    // A failure sticks: once istat is 1 a later good field cannot raise it to 2. The remaining
    // fields are still read, so their errors are reported as well.
    const auto good = [&istat] {
        if (istat != 1) istat = 2;
    };
    std::string text;
    int index = 0;
    if (!word(s, 2, kount, card, 1, 2, 1, w.sect_label, text)) {
        report("E07", "(A)", {cat(" ERROR FROM S.GETWRD: ", w.caps, " WIND SECTOR INDEX")});
        istat = 1;
    } else if (!read_as(s, text, "( I2 )", index)) {
        report("E06", "(A,A2)", {cat(" Error decoding ", w.set_sector, " index: "), text});
        istat = 1;
    } else if (index < 1 || index > c.OSNWDS) {
        report("E06", "(A,I3,A,I3,A)", {std::string(w.sector_index), index,
                                        cat(") > number of ", w.set_sectors, " allowed ("), c.OSNWDS, ")"});
        istat = 1;
    } else {
        good();
    }
    // The sector's start (field 3, "LOWER") or end (field 4, "UPPER").
    const auto bound = [&](int ifld, std::string_view label, std::string_view which, std::string& text, float& value) {
        int iost = 0;
        if (!word(s, ifld, kount, card, 1, 8, 1, label, text)) {
            report("E07", "(A)", {cat(" ERROR FROM S.GETWRD: ", w.caps, " WIND SECTOR ", cat(which, " BOUND"))});
            istat = 1;
        } else if (readrl(s, text, 8, value, iost); iost != 0) {
            report("E06", "(A,I2,A,A8)", {cat(" Error reading ", w.set_sector, " # "), index,
                                          cat(" ", which == "LOWER" ? "lower" : "upper", " bound: "), text});
            istat = 1;
        } else {
            good();
        }
    };
    std::string start_text, end_text;
    float start = 0.0F, end = 0.0F;
    bound(3, "WDSTART", "LOWER", start_text, start);
    bound(4, w.stop_label, "UPPER", end_text, end);
    if (istat != 1) {
        // A start above the end is accepted and means a sector across north, such as 330 to 30.
        // Equal bounds are refused, so a full circle has to be given as 0 to 360.
        if (start < 0.0F || start > 360.0F || end < 0.0F || end > 360.0F || start == end) {
            report("E06", "(A,I2,A,A8,1X,A8)", {cat(" Check ", w.set_sector, " # "), index, " bounds: ", start_text, end_text});
            istat = 1;
        } else {
            c.OSWDS(index, 1) = start;
            c.OSWDS(index, 2) = end;
            istat = 2;
        }
    }
    // Reached by refused records too, once they pass the field-count and frequency checks.
    // in_order takes this count as the last sector index, so the SECTOR2 records belong before the
    // SITE_CHAR2 ones.
    ++c.OSNSEC;
}

// The order of the SITE_CHAR2 records: periods and sectors stepped one at
// a time from period 1 and sector 1; false when out of order (message
// written).
bool in_order(State& s, const Report& report, int iper, int isec)
{
    SfcChars& f = s.sfchar;
    const SfcCharSet& c = f.secondary;
    // Within one period the sector may not go back, even from the last one, where the step test
    // below would let it start over.
    if (iper == f.FREQ_PREV && isec < f.SECT_PREV) {
        report("E06", "(A,I2,A,I2,A,I2,A)", {" FREQ index (", iper, ") out of order; Current SECT index = (", isec,
                                            ");Prev SECT index = (", f.SECT_PREV, ") for 'SITE_CHAR2'"});
        return false;
    }
    // An index repeats the one before, steps one on from it or starts over
    // after the last; it becomes the one before either way.
    auto steps = [&](std::string_view what, int index, int& prev, int last) {
        // With two sectors the order (1,1), (1,2), (2,1), (2,2) passes: at (2,1) the period steps
        // on and the sector starts over after its last. Since prev moves even on a failure, a jump
        // from 3 to 5 gives one message and 6 is then accepted.
        const bool ok = index == prev || index == prev + 1 || prev == last;
        if (!ok) {
            report("E06", "(A,I2,A,I2,A)", {what, index, ") is out of order; Previous index = (", prev, ") for 'SITE_CHAR2'"});
        }
        prev = index;
        return ok;
    };
    // When the period is out of order the sector is not tested and SECT_PREV stays as it was.
    return steps(" FREQ index (", iper, f.FREQ_PREV, c.OSNFRQ) && steps(" SECTOR index (", isec, f.SECT_PREV, c.OSNSEC);
}

void site_char(State& s, const Twin& w, int kount, std::string_view card, int& istat)
{
    const Report report{s, kount, w.chrcrd};
    SfcCharSet& c = set_of(s, w);
    istat = 0;
    if (!count_fits(report, s.card.NFLD, 6, 6, w.site_char) ||
        !frequency_usable(report, w, c, w.site_char, cat(" Error on '", w.freq_sect, "'; '", cat(w.site_char, "' NOT processed!")))) {
        istat = 1;
        return;
    }
    int iper = 0, isec = 0, st = 0;
    float albedo = 0.0F, bowen = 0.0F, z0 = 0.0F;
    valcrd(s, kount, card, iper, isec, albedo, bowen, z0, st);
    // Refused is set ahead of the checks, so each early return below leaves the record refused
    // without setting istat again.
    istat = 1;
    if (st == 1) return;
    const std::string for_keyword = cat(") for '", w.site_char, "'");
    if (iper < 1) return report("E06", "(A,I2,A)", {" Invalid FREQ index (", iper, for_keyword});
    if (iper > c.OSNFRQ) return report("E06", "(A,I2,A,I2,A)", {" FREQ index (", iper, ") > # allowed (", c.OSNFRQ, for_keyword});
    if (isec < 1) return report("E06", "(A,I2,A)", {" Invalid SECTOR index (", isec, for_keyword});
    if (isec > c.OSNWDS) return report("E06", "(A,I2,A,I2,A)", {" SECTOR index (", isec, ") > # allowed (", c.OSNWDS, for_keyword});
    if (w.secondary && !in_order(s, report, iper, isec)) return;
    // The range checks above must come first, as both indexes are used here. A repeated pair is
    // refused and the values of the first record stay.
    if (c.GOTCHR(iper, isec) == 1) {
        return report("E06", "(A,I2,A,I2,A)", {" FREQ index (", iper, ") and SECT index (", isec, ") has already been specified"});
    }
    if (albedo <= 0.0F || albedo > 1.0F) {
        return report("E06", "(A,I3,A,F8.3)", {cat(" ALBEDO invalid on ", w.set_site_char, " # "), c.OSNCHR, ": ", albedo});
    }
    if (bowen <= 0.0F) {
        return report("E06", "(A,I3,A,F8.3)", {cat(" BOWEN RATIO invalid on ", w.set_site_char, " # "), c.OSNCHR, ": ", bowen});
    }
    if (z0 <= 0.0F) {
        return report("E06", "(A,I3,A,F8.5)", {cat(" ROUGHNESS invalid on ", w.set_site_char, " # "), c.OSNCHR, ": ", z0});
    }
    // Values are stored by month whatever the period type, so a seasonal record for period 1 fills
    // December, January and February. The last index is 1 for albedo, 2 for Bowen ratio and 3 for
    // roughness, as lookup reads them.
    for_months(c.OSFREQ, iper, [&](int m) {
        c.OSSFC(m, isec, 1) = albedo;
        c.OSSFC(m, isec, 2) = bowen;
        c.OSSFC(m, isec, 3) = z0;
    });
    istat = 2;
    ++c.OSNCHR;
    c.GOTCHR(iper, isec) = 1;
}

void lookup(State& s, const Twin& w, int ihr, float wdir, int& istat)
{
    const SfcCharSet& c = set_of(s, w);
    MetDay& d = s.day;
    istat = 0;
    const int m = d.MPMO;
    for (int i = 1; i <= c.OSNWDS; ++i) {
        // Where sectors overlap, the one with the lowest index wins.
        if (!sector_holds(c.OSWDS(i, 1), c.OSWDS(i, 2), wdir)) continue;
        istat = 2;
        // The direction was found, so istat stays 2 and no message is written, but the hour keeps
        // the values it had.
        if (m < 1 || m > 12) break;  // no month to take values from
        if (!w.secondary) {
            d.ALBEDO(ihr) = c.OSSFC(m, i, 1);
            d.BOWEN(ihr) = c.OSSFC(m, i, 2);
        }
        // Both sets write the same hourly roughness, so the later of two lookups for an hour
        // decides it.
        d.Z0(ihr) = c.OSSFC(m, i, 3);
        return;
    }
    if (istat == 2) return;
    istat = -1;
    errhdl(s, common::day_key(d.MPYR, d.MPMO, d.MPDY), "METPREP", "E77", w.sfcch,
           common::write_text<120>(s.io.formats, "(A,I3.2)", {std::string(w.no_sector), ihr}).view());
}

}  // namespace

bool sector_holds(float a, float b, float d)
{
    // The start belongs to the sector and the end does not, so neighbours share no direction. The
    // exception is an end of 360, which holds 360 itself: 270 to 360 takes both 270 and 360.
    if (a < b) return (a <= d && d < b) || (b == 360.0F && a <= d && d <= 360.0F);
    // A sector across north holds what lies below its end or from its start on: 330 to 30 holds
    // 330, 350 and 10, but not 30.
    return (d < b && d < a) || (d >= a && d > b);
}

void sfccrd(State& s, int kount, std::string_view card, int& istat) { freq_sect(s, PRIMARY, kount, card, istat); }
void sfccrd2(State& s, int kount, std::string_view card, int& istat) { freq_sect(s, SECONDARY, kount, card, istat); }
void seccrd(State& s, int kount, std::string_view card, int& istat) { sector(s, PRIMARY, kount, card, istat); }
void seccrd2(State& s, int kount, std::string_view card, int& istat) { sector(s, SECONDARY, kount, card, istat); }
void chrcrd(State& s, int kount, std::string_view card, int& istat) { site_char(s, PRIMARY, kount, card, istat); }
void chrcrd2(State& s, int kount, std::string_view card, int& istat) { site_char(s, SECONDARY, kount, card, istat); }

void valcrd(State& s, int kount, std::string_view card, int& iper, int& isec, float& albedo,
            float& bowen, float& z0, int& istat)
{
    const Report report{s, kount, "VALCRD"};
    istat = 0;
    // Field ifld into value, read under "( I8 )" or by readrl; false (and
    // istat 1) when it failed, with the routine's message.
    const auto field = [&](int ifld, std::string_view label, std::string_view what, std::string_view decoding,
                           auto& value) {
        std::string text;
        bool read = false;
        if (!word(s, ifld, kount, card, 1, 8, 1, label, text)) {
            report("E07", "(A)", {cat(" ERROR FROM S.GETWRD: ", what)});
        } else {
            // The type of value picks the decoding: whole numbers for the two indexes, readrl for
            // the three measured quantities.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>) {
                read = read_as(s, text, "( I8 )", value);
            } else {
                int iost = 0;
                readrl(s, text, 8, value, iost);
                read = iost == 0;
            }
            if (!read) report("E06", "(A,A8)", {cat(" Error decoding ", decoding, ": "), text});
        }
        if (!read) istat = 1;
        return read;
    };
    field(2, "FREQ-ID", "FREQUENCY INDEX", "frequency index", iper);
    field(3, "SECT-ID", "SECTOR INDEX", "sector", isec);
    field(4, "ALBEDO", "ALBEDO", "albedo", albedo);
    field(5, "BOWEN", "BOWEN RATIO", "bowen ratio", bowen);
    // The earlier fields are read whatever happened before them, so one record can report several
    // errors. A failed roughness ends the routine because the checks below need its value.
    if (!field(6, "Z0", "SURFACE ROUGHNESS LENGTH", "surface roughness", z0)) return;
    if (z0 <= 1.0e-8F) {
        report("E06", "(' Roughness value (',F11.7,'m) is NOT valid; less than or equal to zero!')", {z0});
        istat = 1;
    } else if (z0 < 0.0001F) {
        report("W06", "(' Roughness value (',F8.5,') less than 0.0001m; value may be suspect and has been reset to 0.0001m.')", {z0});
        z0 = 0.0001F;
    } else if (z0 < 0.001F) {
        report("W06", "(' Roughness value (',F8.5,') less than 0.001m; value may be suspect.')", {z0});
    }
    if (istat != 1) istat = 2;
}

void sfcch(State& s, int ihr, float wdir, int& istat) { lookup(s, PRIMARY, ihr, wdir, istat); }
void sfcch2(State& s, int ihr, float wdir, int& istat) { lookup(s, SECONDARY, ihr, wdir, istat); }

}  // namespace skyvan
