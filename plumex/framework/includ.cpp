// INCLUDED files in the setup pass. Records of the included file are
// neither echoed nor copied to the temporary event file; problems in them
// carry the file's own line numbers.
#include "plumex/framework/includ.hpp"

#include <string>
#include <string_view>

#include "plumex/framework/evfile.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/pathways.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/setup.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "INCLUD";

// One non-blank record of the included file.
void record(State& s, const PathwayHandlers& handlers)
{
    Runstream& r = s.rs;
    split_included(s);
    if (noecho(s)) return;  // the echo switch is not changed from here
    if (!lookup_path(s, static_cast<int>(PATHWAYS.size()), MODNAM)) return;
    if (r.PATH == "**") return;
    int status = 0;
    exkey(s, r.FIELD[1].view(), status);
    if (status != 0) {
        Record(s, MODNAM).error("105");
        r.PKEYWD = r.KEYWRD;
        return;
    }
    if (r.KEYWRD == "STARTING" || r.KEYWRD == "FINISHED") {
        // An included file holds no STARTING or FINISHED of its own.
        Record(s, MODNAM).error("140");
        r.PKEYWD = r.KEYWRD;
        return;
    }
    setord(s);
    const Pathway p = pathway(s);
    if (r.KEYWRD == "INCLUDED") {
        Record(s, MODNAM).error("135");
    } else if (p == Pathway::SO || p == Pathway::RE || p == Pathway::EV) {
        card(s, handlers);
    }
    r.PKEYWD = r.KEYWRD;
}

}  // namespace

void split_included(State& s)
{
    Runstream& r = s.rs;
    lwrupr(s);
    const bool first = r.ILINE == 1;
    if (first) r.ILINE = 2;  // keeps the runstream's column offset
    define(s);
    getfld(s);
    if (first) r.ILINE = 1;
}

bool open_included(State& s, std::string_view modnam)
{
    if (!Record(s, modnam).file_name(3, s.ctl.INCFIL)) return false;
    // An event file of the same name would replace the file at the end of
    // the run; it is refused, and the file is read.
    refuse_event_input(s, modnam, s.ctl.INCFIL.view());
    platform::OpenSpec opts;
    opts.file = std::string(s.ctl.INCFIL.trimmed());
    opts.status = platform::FileStatus::old_file;
    opts.action = platform::Action::read;
    opts.regular_only = true;  // read twice, so never a pipe or a device
    if (!platform::ok(s.io.units.open(s.fil.INCUNT, opts))) {
        Record(s, modnam).error("500", "INCFILE");
        return false;
    }
    return true;
}

void includ(State& s, const PathwayHandlers& handlers)
{
    Runstream& r = s.rs;
    r.END_OF_FILE = false;
    // Problems of the INCLUDED record itself carry its own line number.
    if (!Record(s, MODNAM).fields(3, 3)) return;
    if (!open_included(s, MODNAM)) return;
    s.ctl.INCFILES.push_back(s.ctl.INCFIL);
    r.ILINE = 0;
    while (true) {
        const platform::Status st = rdrec(s, s.fil.INCUNT);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            Record(s, MODNAM).error("510", "INCLUDED");
            s.msg.RUNERR = true;
            break;
        }
        if (r.RUNST1.blank()) continue;
        record(s, handlers);
    }
    r.END_OF_FILE = false;
    s.io.units.close(s.fil.INCUNT);
}

void included(State& s) { s.ctl.INCLUDE = true; }

void include_file(State& s, const PathwayHandlers& handlers)
{
    const int iline = s.rs.ILINE;
    includ(s, handlers);
    s.rs.ILINE = iline;
}

}  // namespace plumex
