// The DEM file check on a hostile DEM file: the input is written once as a
// file of the private directory (scratch.hpp) and checked twice, without
// and with the CHECK option; a file that passes goes on to the store
// builder. A malformed file fails its check with a message; nothing may
// crash or hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "scratch.hpp"
#include "tervue/framework/allsetup.hpp"
#include "tervue/framework/phases.hpp"
#include "tervue/framework/state.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::clean();
    const std::filesystem::path& dir = fuzz::scratch();
    const std::filesystem::path dem = dir / "input.dem";
    std::ofstream(dem, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto s = std::make_unique<tervue::State>();
    tervue::Sizes& z = s->sz;
    z.NDEM = 2;
    z.NREC = z.NARC = z.NSRC = z.NNET = z.IXM = z.IYM = 1;
    if (tervue::allsetup(*s) != tervue::Alloc::done) return 0;
    platform::OpenSpec o;
    o.status = platform::FileStatus::replace;
    o.file = (dir / "report.out").string();
    s->io.units.open(s->fil.IOUNIT, o);
    o.file = (dir / "messages.tmp").string();
    s->io.units.open(s->msg.IERUNT, o);
    s->opt.TYPDAT = "DEM";
    s->fil.MAPDET_FILE = (dir / "mapdet.out").string();
    s->fil.DOMDET_FILE = (dir / "domdet.out").string();
    tervue::Terrain& d = s->dem;
    d.NUMDEM = 2;
    for (int i = 1; i <= 2; ++i) {
        d.DEMFIL(i) = dem.string();
        d.IDMUNT(i) = 100 + i;
        d.L_DEMCHECK(i) = i == 2;
    }
    tervue::demchk(*s);
    if (!s->ctl.DEMERR) tervue::initer_dem(*s);
    s->io.units.close_all();
    return 0;
}
