// INCLUDED files in the setup pass: the framework's INCLUDED reader
// (common/includ.hpp) given plumex's tables, the SO, RE and EV pathways, the
// order check and the naming of the file on the run's file list. Records of the
// included file are neither echoed nor copied to the temporary event file;
// problems in them carry the file's own line numbers.
#include "plumex/framework/includ.hpp"

#include <array>
#include <string_view>

#include "common/includ.hpp"
#include "plumex/framework/filelist.hpp"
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
    // Named before it is opened: an output held on that file is refused,
    // and the file is read.
    return common::open_included<ERRTAB>(s, modnam, s.ctl.INCFIL, [&](std::string_view name) {
        name_input(s, s.rs.PATH.view(), modnam, name, INCLUDED_FILE);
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
        .check_name = [&](std::string_view name) { name_input(s, s.rs.PATH.view(), "INCLUD", name, INCLUDED_FILE); },
    };
    // A file that another file of the run holds open: E501 names it.
    if (!common::includ<ERRTAB>(s, how, s.ctl.INCFIL)) name_holder(Record(s, "INCLUD"), s.ctl.INCFIL);
}

void included(State& s) { s.ctl.INCLUDE = true; }

void include_file(State& s, const PathwayHandlers& handlers)
{
    const int iline = s.rs.ILINE;
    includ(s, handlers);
    s.rs.ILINE = iline;
}

}  // namespace plumex
