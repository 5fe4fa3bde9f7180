/*
 * Connects the runstream, the report and the error list to their units, each described by a
 * platform::OpenSpec. The runstream is named on the run's file list before the report is held
 * there, which is how a report on the same file is noticed. The error list takes two steps:
 * hold_error_file claims the file, and write_error_file later releases and fills it, with ERRLST
 * carrying the decision between them. Failures are recorded through errhdl, and a runstream that
 * does not open also sets STOP.
 */
#include "plumex/framework/filopn.hpp"

#include <string>

#include "common/cmdline.hpp"
#include "common/text.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/framework/msgsum.hpp"

namespace plumex {

namespace {

// A formatted file written by the run, connected under status.
platform::OpenSpec output_spec(const Text<200>& name, platform::FileStatus status)
{
    platform::OpenSpec opts;
    opts.file = std::string(name.trimmed());
    opts.status = status;
    opts.action = platform::Action::write;
    return opts;
}

}  // namespace

void usage(State& s)
{
    common::usage(s.io, "PLUMEX", s.hdr.VERSN.view(), "");
}

void filopn(State& s, bool report_ok)
{
    platform::OpenSpec in;
    in.file = std::string(s.fil.INPFIL.trimmed());
    in.status = platform::FileStatus::old_file;
    in.action = platform::Action::read;
    in.regular_only = true;  // read twice, so never a pipe or a device
    name_input(s, "  ", "FILOPN", in.file, RUNSTREAM_FILE, s.fil.INUNIT);
    if (!platform::ok(s.io.units.open(s.fil.INUNIT, in))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "RUN-STRM");
        putline(s, platform::screen_unit, "+Error Opening Runstream Input File!  Aborting.");
        s.ctl.STOP = true;
        return;
    }
    // Held without being emptied: the inputs are known at the end of setup.
    const platform::OpenSpec held = output_spec(s.fil.OUTFIL, platform::FileStatus::replace);
    FileEntry clash;
    // With report_ok false the hold is skipped, so clash keeps its default value when it is tested
    // below.
    if (!report_ok ||
        !platform::ok(s.io.files.hold(s.fil.IOUNIT, held, REPORT_FILE, platform::RunFiles::Role::report, &clash))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        if (clash.id >= 0) name_other_file(s, "  ", "FILOPN", file_keyword(s, clash));
        return;
    }
    putline(s, platform::screen_unit, "+Now Processing SETUP Information");
}

int rptunit(State& s)
{
    return s.io.units.is_open(s.fil.IOUNIT) ? s.fil.IOUNIT : platform::screen_unit;
}

bool initfile_is_savefile(const State& s)
{
    const Control& c = s.ctl;
    if (!c.RSTINP) return false;
    // The names are compared as text first; same_file is asked only when neither comparison
    // matches.
    return c.INIFIL.str() == c.SAVFIL.str() || c.INIFIL.str() == c.SAVFL2.str() ||
           platform::same_file(c.INIFIL.view(), c.SAVFIL.view()) ||
           platform::same_file(c.INIFIL.view(), c.SAVFL2.view());
}

void hold_error_file(State& s, std::string_view modnam)
{
    Control& c = s.ctl;
    if (!c.ERRLST) return;
    const std::string file(c.MSGFIL.trimmed());
    // Held on the run's file list until it is written: refused when it is
    // any file there.
    FileEntry clash;
    // An empty name skips the hold and ends in the same E500 as a refused one.
    if (!file.empty() &&
        platform::ok(s.io.files.hold(s.fil.IERWRT, output_spec(c.MSGFIL, platform::FileStatus::replace),
                                     ERROR_LIST, platform::RunFiles::Role::writer, &clash))) {
        return;
    }
    errhdl(s, s.rs.PATH.view(), modnam, "E", "500", "ERRORFIL");
    if (clash.id >= 0) name_other_file(s, s.rs.PATH.view(), modnam, file_keyword(s, clash));
    // Cleared so that write_error_file returns at once instead of writing to a unit that was never
    // held.
    c.ERRLST = false;
}

void write_error_file(State& s)
{
    const int unit = s.fil.IERWRT;
    if (!s.ctl.ERRLST || !s.io.units.is_open(unit)) return;
    // Held since setup, and now emptied.
    if (!platform::ok(s.io.files.release_unit(unit))) {
        s.io.files.drop_unit(unit);
        putline(s, platform::screen_unit, "+Error Opening the Detailed Message File (ERRORFIL)!");
        errhdl(s, s.rs.PATH.view(), "MAIN", "E", "500", "ERRORFIL");
        s.msg.RUNERR = true;
        return;
    }
    bool written = msgwrt(s);
    // close stands left of && so that it runs even after a failed write; the other way round, the
    // unit would stay open.
    written = platform::ok(s.io.units.close(unit)) && written;
    if (!written) {
        // Recorded after msgwrt has read the messages, so this one is not in the list itself.
        errhdl(s, s.rs.PATH.view(), "MAIN", "E", "520", "ERRORFIL");
        s.msg.RUNERR = true;
    }
}

}  // namespace plumex
