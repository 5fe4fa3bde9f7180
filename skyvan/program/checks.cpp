/*
 * Turns the keyword statuses left by setup into a path status for each pathway; a negative one
 * keeps the run from processing. test goes through JOB, UPPERAIR, SURFACE and ONSITE, each
 * starting from 0, and takes MERGE last because its checks add 4 to the statuses the earlier ones
 * have set. Failures go through fail, which also sets SETERR, and add respects the -1, so a later
 * step that adds its bit cannot revive a failed pathway.
 */
#include "skyvan/program/checks.hpp"

#include <algorithm>
#include <string>

#include "common/text.hpp"
#include "skyvan/extract/sfpath.hpp"
#include "skyvan/extract/uapath.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/onsite/ostest.hpp"

namespace skyvan {

namespace {

constexpr std::string_view MODNAM = "  TEST  ";

// A message of test: blank key, pathway JOB, the code and the text.
void note(State& s, std::string_view code, std::string_view text) { errhdl(s, 0, "JOB", code, MODNAM, text); }

bool keyword_errors(const State& s, int ipath)
{
    const auto& row = s.run.table[static_cast<std::size_t>(ipath - 1)];
    return std::ranges::find(row, 1) != row.end();
}

// The pathway failed: its path status -1 and the setup-error flag.
void fail(State& s, int ipath)
{
    s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = -1;
    s.run.SETERR = 1;
}

// Adds a processing bit to a path status; a failed pathway stays failed.
void add(State& s, int ipath, int bit)
{
    int& st = s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)];
    // Plain addition works because each bit is added at most once after the status was reset: 1,
    // then 2, then 4 make 7.
    if (st >= 0) st += bit;
}

std::string pathway10(int ipath) { return common::fit(pathwd(ipath), 10); }

void job_checks(State& s)
{
    int& st = s.run.PATHSTAT[JOB - 1];
    st = 0;
    const bool errors = keyword_errors(s, JOB);
    if (errors) {
        note(s, "E24", " ERROR(S) DETECTED ON JOB PATHWAY");
        fail(s, JOB);
    }
    if (s.run.STATUS(JOB, MESSAGES) != 2) {
        note(s, "E24", " SUMMARY: THE MESSAGE FILE IS NOT DEFINED");
        fail(s, JOB);
    } else if (!errors) {
        st = 1;
    }
}

// UPPERAIR or SURFACE: extraction, then QA.
void extract_qa_checks(State& s, int ipath, int istage)
{
    const bool ua = ipath == UPPERAIR;
    s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = 0;
    if (keyword_errors(s, ipath)) {
        note(s, check_codes(ipath).error, " ERROR(S) DETECTED ON " + pathway10(ipath) + " PATHWAY");
        return fail(s, ipath);
    }
    // The extraction set-up is checked only in stage 1; in another stage a DATA status of 2 passes
    // without a message and without the extraction bit.
    const int data = s.run.STATUS(ipath, DATA);
    if (data == 0) {
        note(s, check_codes(ipath).note, " SUMMARY: NO DATA EXTRACTION FOR " + std::string(pathwd(ipath)));
    } else if (data == 2 && istage == 1) {
        int ierr = 0;
        ua ? uaexst(s, ierr) : sfexst(s, ierr);
        if (ierr == 1) return fail(s, ipath);
        s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = 1;
    }
    // Returning here keeps the status reached so far, so a pathway can be left at 1, extraction
    // without QA.
    if (s.run.STATUS(ipath, EXTRACT) == 0 || s.run.STATUS(ipath, QAOUT) == 0) {
        note(s, check_codes(ipath).note, " SUMMARY: NO DATA QA FOR " + std::string(pathwd(ipath)));
        return;
    }
    int ierr = 0;
    ua ? uaqast(s, ierr) : sfqast(s, ierr);
    if (ierr == 1) return fail(s, ipath);
    add(s, ipath, 2);
}

void onsite_checks(State& s, int istage)
{
    s.run.PATHSTAT[ONSITE - 1] = 0;
    // A keyword error does not end the checks when the pathway has a record: ostest still runs,
    // and osqast can, so that their messages appear too; add then leaves the -1 in place.
    const bool errors = keyword_errors(s, ONSITE);
    if (errors) {
        note(s, "E27", " ERROR(S) DETECTED ON " + pathway10(ONSITE) + " PATHWAY");
        fail(s, ONSITE);
    }
    if (s.run.PATHREC[ONSITE - 1] != 0) {
        int ierr = 0;
        ostest(s, istage, ierr);
        if (ierr == 1) return fail(s, ONSITE);
    } else if (errors) {
        return;
    }
    const std::string no_qa = " SUMMARY: NO DATA QA FOR " + std::string(pathwd(ONSITE));
    if (s.run.STATUS(ONSITE, DATA) == 0 || s.run.STATUS(ONSITE, QAOUT) == 0) return note(s, "I27", no_qa);
    int ierr = 0;
    osqast(s, ierr);
    if (ierr == 1) return fail(s, ONSITE);
    add(s, ONSITE, 2);
}

void merge_checks(State& s)
{
    if (keyword_errors(s, MERGE)) {
        note(s, "E28", " ERROR(S) DETECTED ON MERGE PATHWAY");
        fail(s, MERGE);
    }
    if (s.run.STATUS(MERGE, OUTPUT) != 2) {
        note(s, "E28", " 'OUTPUT' keyword not defined for MERGE");
        return fail(s, MERGE);
    }
    // A QAOUT status of 0 only means that the pathway has nothing to merge, whereas 1 fails MERGE
    // rather than the pathway itself. ONSITE also needs a non-zero NREAD, and without it ONSITE is
    // the one that fails.
    for (int p : {UPPERAIR, SURFACE, ONSITE}) {
        switch (s.run.STATUS(p, QAOUT)) {
        case 0:
            note(s, check_codes(p).note, " SUMMARY: NO " + std::string(pathwd(p)) + " data to merge");
            break;
        case 1:
            note(s, check_codes(p).error, " SUMMARY: 'QAOUT' keyword error for " + pathway10(p));
            fail(s, MERGE);
            break;
        default:
            if (p != ONSITE || s.onsite.NREAD != 0) {
                add(s, p, 4);
            } else {
                note(s, "E27", " SUMMARY: ONSITE data structures not defined.");
                fail(s, ONSITE);
            }
        }
    }
    if (s.run.STATUS(SURFACE, ASOS1MIN) == 1) {
        note(s, "E26", " SUMMARY: 'QAOUT' keyword error for " + pathway10(SURFACE));
        fail(s, MERGE);
    }
}

}  // namespace

void test(State& s, int& istage)
{
    job_checks(s);
    extract_qa_checks(s, UPPERAIR, istage);
    extract_qa_checks(s, SURFACE, istage);
    onsite_checks(s, istage);
    // MERGE gains no positive status in these checks: the merge bit goes to its input pathways. A
    // duplicated MERGE record, which makes PATHREC 1, is checked as well.
    s.run.PATHSTAT[MERGE - 1] = 0;
    if (s.run.PATHREC[MERGE - 1] != 0) merge_checks(s);
}


}  // namespace skyvan
