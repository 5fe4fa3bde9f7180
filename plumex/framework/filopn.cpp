#include "plumex/framework/filopn.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/cmdline.hpp"
#include "common/text.hpp"
#include "plumex/framework/debug.hpp"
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

// Whether the two names name one file (blank names none).
bool same_file(const std::string& file, std::string_view other)
{
    const std::string_view o = common::trimr(other);
    if (file.empty() || o.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(file, std::string(o), ec) && !ec;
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
    s.io.files.add_input(in.file, "RUN-STRM");
    if (!platform::ok(s.io.units.open(s.fil.INUNIT, in))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "RUN-STRM");
        putline(s, platform::screen_unit, "+Error Opening Runstream Input File!  Aborting.");
        s.ctl.STOP = true;
        return;
    }
    // Held without being emptied: the inputs are known after the pre-scan.
    const platform::OpenSpec held = output_spec(s.fil.OUTFIL, platform::FileStatus::replace);
    const platform::RunFiles::Entry* clash = nullptr;
    if (!report_ok || !platform::ok(s.io.files.hold(s.fil.IOUNIT, held, "OUTPUT", &clash))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        if (clash != nullptr) name_other_file(s, "  ", "FILOPN", clash->label);
        return;
    }
    putline(s, platform::screen_unit, "+Now Processing SETUP Information");
}

void begin_report(State& s)
{
    const int unit = s.fil.IOUNIT;
    if (!s.io.units.is_open(unit)) return;
    platform::RunFiles& files = s.io.files;
    for (const auto& in : s.fil.INPUT_NAMES) files.add_input(in.name, in.keyword);
    const platform::RunFiles::Entry* input = files.same_as(s.fil.OUTFIL.view(), unit);
    if (input == nullptr && platform::ok(files.release_unit(unit))) return;
    s.io.units.close(unit);  // held: the file as it was
    errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
    if (input != nullptr) name_other_file(s, "  ", "FILOPN", input->label);
}

int rptunit(State& s)
{
    return s.io.units.is_open(s.fil.IOUNIT) ? s.fil.IOUNIT : platform::screen_unit;
}

std::string_view run_file_keyword(const State& s, const std::string& file,
                                  std::initializer_list<std::string_view> except)
{
    auto same = [&](std::string_view other) {
        for (std::string_view e : except) {
            if (e.data() == other.data()) return false;
        }
        return same_file(file, other);
    };
    const Control& c = s.ctl;
    const struct {
        std::string_view name, keyword;
    } named[] = {
        {s.fil.INPFIL.view(), "RUN-STRM"},
        {s.fil.OUTFIL.view(), "OUTPUT"},
        {c.INIFIL.view(), c.MULTYR ? "MULTYEAR" : "INITFILE"},
        {c.SAVFIL.view(), c.MULTYR ? "MULTYEAR" : "SAVEFILE"},
        {c.SAVFL2.view(), "SAVEFILE"},
        {s.met.METINP.view(), "SURFFILE"},
        {s.met.PROINP.view(), "PROFFILE"},
        {s.src.HRFILE.view(), "HOUREMIS"},
        {s.fil.ERRMSG_TMP.view(), "ERRMSG.TMP"},
        {s.fil.EVENT_TMP.view(), "EVENT.TMP"},
    };
    for (const auto& n : named) {
        if (same(n.name)) return n.keyword;
    }
    if (c.EVENTS && same(c.EVFILE.view())) return "EVENTFIL";
    for (const Text<200>& name : c.INCFILES) {
        if (same(name.view())) return "INCLUDED";
    }
    for (std::size_t k = 0; k < NSECTS; ++k) {
        if (same(s.o3.OZONFL[k].view())) return "OZONEFIL";
        if (same(s.bg.BKGRND_FILE[k].view())) return "BACKGRND";
    }
    return {};
}

bool run_file(const State& s, const std::string& file,
              std::initializer_list<std::string_view> except)
{
    return !run_file_keyword(s, file, except).empty();
}

void name_other_file(State& s, std::string_view path, std::string_view modnam, std::string_view keyword)
{
    if (!keyword.empty()) errhdl(s, path, modnam, "E", "501", keyword);
}

std::string_view holder_keyword(const State& s, const std::string& file,
                                std::initializer_list<std::string_view> except)
{
    const platform::Inquiry q = s.io.units.inquire_file(file);
    if (file.empty() || !q.opened) return {};
    for (const platform::RunFiles::Entry& e : s.io.files.entries()) {
        if (e.unit == q.unit) return e.label;
    }
    for (const HeldDebugFile& f : HELD_DEBUG_FILES) {
        if (s.ctl.*f.on && s.fil.*f.unit == q.unit) return f.detail;
    }
    if (const std::string_view d = debug_switch(s, q.unit); !d.empty()) return d;
    if (q.unit == s.fil.IEVUNT) return "EVENTFIL";
    if (q.unit == s.fil.IOUNIT) return "OUTPUT";
    if (q.unit == s.fil.INUNIT) return "RUN-STRM";
    return run_file_keyword(s, file, except);
}

void name_holder(const Record& r, const Text<200>& name)
{
    const std::string_view keyword = holder_keyword(r.s, std::string(name.trimmed()), {name.view()});
    if (!keyword.empty()) r.error("501", keyword);
}

void name_run_file(State& s, std::string_view modnam, const std::string& file,
                   std::initializer_list<std::string_view> except)
{
    std::string_view keyword = run_file_keyword(s, file, except);
    if (keyword.empty()) {
        const platform::RunFiles::Entry* e = s.io.files.same_as(file);
        if (e != nullptr) keyword = e->label;
    }
    name_other_file(s, s.rs.PATH.view(), modnam, keyword);
}

bool initfile_is_savefile(const State& s)
{
    const Control& c = s.ctl;
    if (!c.RSTINP) return false;
    const std::string ini(c.INIFIL.trimmed());
    return c.INIFIL.str() == c.SAVFIL.str() || c.INIFIL.str() == c.SAVFL2.str() ||
           same_file(ini, c.SAVFIL.view()) || same_file(ini, c.SAVFL2.view());
}

void hold_error_file(State& s, std::string_view modnam)
{
    Control& c = s.ctl;
    if (!c.ERRLST) return;
    const std::string file(c.MSGFIL.trimmed());
    const std::string_view input = file.empty() ? std::string_view{} : run_file_keyword(s, file);
    const platform::RunFiles::Entry* clash = nullptr;
    if (!file.empty() && input.empty() &&
        platform::ok(s.io.files.hold(s.fil.IERWRT, output_spec(c.MSGFIL, platform::FileStatus::replace),
                                     "ERRORFIL", &clash))) {
        return;
    }
    errhdl(s, s.rs.PATH.view(), modnam, "E", "500", "ERRORFIL");
    name_other_file(s, s.rs.PATH.view(), modnam, clash != nullptr ? std::string_view(clash->label) : input);
    c.ERRLST = false;
}

void refuse_save_inputs(State& s, std::string_view modnam)
{
    Control& c = s.ctl;
    if (!c.RSTSAV) return;
    if (initfile_is_savefile(s)) return;  // E590 already
    for (const Text<200>* name : {&c.SAVFIL, &c.SAVFL2}) {
        const std::string file(name->trimmed());
        if (!file.empty() && run_file(s, file, {c.SAVFIL.view(), c.SAVFL2.view()})) {
            errhdl(s, s.rs.PATH.view(), modnam, "E", "500", "SAVEFILE");
            name_run_file(s, modnam, file, {c.SAVFIL.view(), c.SAVFL2.view()});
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
