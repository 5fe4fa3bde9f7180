#include "tervue/framework/outfile.hpp"

#include <string>
#include <utility>
#include <vector>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "common/text.hpp"

namespace tervue {

bool OutFile::check(platform::Status st)
{
    if (platform::ok(st)) return true;
    failed_ = true;
    s_.io.units.close(unit_);  // takes no more records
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
    const platform::RunFiles::Entry* clash = nullptr;
    const platform::RunFiles::Entry out{std::string(common::trimr(o.file)), std::string(label), true, unit};
    const platform::Status st = s.io.files.hold(unit, std::move(o), label, &clash);
    if (clash != nullptr) {
        clash_line(s, out, *clash);
        return false;
    }
    if (!platform::ok(st)) return false;
    if (now && !platform::ok(s.io.files.release_unit(unit))) {
        s.io.units.close(unit);
        return false;
    }
    return true;
}

bool end_of_setup(State& s)
{
    platform::RunFiles& f = s.io.files;
    // Every clash, each output once: an output is forgotten (its file as it
    // was) when its clash is found, so that the next one is found too.
    std::vector<std::pair<platform::RunFiles::Entry, platform::RunFiles::Entry>> clashes;
    bool report_clash = false;
    while (const platform::RunFiles::Clash c = f.check()) {
        clashes.emplace_back(*c.output, *c.other);
        report_clash = report_clash || c.output->unit == s.fil.IOUNIT;
        f.forget(c.output);
    }
    // The report takes the lines, unless it is an output that clashes.
    if (!report_clash) f.release_unit(s.fil.IOUNIT);
    for (const auto& [out, other] : clashes) {
        clash_line(s, out, other);
        if (out.unit == s.fil.IOUNIT) {
            common::errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        } else {
            common::errhdl(s, s.rs.PATH.view(), "OUCARD", "E", "500", common::fit(out.label, 8));
        }
    }
    if (report_clash) {
        f.discard();
        return false;
    }
    if (s.msg.FATAL) {
        f.discard();
        return true;
    }
    const platform::RunFiles::Entry* failed = nullptr;
    if (!platform::ok(f.release(&failed)) && failed != nullptr) {
        common::errhdl(s, s.rs.PATH.view(), "OUCARD", "E", "500", common::fit(failed->label, 8));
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
