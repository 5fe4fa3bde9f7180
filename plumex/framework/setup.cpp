// The setup pass, as far as the run sequence needs it now: the record loop
// with the reader's record rules, dispatch to the pathway handlers, and the
// end check with the missing-pathways stop. The order checks, the copy to
// the temporary event file and the option string come with the full setup
// pass.
#include "plumex/framework/setup.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "common/runstream.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/input/input.hpp"
#include "plumex/met/met.hpp"
#include "plumex/output/output.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "SETUP";
constexpr std::array<std::string_view, 6> PATHWAYS = {"CO", "SO", "RE", "ME", "OU", "**"};

void dispatch(State& s)
{
    const Text<2>& p = s.rs.PATH;
    if (p == "CO") cocard(s);
    else if (p == "SO") socard(s);
    else if (p == "RE") recard(s);
    else if (p == "ME") mecard(s);
    else if (p == "OU") oucard(s);
}

// One non-blank record. Returns false when it ends the pass (OU FINISHED).
bool record(State& s)
{
    Runstream& r = s.rs;
    lwrupr(s);
    define(s);
    getfld(s);
    echorec(s);
    if (noecho(s)) {
        r.ECHO = false;
        return true;
    }
    int status = 0;
    common::expath(r.FIELD[0].view().substr(0, 2), PATHWAYS, 6, r.PATH, r.IPNUM, r.PPATH,
                   r.IPPNUM, status);
    if (status != 0) {
        errhdl(s, r.PPATH.view(), MODNAM, "E", "100", r.PATH.view());
        r.PATH = r.PPATH;
        return true;
    }
    if (r.PATH == "**") return true;
    exkey(s, r.FIELD[1].view(), status);
    if (status != 0) {
        errhdl(s, r.PATH.view(), MODNAM, "E", "105", r.KEYWRD.view());
        r.PKEYWD = r.KEYWRD;
        return true;
    }
    dispatch(s);
    r.PPATH = r.PATH;
    r.IPPNUM = r.IPNUM;
    r.PKEYWD = r.KEYWRD;
    return !(r.PATH == "OU" && r.KEYWRD == "FINISHED");
}

// Every pathway must be finished exactly once; with none finished at all
// the program stops.
void end_check(State& s)
{
    s.rs.ILINE = 0;
    const Keywords& k = s.kw;
    const int last = NSTAT - 1;
    const int counts[5] = {k.ICSTAT[last], k.ISSTAT[last], k.IRSTAT[last], k.IMSTAT[last],
                           k.IOSTAT[last]};
    bool complete = true;
    int status = 0;
    for (int c : counts) {
        complete = complete && c == 1;
        status = status * 10 + c;
    }
    if (complete) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", status);
    errhdl(s, s.rs.PATH.view(), MODNAM, "E", "125", buf);
    if (status == 0) {
        for (int unit : {s.fil.IOUNIT, platform::screen_unit}) {
            putline(s, unit, "");
            putfree(s, unit, "All PLUMEX input pathways missing! Processing aborted!!!");
        }
        s.ctl.STOP = true;
    }
}

}  // namespace

void setup(State& s)
{
    Runstream& r = s.rs;
    r.PATH.clear();
    r.PPATH.clear();
    r.END_OF_FILE = false;
    r.ILINE = 0;
    while (true) {
        const platform::Status st = rdrec(s, s.fil.INUNIT);
        if (!platform::ok(st)) {
            r.END_OF_FILE = true;
            break;
        }
        if (r.RUNST1.blank()) {
            putline(s, s.fil.IOUNIT, "");
            continue;
        }
        if (!record(s)) break;
    }
    end_check(s);
}

}  // namespace plumex
