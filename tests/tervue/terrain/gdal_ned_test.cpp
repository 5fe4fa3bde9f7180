// The NED readers against GDAL on GeoTIFFs that gdal_translate wrote
// (geographic NAD83, UTM NAD83 and WGS84, strips and tiles, both byte
// orders, Byte, Int16, UInt16, Float32 with a no-data value, pixel is
// area and pixel is point): the corner nodes are GDAL's origin moved half
// a pixel inward (its origin is the outer pixel edge for both raster
// types), the spacing is GDAL's pixel size, and every stored node holds
// what gdallocationinfo gives at its pixel and line. Needs gdalinfo and
// gdallocationinfo; skipped without them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/tervue/terrain/ned_set.hpp"
#include "tests/tervue/terrain/tools.hpp"

namespace tervue_test {
namespace {

bool have_gdal()
{
    return std::system("gdalinfo --version > /dev/null 2>&1") == 0 &&
           std::system("gdallocationinfo --version > /dev/null 2>&1") == 0;
}

bool pair_of(const std::string& info, const std::string& name, double& a, double& b)
{
    const std::size_t at = info.find(name + " = (");
    if (at == std::string::npos) return false;
    return std::sscanf(info.c_str() + at + name.size() + 4, "%lf,%lf", &a, &b) == 2;
}

TEST(GdalNed, CornersSpacingAndNodesMatchGdal)
{
    if (!have_gdal()) GTEST_SKIP() << "gdalinfo or gdallocationinfo not installed";
    struct Case {
        const char* name;
        bool geo;
        int zone;
    } cases[] = {
        {"gdal_geo_i16.tif", true, 11},          {"gdal_geo_u16_big.tif", true, 11},
        {"gdal_geo_f32_tiled.tif", true, 11},    {"gdal_geo_byte_point.tif", true, 11},
        {"gdal_utm_i16.tif", false, 15},         {"gdal_utm_wgs_tiled.tif", false, 15},
    };
    for (const Case& c : cases) {
        const fs::path file = fs::path(FIXTURE_DIR) / "ned" / c.name;
        NedBuild t("gdalned");
        t.s->anc.ZATERR = c.zone;
        t.add_file(file);
        tervue::Terrain& d = t.s->dem;
        d.DIRFIL(1) = (t.dir / "ned1.dir").string();
        d.IDXFIL(1) = (t.dir / "ned1.idx").string();
        d.IDRUNT(1) = 102;
        d.IDXUNT(1) = 103;
        t.check();
        for (const std::string& m : t.codes()) EXPECT_NE(m[0], 'E') << c.name << ": " << m;
        t.build();
        ASSERT_FALSE(t.s->msg.RUNERR) << c.name;

        const std::string info = command_output("gdalinfo '" + file.string() + "'");
        double ox = 0, oy = 0, dx = 0, dy = 0;
        ASSERT_TRUE(pair_of(info, "Origin", ox, oy) && pair_of(info, "Pixel Size", dx, dy)) << info;
        int nx = 0, ny = 0;
        ASSERT_EQ(std::sscanf(info.c_str() + info.find("Size is"), "Size is %d, %d", &nx, &ny), 2);
        const double f = c.geo ? 3600.0 : 1.0;  // degrees to arc-seconds
        const double tol = 1e-6;
        EXPECT_NEAR(d.DMCNR(1, 1, 2), (ox + dx / 2) * f, tol) << c.name;
        EXPECT_NEAR(d.DMCNR(1, 2, 2), (oy + dy / 2) * f, tol) << c.name;
        EXPECT_NEAR(d.DXM(1), dx * f, 1e-9 * std::abs(dx * f)) << c.name;
        EXPECT_NEAR(d.DYM(1), -dy * f, 1e-9 * std::abs(dy * f)) << c.name;
        EXPECT_NEAR(d.DMCNR(1, 2, 1), (oy + dy * (ny - 0.5)) * f, tol) << c.name;
        EXPECT_NEAR(d.DMCNR(1, 1, 3), (ox + dx * (nx - 0.5)) * f, tol) << c.name;
        EXPECT_EQ(d.NCOLS(1), nx);
        EXPECT_EQ(d.NROWS(1), ny);

        // Node r (from the south) of profile p is pixel p - 1, line ny - r.
        std::string where;
        for (int p = 1; p <= nx; ++p)
            for (int r = 1; r <= ny; ++r) where += std::to_string(p - 1) + " " + std::to_string(ny - r) + "\n";
        const fs::path points = t.dir / "points.txt";
        write_file(points, where);
        std::istringstream values(
            command_output("gdallocationinfo -valonly '" + file.string() + "' < '" + points.string() + "'"));
        const std::vector<std::vector<double>> nodes = t.nodes(1);
        ASSERT_EQ(nodes.size(), static_cast<std::size_t>(nx)) << c.name;
        int missing = 0;
        for (int p = 1; p <= nx; ++p)
            for (int r = 1; r <= ny; ++r) {
                double v = 0;
                ASSERT_TRUE(values >> v) << c.name;
                if (v <= -9999) v = -9999.0;
                missing += v == -9999.0;
                EXPECT_EQ(nodes[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(r - 1)], v)
                    << c.name << " profile " << p << " node " << r;
            }
        EXPECT_EQ(missing, std::string(c.name) == "gdal_geo_f32_tiled.tif" ? 1 : 0) << c.name;
    }
}

// The receptors' elevations as the run left them for its input summary.
std::vector<double> elevations;
void take_elevations(tervue::State& s)
{
    elevations.clear();
    for (int k = 1; k <= s.rec.NUMREC; ++k) elevations.push_back(s.rec.AZELEV(k));
}

// A whole run on the UTM file: a receptor inside a cell gets the bilinear
// value of GDAL's four nodes around it.
TEST(GdalNed, ElevationsInsideCellsAreBilinearInGdalsNodes)
{
    if (!have_gdal()) GTEST_SKIP() << "gdalinfo or gdallocationinfo not installed";
    const auto dir = scratch_dir("gdalrun");
    fs::copy_file(fs::path(FIXTURE_DIR) / "ned" / "gdal_utm_i16.tif", dir / "utm.tif");
    // Nodes at easting 500025 + 30 i, northing 4399995 - 30 j (pixel i,
    // line j); (a, b) the fraction east and north within the cell whose
    // south-west node is pixel i, line j.
    struct Point {
        int i, j;
        double a, b;
    } points[] = {{0, 1, 0.5, 0.5}, {3, 7, 0.25, 0.8}, {18, 14, 0.9, 0.1}, {10, 4, 0.0, 0.3}};
    std::string re = "RE STARTING\n";
    for (const Point& p : points) {
        char b[96];
        std::snprintf(b, sizeof b, "RE DISCCART %.3f %.3f\n", 500025 + 30 * (p.i + p.a), 4399995 - 30 * (p.j - p.b));
        re += b;
    }
    re += "RE FINISHED\nOU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n";
    tervue::Phases ph = tervue::PHASES;
    ph.inpsum = take_elevations;
    const TervueRun run = run_text(dir,
                                   "CO STARTING\nCO TITLEONE GDAL run\nCO DATATYPE NED\nCO DATAFILE utm.tif\n"
                                   "CO ANCHORXY 0.0 0.0 0.0 0.0 15 4\nCO RUNORNOT RUN\nCO FINISHED\n" + re,
                                   ph);
    for (const Message& m : run.messages()) EXPECT_NE(m.id()[0], 'E') << m.record;
    ASSERT_EQ(elevations.size(), std::size(points));
    for (std::size_t k = 0; k < std::size(points); ++k) {
        const Point& p = points[k];
        auto node = [&](int i, int j) {
            return std::stod(command_output("gdallocationinfo -valonly '" + (dir / "utm.tif").string() + "' " +
                                            std::to_string(i) + " " + std::to_string(j)));
        };
        const double z = (1 - p.a) * (1 - p.b) * node(p.i, p.j) + p.a * (1 - p.b) * node(p.i + 1, p.j) +
                         p.a * p.b * node(p.i + 1, p.j - 1) + (1 - p.a) * p.b * node(p.i, p.j - 1);
        EXPECT_NEAR(elevations[k], z, 1e-6) << k;
    }
}

}  // namespace
}  // namespace tervue_test
