// The METPREP pathway's keywords: the dispatcher mpcard with its status
// rules, and the handlers of MODEL (mdcard), METHOD (vrcard), NWS_HGT
// (nwshgt), UAWINDOW (uawndw) and THRESH_1MIN (thresh1min); DATA, OUTPUT,
// PROFILE, XDATES and LOCATION go through the shared file and card
// routines, the surface-characteristics keywords to their own routines.
#include <array>
#include <span>
#include <string>

#include "common/parse.hpp"
#include "common/text.hpp"
#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/gate.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/metprep/sfchar.hpp"

namespace skyvan {

namespace {

// Process items of METHOD (item number = position) and its actions.
constexpr std::array<std::string_view, 16> ITEMS = {"WIND_DIR", "AMB_TEMP", "MIX_HGTS", "STABILTY",
                                                    "TEMPGRAD", "SIGMAS  ", "HEATFLUX", "FRICVELO",
                                                    "HEIGHTS ", "REFLEVEL", "STABLEBL", "ASOS_ADJ",
                                                    "UASELECT", "CCVR    ", "TEMP    ", "        "};
// The values are positions in ITEMS counted from 1, as position returns them, so moving a name in
// the table means changing its number here. Only items that apply_method treats apart have a name;
// the others fall to its default case.
enum Item : int {
    WIND_DIR = 1, REFLEVEL = 10, STABLEBL = 11, ASOS_ADJ = 12, UASELECT = 13, CCVR = 14, TEMP = 15
};
// Each name is exactly six characters long because vrcard compares only the first six characters
// of the action word. A new action needs a six-character entry that differs from the others.
constexpr std::array<std::string_view, 12> ACTIONS = {"RANDOM", "NORAND", "SUBNWS", "BULKRN", "NO_ADJ", "SUNRIS",
                                                      "ADJ_U*", "SUB_CC", "NO_SUB", "SUB_TT", "NOTSUB", "NOPERS"};
// Positions in ACTIONS counted from 1. vrcard stores them in IMETH, and the summary page compares
// them as plain numbers (2 for NORAND, 3 for SUBNWS), so renumbering here would also change what
// mpfin prints.
enum Action : int {
    RANDOM = 1, NORAND = 2, SUBNWS = 3, BULKRN = 4, NO_ADJ = 5, SUNRIS = 6, ADJ_U = 7, SUB_CC = 8, NO_SUB = 9,
    SUB_TT = 10, NOTSUB = 11, NOPERS = 12
};

// Position (from 1) of name in table, 0 when absent.
template <std::size_t N>
int position(const std::array<std::string_view, N>& table, std::string_view name)
{
    // The whole entry must match, trailing blanks included: a padded "CCVR    " gives 14, while a
    // bare "CCVR" would give 0. The result is one more than the index, which keeps 0 free for "not
    // found".
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

// The switches of an accepted item and action; false when the action is
// not allowed for the item.
bool apply_method(Metprep& m, int item, int action)
{
    // Item and action have each been found in their tables by now; what is decided here is whether
    // the pair belongs together. A refused pair changes none of the switches.
    switch (item) {
    // No switch is set for the wind direction: the action number that vrcard has put into IMETH is
    // the record of the choice, and the summary page reads it from there.
    case WIND_DIR: return action == RANDOM || action == NORAND;
    case REFLEVEL:
        if (action != SUBNWS) return false;
        m.REFSUBNWS = 1;
        return true;
    case STABLEBL:
        if (action == BULKRN) m.STBBULKRN = 1;
        else if (action == ADJ_U) m.STBADJUST = 1;
        else return false;
        return true;
    case ASOS_ADJ:
        if (action != NO_ADJ) return false;
        m.ASOSADJ = 0;
        return true;
    case UASELECT:
        if (action != SUNRIS) return false;
        m.UASUNRIS = 1;
        return true;
    case CCVR:
        if (action != SUB_CC && action != NO_SUB && action != NOPERS) return false;
        // SUB_CC and NOPERS both turn substitution on, NOPERS with the further limit set below;
        // only NO_SUB turns it off.
        m.CCVRSUB = action == NO_SUB ? 0 : 1;
        // Set for each accepted action, NO_SUB included: it tells that a record made the choice,
        // while CCVRSUB holds the choice itself.
        m.CCVRMETH = 1;
        if (action == NOPERS) m.CCVRNOPERS = 1;
        return true;
    case TEMP:
        if (action != SUB_TT && action != NO_SUB && action != NOTSUB && action != NOPERS) return false;
        // Two spellings, NO_SUB and NOTSUB, turn temperature substitution off. SUB_TT and NOPERS
        // give 1.
        m.TEMPSUB = action == NO_SUB || action == NOTSUB ? 0 : 1;
        m.TEMPMETH = 1;
        if (action == NOPERS) m.TEMPNOPERS = 1;
        return true;
    default: return true;  // only recorded
    }
}

// The handlers as the dispatcher calls them: their status.
int data(State& s, int kount, std::string_view card, int, int)
{
    PathSetup& p = s.path(METPREP);
    int ierr = 0;
    getfil(s, kount, card, "METPREP", "DATA", s.units.MERGED, p.DATA_FILE, OLD, ierr);
    int istat = 0;
    // mpproc runs whatever getfil returned, and its result is kept apart from ierr: istat decides
    // whether the pathway can go on, while ierr alone is returned as the status of the DATA
    // keyword.
    mpproc(s, istat, 3);
    // Puts the current pathway back to METPREP whatever mpproc left there, so that the code after
    // it works on the right pathway.
    s.pos.IPATH = METPREP;
    // Any result but 2 fails both the pathway and setup as a whole. The branch below stops only
    // the pathway and leaves SETERR alone, so it does not by itself turn the summary page's setup
    // line into a failure.
    if (istat != 2) {
        s.run.PATHSTAT[METPREP - 1] = -1;
        s.run.SETERR = 1;
    } else if (!s.stations.UADATA && !s.stations.OSMIX) {
        // Nothing to take the mixing heights from: the stage cannot run.
        s.run.PATHSTAT[METPREP - 1] = -1;
    }
    return ierr;
}

// OUTPUT and PROFILE: the file opened REPLACE on iunit, its name kept in
// name when opened.
int output_file(State& s, int kount, std::string_view card, std::string_view key, int iunit, std::string& name)
{
    std::string opened = name;
    int ierr = 0;
    getfil(s, kount, card, "METPREP", key, iunit, opened, REPLACE, ierr);
    if (ierr == 2) name = opened;
    return ierr;
}

int output(State& s, int kount, std::string_view card, int, int)
{
    return output_file(s, kount, card, "OUTPUT", s.units.MP_OUTPUT, s.path(METPREP).OUTPUT_FILE);
}

int profile(State& s, int kount, std::string_view card, int, int)
{
    return output_file(s, kount, card, "PROFILE", s.units.MP_PROFILE, s.metprep.PROFILE_FILE);
}

int xdates(State& s, int kount, std::string_view card, int, int)
{
    PathSetup& p = s.path(METPREP);
    int istat = 0;
    xdtcrd(s, kount, card, p.YR1, p.MO1, p.DY1, p.YR2, p.MO2, p.DY2, istat);
    // The day numbers are worked out only from accepted dates. julian has to come before chrond,
    // which takes the year together with the day that julian returned; a refused record leaves all
    // four day fields as they were.
    if (istat == 2) {
        Metprep& m = s.metprep;
        m.MPJDY1 = julian(p.YR1, p.MO1, p.DY1);
        m.MPJDY2 = julian(p.YR2, p.MO2, p.DY2);
        chrond(s, "METPREP", p.YR1, m.MPJDY1, m.MPCDY1);
        chrond(s, "METPREP", p.YR2, m.MPJDY2, m.MPCDY2);
    }
    return istat;
}

int location(State& s, int kount, std::string_view card, int, int)
{
    PathSetup& p = s.path(METPREP);
    int istat = 0;
    loccrd(s, kount, card, p.SITEID, p.LATTXT, p.LONTXT, p.TADJ, istat);
    if (istat != 0 && s.stations.OSMIX && !s.stations.UADATA) {
        const Report note{s, 1, "MPCARD  ", METPREP};
        note("W03", "(' OSMIX only: LOCATION keywd on METPREP path was processed to obtain time zone adjustment (',"
                    "I3,').')",
             {p.TADJ});
    }
    return istat;
}

// A handler of the form handler(record number, image, status) as the
// dispatcher calls it.
template <void (*HANDLER)(State&, int, std::string_view, int&)>
int handled(State& s, int kount, std::string_view card, int, int)
{
    int istat = 0;
    HANDLER(s, kount, card, istat);
    return istat;
}

int uawindow(State& s, int kount, std::string_view card, int, int)
{
    int istat = 0;
    uawndw(s, kount, card, s.metprep.UAWBEG, s.metprep.UAWEND, istat);
    return istat;
}

int thresh_1min(State& s, int kount, std::string_view card, int, int)
{
    const int istat = handled<thresh1min>(s, kount, card, 0, 0);
    // Set whatever the status, so it tells that the keyword was given and not that its value was
    // accepted. The summary page prints the threshold and its count of calms by this flag.
    s.metprep.THR1MGIVEN = 1;
    return istat;
}

// LUCHAR and LUCHAR2 read their files (luchar.cpp).
constexpr std::array<CardEntry, 16> HANDLERS = {{{DATA, data},
                                                 {XDATES, xdates},
                                                 {LOCATION, location},
                                                 {OUTPUT, output},
                                                 {MODEL, handled<mdcard>},
                                                 {METHOD, handled<vrcard>},
                                                 {UAWINDOW, uawindow},
                                                 {PROFILE, profile},
                                                 {NWS_HGT, handled<nwshgt>},
                                                 {THRESH_1MIN, thresh_1min},
                                                 {FREQ_SECT, handled<sfccrd>},
                                                 {SITE_CHAR, handled<chrcrd>},
                                                 {SECTOR, handled<seccrd>},
                                                 {FREQ_SECT2, handled<sfccrd2>},
                                                 {SITE_CHAR2, handled<chrcrd2>},
                                                 {SECTOR2, handled<seccrd2>}}};

// Keywords whose error is never cleared by a later record.
bool keeps_error(int ikey)
{
    // For these keywords a good record must not hide an earlier bad one. If a first METHOD record
    // is refused and a second is accepted, the status stays 1, whereas for a keyword not listed
    // here the later record's status replaces the earlier one.
    switch (ikey) {
    case SITE_CHAR: case SECTOR: case SITE_CHAR2: case SECTOR2: case METHOD: case UAWINDOW: case NWS_HGT:
    case LUCHAR: case LUCHAR2: case THRESH_1MIN: return true;
    default: return false;
    }
}

}  // namespace

void mpcard(State& s, int& kount, std::string_view card)
{
    // Kept in a copy because reading a LUCHAR or LUCHAR2 file moves s.pos.IKEY on; the tests
    // further down still need the keyword of the record itself.
    const int ikey = s.pos.IKEY;
    // A repeated keyword has its E03 (which fails setup) and is processed
    // all the same, its status kept in error; a keyword the pathway does
    // not accept is not processed.
    const bool repeated = !keyword_gate(s, kount, METPREP, 0, "MPCARD  ");
    if (repeated) {
        s.run.STATUS(METPREP, ikey) = 1;
        if (!in(rules(ikey).accepted, METPREP)) return;
    }
    // Starts as accepted: a keyword with no entry in HANDLERS keeps this 2, so only a handler can
    // turn the record into an error.
    int istat = 2;
    int updated = ikey;  // the keyword whose status the record sets
    if (ikey == LUCHAR || ikey == LUCHAR2) {
        (ikey == LUCHAR ? luchar : luchar2)(s, kount, card, istat);
        updated = s.pos.IKEY;  // the file's last keyword record
    } else {
        // The search goes by keyword and not by position, and no keyword is entered twice, so the
        // order of HANDLERS has no effect.
        for (const CardEntry& e : std::span(HANDLERS)) {
            if (e.ikey == ikey) {
                istat = e.handler(s, kount, card, METPREP, 0);
                break;
            }
        }
    }
    // Bound only after the handler has run, since a surface-characteristics file can change which
    // keyword is updated.
    int& status = s.run.STATUS(METPREP, updated);
    if (repeated && updated == ikey) {
        // The repeat's E03 stands: its status stays in error.
    } else if (updated == LOCATION) {
        // For LOCATION only success is written. An error leaves the status as it was, but still
        // fails the pathway below through istat.
        if (istat == 2) status = 2;
    } else if (!keeps_error(updated) || status != 1) {
        status = istat;
    }
    // XDATES has to come back with 2, so even a 0 fails it. For the other keywords only an
    // explicit 1 fails the pathway and setup; a handler that returns 0 passes here.
    if (ikey == XDATES ? istat != 2 : istat == 1) {
        s.run.PATHSTAT[METPREP - 1] = -1;
        s.run.SETERR = 1;
    }
}

void mdcard(State& s, int kount, std::string_view card, int& istat)
{
    const Report report{s, kount, "MDCARD  ", METPREP};
    Metprep& m = s.metprep;
    // Set to error first, so that each early return below leaves the record refused and only the
    // last line accepts it. The other card handlers in this file follow the same pattern.
    istat = 1;
    // Each failure in this routine leaves IMODEL at 0, also when an earlier record had set a
    // model. The summary page takes 0 to mean that no model was determined and reports an abnormal
    // end.
    if (!count_fits(report, s.card.NFLD, 2, 2, "MODEL")) {
        m.IMODEL = 0;
        return;
    }
    std::string name;
    if (!word(s, 2, kount, card, 1, 8, 1, "MODELNM ", name)) {
        m.IMODEL = 0;
        return report("E07", "(' ERROR FROM S.GETWRD: MODEL NAME')");
    }
    m.IMODEL = position(MODELS, name);
    if (m.IMODEL == 0) return report("E06", "(1X,A8,':NO MATCH WITH AVAILABLE MODELS')", {"MODELNM "});
    istat = 2;
}

void vrcard(State& s, int kount, std::string_view card, int& istat)
{
    const Report report{s, kount, "VRCARD  ", METPREP};
    istat = 1;
    if (s.card.NFLD < 3) {
        return report("E04", "(' Too few fields on ''METHOD'' keyword; RECORD # ',I3)", {kount});
    }
    std::string item, action;
    if (!word(s, 2, kount, card, 4, 8, 2, "ITEM    ", item)) {
        return report("E07", "(' ERROR FROM S.GETWRD: METHOD ''ITEM''')");
    }
    const int iitem = position(ITEMS, item);
    // The sixteenth entry of ITEMS is blank, so a blank item name would be found there; it is
    // refused like a name that is not in the table.
    if (iitem == 0 || iitem == 16) return report("E06", "(1X,A8,': NO MATCH WITH ''METHOD'' ')", {item});
    if (!word(s, 3, kount, card, 6, 8, 2, "ACTION  ", action)) {
        return report("E07", "(' ERROR FROM S.GETWRD: METHOD ITEM ''ACTION''')");
    }
    // Cut to the six characters held in ACTIONS, so that a longer spelling such as SUNRISE is
    // found as SUNRIS.
    const int iact = position(ACTIONS, std::string_view(action).substr(0, 6));
    if (iact == 0) return report("E06", "(' NO MATCH ON ACTION: ',A8,', FOR ',A8)", {action, item});
    // The position becomes an index by taking 1 off: REFLEVEL (10) with SUBNWS (3) puts 3 into
    // IMETH[9], which is where the summary page looks. This happens before the pair is checked, so
    // a refused pair also leaves its number here, with the status at 1.
    s.metprep.IMETH[static_cast<std::size_t>(iitem - 1)] = iact;
    if (!apply_method(s.metprep, iitem, iact)) return report("E06", "(' INVALID ACTION FOR ',A8)", {item});
    istat = 2;
}

void nwshgt(State& s, int kount, std::string_view card, int& istat)
{
    const Report report{s, kount, "NWSHGT  ", METPREP};
    istat = 1;
    if (s.card.NFLD < 3) return report("E04", "(' Too few fields on ''NWS_HGT'' keyword!')");
    std::string var, text;
    if (!word(s, 2, kount, card, 4, 8, 2, "VARIABLE", var)) {
        return report("E07", "(' ERROR FROM S.GETWRD: VARIABLE FIELD')");
    }
    // The comparison covers eight characters, blanks included, as the word comes back padded. WIND
    // is the only variable accepted.
    if (var != "WIND    ") return report("E06", "(1X,A8,': NO MATCH WITH MET PARAMS')", {var});
    if (!word(s, 3, kount, card, 1, 8, 1, "INST HT ", text)) {
        return report("E07", "(' ERROR FROM S.GETWRD: INST. HEIGHT FIELD')");
    }
    float height = 0.0F;
    if (!read_as(s, text, "(F8.0)", height)) {
        return report("E06", "(' ERROR DECODING ',A8,' INSTRUMENT HT')", {text});
    }
    // Zero is refused along with negative heights. Above 30 there is only a warning and the value
    // is still stored: 33.5 draws W06 and is accepted, while exactly 30 passes silently.
    if (height <= 0.0F) return report("E06", "(1X,A8,' INSTRUMENT HT <= 0: ',A8)", {var, text});
    if (height > 30.0F) report("W06", "(1X,A8,' INSTRUMENT HT SUSPECT:',A8)", {var, text});
    s.metprep.NWSWINDHT = height;
    istat = 2;
}

void uawndw(State& s, int kount, std::string_view card, int& iwbeg, int& iwend, int& istat)
{
    const Report report{s, kount, "WINDOW  ", METPREP};
    istat = 1;
    if (!count_fits(report, s.card.NFLD, 3, 3, "UAWINDOW")) return;
    // Errors are gathered instead of returning at the first one, so a single run reports all that
    // is wrong with the record. Hours of -13 and 13, for example, draw both range messages.
    bool good = true;
    // One hour of the window: field ifld into hour (left as it was when
    // the field is refused).
    auto hour = [&](int ifld, std::string_view label, std::string_view getwrd_error, std::string_view read_error,
                    int& value) {
        std::string text;
        if (!word(s, ifld, kount, card, 1, 8, 1, label, text)) {
            report("E07", getwrd_error);
            good = false;
        } else if (!read_as(s, text, "(I8)", value)) {
            report("E06", read_error, {text});
            good = false;
        }
    };
    // The checks work on copies that start from the window in force. When one field cannot be
    // read, its old value stands in for it in the comparisons below, and the caller's window stays
    // untouched until both hours have passed.
    int beg = iwbeg, end = iwend;
    hour(2, " WNDWBEG", "(' ERROR FROM S.GETWRD: SEARCH WINDOW - BEGINNING HR')",
         "(' ERROR DECODING SEARCH WINDOW - BEGINNING HR: ',A8)", beg);
    hour(3, " WNDWEND", "(' ERROR FROM S.GETWRD: SEARCH WINDOW - LAST HR')",
         "(' ERROR DECODING SEARCH WINDOW - LAST HR: ',A8)", end);
    // Equal hours are allowed, and so are the limits -12 and 12 themselves.
    if (end < beg) {
        report("E06", "(' ERROR: UA WNDWEND < WNDWBEGIN on UAWINDOW!')");
        good = false;
    }
    if (beg < -12) {
        report("E06", "(' ERROR: WNDWBEGIN < -12 on UAWINDOW!')");
        good = false;
    }
    if (end > 12) {
        report("E06", "(' ERROR: WNDWEND > +12 on UAWINDOW!')");
        good = false;
    }
    if (!good) return;
    // Both hours are replaced together, so a refused record can never leave a window made of one
    // new and one old hour.
    iwbeg = beg;
    iwend = end;
    istat = 2;
}

void thresh1min(State& s, int kount, std::string_view card, int& istat)
{
    const Report report{s, kount, "THRESH1M", METPREP};
    istat = 1;
    if (s.card.NFLD < 2) return report("E04", "(' Too few fields on ''THRESH_1MIN'' keyword')");
    if (s.card.NFLD > 2) return report("E04", "(' Too many fields on ''THRESH_1MIN'' keyword')");
    bool good = true;
    // Starts from the threshold in force, so that after an unreadable field the range tests below
    // see that value and not an undefined one.
    float speed = s.metprep.THRSPD1M;
    std::string text;
    if (!word(s, 2, kount, card, 1, 8, 1, "THRESH1M", text)) {
        report("E07", "(' ERROR FROM S.GETWRD: ASOS 1-MIN THRESHOLD WIND SPEED')");
        good = false;
    } else {
        int st = 0;
        float v = 0.0F;
        // Blanks are taken off at both ends first, because the length handed to stonum_met is that
        // of the text itself.
        const std::string_view t = common::triml(common::trimr(text));
        common::stonum_met(t, static_cast<int>(t.size()), v, st);
        if (st == 1) {
            speed = v;
        } else {
            report("E06", "(' ERROR: READING ASOS 1-MIN THRESHOLD WIND SPEED ',A8)", {text});
            good = false;
        }
    }
    // The limits are tested from the outside in: 1.2 is an error, 0.7 draws W06 and is stored, and
    // 0 to 0.5 passes silently. Testing 0.5 before 1.0 would let 1.2 through with a mere warning.
    if (speed < 0.0F) {
        report("E06", "(' ERROR: NEGATIVE ASOS 1-MIN THRESHOLD WIND SPEED ',F6.2)", {speed});
        good = false;
    } else if (speed > 1.0F) {
        report("E06", "(' ERROR: ASOS 1-MIN THRESHOLD WIND EXCEEDS 1.0 m/s: ',F6.2)", {speed});
        good = false;
    } else if (speed > 0.5F) {
        report("W06", "(' WARNING: ASOS 1-MIN THRESHOLD WIND EXCEEDS 0.5 m/s: ',F6.2)", {speed});
    }
    if (!good) return;
    // Reached only when the field was read and lies from 0 to 1.0; otherwise the earlier threshold
    // stays in force.
    s.metprep.THRSPD1M = speed;
    istat = 2;
}

}  // namespace skyvan
