/*
 * Handles the UPPERAIR keyword records by passing each one to a shared card routine, together with
 * the upper-air settings it may change. The QA keywords go through qa_range or qa_names with a
 * table that finds a variable's number and stores its values, and qa_status then records the
 * outcome under the keyword. DATA and EXTRACT work on the same extract unit and share
 * EXTRACT_PENDING, so the order of those two records decides which of them opens the file.
 */
#include "skyvan/extract/uacard.hpp"

#include <string>

#include "common/text.hpp"
#include "skyvan/extract/pathcards.hpp"
#include "skyvan/framework/files.hpp"

namespace skyvan {

namespace {

// The number (from 1) of name among the first n upper-air variables, 0
// when it is none of them.
int variable(std::string_view name, int n)
{
    // At most four characters are compared, without trailing blanks, so a longer word matches on
    // its first four.
    const std::string_view trimmed = common::trimr(name.substr(0, std::min<std::size_t>(name.size(), 4)));
    for (int v = 1; v <= n; ++v) {
        if (QaAudit::UAVAR[static_cast<std::size_t>(v - 1)] == trimmed) return v;
    }
    return 0;
}

void set_range(State& s, int v, int incl, int missing, int lower, int upper)
{
    QaAudit& q = s.qaaudit;
    const auto i = static_cast<std::size_t>(v - 1);
    q.UAINCL[i] = incl;
    q.UAMISS[i] = missing;
    q.UALB[i] = lower;
    q.UAUB[i] = upper;
}

// Flags are set here and not cleared, so an AUDIT record after NO_MISSING leaves the variable's
// missing-value messages silenced.
void set_audit(State& s, int v, bool nomiss)
{
    s.qaaudit.ua_flag(v) = 1;
    if (nomiss) s.qaaudit.UANOMS[static_cast<std::size_t>(v - 1)] = 1;
}

// RANGE names any of the twelve variables, AUDIT and NO_MISSING the ten
// that are checked.
constexpr QaTable RANGE_TABLE = {UPPERAIR, [](std::string_view n) { return variable(n, QaAudit::UAVARS); }, set_range,
                                 set_audit};
constexpr QaTable AUDIT_TABLE = {UPPERAIR, [](std::string_view n) { return variable(n, 10); }, set_range, set_audit};

}  // namespace

int uachk(State& s, int kount, std::string_view card, int, int)
{
    const int istat = qa_range(s, kount, card, " UACHK", RANGE_TABLE, "(1X,A4,' DOES NOT MATCH UPPERAIR VARIABLE NAMES')");
    return qa_status(s, UPPERAIR, RANGE, istat);
}

int uaudit(State& s, int kount, std::string_view card, int, int)
{
    const int istat = qa_names(s, kount, card, "UAUDIT", AUDIT_TABLE, "AUDIT",
                               "(1X,A4,': NO MATCH WITH UPPERAIR VARIABLE NAMES')", false);
    return qa_status(s, UPPERAIR, AUDIT, istat);
}

int uatra(State& s, int kount, std::string_view card, int, int)
{
    const int istat = qa_names(s, kount, card, " UATRA", AUDIT_TABLE, "NO_MISSING",
                               "(1X,A4,' DOES NOT MATCH UPPERAIR VARIABLE NAMES')", true);
    return qa_status(s, UPPERAIR, NO_MISSING, istat);
}

int uadata(State& s, int kount, std::string_view card, int, int ireread)
{
    Archives& a = s.archives;
    int istat = 0;
    datcrd(s, kount, card, a.UA_FORMAT, a.UA_BLKF, istat, ireread);
    const int iext = s.units.UA_EXTRACT;
    // Only an extraction of this run replaces the extract file.
    if (istat == 2 && ireread == 0 && s.run.STATUS(UPPERAIR, EXTRACT) == 2) {
        // uaextract hands this same flag to extract_card, so it is cleared once DATA takes over
        // the opening.
        s.upperair.EXTRACT_PENDING = false;
        reopen_extract(s, kount, UPPERAIR, iext, "UACARD  ");
    }
    return fail_path(s, UPPERAIR, istat);
}

int uaextract(State& s, int kount, std::string_view card, int, int)
{
    return extract_card(s, kount, card, UPPERAIR, s.units.UA_EXTRACT, s.upperair.EXTRACT_PENDING);
}

}  // namespace skyvan
