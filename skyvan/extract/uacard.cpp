#include "skyvan/extract/uacard.hpp"

#include <string>

#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/record.hpp"

namespace skyvan {

namespace {

// The number (from 1) of name among the first n upper-air variables, 0
// when it is none of them.
int variable(std::string_view name, int n)
{
    const std::string_view trimmed = common::trimr(name.substr(0, std::min<std::size_t>(name.size(), 4)));
    for (int v = 1; v <= n; ++v) {
        if (QaAudit::UAVAR[static_cast<std::size_t>(v - 1)] == trimmed) return v;
    }
    return 0;
}

// A keyword of the table failed earlier in the run: it stays in error.
int kept(const State& s, int ikey, int istat) { return s.run.STATUS(UPPERAIR, ikey) == 1 ? 1 : istat; }

int fail_path(State& s, int istat)
{
    if (istat == 1) s.run.PATHSTAT[UPPERAIR - 1] = -1;
    return istat;
}

// AUDIT and NO_MISSING over the first ten names; NO_MISSING also silences
// their missing-value messages.
int name_list(State& s, int kount, std::string_view card, std::string_view modnam, std::string_view keyword,
              std::string_view nomatch, bool nomiss)
{
    return skyvan::name_list(
        s, Report{s, kount, modnam, UPPERAIR}, card, keyword, 1, nomatch, nomiss,
        [](std::string_view name) { return variable(name, 10); },
        [&](int v) {
            s.qaaudit.ua_flag(v) = 1;
            if (nomiss) s.qaaudit.UANOMS[static_cast<std::size_t>(v - 1)] = 1;
        });
}

}  // namespace

int uachk(State& s, int kount, std::string_view card, int, int)
{
    const Report report{s, kount, " UACHK", UPPERAIR};
    int istat = 1;
    if (count_fits(report, s.card.NFLD, 6, 6, "RANGE")) {
        std::string name;
        int incl = 0, missing = 0, lower = 0, upper = 0, st = 0;
        rngcrd(s, kount, card, name, incl, missing, lower, upper, st);
        if (st == 2) {
            if (const int v = variable(name, QaAudit::UAVARS); v == 0) {
                report("E06", "(1X,A4,' DOES NOT MATCH UPPERAIR VARIABLE NAMES')", {std::string_view(name)});
            } else {
                QaAudit& q = s.qaaudit;
                const auto i = static_cast<std::size_t>(v - 1);
                q.UAINCL[i] = incl;
                q.UAMISS[i] = missing;
                q.UALB[i] = lower;
                q.UAUB[i] = upper;
                s.upperair.UAMISS[i] = missing;
                istat = 2;
            }
        }
    }
    return fail_path(s, kept(s, RANGE, istat));
}

int uaudit(State& s, int kount, std::string_view card, int, int)
{
    const int istat = name_list(s, kount, card, "UAUDIT", "AUDIT", "(1X,A4,': NO MATCH WITH UPPERAIR VARIABLE NAMES')", false);
    return fail_path(s, kept(s, AUDIT, istat));
}

int uatra(State& s, int kount, std::string_view card, int, int)
{
    const int istat = name_list(s, kount, card, " UATRA", "NO_MISSING", "(1X,A4,' DOES NOT MATCH UPPERAIR VARIABLE NAMES')", true);
    return fail_path(s, kept(s, NO_MISSING, istat));
}

int uadata(State& s, int kount, std::string_view card, int, int ireread)
{
    Archives& a = s.archives;
    int istat = 0;
    datcrd(s, kount, card, a.UA_FORMAT, a.UA_BLKF, istat, ireread);
    const int iext = s.units.UA_EXTRACT;
    if (istat == 2 && s.run.STATUS(UPPERAIR, EXTRACT) == 2) {
        if (s.io.units.is_open(iext)) s.io.units.close(iext);
        s.upperair.EXTRACT_PENDING = false;
        platform::OpenSpec o;
        o.file = std::string(common::trimr(s.path(UPPERAIR).EXTRACT_FILE));
        o.status = platform::FileStatus::replace;
        const bool opened = platform::ok(s.io.units.open(iext, o));
        s.run.STATUS(UPPERAIR, EXTRACT) = opened ? 2 : 1;
        if (!opened) {
            errhdl(s, kount, "UPPERAIR", "E08", "UACARD  ", " Failed to open EXTRACT file on the UPPERAIR pathway");
            s.run.SETERR = 1;
            s.run.PATHSTAT[UPPERAIR - 1] = -1;
        }
    }
    return fail_path(s, istat);
}

int uaextract(State& s, int kount, std::string_view card, int, int)
{
    // Before DATA, an extract file that does not exist yet is the one that
    // DATA's extraction will write: its name is kept and DATA opens it (a
    // run without DATA finds it missing, uaqast).
    const Card& c = s.card;
    if (s.run.STATUS(UPPERAIR, DATA) == 0 && c.NFLD == 2) {
        const int from = c.IC1[1], to = c.IC2[1];
        const std::string name(card.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
        if (to - from + 1 <= 96 && !s.io.units.inquire_file(name).exists) {
            s.path(UPPERAIR).EXTRACT_FILE = common::fit(name, 96);
            s.upperair.EXTRACT_PENDING = true;
            return 2;
        }
    }
    int ierr = 0;
    getfil(s, kount, card, "UPPERAIR", keywrd(EXTRACT), s.units.UA_EXTRACT, s.path(UPPERAIR).EXTRACT_FILE,
           s.run.STATUS(UPPERAIR, DATA) == 2 ? REPLACE : OLD, ierr);
    return fail_path(s, ierr);
}

}  // namespace skyvan
