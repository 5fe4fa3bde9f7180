// The DEM readers against GDAL on DEMs that gdal_translate wrote: the
// corners of Record A are GDAL's pixel edges moved half a node spacing
// inward, and every stored node holds the value gdallocationinfo gives at
// its place; an elevation inside a cell is the bilinear value of the four
// nodes that gdallocationinfo gives around it. Needs gdalinfo and
// gdallocationinfo; skipped without them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "tervue/program/phases.hpp"
#include "tervue/terrain/store.hpp"
#include "tests/tervue/terrain/dem_set.hpp"
#include "tests/tervue/terrain/tools.hpp"

namespace tervue_test {
namespace {

bool have_gdal() { return std::system("gdalinfo --version > /dev/null 2>&1") == 0 &&
                          std::system("gdallocationinfo --version > /dev/null 2>&1") == 0; }

// Two numbers of a gdalinfo line "Name = (a,b)".
bool pair_of(const std::string& info, const std::string& name, double& a, double& b)
{
    const std::size_t at = info.find(name + " = (");
    if (at == std::string::npos) return false;
    return std::sscanf(info.c_str() + at + name.size() + 4, "%lf,%lf", &a, &b) == 2;
}

// The file checked, its corners converted (the anchor in its zone) and
// its store built, as a run does.
void build_store(DemSet& t, const fs::path& file)
{
    tervue::State& s = *t.s;
    t.add_file(file);
    s.dem.DIRFIL(1) = (t.dir / "dem1.dir").string();
    s.dem.IDXFIL(1) = (t.dir / "dem1.idx").string();
    s.dem.IDRUNT(1) = 102;
    s.dem.IDXUNT(1) = 103;
    tervue::demchk(s);
    ASSERT_FALSE(s.ctl.DEMERR) << file;
    s.anc.ZATERR = 17;
    tervue::cnrcnv(s);
    tervue::initer_dem(s);
    ASSERT_FALSE(s.msg.RUNERR) << file;
}

TEST(GdalDem, CornersAndNodesMatchGdal)
{
    if (!have_gdal()) GTEST_SKIP() << "gdalinfo or gdallocationinfo not installed";
    for (const char* name : {"geo_gdal.dem", "utm_gdal.dem"}) {
        const fs::path file = fs::path(FIXTURE_DIR) / "dem" / name;
        DemSet t("gdal");
        tervue::State& s = *t.s;
        build_store(t, file);
        if (HasFatalFailure()) return;

        const std::string info = command_output("gdalinfo '" + file.string() + "'");
        double ox = 0, oy = 0, dx = 0, dy = 0;
        ASSERT_TRUE(pair_of(info, "Origin", ox, oy) && pair_of(info, "Pixel Size", dx, dy)) << info;
        int nx = 0, ny = 0;
        ASSERT_EQ(std::sscanf(info.c_str() + info.find("Size is"), "Size is %d, %d", &nx, &ny), 2);
        const bool geo = s.dem.IPLAN(1) == 0;
        const double unit = geo ? 3600.0 : 1.0;  // Record A in arc-seconds or metres
        const double tol = geo ? 1e-4 : 1e-6;
        const double west = ox + dx / 2, east = ox + (nx - 0.5) * dx;
        const double north = oy + dy / 2, south = oy + (ny - 0.5) * dy;
        EXPECT_NEAR(s.dem.DMCNR(1, 1, 1), west * unit, tol) << name;
        EXPECT_NEAR(s.dem.DMCNR(1, 2, 1), south * unit, tol) << name;
        EXPECT_NEAR(s.dem.DMCNR(1, 1, 3), east * unit, tol) << name;
        EXPECT_NEAR(s.dem.DMCNR(1, 2, 3), north * unit, tol) << name;

        ASSERT_EQ(tervue::open_index(s, 1), tervue::IndexLoad::loaded);
        ASSERT_EQ(s.prf.NUMPRF(1), nx) << name;
        std::int64_t r = 0;
        for (int p = 1; p <= s.prf.NUMPRF(1); ++p)
            for (int n = 1; n <= s.prf.NODES(p); ++n) {
                const double x = s.prf.XBASE(p) / unit, y = (s.prf.YBASE(p) + (n - 1) * s.dem.DYM(1)) / unit;
                std::ostringstream cmd;
                cmd.precision(12);
                cmd << "gdallocationinfo -valonly -geoloc '" << file.string() << "' " << x << " " << y;
                const double want = std::atof(command_output(cmd.str()).c_str());
                EXPECT_DOUBLE_EQ(tervue::readz(s, 1, ++r), want) << name << " profile " << p << " node " << n;
            }
        tervue::close_index(s, 1);
    }
}


// GDAL's value of the node at (x, y): degrees for a geographic file,
// metres for a UTM one.
double gdal_node(const fs::path& file, double x, double y)
{
    std::ostringstream cmd;
    cmd.precision(12);
    cmd << "gdallocationinfo -valonly -geoloc '" << file.string() << "' " << x << " " << y;
    return std::atof(command_output(cmd.str()).c_str());
}

TEST(GdalDem, ElevationsInsideCellsAreTheBilinearValueOfGdalsNodes)
{
    if (!have_gdal()) GTEST_SKIP() << "gdalinfo or gdallocationinfo not installed";
    // Points as fractions of the cell from the first node.
    const double fractions[][2] = {{0.25, 0.5}, {0.5, 0.125}, {0.875, 0.75}};
    for (const char* name : {"geo_gdal.dem", "utm_gdal.dem"}) {
        const fs::path file = fs::path(FIXTURE_DIR) / "dem" / name;
        DemSet t("gdal_elev");
        tervue::State& s = *t.s;
        build_store(t, file);
        if (HasFatalFailure()) return;
        ASSERT_EQ(tervue::open_index(s, 1), tervue::IndexLoad::loaded);
        tervue::close_index(s, 1);
        const bool geo = s.dem.IPLAN(1) == 0;
        const double unit = geo ? 3600.0 : 1.0;
        const double dx = s.dem.DXM(1), dy = s.dem.DYM(1);
        s.rec.NUMREC = 1;
        s.rec.IRIN(1, 1) = 1;
        s.rec.JDM(1) = 1;
        s.rec.IZONR(1) = s.cnr.IZOND(1);
        for (int p = 1; p < s.prf.NUMPRF(1); p += 2) {
            for (const auto& f : fractions) {
                const double x0 = s.prf.XBASE(p), y0 = s.prf.YBASE(p);
                const double x = x0 + f[0] * dx, y = y0 + f[1] * dy;
                s.rec.XRECU(1) = s.rec.RLON(1) = x;
                s.rec.YRECU(1) = s.rec.RLAT(1) = y;
                tervue::recelv(s, 1, 1);
                const double z1 = gdal_node(file, x0 / unit, y0 / unit);
                const double z2 = gdal_node(file, (x0 + dx) / unit, y0 / unit);
                const double z3 = gdal_node(file, (x0 + dx) / unit, (y0 + dy) / unit);
                const double z4 = gdal_node(file, x0 / unit, (y0 + dy) / unit);
                const double want = (z1 * (1 - f[0]) + z2 * f[0]) * (1 - f[1]) + (z4 * (1 - f[0]) + z3 * f[0]) * f[1];
                EXPECT_NEAR(s.rec.AZELEV(1), want, 1e-9) << name << " profile " << p;
            }
        }
        for (const std::string& m : t.messages()) ADD_FAILURE() << name << " " << m;
    }
}

}  // namespace
}  // namespace tervue_test
