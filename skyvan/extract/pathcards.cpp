/*
 * Handles input cards and runs the two processing steps for whichever pathway number the caller
 * passes. Card handlers return 2 for success and 1 for failure, and fail_path turns a failure into
 * a PATHSTAT of -1. The checks then raise ierr for each required keyword whose STATUS is not 2.
 * Last, stage1 reads PATHSTAT to choose extraction, QA or both, so a pathway already marked -1
 * runs neither.
 */
#include "skyvan/extract/pathcards.hpp"

#include <string>

#include "common/text.hpp"
#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/record.hpp"

namespace skyvan {

int fail_path(State& s, int ipath, int istat)
{
    if (istat == 1) s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = -1;
    return istat;
}

// An error already held in STATUS wins over the result passed in: with STATUS 1 and istat 2, this
// returns 1 and marks the pathway -1.
int qa_status(State& s, int ipath, int ikey, int istat)
{
    return fail_path(s, ipath, s.run.STATUS(ipath, ikey) == 1 ? 1 : istat);
}

int qa_range(State& s, int kount, std::string_view, std::string_view modnam, const QaTable& t,
             std::string_view nomatch)
{
    const std::string_view card = s.card.RUNST1;  // names in upper case
    const Report report{s, kount, modnam, t.ipath};
    if (!count_fits(report, s.card.NFLD, 6, 6, "RANGE")) return 1;
    std::string name;
    int incl = 0, missing = 0, lower = 0, upper = 0, st = 0;
    rngcrd(s, kount, card, name, incl, missing, lower, upper, st);
    if (st != 2) return 1;
    const int v = t.find(name);
    if (v == 0) {
        report("E06", nomatch, {std::string_view(name)});
        return 1;
    }
    t.set_range(s, v, incl, missing, lower, upper);
    return 2;
}

int qa_names(State& s, int kount, std::string_view, std::string_view modnam, const QaTable& t,
             std::string_view keyword, std::string_view nomatch, bool nomiss)
{
    const std::string_view card = s.card.RUNST1;  // names in upper case
    return name_list(s, Report{s, kount, modnam, t.ipath}, card, keyword, 1, nomatch, nomiss, t.find,
                     [&](int v) { t.set_audit(s, v, nomiss); });
}

bool reopen_extract(State& s, int kount, int ipath, int iext, std::string_view modnam)
{
    // The file read so far as an earlier extraction is now this run's output.
    platform::ignore(s.io.units.close(iext), "an input: nothing to lose at its close");
    // The old unit entry goes before the same unit is opened again for output.
    s.io.files.drop_unit(iext);
    platform::OpenSpec o;
    o.file = std::string(common::trimr(s.path(ipath).EXTRACT_FILE));
    o.status = platform::FileStatus::replace;
    // The refusal test must stay first: the && stops there, so a refused name never reaches the
    // open, whose replace status would discard an existing file.
    const bool opened = !refuse_run_file(s, kount, modnam, o.file, true) &&
                        platform::ok(open_run_file(s, iext, o, std::string(common::trimr(pathwd(ipath))) + " EXTRACT"));
    s.run.STATUS(ipath, EXTRACT) = opened ? 2 : 1;
    if (!opened) {
        const std::string path(pathwd(ipath));
        errhdl(s, kount, path, "E08", modnam, " Failed to open EXTRACT file on the " + path + " pathway");
        s.run.SETERR = 1;
        s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = -1;
    }
    return opened;
}

// With no DATA card seen yet and no such file on disk, the name is only stored and pending set;
// the 2 returned does not mean the file is open. Otherwise getfil handles the card, replacing the
// file when DATA is good and expecting an old one if not.
int extract_card(State& s, int kount, std::string_view card, int ipath, int iext, bool& pending)
{
    const Card& c = s.card;
    if (s.run.STATUS(ipath, DATA) == 0 && c.NFLD == 2) {
        const int from = c.IC1[1], to = c.IC2[1];
        // Columns count from 1 and include both ends: 12 to 19 gives substr(11, 8).
        const std::string name(card.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
        if (to - from + 1 <= 96 && !s.io.units.inquire_file(name).exists) {
            s.path(ipath).EXTRACT_FILE = common::fit(name, 96);
            pending = true;
            return 2;
        }
    }
    int ierr = 0;
    getfil(s, kount, card, pathwd(ipath), keywrd(EXTRACT), iext, s.path(ipath).EXTRACT_FILE,
           s.run.STATUS(ipath, DATA) == 2 ? REPLACE : OLD, ierr);
    return fail_path(s, ipath, ierr);
}

// Leaves STATUS at 1, so the require call for EXTRACT that follows in qa_checks also fails.
void pending_extract(State& s, int ipath, bool pending, std::string_view modnam)
{
    if (!pending) return;
    const std::string path(pathwd(ipath));
    errhdl(s, 0, path, "E08", modnam, " Failed to open EXTRACT file on the " + path + " pathway");
    s.run.STATUS(ipath, EXTRACT) = 1;
}

void require(State& s, int ipath, int ikey, std::string_view modnam, int& ierr)
{
    if (s.run.STATUS(ipath, ikey) == 2) return;
    errhdl(s, 0, "JOB", check_codes(ipath).error, modnam,
           " SUMMARY: " + std::string(pathwd(ipath)) + " '" + std::string(keywrd(ikey)) + "' MISSING/IN ERROR");
    ierr = 1;
}

void extract_checks(State& s, int ipath, std::string_view modnam, int& ierr)
{
    ierr = 0;
    // require only ever raises ierr, so one pass reports all the faulty keywords.
    for (int ikey : {DATA, EXTRACT, XDATES, LOCATION}) require(s, ipath, ikey, modnam, ierr);
}

void qa_checks(State& s, int ipath, bool pending, std::string_view modnam, int& ierr)
{
    ierr = 0;
    pending_extract(s, ipath, pending, modnam);
    for (int ikey : {EXTRACT, QAOUT, LOCATION}) require(s, ipath, ikey, modnam, ierr);
}

void stage1(State& s, int ipath, void (*extract)(State&, int&), void (*qa)(State&, int&))
{
    s.pos.PROCESSED = ipath;
    int& ps = s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)];
    if (ps < 1 || ps > 6 || s.run.STATUS(JOB, CHK_SYNTAX) > 0) return;
    auto step = [&](void (*run)(State&, int&)) {
        s.io.put(s.units.IPRT, "( ' ' )");
        int istat = 0;
        run(s, istat);
        if (istat == 0) return true;
        ps = -1;
        s.run.PRCERR = 1;
        return false;
    };
    // Copied because ps refers to PATHSTAT itself, which a failed step overwrites. With 3, QA
    // follows only a successful extraction; 4 to 6 pass the range test but run nothing.
    const int steps = ps;
    if ((steps == 1 || steps == 3) && !step(extract)) return;
    if (steps == 2 || steps == 3) step(qa);
}

}  // namespace skyvan
