#include "plumex/framework/filopn.hpp"

#include <string>

#include "common/cmdline.hpp"
#include "common/text.hpp"
#include "plumex/framework/errhdl.hpp"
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
    s.io.files.add_input(in.file, RUNSTREAM_FILE);
    if (!platform::ok(s.io.units.open(s.fil.INUNIT, in))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "RUN-STRM");
        putline(s, platform::screen_unit, "+Error Opening Runstream Input File!  Aborting.");
        s.ctl.STOP = true;
        return;
    }
    // Held without being emptied: the inputs are known after the pre-scan.
    const platform::OpenSpec held = output_spec(s.fil.OUTFIL, platform::FileStatus::replace);
    if (!report_ok || !platform::ok(s.io.files.hold(s.fil.IOUNIT, held, "OUTPUT"))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        return;
    }
    putline(s, platform::screen_unit, "+Now Processing SETUP Information");
}

void begin_report(State& s)
{
    const int unit = s.fil.IOUNIT;
    if (!s.io.units.is_open(unit)) return;
    platform::RunFiles& files = s.io.files;
    const bool input = files.same_as(s.fil.OUTFIL.view(), unit) != nullptr;
    if (!input && platform::ok(files.release_unit(unit))) return;
    s.io.units.close(unit);  // held: the file as it was
    errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
}

int rptunit(State& s)
{
    return s.io.units.is_open(s.fil.IOUNIT) ? s.fil.IOUNIT : platform::screen_unit;
}

bool initfile_is_savefile(const State& s)
{
    const Control& c = s.ctl;
    if (!c.RSTINP) return false;
    return c.INIFIL.str() == c.SAVFIL.str() || c.INIFIL.str() == c.SAVFL2.str() ||
           platform::same_file(c.INIFIL.view(), c.SAVFIL.view()) ||
           platform::same_file(c.INIFIL.view(), c.SAVFL2.view());
}

void hold_error_file(State& s, std::string_view modnam)
{
    Control& c = s.ctl;
    if (!c.ERRLST) return;
    const std::string file(c.MSGFIL.trimmed());
    // Held on the run's file list: refused when it is any file there.
    if (!file.empty() &&
        platform::ok(s.io.files.hold(s.fil.IERWRT, output_spec(c.MSGFIL, platform::FileStatus::replace),
                                     "ERRORFIL"))) {
        return;
    }
    errhdl(s, s.rs.PATH.view(), modnam, "E", "500", "ERRORFIL");
    c.ERRLST = false;
}

void refuse_save_inputs(State& s, std::string_view modnam)
{
    Control& c = s.ctl;
    if (!c.RSTSAV) return;
    if (initfile_is_savefile(s)) return;  // E590 already
    const auto other = [](const platform::RunFiles::Entry& e) {
        return e.label != SAVE_FILE && e.label != PRESCAN_INPUT;
    };
    for (const Text<200>* name : {&c.SAVFIL, &c.SAVFL2}) {
        if (!name->blank() && s.io.files.same_as(name->view(), other) != nullptr) {
            errhdl(s, s.rs.PATH.view(), modnam, "E", "500", "SAVEFILE");
            c.RSTSAV = false;
            return;
        }
    }
}

void write_error_file(State& s)
{
    const int unit = s.fil.IERWRT;
    if (!s.ctl.ERRLST || !s.io.units.is_open(unit)) return;
    // Held since setup, and now emptied.
    if (!platform::ok(s.io.files.release_unit(unit))) {
        s.io.units.close(unit);
        putline(s, platform::screen_unit, "+Error Opening the Detailed Message File (ERRORFIL)!");
        errhdl(s, s.rs.PATH.view(), "MAIN", "E", "500", "ERRORFIL");
        s.msg.RUNERR = true;
        return;
    }
    bool written = msgwrt(s);
    written = platform::ok(s.io.units.close(unit)) && written;
    if (!written) {
        errhdl(s, s.rs.PATH.view(), "MAIN", "E", "520", "ERRORFIL");
        s.msg.RUNERR = true;
    }
}

}  // namespace plumex
