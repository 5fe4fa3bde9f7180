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
#include "terrain_state.hpp"
#include "tervue/framework/phases.hpp"
#include "tervue/framework/state.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::clean();
    const std::filesystem::path& dir = fuzz::scratch();
    const std::filesystem::path dem = dir / "input.dem";
    std::ofstream(dem, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto s = fuzz::terrain_state(dir, "DEM");
    if (!s) return 0;
    tervue::Terrain& d = s->dem;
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
