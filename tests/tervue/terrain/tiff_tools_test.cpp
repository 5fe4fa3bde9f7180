// The TIFF reader and the NED check against libtiff's tools on GeoTIFFs
// that gdal_translate wrote (strips and tiles, both byte orders, Byte,
// Int16, UInt16 and Float32): every entry equals what tiffdump lists
// (reals within its six digits), and the raster's size and organisation
// what tiffinfo gives. Needs tiffdump and tiffinfo; skipped without them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>

#include "tests/tervue/terrain/ned_set.hpp"
#include "tests/tervue/terrain/tools.hpp"
#include "tervue/terrain/tifftags.hpp"

namespace tervue_test {
namespace {

// Checks the project's own TIFF reading against an independent one. Each fixture is run through
// the NED check in a fresh set, which leaves the tag records and the raster layout in the state.
// The text printed by the tools is then parsed, and the records are compared with it one by one,
// by position in the directory. Size, organisation and byte order are compared last. The tools
// must be looked for first, because without their output there is nothing to compare with.
bool have_tools()
{
    return std::system("command -v tiffdump > /dev/null 2>&1") == 0 &&
           std::system("command -v tiffinfo > /dev/null 2>&1") == 0;
}

// The names are relative to the ned directory of the fixtures. A file that is absent fails the
// test instead of skipping it.
const char* const FILES[] = {"gdal_geo_i16.tif",        "gdal_geo_u16_big.tif", "gdal_geo_f32_tiled.tif",
                             "gdal_geo_byte_point.tif", "gdal_utm_i16.tif",     "gdal_utm_wgs_tiled.tif"};

// One entry as tiffdump lists it: "Name (tag) TYPE (type) count<values>",
// or "tag (0xhex) TYPE (type) count<values>" for a tag it has no name for.
struct Dumped {
    long long tag = 0, type = 0, count = 0;
    std::string values;
};

std::vector<Dumped> tiffdump(const fs::path& file)
{
    std::vector<Dumped> out;
    // The groups are the name, the parenthesised text, the type number, the count and the values.
    // The value group is greedy and reaches to the last closing bracket of the line, so a bracket
    // inside a text does not cut it short.
    const std::regex line(R"(^(\S+) \((\w+)\) \w+ \((\d+)\) (\d+)<(.*)>\s*$)");
    // Without a higher limit tiffdump shortens long value lists, and the number of items would
    // then differ from the count.
    std::istringstream in(command_output("tiffdump -m 1000 '" + file.string() + "'"));
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        // Header and directory lines have another form and are passed over. The entries keep the
        // order of the listing, on which the comparison by position relies.
        if (!std::regex_match(l, m, line)) continue;
        Dumped d;
        const std::string name = m[1], paren = m[2];
        // For "ImageWidth (256)" the number is in the parentheses. For "42112 (0xa480)" it is the
        // name, as stoll in base 10 would stop at the x and give 0.
        d.tag = std::isdigit(static_cast<unsigned char>(name[0])) ? std::stoll(name) : std::stoll(paren);
        d.type = std::stoll(m[3]);
        d.count = std::stoll(m[4]);
        d.values = m[5];
        out.push_back(d);
    }
    return out;
}

// The values of a record in tiffdump's terms compared with its list.
void expect_values(const tervue::TagRec& r, const Dumped& d, const std::string& where)
{
    // Type 2 is ASCII. The tool prints a NUL as a backslash and a 0 where the record holds a bar,
    // so both characters are taken together and "NAD83\0" becomes "NAD83|".
    if (r.FIELDTYPE == 2) {
        std::string text;
        for (std::size_t k = 0; k < d.values.size(); ++k) {
            const bool nul = d.values[k] == '\\' && k + 1 < d.values.size() && d.values[k + 1] == '0';
            text.push_back(nul ? '|' : d.values[k]);
            if (nul) ++k;
        }
        EXPECT_EQ(r.CHARS, text) << where;
        return;
    }
    std::istringstream in(d.values);
    std::vector<std::string> items;
    for (std::string v; in >> v;) items.push_back(v);
    // The counts must agree before the items are used as indices into the record. A failure leaves
    // this function only, and the caller goes on with the next tag.
    ASSERT_EQ(static_cast<long long>(items.size()), r.NVALUES) << where;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!r.INTS.empty()) {
            // Base 0 accepts decimal numbers as well as those printed with 0x.
            EXPECT_EQ(r.INTS[k], std::strtoll(items[k].c_str(), nullptr, 0)) << where << " value " << k;
        } else {
            const double want = std::strtod(items[k].c_str(), nullptr);
            // A rational is kept as numerator and denominator and is divided only here.
            const double got = !r.REALS.empty() ? r.REALS[k]
                                                : static_cast<double>(r.RATIOS[k][0]) / static_cast<double>(r.RATIOS[k][1]);
            // Six significant digits leave an error of up to 5e-6 of the value: for -120 the bound
            // is 0.0006. Below 1 the bound stays at 5e-6, so that a wanted value of 0 does not
            // demand equality.
            EXPECT_LE(std::abs(got - want), 5e-6 * std::max(1.0, std::abs(want))) << where << " value " << k;
        }
    }
}

TEST(TiffTools, TagsEqualTiffdumpAndLayoutTiffinfo)
{
    if (!have_tools()) GTEST_SKIP() << "tiffdump or tiffinfo not installed";
    for (const char* name : FILES) {
        const fs::path file = fs::path(FIXTURE_DIR) / "ned" / name;
        ASSERT_TRUE(fs::exists(file)) << name;
        NedSet t("tools");
        t.add_file(file);
        tervue::nedchk(*t.s);
        const tervue::State& s = *t.s;
        ASSERT_FALSE(s.tif.TIFFERR) << name;
        // Warnings are accepted; only codes that begin with E fail.
        for (const std::string& c : t.codes()) EXPECT_NE(c[0], 'E') << name << ": " << c;

        const std::vector<Dumped> dump = tiffdump(file);
        ASSERT_EQ(dump.size(), s.tif.TTAGS.size()) << name;
        for (std::size_t k = 0; k < dump.size(); ++k) {
            const tervue::TagRec& r = s.tif.TTAGS[k];
            const std::string where = std::string(name) + " tag " + std::to_string(dump[k].tag);
            EXPECT_EQ(r.TAGID, dump[k].tag) << where;
            EXPECT_EQ(r.FIELDTYPE, dump[k].type) << where;
            EXPECT_EQ(r.NVALUES, dump[k].count) << where;
            expect_values(r, dump[k], where);
        }

        const std::string info = command_output("tiffinfo '" + file.string() + "' 2>/dev/null");
        int w = 0, l = 0;
        // A blank in the format matches any run of white space, so the tool's spacing does not
        // matter.
        ASSERT_EQ(std::sscanf(info.c_str() + info.find("Image Width:"), "Image Width: %d Image Length: %d", &w, &l), 2)
            << info;
        EXPECT_EQ(s.dem.NCOLS(1), w) << name;
        EXPECT_EQ(s.dem.NROWS(1), l) << name;
        const std::size_t tiles = info.find("Tile Width:");
        // Tiled files are recognised by the tile line; the others must give their rows per strip.
        if (tiles != std::string::npos) {
            int tw = 0, tl = 0;
            ASSERT_EQ(std::sscanf(info.c_str() + tiles, "Tile Width: %d Tile Length: %d", &tw, &tl), 2);
            EXPECT_EQ(s.dem.TIFFTYPE(1), "tile") << name;
            EXPECT_EQ(s.dem.TILEWID(1), tw) << name;
            EXPECT_EQ(s.dem.TILELEN(1), tl) << name;
        } else {
            int rows = 0;
            ASSERT_EQ(std::sscanf(info.c_str() + info.find("Rows/Strip:"), "Rows/Strip: %d", &rows), 1) << info;
            EXPECT_EQ(s.dem.TIFFTYPE(1), "strip") << name;
            EXPECT_EQ(s.dem.ROWSPERSTRIP(1), rows) << name;
        }
        const bool big = info.find("big-endian") != std::string::npos ||
                         command_output("tiffdump '" + file.string() + "' | head -2").find("big-endian") != std::string::npos;
        // Bytes are to be swapped when file and processor differ. On a little-endian machine that
        // is true for a big-endian file, and on a big-endian one for a little-endian file.
        EXPECT_EQ(s.dem.BYTESWAP(1), big == (tervue::cpuend() == 'L')) << name;
    }
}

}  // namespace
}  // namespace tervue_test
