/*
 * Runs the whole program: opens the runstream, lets preset propose a stage, has setup read the
 * records, settles the stage with decide_stage, then processes either METPREP or the pathways of
 * stages 1 and 2. Control hangs on shared run state: PATHREC tells which pathways were given,
 * PATHSTAT how each stands, SETERR and PRCERR that setup or processing failed. A setup failure
 * skips the processing, but the closing of files and the exit status still follow.
 */
#include "skyvan/program/skyvan.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "common/text.hpp"
#include "platform/cleanup.hpp"
#include "platform/format.hpp"
#include "skyvan/extract/sfpath.hpp"
#include "skyvan/extract/uapath.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/report.hpp"
#include "skyvan/merge/merge.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/onsite/stage.hpp"
#include "skyvan/program/setup.hpp"
#include "skyvan/program/stage.hpp"

namespace skyvan {

namespace {

constexpr std::size_t NAME_LEN = 96;
constexpr std::string_view MODNAM = "SKYVAN  ";

// A value of 2 means exactly one record: a duplicated pathway holds 1 and does not count as
// present.
bool present(const State& s, int ipath) { return s.run.PATHREC[static_cast<std::size_t>(ipath - 1)] == 2; }
int pathstat(const State& s, int ipath) { return s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)]; }

void completed(State& s) { s.io.put(s.units.IPRT, "('   Processing completed; writing summary files')"); }

// Stages 1 and 2: the stage-1 drivers and the merge, each skipped once an
// earlier pathway has failed, then the audit, the onsite summary and the
// message summary.
void stages_1_and_2(State& s, int& istage)
{
    platform::ignore(s.io.units.rewind(s.units.DEV70),
                     "fails only on a refused write (recorded) or a closed unit");
    // Reads PATHSTAT afresh at each call, so a failure inside a driver that has just run is seen
    // before the next one starts.
    auto failed = [&](int ipath) { return pathstat(s, ipath) == -1; };
    bool go_on = true;
    if (present(s, UPPERAIR)) {
        uapath(s);
        istage = 1;
    }
    if (present(s, SURFACE)) {
        if (failed(UPPERAIR)) {
            // Once a pathway is skipped the later ones are too: with UPPERAIR failed and SURFACE
            // present, neither ONSITE nor MERGE is tried and istage stays 1.
            go_on = false;
        } else {
            sfpath(s);
            istage = 1;
        }
    }
    if (go_on && present(s, ONSITE)) {
        if (failed(UPPERAIR) || failed(SURFACE)) {
            go_on = false;
        } else {
            ospath(s);
            istage = 1;
        }
    }
    if (go_on && present(s, MERGE)) {
        if (!failed(UPPERAIR) && !failed(SURFACE) && !failed(ONSITE)) mrpath(s);
        // Becomes 2 even when mrpath is held back, as when ONSITE fails in its own driver, so
        // sumry2 is then given stage 2.
        istage = 2;
    }
    write_failed(s, MODNAM);
    completed(s);
    s.io.put(s.units.IPRT, "(' ')");
    // Status 2 is QA alone and 3 is extraction with QA; with the merge bit added it is 6 or 7,
    // which does not call for the audit.
    auto qa_only = [&](int ipath) { return pathstat(s, ipath) == 2 || pathstat(s, ipath) == 3; };
    if (qa_only(UPPERAIR) || qa_only(SURFACE) || qa_only(ONSITE)) {
        int ierr = 0;
        audit(s, istage, ierr);
        if (ierr == 1) s.run.PRCERR = 1;
    }
    if (istage == 1 && pathstat(s, ONSITE) != 0) ossmry(s, s.report_unit());
    sumry2(s, istage);
}

int exit_status(const State& s)
{
    const auto& p = s.run.PATHSTAT;
    const bool negative = std::any_of(p.begin(), p.end(), [](int v) { return v < 0; });
    return s.run.SETERR != 0 || s.run.PRCERR != 0 || negative ? 1 : 0;
}

}  // namespace

int main_program(State& s, const platform::CommandLine& cl)
{
    // A stop from outside removes the runstream copies and scratch files.
    platform::install_cleanup_handlers();
    std::string name = "SKYVAN.INP";
    if (cl.count() >= 1) {
        const platform::Status st = cl.get(1, name, NAME_LEN);
        // An end_of_record status does not stop the run: the name is used as fetched. The early
        // returns give 2, distinct from the 1 of exit_status.
        if (!platform::ok(st) && st != platform::Status::end_of_record) {
            std::string line;
            const std::array<platform::Value, 6> items = {"get_command_argument failed: cmdargstatus = ",
                                                          static_cast<int>(st), " iargc = ", 1, " arg = ", 1};
            platform::write_list(items, line);
            s.io.put_text(s.units.IPRT, line);
            return 2;
        }
    }
    name = common::fit(name, NAME_LEN);
    platform::OpenSpec o;
    o.file = std::string(common::trimr(name));
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    // The runstream is read twice, by preset and again by setup after a rewind, which a pipe could
    // not offer.
    o.regular_only = true;
    if (!platform::ok(s.io.units.open(s.units.INUNIT, o))) {
        s.io.put(s.units.IPRT, "(A17,A)", {" Error opening:  ", std::string_view(name)});
        return 2;
    }
    s.io.files.add_input(o.file, "runstream", s.units.INUNIT);
    s.io.put(s.units.IPRT, "('   SKYVAN Version ', A6 )", {VERSN});

    int istage = 0;
    s.pos.PAGENO = 0;
    // The order matters for istage: setup works with the stage preset proposes, and decide_stage
    // needs the PATHREC values that setup leaves.
    preset(s, istage);
    setup(s, istage);
    decide_stage(s, istage);
    check_run_files(s);
    sumry1(s, istage);
    end_setup_files(s);

    const auto& p = s.run.PATHSTAT;
    const bool chk_syntax = s.run.STATUS(JOB, CHK_SYNTAX) != 0;
    // Fixed before processing starts: a METPREP failure further down sets its status to -1 but not
    // this flag, so mpfin is not called a second time.
    const bool skipped = std::any_of(p.begin(), p.end(), [](int v) { return v < 0; }) || s.run.SETERR != 0;
    if (!skipped) {
        // METPREP excludes the other pathways: with its record present no stage 1 or 2 driver
        // runs. With CHK_SYNTAX set, this branch calls neither mpmet nor mpfin.
        if (present(s, METPREP)) {
            if (!chk_syntax) {
                s.io.put(s.units.IPRT, "(' ')");
                int ierr = 0;
                mpmet(s, ierr);
                // 2 and 3 end the stage normally; anything else (an error,
                // or a failed sector lookup in the last hour) fails it.
                if (ierr != 2 && ierr != 3) {
                    s.run.PATHSTAT[METPREP - 1] = -1;
                    s.run.PRCERR = 1;
                }
                write_failed(s, MODNAM);
                completed(s);
                mpfin(s, istage);
            }
        } else {
            stages_1_and_2(s, istage);
        }
    }

    if (s.run.STATUS(JOB, REPORT) == 2) {
        s.io.put(s.units.IPRT, "(/3X,'The Summary Report Generated by SKYVAN Is In: ',/5X,A,/)",
                 {common::trimr(s.job.RPTNAM)});
    }
    // Nothing processed after a failed setup or a negative path status: the
    // message summary of the stage all the same.
    if (skipped) {
        write_failed(s, MODNAM);
        if (istage == 3) {
            completed(s);
            mpfin(s, istage);
        } else if (istage == 1 || istage == 2) {
            sumry2(s, istage);
        }
    }
    platform::ignore(s.io.units.close(s.units.DEV70, platform::Disposition::remove),
                     "a temporary file left behind loses nothing");
    platform::ignore(s.io.units.close(s.units.DEV75, platform::Disposition::remove),
                     "a temporary file left behind loses nothing");
    // Every file closed and checked: a write refused at the last is a
    // failed run too.
    write_failed(s, MODNAM);
    s.io.units.close_all();
    write_failed(s, MODNAM);
    // Worked out last, so that a failure noted while the files were closed still counts.
    return exit_status(s);
}

}  // namespace skyvan
