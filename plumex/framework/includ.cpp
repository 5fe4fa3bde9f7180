// INCLUDED files in the setup pass. Records of the included file are
// neither echoed nor copied to the temporary event file; problems in them
// carry the file's own line numbers.
#include "plumex/framework/includ.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/runstream.hpp"
#include "plumex/event/event.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "INCLUD";

// One non-blank record of the included file.
void record(State& s)
{
    Runstream& r = s.rs;
    split_included(s);
    if (noecho(s)) return;  // the echo switch is not changed from here
    if (!lookup_path(s, 7, MODNAM)) return;
    if (r.PATH == "**") return;
    int status = 0;
    exkey(s, r.FIELD[1].view(), status);
    if (status != 0) {
        errhdl(s, r.PATH.view(), MODNAM, "E", "105", r.KEYWRD.view());
        r.PKEYWD = r.KEYWRD;
        return;
    }
    if (r.KEYWRD == "STARTING" || r.KEYWRD == "FINISHED") {
        // An included file holds no STARTING or FINISHED of its own.
        errhdl(s, r.PATH.view(), MODNAM, "E", "140", r.KEYWRD.view());
        r.PKEYWD = r.KEYWRD;
        return;
    }
    setord(s);
    if (r.KEYWRD == "INCLUDED") {
        errhdl(s, r.PATH.view(), MODNAM, "E", "135", r.KEYWRD.view());
    } else if (r.PATH == "SO") {
        socard(s);
    } else if (r.PATH == "RE") {
        recard(s);
    } else if (r.PATH == "EV") {
        evcard(s);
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
    Runstream& r = s.rs;
    const int b = r.LOCB[2], e = r.LOCE[2];
    if (e - b > 199) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d", 200);
        r.DUMMY = buf;
        errhdl(s, r.PATH.view(), modnam, "E", "291", r.DUMMY.view());
        return false;
    }
    const std::string name =
        e < b ? std::string() : r.RUNST1.str().substr(static_cast<std::size_t>(b - 1),
                                                      static_cast<std::size_t>(e - b + 1));
    s.ctl.INCFIL = name;
    platform::OpenSpec opts;
    opts.file = std::string(s.ctl.INCFIL.trimmed());
    opts.status = platform::FileStatus::old_file;
    opts.action = platform::Action::read;
    opts.regular_only = true;  // read twice, so never a pipe or a device
    if (!platform::ok(s.io.units.open(s.fil.INCUNT, opts))) {
        errhdl(s, r.PATH.view(), modnam, "E", "500", "INCFILE");
        return false;
    }
    return true;
}

void includ(State& s)
{
    Runstream& r = s.rs;
    r.END_OF_FILE = false;
    // Problems of the INCLUDED record itself carry its own line number.
    if (r.IFC != 3) {
        errhdl(s, r.PATH.view(), MODNAM, "E", r.IFC < 3 ? "200" : "202", r.KEYWRD.view());
        return;
    }
    if (!open_included(s, MODNAM)) return;
    r.ILINE = 0;
    while (true) {
        const platform::Status st = rdrec(s, s.fil.INCUNT);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            errhdl(s, r.PATH.view(), MODNAM, "E", "510", "INCLUDED");
            s.msg.RUNERR = true;
            break;
        }
        if (r.RUNST1.blank()) continue;
        record(s);
    }
    r.END_OF_FILE = false;
    s.io.units.close(s.fil.INCUNT);
}

}  // namespace plumex
