#include "plumex/framework/filopn.hpp"

#include <string>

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
    const platform::RunFiles::Entry* clash = nullptr;
    if (!report_ok || !platform::ok(s.io.files.hold(s.fil.IOUNIT, held, "OUTPUT", &clash))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        name_entry(s, "  ", "FILOPN", clash);
        return;
    }
    putline(s, platform::screen_unit, "+Now Processing SETUP Information");
}

void begin_report(State& s)
{
    const int unit = s.fil.IOUNIT;
    if (!s.io.units.is_open(unit)) return;
    platform::RunFiles& files = s.io.files;
    const platform::RunFiles::Entry* input = files.same_as(s.fil.OUTFIL.view(), unit);
    if (input == nullptr && platform::ok(files.release_unit(unit))) return;
    s.io.units.close(unit);  // held: the file as it was
    errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
    name_entry(s, "  ", "FILOPN", input);
}

int rptunit(State& s)
{
    return s.io.units.is_open(s.fil.IOUNIT) ? s.fil.IOUNIT : platform::screen_unit;
}

bool prescan_entry(const platform::RunFiles::Entry& e)
{
    return e.label.starts_with(PRESCAN_INPUT);
}

std::string_view file_keyword(const State& s, const platform::RunFiles::Entry& e)
{
    std::string_view label = e.label;
    if (prescan_entry(e)) label.remove_prefix(PRESCAN_INPUT.size());
    if (label == SAVE_FILE && s.ctl.MULTYR) return "MULTYEAR";
    return label;
}

void name_other_file(State& s, std::string_view path, std::string_view modnam, std::string_view keyword)
{
    if (!keyword.empty()) errhdl(s, path, modnam, "E", "501", keyword);
}

void name_entry(State& s, std::string_view path, std::string_view modnam,
                const platform::RunFiles::Entry* other)
{
    if (other != nullptr) name_other_file(s, path, modnam, file_keyword(s, *other));
}

void name_run_file(State& s, std::string_view modnam, std::string_view file, const EntryFilter& among)
{
    name_entry(s, s.rs.PATH.view(), modnam, s.io.files.same_as(file, among));
}

std::string_view holder_keyword(const State& s, const std::string& file, const EntryFilter& among)
{
    const platform::Inquiry q = s.io.units.inquire_file(file);
    if (file.empty() || !q.opened) return {};
    for (const platform::RunFiles::Entry& e : s.io.files.entries()) {
        if (e.unit == q.unit) return file_keyword(s, e);
    }
    for (const HeldDebugFile& f : HELD_DEBUG_FILES) {
        if (s.ctl.*f.on && s.fil.*f.unit == q.unit) return f.detail;
    }
    if (const std::string_view d = debug_switch(s, q.unit); !d.empty()) return d;
    if (q.unit == s.fil.IEVUNT) return "EVENTFIL";
    if (q.unit == s.fil.IOUNIT) return "OUTPUT";
    if (q.unit == s.fil.INUNIT) return RUNSTREAM_FILE;
    const platform::RunFiles::Entry* e =
        s.io.files.same_as(file, [&](const platform::RunFiles::Entry& x) { return !prescan_entry(x) && among(x); });
    return e != nullptr ? file_keyword(s, *e) : std::string_view{};
}

void name_holder(const Record& r, const Text<200>& name, std::string_view label)
{
    const std::string file(name.trimmed());
    // The entry that the record made for name itself is passed over (the
    // latest of its label and name).
    const platform::RunFiles::Entry* self = nullptr;
    for (const platform::RunFiles::Entry& e : r.s.io.files.entries()) {
        if (!e.output && e.label == label && e.name == file) self = &e;
    }
    const std::string_view keyword =
        holder_keyword(r.s, file, [self](const platform::RunFiles::Entry& e) { return &e != self; });
    if (!keyword.empty()) r.error("501", keyword);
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
    const platform::RunFiles::Entry* clash = nullptr;
    if (!file.empty() &&
        platform::ok(s.io.files.hold(s.fil.IERWRT, output_spec(c.MSGFIL, platform::FileStatus::replace),
                                     "ERRORFIL", &clash))) {
        return;
    }
    errhdl(s, s.rs.PATH.view(), modnam, "E", "500", "ERRORFIL");
    name_entry(s, s.rs.PATH.view(), modnam, clash);
    c.ERRLST = false;
}

void refuse_save_inputs(State& s, std::string_view modnam)
{
    Control& c = s.ctl;
    if (!c.RSTSAV) return;
    if (initfile_is_savefile(s)) return;  // E590 already
    const auto other = [](const platform::RunFiles::Entry& e) {
        return e.label != SAVE_FILE && !prescan_entry(e);
    };
    for (const Text<200>* name : {&c.SAVFIL, &c.SAVFL2}) {
        if (const platform::RunFiles::Entry* input = name->blank() ? nullptr : s.io.files.same_as(name->view(), other)) {
            errhdl(s, s.rs.PATH.view(), modnam, "E", "500", "SAVEFILE");
            name_entry(s, s.rs.PATH.view(), modnam, input);
            c.RSTSAV = false;
            return;
        }
    }
}

bool drop_pending(State& s, int unit)
{
    auto& files = s.out.PENDING;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->unit != unit) continue;
        files.erase(it);
        s.io.files.forget_unit(unit);  // held: the file as setup found it
        return true;
    }
    return false;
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
