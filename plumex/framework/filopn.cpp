#include "plumex/framework/filopn.hpp"

#include <string>

#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/lines.hpp"

namespace plumex {

void usage(State& s)
{
    const int scr = platform::screen_unit;
    putfree(s, scr, "usage: 0, 1, or 2 args");
    putline(s, scr, "");
    putfree(s, scr, "Usage: PLUMEX " + s.hdr.VERSN.str() + " takes either no or one" +
                        " or two parameters.");
    putfree(s, scr, "       Either");
    putfree(s, scr, "             PLUMEX");
    putfree(s, scr, "       Or");
    putfree(s, scr, "             PLUMEX plumetest.inp");
    putfree(s, scr, "       Or");
    putfree(s, scr, "             PLUMEX plumetest.inp plumetest.out");
    putline(s, scr, "");
    putfree(s, scr, "       The first parameter  is the .INP file name,");
    putfree(s, scr, "       The second parameter is the .OUT file name,");
}

void filopn(State& s, bool report_ok)
{
    platform::OpenSpec in;
    in.file = std::string(s.fil.INPFIL.trimmed());
    in.status = platform::FileStatus::old_file;
    in.action = platform::Action::read;
    in.regular_only = true;  // read twice, so never a pipe or a device
    if (!platform::ok(s.io.units.open(s.fil.INUNIT, in))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "RUN-STRM");
        putline(s, platform::screen_unit, "+Error Opening Runstream Input File!  Aborting.");
        s.ctl.STOP = true;
        return;
    }
    platform::OpenSpec out;
    out.file = std::string(s.fil.OUTFIL.trimmed());
    out.status = platform::FileStatus::replace;
    out.action = platform::Action::write;
    if (!report_ok || !platform::ok(s.io.units.open(s.fil.IOUNIT, out))) {
        errhdl(s, "  ", "FILOPN", "E", "500", "OUTPUT");
        return;
    }
    putline(s, platform::screen_unit, "+Now Processing SETUP Information");
}

int rptunit(State& s)
{
    return s.io.units.is_open(s.fil.IOUNIT) ? s.fil.IOUNIT : platform::screen_unit;
}

}  // namespace plumex
