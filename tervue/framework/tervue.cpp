// The main program: the whole run from the command line to the final box.
#include "tervue/framework/tervue.hpp"

#include <cstdio>
#include <string>

#include "common/cmdline.hpp"
#include "common/datime.hpp"
#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "tervue/framework/messages.hpp"
#include "tervue/framework/setup.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "MAIN";
constexpr int SCREEN = platform::screen_unit;
constexpr int STOPPED = 1;

void line(State& s, int unit, std::string_view text) { common::putline(s.io, unit, text); }
void free_line(State& s, int unit, std::string_view text) { common::putfree(s.io, unit, text); }

void box(State& s, int unit, std::size_t indent, std::string_view text)
{
    const std::string pad(indent, ' ');
    line(s, unit, "");
    line(s, unit, pad + std::string(text.size(), '*'));
    line(s, unit, pad + std::string(text));
    line(s, unit, pad + std::string(text.size(), '*'));
    line(s, unit, "");
}

// The version header of the report and of the map-parameters file.
void version_header(State& s, int unit)
{
    s.io.write(unit, "('** TERVUE - VERSION ',A5,46X,A8)", {s.hdr.VERSN.str(), s.hdr.RUNDAT.str()});
    s.io.write(unit, "('**',69X,A8)", {s.hdr.RUNTIM.str()});
    line(s, unit, "");
}

// The temporary message file: a new file of the run's own under status
// replace, whatever stands at the name.
bool open_temp(State& s)
{
    platform::OpenSpec opts;
    opts.file = std::string(s.fil.ERRMSG_TMP.trimmed());
    opts.status = platform::FileStatus::replace;
    opts.action = platform::Action::readwrite;
    opts.fresh = true;
    return platform::ok(s.io.units.open(s.msg.IERUNT, opts));
}

bool command_line(State& s, const platform::CommandLine& cl, common::CommandNames& names)
{
    common::getcmd(cl, "tervue.inp", "tervue.out", names);
    switch (names.action) {
    case common::CmdAction::run:
        break;
    case common::CmdAction::usage_and_run:
        usage(s);
        break;
    case common::CmdAction::usage_and_stop:
        usage(s);
        return false;
    case common::CmdAction::arg_failed: {
        char buf[120];
        std::snprintf(buf, sizeof buf,
                      "get_command_argument failed: status = %12d iargc = %12d arg = %12d",
                      names.status, names.count, names.argno);
        free_line(s, SCREEN, buf);
        return false;
    }
    }
    s.fil.INPFIL = names.inpfil;
    s.fil.OUTFIL = names.outfil;
    return true;
}

// The setup message summary and box.
void setup_summary(State& s)
{
    const int rpt = s.fil.IOUNIT;
    terrst(s);
    if (!s.opt.RUN || s.msg.FATAL || s.msg.IWRN > 0) {
        header(s);
        line(s, rpt, "");
        line(s, rpt, "");
        line(s, rpt, "  *** Message Summary For TERVUE Setup ***");
        line(s, rpt, "");
        sumtbl(s);
    }
    if (s.msg.FATAL) box(s, rpt, 4, "*** SETUP Finishes UN-successfully ***");
    else box(s, rpt, 1, "*** SETUP Finishes Successfully ***");
}

void end_of_run(State& s)
{
    const int rpt = s.fil.IOUNIT;
    header(s);
    // The input summary is not built yet.
    header(s);
    line(s, rpt, "");
    line(s, rpt, " *** Message Summary For TERVUE Execution ***");
    line(s, rpt, "");
    terrst(s);
    sumtbl(s);
    if (s.msg.FATAL) {
        box(s, rpt, 4, "*** TERVUE Finishes UN-successfully ***");
        box(s, SCREEN, 4, "*** TERVUE Finishes UN-successfully ***");
    } else {
        box(s, rpt, 4, "*** TERVUE Finishes Successfully ***");
    }
    // The terrain files' scratch files are made by the elevation phase,
    // which is not built yet: none to delete.
    s.io.units.close(s.msg.IERUNT, platform::Disposition::remove);
}

int run_program(State& s, const platform::CommandLine& cl)
{
    common::CommandNames names;
    if (!command_line(s, cl, names)) return STOPPED;

    int length = 0;
    common::uninam(names.prefix, "ERRMSG.TMP", s.fil.ERRMSG_TMP, length);
    if (!open_temp(s)) {
        line(s, SCREEN, "+Error Opening the Temporary Message File!  Aborting.");
        return STOPPED;
    }
    if (!filopn(s)) return STOPPED;

    // The pre-scan and the arrays it sizes are not built yet; the initial
    // values clear what a pre-scan may have set.
    s.msg.FATAL = false;
    s.msg.NFATAL = 0;
    s.msg.NWARN = 0;
    common::datime(s.hdr.RUNDAT, s.hdr.RUNTIM);

    line(s, SCREEN, "+Processing Setup... ");
    version_header(s, s.fil.IOUNIT);
    setup(s, CARDS);
    // The terrain checks, the datum-shift grids and the geodesy follow here
    // once the CO pathway's terrain files and the geodesy are built.
    setup_summary(s);
    // So does the elevation phase.
    end_of_run(s);
    return s.msg.FATAL ? STOPPED : 0;
}

// Closes every file and reports, once, the first write that the system
// refused: the run then fails whatever its own outcome.
int write_failure(State& s, int status)
{
    s.io.units.close_all();
    if (std::fflush(stdout) != 0) s.io.units.note_write_error(SCREEN, "standard output");
    const platform::Units::WriteError& e = s.io.units.first_write_error();
    if (platform::ok(e.status)) return status;
    const std::string text = "+Error Writing to File " + e.file + " (Unit " +
                             std::to_string(e.unit) + ")!  Output Is Incomplete.";
    if (e.unit == SCREEN) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        line(s, SCREEN, text);
        std::fflush(stdout);
    }
    return status != 0 ? status : 1;
}

}  // namespace

void usage(State& s)
{
    common::usage(s.io, "TERVUE", s.hdr.VERSN.view(), " ");
}

bool filopn(State& s)
{
    platform::OpenSpec in;
    in.file = std::string(s.fil.INPFIL.trimmed());
    in.status = platform::FileStatus::old_file;
    in.action = platform::Action::read;
    in.regular_only = true;  // read more than once, so never a pipe or a device
    if (!platform::ok(s.io.units.open(s.fil.INUNIT, in))) {
        common::errhdl(s, "  ", "FILOPN", "E", "500", "RUN-STRM");
        line(s, SCREEN, "+Error Opening Input File: TERVUE.INP   Aborting.");
        return false;
    }
    // A report that is the runstream (or any file already open) is refused
    // by the unit table before it is emptied.
    platform::OpenSpec out;
    out.file = std::string(s.fil.OUTFIL.trimmed());
    out.status = platform::FileStatus::replace;
    out.action = platform::Action::write;
    if (!platform::ok(s.io.units.open(s.fil.IOUNIT, out))) {
        common::errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        line(s, SCREEN, "+Error Opening Output File: TERVUE.OUT   Aborting.");
        return false;
    }
    line(s, SCREEN, "");
    line(s, SCREEN, "+Now Processing SETUP Information");
    return true;
}

void file_loop(State& s, ElevItem& item, const ElevTally& t, std::string_view detail)
{
    auto warn = [&](std::string_view code) {
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", code, detail);
    };
    bool first = true;
    bool marked = false;
    auto count_gap = [&] {
        if (marked) return;
        marked = true;
        ++t.GAP_IN;
    };
    int stop = 0;  // the code of the file the loop stopped at; 0 when it went through
    int stop_file = 0;
    for (int k = 1; k <= s.dem.NUMDEM && stop == 0; ++k) {
        if (item.code(k) <= 0) continue;
        item.elevation(k);
        const int c = item.code(k);
        if (item.elev() <= MISSING_BELOW) {
            first = false;
            if (c == 1 || c == 3) count_gap();
            else if (c == 2) stop = 2;
        } else if (first && (c == 1 || c == 2)) {
            stop = c;
        } else if (c == 3) {
            first = false;
            count_gap();
        } else {
            ++t.SUBS;
            warn(t.subsequent);
            stop = c;
        }
        if (stop != 0) stop_file = k;
    }
    const bool missing = item.elev() < MISSING_BELOW;
    if (stop == 0) {
        if (!missing) {
            ++t.FILLED;
            warn(t.gap_filled);
        } else {
            s.gap.MISSFOUND = true;
            ++t.MISS;
            warn(t.missing);
        }
    } else if (stop == 2) {
        if (missing) {
            s.gap.MISSFOUND = true;
            ++t.MISS;
            warn(t.missing);
        } else if (item.filled(stop_file)) {
            ++t.FILLED;
            warn(t.nad_filled);
        }
    }
}

int main_program(State& s, const platform::CommandLine& cl)
{
    return write_failure(s, run_program(s, cl));
}

}  // namespace tervue
