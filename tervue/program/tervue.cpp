// The main program: the whole run from the command line to the final box.
#include "tervue/program/tervue.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/cmdline.hpp"
#include "common/datime.hpp"
#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "platform/cleanup.hpp"
#include "tervue/framework/allsetup.hpp"
#include "tervue/framework/messages.hpp"
#include "tervue/framework/outfile.hpp"
#include "tervue/framework/setup.hpp"
#include "tervue/framework/slots.hpp"
#include "tervue/framework/varini.hpp"
#include "tervue/geodesy/nadcon.hpp"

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
    s.io.put(unit, "('** TERVUE - VERSION ',A5,46X,A8)", {s.hdr.VERSN.str(), s.hdr.RUNDAT.str()});
    s.io.put(unit, "('**',69X,A8)", {s.hdr.RUNTIM.str()});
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
    opts.temporary = true;  // removed by a signal that stops the run
    if (!platform::ok(s.io.units.open(s.msg.IERUNT, opts))) return false;
    s.io.files.add_output(opts.file, "ERRMSG");
    return true;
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

bool is_dem(const State& s) { return s.opt.TYPDAT == "DEM"; }
bool is_ned(const State& s) { return s.opt.TYPDAT == "NED"; }

// The header checks of the terrain files; false when a file failed them.
bool terrain_checks(State& s, const Phases& ph)
{
    if (!is_dem(s) && !is_ned(s)) return true;
    const bool dem = is_dem(s);
    (dem ? ph.demchk : ph.nedchk)(s);
    const int rpt = s.fil.IOUNIT;
    free_line(s, rpt, " ");
    free_line(s, rpt, dem ? "Finished Reading Input DEM Data" : "Finished Reading Input NED Data");
    free_line(s, rpt, " ");
    if (!(dem ? s.ctl.DEMERR : s.ctl.NEDERR)) return true;
    const std::string_view text = dem ? "Error Occurred in DEMCHK" : "Error Occurred in NEDCHK";
    free_line(s, rpt, " ");
    free_line(s, rpt, text);
    free_line(s, rpt, " ");
    free_line(s, SCREEN, "");
    free_line(s, SCREEN, text);
    free_line(s, SCREEN, "");
    return false;
}

// The datum-shift grids, when a shift is needed; false when none opened.
bool datum_grids(State& s, const Phases& ph)
{
    Options& o = s.opt;
    if (s.msg.FATAL || s.anc.NADA == 0 || !s.ctl.L_NEEDNADCON) {
        s.shift.NODATA = false;
        return true;
    }
    if (o.NADPATH) {
        o.ILEN_PATH = static_cast<int>(o.NADGRID_PATH.len_trim());
    } else {
        o.ILEN_PATH = 0;
        o.NADGRID_PATH = Text<200>();
    }
    ph.ngrids(s, s.shift.NODATA, 1, o.ILEN_PATH, o.NADGRID_PATH.view());
    if (!s.shift.NODATA) return true;
    common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "365", "NADGRIDS");
    s.msg.FATAL = true;
    return false;
}

// The map-parameters file with the terrain files' corners and adjacency;
// false (after E500) when the file cannot be made.
bool map_parameters(State& s, const Phases& ph)
{
    platform::OpenSpec o;
    o.file = std::string(s.fil.MAPPARAMS_FILE.trimmed());
    o.status = platform::FileStatus::replace;
    o.action = platform::Action::write;
    if (!open_output(s, s.fil.MAPK, o, "MAPPARAMS", true)) {
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "500", "MAPPARAMS");
        return false;
    }
    version_header(s, s.fil.MAPK);
    ph.cnrcnv(s);
    ph.chkadj(s);
    platform::ignore(s.io.units.close(s.fil.MAPK), "a failed close is recorded as a refused write");
    return true;
}

// The terrain checks, the datum-shift grids and the geodesy, after a setup
// pass without a fatal message.
void geodesy(State& s, const Phases& ph)
{
    if (!terrain_checks(s, ph)) return;
    if (!datum_grids(s, ph)) return;
    if (!map_parameters(s, ph)) return;
    const bool sources = s.src.NUMSRC > 0;
    if (s.dom.GOTDOMFLG) ph.domcnv(s);
    ph.reccnv(s);
    if (sources) ph.srccnv(s);
    if (s.dom.GOTDOMFLG) ph.chkext(s);
    ph.demrec(s);
    if (sources) ph.demsrc(s);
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
    // A setup-only run writes nothing but this report (end_of_setup).
    if (!s.opt.RUN) line(s, rpt, " RUNORNOT NOT: a setup-only run; no output file was touched.");
}

// A source or a receptor as the file loop sees it: its codes, elevation
// and filled flags in the source or receptor arrays, and its elevation
// routine.
class Located : public ElevItem {
public:
    using Routine = void (*)(State&, int, int);
    Located(State& s, Routine elevation, const Array<int>& codes, const Array<double>& elev,
            const Array<bool>& filled, int i)
        : s_(s), routine_(elevation), codes_(codes), elev_(elev), filled_(filled), i_(i)
    {
    }
    int code(int k) const override { return codes_(i_, k); }
    void elevation(int k) override { routine_(s_, i_, k); }
    double elev() const override { return elev_(i_); }
    bool filled(int k) const override { return filled_(i_, k); }

private:
    State& s_;
    Routine routine_;
    const Array<int>& codes_;
    const Array<double>& elev_;
    const Array<bool>& filled_;
    int i_;
};

void progress(State& s, std::string_view what, int i, int n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "+Now Processing %s%7d of %7d", std::string(what).c_str(), i, n);
    line(s, SCREEN, buf);
}

// The elevation phase of a run without a fatal setup message.
void elevations(State& s, const Phases& ph)
{
    line(s, SCREEN, "");
    line(s, SCREEN, "+Initializing Terrain Data...");
    line(s, SCREEN, " This may take few a minutes...");
    line(s, SCREEN, "");
    if (is_dem(s)) ph.initer_dem(s);
    else if (is_ned(s)) ph.initer_ned(s);
    if (s.msg.RUNERR) return;

    Gaps& g = s.gap;
    const int nsrc = s.src.NUMSRC;
    if (nsrc > 0 && counter(s, OuSlot::SOURCLOC) > 0 && s.opt.EXTRACT) {
        const ElevTally t{g.NSSUBS, g.NSFILLED, g.NSMISS, g.NSGAP_IN, "425", "423", "422", "430"};
        line(s, SCREEN, "");
        for (int i = 1; i <= nsrc; ++i) {
            progress(s, "Source   ", i, nsrc);
            if (!s.opt.EXTRACT || s.msg.RUNERR) continue;
            Located item(s, ph.srcelv, s.src.ISIN, s.src.AZS, s.src.LSRC_FILLED, i);
            file_loop(s, item, t, s.src.SRCID(i).view());
        }
        ph.srcout(s);
    }

    const int nrec = s.rec.NUMREC;
    const ElevTally t{g.NRSUBS, g.NRFILLED, g.NRMISS, g.NRGAP_IN, "405", "403", "402", "410"};
    line(s, SCREEN, "");
    for (int i = 1; i <= nrec; ++i) {
        progress(s, "Receptor ", i, nrec);
        if (s.opt.EXTRACT && !s.msg.RUNERR) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%8d", i);
            s.rs.DUMMY = buf;
            Located item(s, ph.recelv, s.rec.IRIN, s.rec.AZELEV, s.rec.LREC_FILLED, i);
            file_loop(s, item, t, s.rs.DUMMY.view());
        }
        if (!s.msg.RUNERR) ph.calchc(s, i);
    }
    g.GAPSFOUND_IN = g.NRGAP_IN > 0 || g.NSGAP_IN > 0;
    ph.writer(s);
}

// Removes the elevation and index stores of every terrain file, when the
// run made them: the files in the run's own scratch folder, then the
// folder once it is empty. A file of that name elsewhere is never touched.
void remove_stores(State& s)
{
    namespace fs = std::filesystem;
    Files& f = s.fil;
    platform::drop_cleanup(f.SCRATCH_CLEANUP);  // removed here, or kept on purpose
    f.SCRATCH_CLEANUP = -1;
    if (!f.SCRATCH_MADE || f.KEEP_TEMP_FILES) return;
    const fs::path dir(std::string(f.SCRATCH_DIR.trimmed()));
    std::error_code ec;
    const fs::path here = fs::weakly_canonical(dir, ec);
    if (ec) return;
    Terrain& t = s.dem;
    const int n = std::min(t.NUMDEM, static_cast<int>(t.DIRFIL.size()));
    for (int i = 1; i <= n; ++i) {
        for (const int unit : {t.IDRUNT(i), t.IDXUNT(i)}) {
            if (unit > 0) platform::ignore(s.io.units.close(unit), "the store is removed next");
        }
        for (const Text<200>* name : {&t.DIRFIL(i), &t.IDXFIL(i)}) {
            const fs::path p(std::string(name->trimmed()));
            if (p.empty() || fs::weakly_canonical(p, ec).parent_path() != here || ec) continue;
            fs::remove(p, ec);
        }
    }
    fs::remove(dir, ec);  // only when empty
}

// The output files other than the report and what they are called in a
// message.
struct OutputUnit {
    int Files::*unit;
    std::string_view key;
};
constexpr std::array<OutputUnit, 12> OUTPUT_UNITS = {{
    {&Files::IRUNIT, "RECEPTOR"},
    {&Files::ISUNIT, "SOURCLOC"},
    {&Files::RELVK, "DEBUGREC"},
    {&Files::RECK, "DEBUGREC"},
    {&Files::RECD, "DEBUGREC"},
    {&Files::SELVK, "DEBUGSRC"},
    {&Files::SRCK, "DEBUGSRC"},
    {&Files::SRCD, "DEBUGSRC"},
    {&Files::MAPK, "MAPPARAMS"},
    {&Files::DEMK, "MAPDET_FILE"},
    {&Files::DOMK, "DOMDETAIL"},
    {&Files::HDBG, "DEBUGHIL"},
}};

// Closes every output file still open before the closing summary: one
// that the system refused a write (a full device, a size limit) is E520
// with its keyword, and the run fails.
void close_outputs(State& s)
{
    platform::Units& u = s.io.units;
    for (const OutputUnit& o : OUTPUT_UNITS) {
        const int unit = s.fil.*o.unit;
        if (!u.is_open(unit)) continue;
        // A unit whose write was refused closes with an error.
        if (!platform::ok(u.close(unit))) {
            common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "520", o.key);
        }
    }
}

void end_of_run(State& s, const Phases& ph)
{
    const int rpt = s.fil.IOUNIT;
    close_outputs(s);
    // The box follows the exit status: any write the system refused fails
    // the run, with E520 under the file's keyword when no routine has
    // reported it (a debug file closed by the routine that wrote it).
    const platform::Units::WriteError& e = s.io.units.first_write_error();
    if (!platform::ok(e.status) && !s.msg.FATAL) {
        std::string label = "OUTPUT";
        for (const platform::RunFiles::Entry& f : s.io.files.entries()) {
            if (f.output() && f.name == e.file) label = f.label;
        }
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "520", label);
    }
    header(s);
    ph.inpsum(s);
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
    remove_stores(s);
    platform::ignore(s.io.units.close(s.msg.IERUNT, platform::Disposition::remove),
                     "a temporary file left behind loses nothing");
}

int run_program(State& s, const platform::CommandLine& cl, const Phases& ph)
{
    common::CommandNames names;
    if (!command_line(s, cl, names)) return STOPPED;

    int length = 0;
    common::uninam(names.prefix, "ERRMSG.TMP", s.fil.ERRMSG_TMP, length);
    if (!open_temp(s)) {
        line(s, SCREEN, "+Error Opening the Temporary Message File!  Aborting.");
        return STOPPED;
    }
    if (!filopn(s)) {
        // Nothing reads the message file of a run that stops here.
        platform::ignore(s.io.units.close(s.msg.IERUNT, platform::Disposition::remove),
                         "a temporary file left behind loses nothing");
        return STOPPED;
    }

    ph.preset(s);
    const Alloc a = allsetup(s);
    if (a != Alloc::done) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", alloc_text(a));
        return STOPPED;
    }
    varini(s);
    s.hdr.RUNDAT = Text<8>();
    s.hdr.RUNTIM = Text<8>();
    common::datime(s.hdr.RUNDAT, s.hdr.RUNTIM);

    line(s, SCREEN, "+Processing Setup... ");
    version_header(s, s.fil.IOUNIT);
    setup(s, ph.cards);
    note_grid_files(s);
    if (!end_of_setup(s)) {
        line(s, SCREEN, "+Error Opening Output File: " + std::string(s.fil.OUTFIL.trimmed()) + "   Aborting.");
        platform::ignore(s.io.units.close(s.msg.IERUNT, platform::Disposition::remove),
                         "a temporary file left behind loses nothing");
        return STOPPED;
    }
    if (!s.msg.FATAL) geodesy(s, ph);
    setup_summary(s);
    if (!s.msg.FATAL && s.opt.RUN) elevations(s, ph);
    end_of_run(s, ph);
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
    s.io.files.add_input(in.file, "RUN-STRM");
    if (!platform::ok(s.io.units.open(s.fil.INUNIT, in))) {
        common::errhdl(s, "  ", "FILOPN", "E", "500", "RUN-STRM");
        line(s, SCREEN, "+Error Opening Input File: " + std::string(s.fil.INPFIL.trimmed()) + "   Aborting.");
        return false;
    }
    // Held through the setup pass: a report that is the runstream, or an
    // input the setup names, is refused before it is emptied.
    platform::OpenSpec out;
    out.file = std::string(s.fil.OUTFIL.trimmed());
    out.status = platform::FileStatus::replace;
    out.action = platform::Action::write;
    if (!open_output(s, s.fil.IOUNIT, out, "OUTPUT", false)) {
        common::errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        line(s, SCREEN, "+Error Opening Output File: " + std::string(s.fil.OUTFIL.trimmed()) + "   Aborting.");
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

int main_program(State& s, const platform::CommandLine& cl, const Phases& phases)
{
    return write_failure(s, run_program(s, cl, phases));
}

}  // namespace tervue
