// The state of the tervue fuzz targets that check terrain files outside a
// whole run: the report and the message file in the private directory
// (scratch.hpp) and, for the file checks, arrays for two terrain files and
// the map-detail and domain-detail files there too.
#pragma once

#include <filesystem>
#include <memory>

#include "tervue/framework/allsetup.hpp"
#include "tervue/framework/state.hpp"

namespace fuzz {

// Opens the report and the temporary message file in dir; false when one
// does not open.
inline bool open_run_files(tervue::State& s, const std::filesystem::path& dir)
{
    platform::OpenSpec o;
    o.status = platform::FileStatus::replace;
    o.file = (dir / "report.out").string();
    if (!platform::ok(s.io.units.open(s.fil.IOUNIT, o))) return false;
    o.file = (dir / "messages.tmp").string();
    return platform::ok(s.io.units.open(s.msg.IERUNT, o));
}

// A state for two terrain files of the type typdat ("DEM" or "NED"); null
// when its arrays cannot be allocated or its files opened.
inline std::unique_ptr<tervue::State> terrain_state(const std::filesystem::path& dir, const char* typdat)
{
    auto s = std::make_unique<tervue::State>();
    tervue::Sizes& z = s->sz;
    z.NDEM = 2;
    z.NREC = z.NARC = z.NSRC = z.NNET = z.IXM = z.IYM = 1;
    if (tervue::allsetup(*s) != tervue::Alloc::done) return nullptr;
    if (!open_run_files(*s, dir)) return nullptr;
    s->opt.TYPDAT = typdat;
    s->fil.MAPDET_FILE = (dir / "mapdet.out").string();
    s->fil.DOMDET_FILE = (dir / "domdet.out").string();
    s->dem.NUMDEM = 2;
    return s;
}

}  // namespace fuzz
