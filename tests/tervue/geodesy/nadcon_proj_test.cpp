// The NADCON shifts against PROJ's horizontal grid shift (cct): the test
// grid of tests/tervue/fixtures/nadcon turned into an NTv2 file by
// gdal_translate, through a raw four-band copy of its rows, north first,
// whose geotransform starts half a cell west and north of the north-west
// node (GDAL takes pixel centres as the nodes). Shifts both ways agree
// within 1e-8 degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tests/tervue/oracle.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/nadcon.hpp"

namespace {

namespace fs = tervue_test::fs;

// Nodes, not cells: 25 columns a quarter degree apart span the 6 degrees from 100 W to 94 W, and 5
// rows span 35 N to 36 N.
constexpr int NC = 25, NR = 5;

// The NTv2 copy of the test grid in dir: grid.gsb.
void write_ntv2(const fs::path& dir)
{
    const fs::path grids = fs::path(FIXTURE_DIR) / "nadcon";
    std::ofstream raw(dir / "grid.raw", std::ios::binary);
    // A record is one leading 4-byte word and 25 floats, 104 bytes in all.
    const std::size_t recl = 4 * (NC + 1);
    for (const char* name : {"conus.las", "conus.los"}) {
        const std::string b = test_files::read_bytes(grids / name);
        // Record 0 is passed over and the rows, stored south first, are written from the last
        // back. Row 5 starts at byte 520 and its floats at 524; 100 bytes are copied.
        for (int r = NR; r >= 1; --r)
            raw.write(b.data() + r * recl + 4, static_cast<std::streamsize>(recl - 4));
    }
    // NTv2 has four bands: the two shifts, then their accuracies, which are filled with zeros
    // here.
    const std::vector<char> zeros(2 * NC * NR * 4, 0);
    raw.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    // Closed by hand so that the whole file is on disk before gdal_translate reads it.
    raw.close();

    std::ostringstream vrt;
    vrt << "<VRTDataset rasterXSize=\"" << NC << "\" rasterYSize=\"" << NR << "\">\n"
        << "  <SRS>EPSG:4267</SRS>\n"
        << "  <GeoTransform>-100.125, 0.25, 0, 36.125, 0, -0.25</GeoTransform>\n";
    // The bands follow one another in the raw file, 25 * 5 * 4 = 500 bytes each, so they start at
    // 0, 500, 1000 and 1500.
    for (int band = 0; band < 4; ++band)
        vrt << "  <VRTRasterBand dataType=\"Float32\" band=\"" << band + 1
            << "\" subClass=\"VRTRawRasterBand\">\n"
            << "    <SourceFilename relativetoVRT=\"1\">grid.raw</SourceFilename>\n"
            << "    <ImageOffset>" << band * NC * NR * 4 << "</ImageOffset><PixelOffset>4</PixelOffset>"
            << "<LineOffset>" << NC * 4 << "</LineOffset><ByteOrder>LSB</ByteOrder>\n"
            << "  </VRTRasterBand>\n";
    vrt << "</VRTDataset>\n";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the tool runs.
    std::ofstream(dir / "grid.vrt") << vrt.str();
    tervue_test::run_tool("gdal_translate -q -of NTv2 '" + (dir / "grid.vrt").string() + "' '" +
                              (dir / "grid.gsb").string() + "'",
                          "", dir);
}

TEST(NadconAgainstProj, ShiftsBothWaysAgreeWithHgridshift)
{
    TERVUE_NEEDS_TOOL("cct");
    TERVUE_NEEDS_TOOL("gdal_translate");
    const auto dir = tervue_test::scratch_dir("nadcon_proj");
    write_ntv2(dir);
    // The output of gdal_translate is not looked at, so the presence of the file is the check that
    // it worked.
    ASSERT_TRUE(fs::exists(dir / "grid.gsb"));

    auto s = std::make_unique<tervue::State>();
    ASSERT_TRUE(tervue_test::open_report(*s, dir / "report.out"));
    ASSERT_TRUE(tervue_test::open_messages(*s, dir / "m.tmp"));
    fs::copy_file(fs::path(FIXTURE_DIR) / "nadcon" / "conus.las", dir / "conus.las");
    fs::copy_file(fs::path(FIXTURE_DIR) / "nadcon" / "conus.los", dir / "conus.los");
    // Starts true, so an ngrids that left it untouched would fail the assertion below.
    bool nodata = true;
    const std::string p = dir.string() + "/";
    tervue::ngrids(*s, nodata, 1, static_cast<int>(p.size()), p);
    ASSERT_FALSE(nodata);

    std::vector<std::pair<double, double>> points;
    // 17 longitudes by 9 latitudes, 153 points, all inside the grid. The steps do not divide the
    // quarter-degree cell, so the points fall at varied places within the cells.
    for (double lon = -99.93; lon < -94.0; lon += 0.37)
        for (double lat = 35.02; lat < 36.0; lat += 0.113) points.push_back({lon, lat});
    std::string input;
    for (const auto& [lon, lat] : points) {
        char line[80];
        // cct reads four coordinates to a point; height and time are zero.
        std::snprintf(line, sizeof line, "%.12f %.12f 0 0\n", lon, lat);
        input += line;
    }
    const std::string op = " +proj=hgridshift +grids='" + (dir / "grid.gsb").string() + "'";
    // Twelve decimals are well below the tolerance of 1e-8 degrees, about 1 mm. Results come in
    // input order, so the loop below can read them point by point.
    std::istringstream fwd(tervue_test::run_tool("cct -d 12" + op, input, dir));
    std::istringstream inv(tervue_test::run_tool("cct -d 12 -I" + op, input, dir));

    double worst = 0;
    for (const auto& [lon, lat] : points) {
        SCOPED_TRACE(testing::Message() << lon << " " << lat);
        double f[4], b[4];
        // The last two numbers are read only to keep the stream in step with the points.
        ASSERT_TRUE(fwd >> f[0] >> f[1] >> f[2] >> f[3]);
        ASSERT_TRUE(inv >> b[0] >> b[1] >> b[2] >> b[3]);

        double x = lon, y = lat, xo = 0, yo = 0, dlos = 0, dlas = 0, dlom = 0, dlam = 0;
        tervue::nadcon(*s, x, y, xo, yo, dlos, dlas, dlom, dlam, 1);
        EXPECT_NEAR(xo, f[0], 1e-8);
        EXPECT_NEAR(yo, f[1], 1e-8);
        worst = std::max({worst, std::fabs(xo - f[0]), std::fabs(yo - f[1])});

        // Backward, x and y carry the NAD83 point in and the NAD27 result out, so they are set
        // again before the call and compared after it.
        x = lon;
        y = lat;
        tervue::nadcon(*s, x, y, xo, yo, dlos, dlas, dlom, dlam, -1);
        EXPECT_NEAR(x, b[0], 1e-8);
        EXPECT_NEAR(y, b[1], 1e-8);
        worst = std::max({worst, std::fabs(x - b[0]), std::fabs(y - b[1])});
    }
    std::printf("%zu points each way; worst difference from cct: %.3g degrees\n", points.size(), worst);
    s.reset();
}

}  // namespace
