// The map-detail file of the terrain-file checks: its header and its end.
#include "tervue/terrain/checks.hpp"

#include <string>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "platform/units.hpp"
#include "tervue/framework/outfile.hpp"

namespace tervue {

// Brackets a terrain-file check: the opening call claims unit DEMK and writes the heading, the
// check adds its own lines, and the closing call gives the unit up. When the opening fails,
// nothing is written to the unit. demchk passes one name to both calls, so their lines match.
bool open_mapdet(State& s, std::string_view routine)
{
    const int u = s.fil.DEMK;
    platform::OpenSpec o;
    o.file = std::string(s.fil.MAPDET_FILE.trimmed());
    o.status = platform::FileStatus::replace;
    if (!open_output(s, u, o, "MAPDET_FILE", true)) {
        common::errhdl(s, s.rs.PATH.view(), routine, "E", "500", "MAPDET_FILE");
        return false;
    }
    s.io.put(u, "('** TERVUE - VERSION ',A5,46X,A8)", {s.hdr.VERSN.view(), s.hdr.RUNDAT.view()});
    s.io.put(u, "('**',69X,A8)", {s.hdr.RUNTIM.view()});
    common::putline(s.io, u, "");
    common::putfree(s.io, u, "From " + std::string(routine) + ":");
    return true;
}

void close_mapdet(State& s, std::string_view routine)
{
    // The result of the close is dropped, so the exit lines go out even when it fails.
    platform::ignore(s.io.units.close(s.fil.DEMK), "a failed close is recorded as a refused write");
    for (int to : {s.fil.IOUNIT, platform::screen_unit}) {
        common::putline(s.io, to, "");
        common::putline(s.io, to, " Exiting " + std::string(routine));
    }
}

}  // namespace tervue
