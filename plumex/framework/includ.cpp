// INCLUDED files in the setup pass: the framework's INCLUDED reader
// (common/includ.hpp) given plumex's tables, the SO, RE and EV pathways, the
// order check and the refusal of an event file's name. Records of the
// included file are neither echoed nor copied to the temporary event file;
// problems in them carry the file's own line numbers.
#include "plumex/framework/includ.hpp"

#include <array>
#include <string_view>

#include "common/includ.hpp"
#include "plumex/framework/evfile.hpp"
#include "plumex/framework/filopn.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/msgtable.hpp"
#include "plumex/framework/setup.hpp"

namespace plumex {

namespace {

// The pathways whose records an included file may hold.
constexpr std::array<std::string_view, 3> INCLUDED_PATHWAYS = {"SO", "RE", "EV"};

}  // namespace

bool open_included(State& s, std::string_view modnam)
{
    // An event file of the same name would replace the file at the end of
    // the run; it is refused, and the file is read.
    return common::open_included<ERRTAB>(s, modnam, s.ctl.INCFIL, [&](std::string_view name) {
        refuse_event_input(s, modnam, name, INCLUDED_FILE);
    });
}

void includ(State& s, const PathwayHandlers& handlers)
{
    const common::Inclusion how{
        .pathways = PATHWAYS,
        .keywords = KEYWD,
        .handed = INCLUDED_PATHWAYS,
        .order = [&] { setord(s); },
        .handle = [&] { card(s, handlers); },
        .check_name = [&](std::string_view name) { refuse_event_input(s, "INCLUD", name, INCLUDED_FILE); },
    };
    if (common::includ<ERRTAB>(s, how, s.ctl.INCFIL)) {
        s.io.files.add_input(s.ctl.INCFIL.view(), INCLUDED_FILE);
    } else {
        // An output that holds the file (opened before the record).
        name_holder(Record(s, "INCLUD"), s.ctl.INCFIL, INCLUDED_FILE);
    }
}

void included(State& s) { s.ctl.INCLUDE = true; }

void include_file(State& s, const PathwayHandlers& handlers)
{
    const int iline = s.rs.ILINE;
    includ(s, handlers);
    s.rs.ILINE = iline;
}

}  // namespace plumex
