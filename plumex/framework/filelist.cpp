#include "plumex/framework/filelist.hpp"

#include <optional>
#include <vector>

#include "plumex/framework/debug.hpp"
#include "plumex/framework/errhdl.hpp"

namespace plumex {

namespace {

using FileState = platform::RunFiles::State;

// A debug file (by the detail of its messages, which is its label): a
// trace of DEBUGOPT, or one opened after setup.
bool debug_file(const FileEntry& e)
{
    for (const HeldDebugFile& d : HELD_DEBUG_FILES) {
        if (e.label == d.detail) return true;
    }
    return e.label == "GDEP.DAT" || e.label == "PDEP.DAT";
}

// What the refused output e was for is off; the outputs that go with it
// are dropped too.
void stop_using(State& s, const FileEntry& e)
{
    Control& c = s.ctl;
    const Files& f = s.fil;
    platform::RunFiles& files = s.io.files;
    for (const HeldDebugFile& d : HELD_DEBUG_FILES) {
        if (e.label == d.detail && e.unit == f.*d.unit) c.*d.on = false;
    }
    if (e.label == "GDEP.DAT" || e.label == "PDEP.DAT") s.msg.RUNERR = true;
    if (e.label == ERROR_LIST) c.ERRLST = false;
    if (e.label == EVENT_FILE) c.EVENTS = false;
    if (e.label == SAVE_FILE) {
        c.RSTSAV = false;
        for (int unit : {f.IDPUNT, f.IDPUN2}) files.drop_unit(unit);
    }
    if (e.label == SCIM_FILE) {
        s.opt.SCIMOUT = false;
        for (int unit : {f.ISUNIT, f.IPUNIT}) files.drop_unit(unit);
    }
}

}  // namespace

std::string file_keyword(const State& s, const FileEntry& e)
{
    if (e.label == SAVE_FILE && s.ctl.MULTYR) return "MULTYEAR";
    return e.label;
}

void name_other_file(State& s, std::string_view path, std::string_view modnam, std::string_view keyword)
{
    if (!keyword.empty()) errhdl(s, path, modnam, "E", "501", keyword);
}

void refuse_output(State& s, std::string_view path, std::string_view modnam, const FileEntry& out,
                   const FileEntry& other)
{
    const std::string keyword(file_keyword(s, other));  // the list changes below
    s.io.files.drop(out.id);
    stop_using(s, out);
    if (out.label == REPORT_FILE) {
        errhdl(s, "  ", "FILOPN", "E", "500", REPORT_FILE);
        name_other_file(s, "  ", "FILOPN", keyword);
        return;
    }
    const std::string_view code = debug_file(out) ? "501" : out.label == SCIM_FILE ? "550" : "500";
    errhdl(s, path, modnam, "E", code, out.label);
    name_other_file(s, path, modnam, keyword);
}

void name_input(State& s, std::string_view path, std::string_view modnam, std::string_view name,
                std::string_view keyword, int unit)
{
    platform::RunFiles& files = s.io.files;
    const int id = files.add_input(name, keyword, unit);
    if (id < 0) return;
    const auto held = [](const FileEntry& e) { return e.state == FileState::held; };
    while (const std::optional<FileEntry> out = files.same_as(name, held)) {
        refuse_output(s, path, modnam, *out, *files.entry(id));
    }
}

bool open_input(const Record& r, int unit, const Text<200>& name, std::string_view keyword, Detail failed,
                platform::Form form)
{
    State& s = r.s;
    platform::Units& units = s.io.units;
    const std::string file(name.trimmed());
    name_input(s, s.rs.PATH.view(), r.module(), file, keyword, unit);
    if ((!file.empty() && units.inquire_file(file).opened) || units.is_open(unit)) {
        r.error("501", keyword);
        name_holder(r, name);
        return false;
    }
    platform::OpenSpec opts;
    opts.file = file;
    opts.status = platform::FileStatus::old_file;
    opts.action = platform::Action::read;
    opts.form = form;
    if (file.empty() || !platform::ok(units.open(unit, opts))) {
        r.error("500", failed);
        return false;
    }
    return true;
}

std::string holder_keyword(const State& s, std::string_view file)
{
    const std::string name(common::trimr(file));
    const platform::Inquiry q = s.io.units.inquire_file(name);
    if (name.empty() || !q.opened) return {};
    const std::optional<FileEntry> e = s.io.files.on_unit(q.unit);
    return e ? file_keyword(s, *e) : std::string{};
}

std::string clash_keyword(const State& s, const FileEntry& clash, std::string_view file)
{
    return clash.id >= 0 ? file_keyword(s, clash) : holder_keyword(s, file);
}

void name_holder(const Record& r, const Text<200>& name)
{
    const std::string keyword = holder_keyword(r.s, name.view());
    if (!keyword.empty()) r.error("501", std::string_view(keyword));
}

void end_setup_files(State& s)
{
    platform::RunFiles& files = s.io.files;
    const std::string_view path = s.rs.PATH.view();
    while (const platform::RunFiles::Clash k = files.check()) {
        if (k.output.state == FileState::held) {
            refuse_output(s, path, "MAIN", k.output, k.other);
        } else {
            // A file the run writes without holding it (a temporary file, a
            // continued result file) is open from its start, so the input
            // of its name could not be opened, and was refused then.
            files.drop(k.other.id);
        }
    }
    std::vector<FileEntry> failed;
    // Each output that failed is in failed, handled below.
    if (!s.msg.FATAL && s.opt.RUN) platform::ignore(files.release(&failed), "in failed");
    else platform::ignore(files.release_reports(&failed), "in failed");
    for (const FileEntry& e : failed) {
        // Still held: it could not be emptied, and is left as it was. Else
        // it was written as far as it could be (its unit refuses every
        // later write, and the end of the run names it).
        const bool unopened = s.io.units.is_held(e.unit);
        if (unopened) files.drop(e.id);
        if (e.label == REPORT_FILE) {
            if (unopened) errhdl(s, "  ", "FILOPN", "E", "500", REPORT_FILE);
            continue;
        }
        errhdl(s, path, "MAIN", "E", debug_file(e) ? "500" : "520", e.label);
    }
}

}  // namespace plumex
