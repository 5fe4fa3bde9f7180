// READ and FORMAT: the variables of each line of an observation and the
// layout of that line.
#include <string>

#include "common/text.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/onsite/cards.hpp"

namespace skyvan {

namespace {

// The number of name among VNAMES from..to, 0 when none.
int lookup(std::string_view name, int from, int to)
{
    // The match is exact, padding included, so a tower name must be filled with blanks to four
    // characters before the call. Variable numbers start at 1, which leaves 0 free for no match.
    for (int v = from; v <= to; ++v) {
        if (vnames(v) == name) return v;
    }
    return 0;
}

// The onsite variables that skyvan carries but does not use.
bool unused_scalar(int v) { return v == HFLX || v == ZOHT || v == SAMT || (v >= DT02 && v <= US03) || v == CLHT; }
bool unused_tower(int t) { return t == SE || t == SV || t == SU || t == VV || t >= V1; }

// Field 2 of a READ or FORMAT record read as its index: false after the
// messages of a field that cannot be taken or read.
bool record_index(State& s, const Report& report, int kount, std::string_view label, std::string_view no_field,
                  std::string_view no_number, std::string& text, int& index)
{
    // The index is not checked for range here; varcrd and fmtcrd do that before they use it as a
    // subscript. The text is handed back for their messages.
    if (!word(s, 2, kount, s.card.RUNST1, 1, 2, 1, label, text)) {
        report("E07", no_field);
        return false;
    }
    if (!read_as(s, text, "(I2)", index)) {
        report("E06", no_number, {std::string_view(text)});
        return false;
    }
    return true;
}

}  // namespace

// Checks the field count and the index, then leaves the names to osdtcd. Three fields are the
// least that can hold the keyword, the index and one name.
int varcrd(State& s, int kount, std::string_view, int, int)
{
    const Report report{s, kount, "VARCRD  ", ONSITE};
    if (s.card.NFLD < 3) {
        report("E04", "(' Too few fields on ''READ'' keyword.')");
        return 1;
    }
    std::string text;
    int irec = 0;
    if (!record_index(s, report, kount, "READINDX", "(' ERROR FROM S.GETWRD: ''READ'' INDEX')",
                      "( ' Error reading index on ''READ'' keyword: ',A2)", text, irec)) {
        return 1;
    }
    if (irec > Onsite::MAXREAD) {
        report("E06", "( ' Too many ''READ'' keywords: ',A2, '; MAX =',I3)", {std::string_view(text), Onsite::MAXREAD});
        return 1;
    }
    if (irec < 1) {
        report("E06", "(' READ index must be 1 to 50: ',A2)", {std::string_view(text)});
        return 1;
    }
    return osdtcd(s, kount, irec);
}

// Appends the names on this card to record irec, so several READ cards with the same index
// continue one list. A name that cannot be decoded or matched sets istat 1 and the loop goes on,
// so one run reports the other bad names too.
int osdtcd(State& s, int kount, int irec)
{
    Onsite& o = s.onsite;
    Stations& st = s.stations;
    const Report report{s, kount, "OSDTCD  ", ONSITE};
    const int nfld = s.card.NFLD;
    int& count = o.OSDNUM[static_cast<std::size_t>(irec - 1)];
    const int before = count;
    // The keyword and the index are not names. With 12 items already there and 5 fields, the count
    // becomes 15 and fields 3 to 5 fill items 13 to 15.
    count = before + nfld - 2;
    // The raised count stays after this error, so a further READ card for the same record is
    // refused as well.
    if (count > Onsite::MAXITEM) {
        report("E04", "(' Too many variable names for READ # ',I2.2,'; MAX =',I3)", {irec, Onsite::MAXITEM});
        return 1;
    }
    int istat = 2;
    for (int f = 3; f <= nfld; ++f) {
        const int j = before + f - 2;
        const std::string label(common::write_text<8>(s.io.formats, "( 'DAT',I2.2,':',I2.2)", {irec, f}).view());
        std::string name;
        if (!word(s, f, kount, s.card.RUNST1, 4, 4, 2, label, name)) {
            report("E07", "(' Error from S.GETWRD: ONSITE variable name = ',A)", {std::string_view(name)});
            return 1;
        }
        // Scalars, surface variables and date items match by their whole name. What is left is
        // taken as a tower name, two letters and a two-digit level.
        int v = lookup(name, HFLX, US03);
        if (v == 0) v = lookup(name, PRCP, TSKC);
        if (v == 0) v = lookup(name, OSDY, OSMN);
        if (v != 0) {
            // The flags are joined with their old values, so a later card without the variable
            // does not clear them.
            st.OSMIX = st.OSMIX || v == MHGT;
            st.OSINSO = st.OSINSO || v == INSO;
            st.OSNRAD = st.OSNRAD || v == NRAD;
            st.OSSKY = st.OSSKY || v == TSKC;
            o.OSDVAR(irec, j) = v;
            o.OSDLEV(irec, j) = 0;
            // A warning only: the variable keeps its place in the list, since its field still has
            // to be read past in the data.
            if (unused_scalar(v)) {
                report("W19", "(' Specified ONSITE variable is currently not ','used by SKYVAN: ', A )",
                       {std::string_view(name)});
            }
            continue;
        }
        int lev = 0;
        if (!read_as(s, std::string_view(name).substr(2, 2), "(I2)", lev)) {
            report("E06", "(' Error decoding READ variable: ',A4,' for READ # ',I2.2)", {std::string_view(name), irec});
            istat = 1;
            continue;
        }
        // The level is checked before it is stored, because it later serves as a subscript of the
        // tower arrays.
        if (lev < 1 || lev > Onsite::MAXLEV) {
            report("E06", "(' Level index (',I8,') for variable ',A4,' is invalid.')", {lev, std::string_view(name)});
            istat = 1;
            continue;
        }
        // SA01 has given level 1 above; here SA is padded with two blanks to match the
        // four-character table name.
        v = lookup(name.substr(0, 2) + "  ", TOWER_FIRST, TOWER_LAST);
        if (v == 0) {
            report("E06", "(' No match found on variable name (',A4,') for READ keyword # ',I2.2)",
                   {std::string_view(name), irec});
            istat = 1;
            continue;
        }
        o.OSDVAR(irec, j) = v;
        o.OSDLEV(irec, j) = lev;
        st.OSTT = st.OSTT || tower_var(v) == TT;
        if (unused_tower(tower_var(v))) {
            report("W19", "(' Specified ONSITE variable is currently not ','used by SKYVAN: ', A2,I2.2 )",
                   {std::string_view(name).substr(0, 2), lev});
        }
    }
    return istat;
}

// Stores the layout of one READ record. Unlike READ, an index may be given once: a second FORMAT
// card for it is an error and the first format stays.
int fmtcrd(State& s, int kount, std::string_view, int, int)
{
    Onsite& o = s.onsite;
    const Report report{s, kount, "FMTCRD  "};
    const Card& c = s.card;
    if (c.NFLD < 3) {
        report("E04", "(' Too few fields on ''FORMAT'' keyword.')");
        return 1;
    }
    std::string text;
    int irec = 0;
    if (!record_index(s, report, kount, "FMTINDEX", "(' ERROR FROM S.GETWRD: ''FORMAT'' INDEX')",
                      "(' Error decoding FORMAT index: ',A2)", text, irec)) {
        return 1;
    }
    if (irec > Onsite::MAXREAD) {
        report("E06", "(' Too many ''FORMAT'' keywords specified: ',I3,'; MAX = ',I3)", {irec, Onsite::MAXREAD});
        return 1;
    }
    if (irec < 1) {
        report("E06", "(' FORMAT index must be 1 to 50: ',I3)", {irec});
        return 1;
    }
    std::string& fmt = o.OSFRMT[static_cast<std::size_t>(irec - 1)];
    if (!common::is_blank(fmt)) {
        report("E06", "(' FORMAT keyword has already been specified ','for ONSITE record index: ',I3)", {irec});
        return 1;
    }
    // The format is cut from the card in one piece, from the start of field 3 to the end of the
    // last field, so a format with blanks in it survives the split into fields. IC1 counts from 1
    // and IC2 is the last column: 12 and 30 give offset 11 and 19 characters.
    const auto from = static_cast<std::size_t>(c.IC1[2] - 1);
    const auto to = static_cast<std::size_t>(c.IC2[static_cast<std::size_t>(c.NFLD - 1)]);
    fmt = common::fit(common::triml(std::string_view(c.RUNST1).substr(from, to - from)), IRECLN);
    // The asterisk is what read_with in merged.cpp recognises as a list-directed read.
    if (common::same(fmt, "FREE")) fmt = common::fit("*", IRECLN);
    return 2;
}

}  // namespace skyvan
