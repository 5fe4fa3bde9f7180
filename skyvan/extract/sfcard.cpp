/*
 * Connects the SURFACE keywords with the card routines shared between pathways. The QA handlers
 * pass TABLE, through which the shared code finds a variable's number and stores its limits or
 * audit flags in the QaAudit arrays, and qa_status then takes their result for the keyword. DATA
 * and EXTRACT work together through the keyword statuses and EXTRACT_PENDING, so either may come
 * first in the runstream.
 */
#include "skyvan/extract/sfcard.hpp"

#include <string>

#include "common/text.hpp"
#include "skyvan/extract/pathcards.hpp"
#include "skyvan/framework/files.hpp"

namespace skyvan {

namespace {

void set_range(State& s, int v, int incl, int missing, int lower, int upper)
{
    QaAudit& q = s.qaaudit;
    const std::size_t i = QaAudit::sf(v);
    q.SFINCL[i] = incl;
    q.SFMISS[i] = missing;
    q.SFLB[i] = lower;
    q.SFUB[i] = upper;
}

// Flags are only set here, not cleared, so repeated cards add up. With nomiss the variable is
// audited as well.
void set_audit(State& s, int v, bool nomiss)
{
    QaAudit& q = s.qaaudit;
    q.SFAUD[QaAudit::sf(v)] = 1;
    if (nomiss) q.SFNOMS[QaAudit::sf(v)] = 1;
}

constexpr QaTable TABLE = {SURFACE, surface_variable_number, set_range, set_audit};
constexpr std::string_view NOMATCH = "(1X,A4,' DOES NOT MATCH SURFACE VARIABLE NAMES')";

}  // namespace

int surface_variable_number(std::string_view name)
{
    // Only the first four characters count, so a longer word matches if it begins with a
    // four-letter variable name.
    const std::string_view trimmed = common::trimr(name.substr(0, std::min<std::size_t>(name.size(), 4)));
    for (int v = SF_FIRST; v <= SF_LAST; ++v) {
        if (vnames(v) == trimmed) return v;
    }
    return 0;
}

int sfchk(State& s, int kount, std::string_view card, int, int)
{
    return qa_status(s, SURFACE, RANGE, qa_range(s, kount, card, "SFCHK", TABLE, NOMATCH));
}

int saudit(State& s, int kount, std::string_view card, int, int)
{
    const int istat = qa_names(s, kount, card, "SAUDIT", TABLE, "AUDIT",
                               "(1X,A4,': NO MATCH WITH SURFACE VARIABLE NAMES')", false);
    return qa_status(s, SURFACE, AUDIT, istat);
}

int sftra(State& s, int kount, std::string_view card, int, int)
{
    return qa_status(s, SURFACE, NO_MISSING, qa_names(s, kount, card, "SFTRA", TABLE, "NO_MISSING", NOMATCH, true));
}

int sfdata(State& s, int kount, std::string_view card, int, int ireread)
{
    // Once DATA has a status, a further card is not parsed and the first one's format and blocking
    // stay.
    if (s.run.STATUS(SURFACE, DATA) != 0) return s.run.STATUS(SURFACE, DATA);
    Archives& a = s.archives;
    a.SF_FORMAT = std::string(8, ' ');
    // Zero blocking makes set_up in the extraction choose the format's default block size.
    a.SF_BLKF = 0;
    int istat = 0;
    datcrd(s, kount, card, a.SF_FORMAT, a.SF_BLKF, istat, ireread);
    // Only an extraction of this run replaces the extract file.
    if (istat == 2 && ireread == 0 && s.run.STATUS(SURFACE, EXTRACT) != 0) {
        // Cleared before the reopening, since the extract file no longer waits for DATA.
        s.surface.EXTRACT_PENDING = false;
        reopen_extract(s, kount, SURFACE, s.units.SF_EXTRACT, "SFCARD  ");
    }
    return fail_path(s, SURFACE, istat);
}

int sfextract(State& s, int kount, std::string_view card, int, int)
{
    return extract_card(s, kount, card, SURFACE, s.units.SF_EXTRACT, s.surface.EXTRACT_PENDING);
}

}  // namespace skyvan
