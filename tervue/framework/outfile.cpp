#include "tervue/framework/outfile.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "common/text.hpp"
#include "tervue/framework/slots.hpp"

namespace tervue {

bool OutFile::check(platform::Status st)
{
    if (platform::ok(st)) return true;
    failed_ = true;
    platform::ignore(s_.io.units.close(unit_), "the failure is reported below");  // takes no more records
    common::errhdl(s_, s_.rs.PATH.view(), modnam_, "E", "520", label_);
    s_.msg.RUNERR = true;
    return false;
}

bool OutFile::line(std::string_view text)
{
    if (failed_) return false;
    return check(s_.io.units.write_line(unit_, text));
}

bool OutFile::write(std::string_view fmt, std::initializer_list<platform::Value> items)
{
    if (failed_) return false;
    return check(s_.io.write(unit_, fmt, items));
}

bool OutFile::write(std::string_view fmt, std::span<const platform::Value> items)
{
    if (failed_) return false;
    platform::Status st = platform::Status::ok;
    const platform::Format* f = s_.io.format(fmt, &st);
    if (f == nullptr) return check(st);
    return check(s_.io.write(unit_, *f, items));
}

bool OutFile::finish()
{
    if (failed_) return false;
    return check(s_.io.units.flush(unit_));
}

namespace {

// The line on the report (when open) and the screen naming an output and
// the file it would have destroyed.
void clash_line(State& s, const platform::RunFiles::Entry& out, const platform::RunFiles::Entry& other)
{
    const std::string text = "+Output File " + out.name + " (" + out.label + ") Is the Same File as " +
                             other.name + " (" + other.label + ")!  It Is Left Untouched.";
    if (s.io.units.is_open(s.fil.IOUNIT) && !s.io.units.is_held(s.fil.IOUNIT)) {
        common::putline(s.io, s.fil.IOUNIT, text);
    }
    common::putline(s.io, platform::screen_unit, text);
}

}  // namespace

bool open_output(State& s, int unit, platform::OpenSpec o, std::string_view label, bool now)
{
    platform::RunFiles::Entry clash;
    platform::RunFiles::Entry out;
    out.name = std::string(common::trimr(o.file));
    out.label = std::string(label);
    out.unit = unit;
    // The report tells about the run, whatever it does.
    const auto role = unit == s.fil.IOUNIT ? platform::RunFiles::Role::report : platform::RunFiles::Role::result;
    const platform::Status st = s.io.files.hold(unit, std::move(o), label, role, &clash);
    if (clash.id >= 0) {
        clash_line(s, out, clash);
        return false;
    }
    if (!platform::ok(st)) return false;
    // A setup-only run keeps it held: what is written to it goes when it
    // is closed, and the file keeps its bytes (or is not made).
    if (now && !s.fil.SETUP_ONLY && !platform::ok(s.io.files.release_unit(unit))) {
        platform::ignore(s.io.units.close(unit), "the failed release is recorded as a refused write");
        return false;
    }
    return true;
}

namespace {

// An output that the run writes once setup is over (opened by the routine
// that writes it), as end_of_setup checks it: its name, what messages call
// it, the routine of its E500 and its unit.
struct LaterOutput {
    std::string name;
    std::string_view label, routine;
    int unit;
};

// The outputs that the run will write after setup, as the setup has named
// them: the map files, the domain-detail file, the GeoTIFF debug files and
// the debug files of the DEBUGOPT switches.
std::vector<LaterOutput> later_outputs(const State& s)
{
    const Files& f = s.fil;
    const Options& o = s.opt;
    const Terrain& t = s.dem;
    std::vector<LaterOutput> out;
    const auto add = [&out](const Text<200>& name, std::string_view label, std::string_view routine, int unit) {
        out.push_back({std::string(name.trimmed()), label, routine, unit});
    };
    const bool dem = o.TYPDAT == "DEM", ned = o.TYPDAT == "NED";
    if (dem || ned) add(f.MAPDET_FILE, "MAPDET_FILE", dem ? "DEMCHK" : "NEDCHK", f.DEMK);
    if (ned) {
        for (int i = 1; i <= t.NUMDEM; ++i) {
            if (t.L_TIFFDEBUG(i)) add(t.TIFFDBGFIL(i), "TIFDEBUG", "TIFFTAGS", t.ITIFFDBG_UNT(i));
        }
    }
    add(f.MAPPARAMS_FILE, "MAPPARAMS", "MAIN", f.MAPK);
    if (s.dom.GOTDOMFLG) add(f.DOMDET_FILE, "DOMDETAIL", "DOMCNV", f.DOMK);
    if (o.RECDBG) {
        add(f.RECDET_FILE, "DEBUGREC", "OUCARD", f.RECK);
        add(f.RECNDEM_FILE, "DEBUGREC", "OUCARD", f.RECD);
        if (o.EXTRACT) add(f.RECELV_FILE, "DEBUGREC", "OUCARD", f.RELVK);
    }
    if (o.SRCDBG && s.src.NUMSRC > 0) {
        add(f.SRCDET_FILE, "DEBUGSRC", "OUCARD", f.SRCK);
        add(f.SRCNDEM_FILE, "DEBUGSRC", "OUCARD", f.SRCD);
        if (o.EXTRACT && given(s, OuSlot::SOURCLOC)) add(f.SRCELV_FILE, "DEBUGSRC", "OUCARD", f.SELVK);
    }
    if (o.HILLDBG) add(f.CALCHC_FILE, "DEBUGHIL", "OUCARD", f.HDBG);
    return out;
}

// An output that is the same file as another of the run, with the routine
// and the detail of its E500.
struct SetupClash {
    platform::RunFiles::Entry out, other;
    std::string_view routine;
    std::string detail;
};

}  // namespace

bool end_of_setup(State& s)
{
    platform::RunFiles& f = s.io.files;
    // Every clash, each output once: an output is forgotten (its file as it
    // was) when its clash is found, so that the next one is found too.
    std::vector<SetupClash> clashes;
    bool report_clash = false;
    while (const platform::RunFiles::Clash c = f.check()) {
        const bool report = c.output.unit == s.fil.IOUNIT;
        clashes.push_back({c.output, c.other, report ? "FILOPN" : "OUCARD",
                           report ? "OUTPUT" : common::fit(c.output.label, 8)});
        report_clash = report_clash || report;
        f.drop(c.output.id);
    }
    // The outputs written after setup, against every file of the run and
    // each other; they are recorded only for this check, and are checked
    // again when they are opened.
    std::vector<int> noted;
    for (const LaterOutput& l : later_outputs(s)) {
        if (const std::optional<platform::RunFiles::Entry> e = f.same_as(l.name)) {
            platform::RunFiles::Entry out;
            out.name = l.name;
            out.label = std::string(l.label);
            out.state = platform::RunFiles::State::written;
            out.unit = l.unit;
            clashes.push_back({out, *e, l.routine, std::string(l.label)});
            continue;
        }
        noted.push_back(f.add_output(l.name, l.label, l.unit));
    }
    for (const int id : noted) f.drop(id);
    // The report takes the lines, unless it is an output that clashes.
    if (!report_clash)
        platform::ignore(f.release_unit(s.fil.IOUNIT), "recorded as a refused write, reported at the end");
    for (const SetupClash& c : clashes) {
        clash_line(s, c.out, c.other);
        common::errhdl(s, c.routine == "FILOPN" ? "  " : s.rs.PATH.view(), c.routine, "E", "500", c.detail);
    }
    if (report_clash) {
        f.discard();
        return false;
    }
    if (s.msg.FATAL) {
        f.discard();
        return true;
    }
    if (!s.opt.RUN) {
        // A setup-only run writes the report alone: every other output
        // keeps its bytes, and one that the hold made is removed.
        std::vector<platform::RunFiles::Entry> failed;
        if (!platform::ok(f.release_reports(&failed)) && !failed.empty())
            common::errhdl(s, s.rs.PATH.view(), "OUCARD", "E", "500", common::fit(failed.front().label, 8));
        s.fil.SETUP_ONLY = true;
        return true;
    }
    std::vector<platform::RunFiles::Entry> failed;
    if (!platform::ok(f.release(&failed)) && !failed.empty()) {
        common::errhdl(s, s.rs.PATH.view(), "OUCARD", "E", "500", common::fit(failed.front().label, 8));
        f.discard();
    }
    return true;
}

namespace {

std::string comment(std::string_view text) { return "** " + std::string(common::trimr(text)); }

// A note line "**   This run includes: " with the count, the item and
// the text.
void note(OutFile& out, const HeaderCounts& c, int count, std::string_view text)
{
    out.write("('**   This run includes: ',I7,A,A)", {count, c.item, text});
}

void continued(OutFile& out, const HeaderCounts& c, std::string_view text)
{
    out.line("**" + std::string(static_cast<std::size_t>(c.indent), ' ') + std::string(text));
}

}  // namespace

bool header_block(State& s, OutFile& out, const HeaderCounts& c)
{
    const Options& o = s.opt;
    const Header& h = s.hdr;
    out.write("('** TERVUE - VERSION ',A5,46X,A8)", {h.VERSN.str(), h.RUNDAT.str()});
    out.write("('**',69X,A8)", {h.RUNTIM.str()});
    out.line(comment(h.TITLE1.view()));
    out.line(comment(h.TITLE2.view()));
    const int numdem = s.dem.NUMDEM;
    const bool dem = o.TYPDAT == "DEM", ned = o.TYPDAT == "NED";
    const std::string count_format = "('** A total of ',I" + std::to_string(c.width) + ",A)";
    if (dem || ned) out.write(count_format, {numdem, dem ? "  DEM files were used" : "  NED files were used"});
    out.write(count_format, {c.total, "  " + std::string(c.what) + " were processed"});
    if (s.dom.GOTDOMFLG) {
        out.line(comment(o.DOMCARD.view()));
        if (o.DOMFIX) {
            out.line("** DOMAINLL was adjusted for Negative West Longitude:");
            out.line(comment(o.DOMADJ.view()));
        }
    } else {
        out.line("** No user-specifed DOMAIN; all available data used");
    }
    out.line(comment(o.ANCHCRD.view()));
    if (!common::is_blank(o.HGTCARD.view().substr(0, 11))) out.line(comment(o.HGTCARD.view()));
    else out.line("** Terrain heights were extracted by default");
    if (ned) {
        int user = 0;
        for (int k = 1; k <= numdem; ++k) {
            if (s.dem.L_USERELEVUNITS(k)) ++user;
        }
        if (user >= 1) out.write("('** User-specified elevation units for  ',I5,' NED files')", {user});
    }
    if (c.missing_summary && c.miss >= 1) {
        out.write("('** NOTE:  A total of ',I7,'  sources were located',' within data gaps')", {c.miss});
        out.line("**        and assigned missing elevations (-9999.0)!");
    }
    if (c.gap2 >= 1 || c.gap_in >= 1 || c.miss >= 1 || c.filled >= 1) {
        out.line("**");
        out.line("** NOTE:");
        if (c.gap2 >= 1) {
            note(out, c, c.gap2, "located in GAPS BETWEEN files due to NAD shifts;");
            continued(out, c, "but ALL have been assigned to the closest file.");
        }
        if (c.gap_in >= 1) {
            note(out, c, c.gap_in, "located in GAPS INSIDE file(s);");
            out.write("('**     with a total of: ',I7,A,'assigned ','elevations based on subsequent file(s).')",
                      {c.subs, c.item});
        }
        if (c.miss >= 1) note(out, c, c.miss, c.missing);
        if (c.filled >= 1) {
            note(out, c, c.filled, "located in gaps and assigned non-missing elevations");
            continued(out, c, "based on the closest nodes under the FILLGAPS option!");
        }
    }
    out.line("  ");
    return !out.failed();
}

}  // namespace tervue
