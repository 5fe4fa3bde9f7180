// The NADCON grids on a hostile grid file: the input is written as both
// conus.las and conus.los in the private directory (scratch.hpp), ngrids
// opens what it can, and points across the area the header declares (and
// beyond it) are shifted both ways. A file that cannot make an area is
// skipped; a row that cannot be read is error 510.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "scratch.hpp"
#include "terrain_state.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/nadcon.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::clean();
    const std::filesystem::path& dir = fuzz::scratch();
    for (const char* name : {"conus.las", "conus.los"})
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto s = std::make_unique<tervue::State>();
    if (!fuzz::open_run_files(*s, dir)) return 0;

    bool nodata = false;
    const std::string path = dir.string() + "/";
    tervue::ngrids(*s, nodata, 1, static_cast<int>(path.size()), path);
    if (nodata) return 0;

    const tervue::GridArea& a = s->nad.area[0];
    for (double fx : {-0.1, 0.0, 1e-9, 0.37, 0.5, 1.0 - 1e-12, 1.0})
        for (double fy : {0.0, 1e-9, 0.61, 1.0 - 1e-12, 1.1})
            for (int key : {1, -1}) {
                double lon = a.XMIN + fx * (a.XMAX - a.XMIN), lat = a.YMIN + fy * (a.YMAX - a.YMIN);
                double lon_out = 0, lat_out = 0, dlos = 0, dlas = 0, dlom = 0, dlam = 0;
                tervue::nadcon(*s, lon, lat, lon_out, lat_out, dlos, dlas, dlom, dlam, key);
            }
    return 0;
}
