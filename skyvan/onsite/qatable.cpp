// RANGE, AUDIT and NO_MISSING: the QA entry of one variable, and the
// variables that the QA tests and counts.
#include <string>

#include "common/text.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/onsite/cards.hpp"

namespace skyvan {

namespace {

// The number of the 4-character name among VNAMES 1-34 and, when dates is
// set, 52-56; 0 when none.
int exact(std::string_view name, bool dates)
{
    // Whole names are compared, padding blanks included, so a tower name with its level digits
    // does not match here.
    for (int v = HFLX; v <= TSKC; ++v) {
        if (vnames(v) == name) return v;
    }
    for (int v = OSDY; dates && v <= OSMN; ++v) {
        if (vnames(v) == name) return v;
    }
    return 0;
}

// AUDIT and NO_MISSING: the exact names 1-34, else a tower variable by
// its first two letters (TT01 is TT).
int audited(std::string_view name)
{
    if (const int v = exact(name, false); v != 0) return v;
    // The two blanks pad the letters to the four characters of VNAMES. The level digits are
    // dropped, so naming TT01 selects TT at whatever levels READ declares; autchk marks those.
    const std::string tower = std::string(name.substr(0, 2)) + "  ";
    for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
        if (vnames(v) == tower) return v;
    }
    return 0;
}

// The names of an AUDIT or NO_MISSING record; nomiss also sets their
// no-missing flags, and keeps the status 1 of a failed field.
int name_list(State& s, int kount, std::string_view modnam, std::string_view keyword, int minlen,
              std::string_view nomatch, bool nomiss)
{
    QaAudit& q = s.qaaudit;
    // Qualified so that the call reaches the shared routine and not this function, which has the
    // same name.
    return skyvan::name_list(s, Report{s, kount, modnam, ONSITE}, s.card.RUNST1, keyword, minlen, nomatch, nomiss, audited,
                             [&](int v) {
                                 // The audit flag is set for NO_MISSING as well, since osqack
                                 // passes over a variable without it. OSNOMS then only silences
                                 // the message for a missing hour; the hour is still counted.
                                 q.os_flag(v) = 1;
                                 if (nomiss) q.OSNOMS[static_cast<std::size_t>(v - 1)] = 1;
                             });
}

}  // namespace

void osrange(State& s, int kount, std::string& name, int& incl, float& missing, float& lower, float& upper,
             int& istat)
{
    const Report report{s, kount, "OSRANGE ", ONSITE};
    const std::string& card = s.card.RUNST1;
    // Stays 1 through each early return and becomes 2 only when every field has been read. Values
    // decoded before a failure are already stored in the outputs, so the caller must test istat
    // before using them.
    istat = 1;
    name.clear();
    std::string text;
    if (!word(s, 2, kount, card, 2, 8, 2, "VARNAME ", text)) {
        report("E07", "(' ERROR FROM S.GETWRD: VARIABLE NAME')");
        return;
    }
    name = text.substr(0, 4);
    // Views name and not text, because text is overwritten by each later field while the messages
    // still need the variable.
    const std::string_view nm(name);
    if (!word(s, 4, kount, card, 1, 8, 2, "RANGE   ", text)) {
        report("E07", "(' ERROR FROM S.GETWRD: \"<=\" FOR ', A8)", {nm});
        return;
    }
    const std::string_view sign = common::trimr(text);
    if (sign != "<" && sign != "<=") {
        report("E06", "(' ',A8,' NOT RECOGNIZED FOR: ',A8)", {std::string_view(text), nm});
        return;
    }
    // The length of the sign is the code kept in the QA entry: "<" gives 1 and "<=" gives 2.
    incl = static_cast<int>(sign.size());
    struct Number {
        int field;
        float* value;
        std::string_view no_field, no_number;
    };
    // The card's order is lower bound, sign, upper bound, missing value, in fields 3 to 6. The
    // missing value is read first, so with several bad fields it is the one reported.
    const std::array<Number, 3> numbers = {{
        {6, &missing, "(' ERROR FROM S.GETWRD: MISSING VALUE FOR ', A8)", "(' Error decoding the OS MISSING indicator: ',A8)"},
        {3, &lower, "(' ERROR FROM S.GETWRD: LOWER BOUND FOR ', A8)", "(' Error decoding the OS LOWER BOUND: ',A8)"},
        {5, &upper, "(' ERROR FROM S.GETWRD: UPPER BOUND FOR: ', A8)", "(' Error decoding the OS UPPER BOUND: ',A8)"},
    }};
    for (const Number& n : numbers) {
        if (!word(s, n.field, kount, card, 1, 8, 1, "RANGE   ", text)) {
            report("E07", n.no_field, {nm});
            return;
        }
        if (!read_as(s, text, "(F8.0)", *n.value)) {
            report("E06", n.no_number, {std::string_view(text)});
            return;
        }
    }
    istat = 2;
}

int oschk(State& s, int kount, std::string_view, int, int)
{
    Onsite& o = s.onsite;
    const Report report{s, kount, " OSCHK  ", ONSITE};
    if (s.card.NFLD < 6) {
        report("E04", "(' Too few fields on ''RANGE'' keyword.')");
        return 1;
    }
    if (s.card.NFLD > 6) {
        report("E04", "(' Too many fields on ''RANGE'' keyword.')");
        return 1;
    }
    std::string name;
    int incl = 0, istat = 0;
    float missing = 0.0F, lower = 0.0F, upper = 0.0F;
    osrange(s, kount, name, incl, missing, lower, upper, istat);
    // An empty name means that osrange failed on the name itself and has reported it. Otherwise
    // the name is matched before istat is tested, so a card with both an unknown name and a bad
    // number gets both messages.
    if (name.empty()) return 1;
    // Date variables are accepted here, though AUDIT and NO_MISSING refuse them.
    const int v = exact(name, true);
    if (v == 0) {
        report("E06", "(1X,A4,' NO MATCH WITH ONSITE VAR NAMES')", {std::string_view(name)});
        return 1;
    }
    if (istat != 2) return 1;
    // This order is fixed: osqack hands entries 1 to 4 to realqa in the same sequence.
    const std::array<float, 4> entry = {static_cast<float>(incl), missing, lower, upper};
    for (int k = 1; k <= 4; ++k) {
        const float x = entry[static_cast<std::size_t>(k - 1)];
        // TSKC has its own array, counted from 0, while OSQA is addressed by variable and by entry
        // from 1.
        if (v == TSKC) o.OSQATS[static_cast<std::size_t>(k - 1)] = x;
        else o.OSQA(v, k) = x;
    }
    return 2;
}

int oaudit(State& s, int kount, std::string_view, int, int)
{
    return name_list(s, kount, "OAUDIT  ", "AUDIT", 1, "(1X,A4,': NO MATCH WITH ONSITE VARIABLE NAMES')", false);
}

int ostra(State& s, int kount, std::string_view, int, int)
{
    return name_list(s, kount, " OSTRA  ", "NO_MISSING", 2, "(1X,A4,' DOES NOT MATCH ONSITE VARIABLE NAMES')", true);
}

}  // namespace skyvan
