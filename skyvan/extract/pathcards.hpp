// What the UPPERAIR and SURFACE pathways share: the DATA keyword with the
// extract file opened again to be replaced, the EXTRACT keyword, the QA
// table keywords RANGE, AUDIT and NO_MISSING over a pathway's variable
// table, the completeness checks after setup and the stage-1 driver
// (extraction, then QA).
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// A pathway's QA table as its keywords see it: the number of a variable
// name (0 when it names none of the pathway's variables), a RANGE row
// replaced, a variable audited (nomiss: its missing values not reported).
struct QaTable {
    int ipath;
    int (*find)(std::string_view name);
    void (*set_range)(State& s, int v, int incl, int missing, int lower, int upper);
    void (*set_audit)(State& s, int v, bool nomiss);
};

// The fields of both come from the upper-cased image of the record.
//
// RANGE: six fields decoded by rngcrd, the named variable's row replaced;
// nomatch the E06 format of a name the table lacks. Status 2 or 1.
int qa_range(State& s, int kount, std::string_view card, std::string_view modnam, const QaTable& t,
             std::string_view nomatch);

// AUDIT (nomiss false) and NO_MISSING (nomiss true): the names of fields 2
// on. AUDIT's status is that of its last field; a field of NO_MISSING that
// failed keeps the record in error. nomatch the E06 format of a name the
// table lacks.
int qa_names(State& s, int kount, std::string_view card, std::string_view modnam, const QaTable& t,
             std::string_view keyword, std::string_view nomatch, bool nomiss);

// A keyword's status istat; 1 fails the pathway.
int fail_path(State& s, int ipath, int istat);

// A QA table keyword that failed earlier in the run stays in error; an
// error fails the pathway.
int qa_status(State& s, int ipath, int ikey, int istat);

// The extract file (on iext, under its EXTRACT name) opened again to be
// replaced; STATUS(ipath, EXTRACT) takes the outcome, an E08 (routine
// modnam) fails the pathway. True when it opened.
bool reopen_extract(State& s, int kount, int ipath, int iext, std::string_view modnam);

// EXTRACT: the extract file on iext, replaced when DATA was accepted (an
// extraction writes it), else read (the input of a QA-only run). Before
// DATA, a file that does not exist yet is the one that DATA's extraction
// will write: its name is kept, pending set, and DATA opens it.
int extract_card(State& s, int kount, std::string_view card, int ipath, int iext, bool& pending);

// After setup: an extract still pending (no DATA opened it) is no file to
// assess: E08 under routine modnam and EXTRACT in error.
void pending_extract(State& s, int ipath, bool pending, std::string_view modnam);

// The E25 (UPPERAIR) or E26 (SURFACE) of a keyword that is missing or in
// error after setup, under pathway JOB and routine modnam; ierr 1.
void require(State& s, int ipath, int ikey, std::string_view modnam, int& ierr);

// The checks after setup of a pathway that extracts: DATA, EXTRACT, XDATES
// and LOCATION each required (require); ierr 1 when one failed, else 0.
void extract_checks(State& s, int ipath, std::string_view modnam, int& ierr);

// The checks after setup of a pathway's QA: an extract still pending
// (pending_extract), then EXTRACT, QAOUT and LOCATION each required; ierr 1
// when one failed, else 0.
void qa_checks(State& s, int ipath, bool pending, std::string_view modnam, int& ierr);

// The stage-1 driver of ipath: nothing unless its path status is 1 to 6
// and CHK_SYNTAX was not given; the extraction when the status is 1 or 3,
// the QA when it is 2 or 3, each after a blank screen line. A step that
// fails (istat not 0) fails the pathway, sets the processing-error flag
// and ends the driver.
void stage1(State& s, int ipath, void (*extract)(State&, int&), void (*qa)(State&, int&));

}  // namespace skyvan
