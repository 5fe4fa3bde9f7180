// Terrain-file headers set by hand for the geodesy tests (the terrain
// readers fill them in a run): geographic files by their south-west
// corner and extent in degrees, UTM files by their corners in metres, and
// the map-parameters file open in the test's folder.
#pragma once

#include <string>

#include "tests/tervue/fixture.hpp"
#include "tervue/framework/state.hpp"

namespace tervue_test {

struct TerrainSet : Handlers {
    explicit TerrainSet(const std::string& name, int ndem = 3, int nrec = 5, int nsrc = 3)
        : Handlers(name, ndem, nrec, nsrc)
    {
        s->opt.TYPDAT = "DEM";
        s->anc.ZATERR = 17;
        platform::OpenSpec o;
        o.file = (dir / "mapparams.out").string();
        o.status = platform::FileStatus::replace;
        EXPECT_TRUE(platform::ok(s->io.units.open(s->fil.MAPK, o)));
    }
    // The next file: geographic, south-west corner (lon, lat) and extent
    // in degrees, spacing dy arc-seconds.
    int geographic(double lon, double lat, double w, double h, int nad = 4, double dy = 1.0)
    {
        const int i = next(nad, 0, 3, dy);
        set_corners(i, lon * 3600, lat * 3600, (lon + w) * 3600, (lat + h) * 3600);
        return i;
    }
    // The next file: UTM in zone, corners of a straight-edged rectangle.
    int utm(int zone, double e0, double n0, double e1, double n1, int nad = 4, double dy = 30.0)
    {
        const int i = next(nad, 1, 2, dy);
        s->dem.IZO(i) = zone;
        set_corners(i, e0, n0, e1, n1);
        return i;
    }
    void set_corners(int i, double x0, double y0, double x1, double y1)
    {
        tervue::Terrain& d = s->dem;
        const double x[4] = {x0, x0, x1, x1}, y[4] = {y0, y1, y1, y0};
        for (int k = 1; k <= 4; ++k) {
            d.DMCNR(i, 1, k) = x[k - 1];
            d.DMCNR(i, 2, k) = y[k - 1];
        }
    }
    // The messages recorded since the last call.
    std::vector<std::string> new_messages()
    {
        std::vector<std::string> all = messages();
        std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
        seen = all.size();
        return out;
    }
    std::vector<std::string> mapparams()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.MAPK)));
        return read_lines(dir / "mapparams.out");
    }
    std::string report()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.IOUNIT)));
        std::string all;
        for (const std::string& l : read_lines(dir / "report.out")) all += l + "\n";
        return all;
    }

private:
    std::size_t seen = 0;
    int next(int nad, int plan, int cunit, double dy)
    {
        tervue::Terrain& d = s->dem;
        const int i = ++d.NUMDEM;
        d.NADD(i) = nad;
        d.IPLAN(i) = plan;
        d.CUNIT(i) = cunit;
        d.DYM(i) = d.DXM(i) = dy;
        d.ELUNIT(i) = 2;
        d.DCI(i) = 1.0;
        d.DEMLVL(i) = 2;
        d.NPROF(i) = 10;
        d.DEMFIL(i) = "file" + std::to_string(i) + ".dem";
        d.FLN(i) = "file" + std::to_string(i) + ".dem";
        d.MAPN(i) = "MAP " + std::to_string(i) + "  rest of header";
        return i;
    }
};

inline bool has_line(const std::vector<std::string>& lines, const std::string& l)
{
    for (const std::string& x : lines)
        if (x == l) return true;
    return false;
}

inline bool has_text(const std::vector<std::string>& lines, const std::string& t)
{
    for (const std::string& x : lines)
        if (x.find(t) != std::string::npos) return true;
    return false;
}

}  // namespace tervue_test
