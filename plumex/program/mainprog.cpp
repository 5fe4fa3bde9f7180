// The main program: the whole run from the command line to the final box.
#include "plumex/program/mainprog.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/cmdline.hpp"
#include "common/datime.hpp"
#include "common/text_io.hpp"
#include "plumex/event/event.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/framework/debug.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/framework/filopn.hpp"
#include "plumex/framework/header.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/framework/msgsum.hpp"
#include "plumex/framework/preset.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/met/meset.hpp"
#include "plumex/output/output.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/program/card.hpp"
#include "plumex/results/sums.hpp"
#include "plumex/summary/inpsum.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "MAIN";
constexpr int SCREEN = platform::screen_unit;
// Largest values that the fixed-point result formats can show.
constexpr double LIMIT_VALUES = 9999999.99999;
constexpr double LIMIT_SEASONHR = 9999.99999999;

std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }

void message(State& s, std::string_view type, std::string_view code, std::string_view detail)
{
    errhdl(s, s.rs.PATH.view(), MODNAM, type, code, detail);
}

// Opens a temporary file on unit with status replace, as a new file of
// the program's own whatever stands at the name; SIGTERM, SIGHUP and
// SIGINT remove it. It is recorded on the run's file list under label.
bool open_temp(State& s, int unit, const Text<300>& name, std::string_view label)
{
    platform::OpenSpec opts;
    opts.file = std::string(name.trimmed());
    opts.status = platform::FileStatus::replace;
    opts.action = platform::Action::readwrite;
    opts.fresh = true;
    opts.temporary = true;  // removed by a signal that stops the run
    if (!platform::ok(s.io.units.open(unit, opts))) return false;
    s.io.files.add_output(opts.file, label, unit);  // no output may be it
    return true;
}

// The format-limit check: W400 when the largest value of a result array is
// too large for the fixed-point result formats.
void limchk(State& s, const Array<double>& values, double limit)
{
    if (s.out.FILE_FORMAT == "EXP" || values.size() == 0) return;
    if (*std::max_element(values.begin(), values.end()) > limit) message(s, "W", "400", "= EXP");
}

bool special_average(const State& s)
{
    return s.opt.PM25AVE || s.opt.NO2AVE || s.opt.SO2AVE;
}

void setup_summary_title(State& s, int unit)
{
    putline(s, unit, "");
    putline(s, unit, "  *** Message Summary For PLUMEX Model Setup ***");
    putline(s, unit, "");
}

void box(State& s, int unit, int indent, std::string_view text)
{
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string line = pad + stars(static_cast<int>(text.size()));
    putline(s, unit, "");
    putline(s, unit, line);
    putline(s, unit, pad + std::string(text));
    putline(s, unit, line);
    putline(s, unit, "");
}

}  // namespace

void finish(State& s)
{
    const Output& u = s.out;
    const int rpt = rptunit(s);
    // The message list first: a list that cannot be written fails the run.
    write_error_file(s);
    // The box follows the exit status: a write the system refused to any
    // file fails the run, whether or not its routine saw it (what waits in
    // a buffer is written first).
    platform::ignore(s.io.units.flush_all(), "each failure is recorded, tested below");
    if (!platform::ok(s.io.units.first_write_error().status)) s.msg.RUNERR = true;
    if (s.msg.RUNERR) putline(s, SCREEN, "+Fatal Error Occurred During Runtime Phase!");
    if (s.msg.FATAL || s.msg.RUNERR) {
        box(s, rpt, 4, "*** PLUMEX Finishes UN-successfully ***");
    } else {
        if (u.L_MAXDCONT_ORIGCONC_WARNING) {
            for (int unit : {SCREEN, rpt}) {
                putline(s, unit, "");
                putline(s, unit, "    NOTE: MAXDCONT Inconsistency Warning Issued!");
                putline(s, unit, "");
            }
        } else if (u.L_EVENT_ORIGCONC_WARNING) {
            for (int unit : {SCREEN, rpt}) {
                putline(s, unit, "");
                putline(s, unit, "    NOTE: EVENT Inconsistency Warning(s) Issued!");
            }
        }
        box(s, rpt, 4, "*** PLUMEX Finishes Successfully ***");
    }

    remove_temporaries(s);
}

void remove_temporaries(State& s)
{
    const auto temp = s.fil.KEEP_TEMP_FILES ? platform::Disposition::keep
                                            : platform::Disposition::remove;
    platform::ignore(s.io.units.close(s.msg.IERUNT, temp), "a temporary file left behind loses nothing");
    platform::ignore(s.io.units.close(s.fil.ITEVUT, temp), "a temporary file left behind loses nothing");
}

void closing(State& s)
{
    terrst(s);
    const int rpt = rptunit(s);
    for (int unit : {rpt, s.fil.ISUMUNT}) {
        if (unit == s.fil.ISUMUNT && !s.out.SUMMFILE) continue;
        header(s, unit);
        putline(s, unit, "");
        putline(s, unit, " *** Message Summary : PLUMEX Model Execution ***");
        putline(s, unit, "");
        sumtbl(s, unit);
    }
    finish(s);
}

namespace {

// The setup-failure exit: screen line, report box, no option line in the
// closing header, closing sequence.
void setup_failure(State& s)
{
    putline(s, SCREEN, "+Fatal Error Occurred During Setup Phase!");
    box(s, rptunit(s), 4, "*** SETUP Finishes UN-successfully ***");
    s.hdr.MODOPS_STRING.clear();
    closing(s);
}

struct SizeEntry {
    std::string_view name;
    int value;
};

// The report of a failed setup or result allocation: error line, array
// sizes and storage estimate on the report; error line and storage
// estimate on the screen.
void allocation_failure(State& s, std::string_view error_line,
                        std::initializer_list<SizeEntry> sizes)
{
    const int rpt = rptunit(s);
    auto storage = [&](int unit) {
        putline(s, unit, "");
        s.io.put(unit, "(A,F9.1,A)",
                 {"   Estimated Storage Requirements of Model = ", s.sz.STORE, " MB of RAM."});
        putline(s, unit, "");
    };
    putline(s, rpt, "");
    putline(s, rpt, error_line);
    putline(s, rpt, "");
    putline(s, rpt, "   ARRAY PARAMETER SETTINGS: ");
    for (const SizeEntry& e : sizes) {
        s.io.put(rpt, "(9X,A6,' = ',I8)", {common::fit(e.name, 6), e.value});
    }
    putline(s, rpt, "");
    storage(rpt);
    if (rpt != SCREEN) {
        putline(s, SCREEN, "");
        putline(s, SCREEN, error_line);
        storage(SCREEN);
    }
    finish(s);
}

void setup_allocation_failure(State& s)
{
    const Sizes& z = s.sz;
    allocation_failure(
        s, "  ERROR OCCURRED DURING ALLOCATION OF SETUP ARRAYS! ABORTING MODEL EXECUTION!",
        {{"NSRC", z.NSRC}, {"NGRP", z.NGRP}, {"NREC", z.NREC}, {"NSEC", z.NSEC},
         {"NQF", z.NQF}, {"NBF", z.NBF}, {"NPDMAX", z.NPDMAX}, {"NVMAX", z.NVMAX},
         {"NURB", z.NURB}, {"NOLM", z.NOLM}, {"NPSD", z.NPSD}, {"NNET", z.NNET},
         {"IXM", z.IXM}, {"IYM", z.IYM}, {"NAVE", z.NAVE}, {"NTYP", z.NTYP},
         {"NVAL", z.NVAL}, {"NHIANN", NHIANN}, {"NMAX", z.NMAX}});
}

void result_allocation_failure(State& s)
{
    const Sizes& z = s.sz;
    allocation_failure(
        s, "  ERROR OCCURRED DURING ALLOCATION OF RESULT ARRAYS!",
        {{"NSRC", z.NSRC}, {"NGRP", z.NGRP}, {"NREC", z.NREC}, {"NSEC", z.NSEC},
         {"NQF", z.NQF}, {"NBF", z.NBF}, {"NPDMAX", z.NPDMAX}, {"NVMAX", z.NVMAX},
         {"NURB", z.NURB}, {"NOLM", z.NOLM}, {"NPSD", z.NPSD}, {"NNET", z.NNET},
         {"IXM", z.IXM}, {"IYM", z.IYM}, {"NAVE", z.NAVE}, {"NTYP", z.NTYP},
         {"NHIVAL", s.out.NHIVAL}, {"NHIANN", NHIANN}, {"NMXVAL", z.NMXVAL},
         {"NYEARS", s.met.NYEARS}});
}

// Releases the work arrays of the setup pass.
void release_setup_work(State& s)
{
    release_array(s.sz, s.src.IWRK2);
    if (s.sz.EVONLY) return;
    Setup& u = s.setup;
    for (Array<double>* a : {&u.ZETMP1, &u.ZETMP2, &u.ZHTMP1, &u.ZHTMP2, &u.ZFTMP1, &u.ZFTMP2})
        release_array(s.sz, *a);
}

// Season-by-hour averages with their format-limit check.
void season_hour(State& s)
{
    shave(s);
    limchk(s, s.res.SHVALS, LIMIT_SEASONHR);
}

// Multi-year averages of the ranked values and the annual averages.
void multi_year_averages(State& s)
{
    const double years = s.hr.NUMYRS;
    if (special_average(s)) {
        for (double& v : s.res.SUMHNH) v /= years;
    }
    if (s.opt.ANNUAL && s.res.ANNVAL.size() == s.res.SUMANN.size()) {
        std::transform(s.res.SUMANN.begin(), s.res.SUMANN.end(), s.res.ANNVAL.begin(),
                       [years](double v) { return v / years; });
    }
}

void years_check(State& s)
{
    if (s.hr.NUMYRS < 1) {
        const std::string_view detail = s.opt.ANNUAL   ? "NUMYRS=0"
                                        : s.opt.NO2AVE ? "1hr NO2AVE"
                                        : s.opt.SO2AVE ? "1hr SO2AVE"
                                                       : "24hr PM25AVE";
        message(s, "E", "480", detail);
        s.msg.RUNERR = true;
    } else {
        multi_year_averages(s);
    }
    if (s.hr.NREMAIN != 0 && !s.out.L_SKIPMESSAGES) {
        s.rs.DUMMY = common::write_text<12>(s.io.formats, "(I8)", {s.hr.NREMAIN});
        message(s, "W", "481", s.rs.DUMMY.view());
    }
}

void period_results(State& s)
{
    if (s.opt.CONC && s.opt.PERIOD) perave(s);
    limchk(s, s.res.ANNVAL, LIMIT_VALUES);
    for (s.opt.ITYP = 1; s.opt.ITYP <= s.opt.NUMTYP; ++s.opt.ITYP) hiper(s);
    if (s.out.ANPOST && s.opt.PERIOD) pstann(s);
    if (s.out.ANPLOT) pltann(s);
}

// Allocates the save arrays of the MAXDCONT pass; false (after E409 and the
// report lines) when one of them could not be allocated.
bool maxdcont_arrays(State& s)
{
    const long long nrec = s.sz.NREC;
    HourLoop& h = s.hr;
    const int rpt = rptunit(s);
    bool ok = allocate_array(s.sz, h.AXR_SAV, {nrec}) && allocate_array(s.sz, h.AYR_SAV, {nrec}) &&
              allocate_array(s.sz, h.AZELEV_SAV, {nrec}) && allocate_array(s.sz, h.AZFLAG_SAV, {nrec}) &&
              allocate_array(s.sz, h.AZHILL_SAV, {nrec}) &&
              allocate_array(s.sz, h.SUMVAL_MAXD, {s.sz.NVAL, s.sz.NGRP, s.sz.NGRP, nrec});
    auto failed = [&](std::string_view what) {
        message(s, "E", "409", "Setup Arrays");
        s.sz.ALLOC_ERR = true;
        putline(s, rpt, "  Error Occurred During Allocation " + std::string(what));
    };
    if (!ok) failed("Rec Arrays for MAXDCONT!");
    if (s.bl.L_BLSOURCE) {
        const bool bl_ok = allocate_array(s.sz, s.bl.XR_SCS_SAV, {nrec}) &&
                           allocate_array(s.sz, s.bl.YR_SCS_SAV, {nrec}) &&
                           allocate_array(s.sz, s.bl.BL_RFLAG_SAV, {nrec});
        if (!bl_ok) failed("BuoyLine Rec Arrays for MAXDCONT!");
        ok = ok && bl_ok;
    }
    return ok;
}

}  // namespace

bool run_phase(State& s)
{
    resini(s);
    if (s.ctl.RSTINP) rsinit(s);
    // A restart file that could not be taken back leaves no hour to run.
    if (!s.msg.RUNERR) hrloop(s, {perave, pstann});
    return end_of_run(s);
}

bool end_of_run(State& s)
{
    Options& o = s.opt;
    Output& u = s.out;
    bool& runerr = s.msg.RUNERR;

    close_scim_files(s);
    if ((o.WDPLETE || o.DEPOS || o.WDEP) && s.met.TOTAL_PRECIP < 0.0001)
        message(s, "W", "496", "WetDepos");

    const bool yearly = o.ANNUAL || special_average(s);
    const bool multi_year = s.ctl.MULTYR && yearly;
    // The save file holds the sums before the multi-year division; the
    // list of the ten highest PERIOD averages that the next year carries
    // on is formed later, and then written into it.
    bool saved = false;
    if (multi_year && !runerr) {
        saved = rsdump_saved(s) && !runerr;
        if (u.SEASONHR && !runerr && o.CONC) season_hour(s);
    }
    if (yearly && !runerr) years_check(s);
    if ((o.PERIOD || o.ANNUAL) && !runerr && s.hr.NTOTHRS > 0) {
        period_results(s);
        if (saved && o.PERIOD && !runerr) rsdump_period_list(s);
    }
    if (s.ctl.MULTYR && !yearly && !runerr) rsdump(s);
    if (!multi_year && u.SEASONHR && o.CONC && !runerr) season_hour(s);

    if (runerr) return true;
    limchk(s, special_average(s) ? s.res.SUMHNH : s.res.HIVALU, LIMIT_VALUES);
    if (u.PLFILE) {
        plotfl(s);
        if (runerr) return true;
    }
    output(s);
    if (s.ctl.EVENTS) evefil(s);

    if (!runerr && u.L_MAXDCONT && special_average(s)) {
        if (s.ctl.PVMRMDBG) putline(s, s.fil.PVMDBG, pvmrm_titles(false));
        if (!maxdcont_arrays(s)) return false;
        maxdcont_loop(s);
    }
    return true;
}

bool end_of_setup(State& s)
{
    hold_error_file(s, MODNAM);
    open_debug_files(s);
    release_setup_work(s);

    allresult(s);
    end_setup_files(s);
    if (s.sz.ALLOC_ERR) return false;
    dbgfil(s);

    if (!s.sz.EVONLY) resini(s);

    terrst(s);
    numpr1(s);
    prime1(s);
    return true;
}

namespace {

// The setup summary, then either the setup-failure exit (false) or the
// successful box with the input summary (true).
bool setup_summary(State& s)
{
    const int rpt = rptunit(s);
    if (!s.opt.RUN || s.msg.FATAL || s.msg.IWRN > 0) {
        setup_summary_title(s, rpt);
        sumtbl(s, rpt);
    }
    if (s.msg.FATAL) {
        setup_failure(s);
        return false;
    }
    box(s, rpt, 1, "*** SETUP Finishes Successfully ***");
    inpsum(s);
    depdbg(s);
    return true;
}

// Command line: returns false when the program stops here.
bool command_line(State& s, const platform::CommandLine& cl, common::CommandNames& names)
{
    common::getcmd(cl, "plumex.inp", "plumex.out", names);
    switch (names.action) {
    case common::CmdAction::usage_and_stop:
        usage(s);
        return false;
    case common::CmdAction::arg_failed:
        s.io.put(SCREEN, "(1X,A,I0,A,I0,A,I0)",
                 {"get_command_argument failed: status = ", names.status, " iargc = ",
                  names.count, " arg = ", names.argno});
        return false;
    case common::CmdAction::usage_and_run:
        usage(s);
        break;
    case common::CmdAction::run:
        break;
    }
    s.fil.INPFIL = names.inpfil;
    s.fil.OUTFIL = names.outfil;
    return true;
}

}  // namespace

namespace {

int run_program(State& s, const platform::CommandLine& cl)
{
    // A stop before the closing sequence fails the run; so does any run
    // that ends with the UN-successfully box.
    constexpr int STOPPED = 1;
    auto ended = [&s] { return (s.msg.FATAL || s.msg.RUNERR) ? STOPPED : 0; };

    s.hr.NTOTHRS = 0;
    s.met.NYEARS = 0;
    s.msg.FATAL = false;
    s.msg.RUNERR = false;
    s.out.L_NOHEADER.fill(false);
    s.hdr.TITLE1.clear();
    s.hdr.TITLE2.clear();

    common::CommandNames names;
    if (!command_line(s, cl, names)) return STOPPED;

    int length = 0;
    common::uninam(names.prefix, "ERRMSG.TMP", s.fil.ERRMSG_TMP, length);
    if (!open_temp(s, s.msg.IERUNT, s.fil.ERRMSG_TMP, "ERRMSG.TMP")) {
        // Without the message file no message could be kept.
        putline(s, SCREEN, "+Error Opening the Temporary Message File!  Aborting.");
        return STOPPED;
    }

    s.hdr.TITLE1.clear();
    s.hdr.TITLE2.clear();
    common::datime(s.hdr.RUNDAT, s.hdr.RUNTIM);

    filopn(s, !names.report_too_long);
    if (s.ctl.STOP) return STOPPED;  // nothing to run

    preset(s);
    if (s.msg.FATAL) {
        end_setup_files(s);
        setup_failure(s);
        return ended();
    }

    if (s.met.NYEARS == 0) s.met.NYEARS = 5;

    if (!s.sz.EVONLY) {
        common::uninam(names.prefix, "EVENT.TMP", s.fil.EVENT_TMP, length);
        if (!open_temp(s, s.fil.ITEVUT, s.fil.EVENT_TMP, "EVENT.TMP")) message(s, "E", "500", "EVENT.TMP");
        s.ev.IEVENT = 0;
    }

    allsetup(s);
    if (s.sz.ALLOC_ERR) {
        end_setup_files(s);
        setup_allocation_failure(s);
        return ended();
    }

    varini(s);

    if (s.sz.EVONLY) ev_setup(s, CARDS);
    else setup(s, CARDS);
    if (s.ctl.STOP) {
        // No pathway: the report tells so, and nothing else is written.
        end_setup_files(s);
        return STOPPED;
    }
    if (!end_of_setup(s)) {
        result_allocation_failure(s);
        return ended();
    }

    if (!setup_summary(s)) return ended();

    if (s.opt.RUN) {
        if (s.sz.EVONLY) {
            evloop(s);
        } else if (!run_phase(s)) {
            finish(s);
            return ended();
        }
    } else {
        s.hdr.MODOPS_STRING.clear();
    }
    closing(s);
    return ended();
}

// Closes every file and reports on the screen, once, the first write that
// the system refused during the run (a full disk, say): the run then fails
// whatever its own outcome. A failing screen itself is reported on the
// standard error.
int write_failure(State& s, int status)
{
    s.io.units.close_all();
    if (std::fflush(stdout) != 0) s.io.units.note_write_error(SCREEN, "standard output");
    const platform::Units::WriteError& e = s.io.units.first_write_error();
    if (platform::ok(e.status)) return status;
    const std::string line = "+Error Writing to File " + e.file + " (Unit " + std::to_string(e.unit) +
                             ")!  Output Is Incomplete.";
    if (e.unit == SCREEN) {
        std::fprintf(stderr, "%s\n", line.c_str());
    } else {
        putline(s, SCREEN, line);
        std::fflush(stdout);
    }
    return status != 0 ? status : 1;
}

}  // namespace

int main_program(State& s, const platform::CommandLine& cl)
{
    const int status = run_program(s, cl);
    // However the run ended, its temporary files go.
    remove_temporaries(s);
    return write_failure(s, status);
}

}  // namespace plumex
