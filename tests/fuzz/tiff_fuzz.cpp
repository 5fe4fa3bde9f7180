// The NED file check and store builder on a hostile GeoTIFF: the input is
// written once as a file of the private directory (scratch.hpp) and checked
// as two NED files, the second with the TIFF debug listing; a file that
// passes goes on to the store builder. A malformed file fails with a
// message naming it; nothing may crash, hang or take memory beyond what the
// file's size bounds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "scratch.hpp"
#include "terrain_state.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/program/phases.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::clean();
    const std::filesystem::path& dir = fuzz::scratch();
    const std::filesystem::path tif = dir / "input.tif";
    std::ofstream(tif, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto s = fuzz::terrain_state(dir, "NED");
    if (!s) return 0;
    s->sz.ALLOC_LIMIT = 1 << 20;  // no list or grid the file's size does not bound
    tervue::Terrain& d = s->dem;
    for (int i = 1; i <= 2; ++i) {
        d.DEMFIL(i) = tif.string();
        d.IDMUNT(i) = 3 * i + 98;
        d.L_TIFFDEBUG(i) = i == 2;
        d.TIFFDBGFIL(i) = (dir / "debug.dbg").string();
        d.ITIFFDBG_UNT(i) = 5000 + i;
        d.IDRUNT(i) = 3 * i + 99;
        d.IDXUNT(i) = 3 * i + 100;
        d.DIRFIL(i) = (dir / ("store" + std::to_string(i) + ".dir")).string();
        d.IDXFIL(i) = (dir / ("store" + std::to_string(i) + ".idx")).string();
    }
    s->fil.MAPPARAMS_FILE = (dir / "mapparams.out").string();
    std::ofstream(dir / "mapparams.out").flush();
    tervue::nedchk(*s);
    if (!s->ctl.NEDERR) tervue::initer_ned(*s);
    s->io.units.close_all();
    return 0;
}
