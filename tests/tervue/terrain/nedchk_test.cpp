// The check of NED GeoTIFF files: the tags it needs, their defaults and
// accepted values, the organisation in strips or tiles and its bounds, the
// reader's flags as messages, the short names and the run of several files.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "tests/tervue/terrain/ned_set.hpp"
#include "tervue/terrain/tifftags.hpp"

namespace tervue_test {
namespace {

// Builds small GeoTIFF files, changes one or a few of their tags, runs nedchk on them and compares
// the message codes, the NEDERR flag, the stored header values and the lines of the listing. The
// usual path is that ned_tiff gives a valid raster, a change function edits it, a NedSet takes it,
// and nedchk fills the State that the expectations then read; the codes and the listing mean
// nothing before that call. Where codes are compared, the whole list is compared in order, so an
// extra message fails a case just as a missing one does. The last test instead runs the program
// from an input text.
bool has(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The same raster is checked in both byte orders. Apart from BYTESWAP the expected values are the
// same for the two, because the header must not depend on how the file stores its numbers.
TEST(Nedchk, ValidFileFillsTheHeader)
{
    for (bool big : {false, true}) {
        NedSet t("valid");
        t.add(ned_tiff(big));
        tervue::nedchk(*t.s);
        const tervue::Terrain& d = t.s->dem;
        EXPECT_TRUE(t.codes().empty()) << big;
        EXPECT_FALSE(t.s->ctl.NEDERR);
        EXPECT_EQ(d.NCOLS(1), 4);
        EXPECT_EQ(d.NPROF(1), 4);
        EXPECT_EQ(d.NROWS(1), 3);
        EXPECT_EQ(d.BYTESPERSAMPLE(1), 2);
        EXPECT_EQ(d.DEMLVL(1), 5);
        // Bytes are swapped when the file and the machine differ. On a little-endian machine ('L')
        // the big-endian file gives true and the little-endian one false; on a big-endian machine
        // the two results change places.
        EXPECT_EQ(d.BYTESWAP(1), big == (tervue::cpuend() == 'L'));
        EXPECT_EQ(d.TIFFTYPE(1), "strip");
        EXPECT_EQ(d.ROWSPERSTRIP(1), 2);
        // Three rows at two rows per strip need two strips, the last one holding a single row, so
        // two offsets must be kept.
        EXPECT_EQ(d.DATAOS(1).size(), 2u);
        EXPECT_EQ(t.s->tif.SAMPLEFORMAT(1), 2);
        EXPECT_EQ(d.TIEPTX(1), -120.0);
        EXPECT_EQ(d.TIEPTY(1), 40.0);
        EXPECT_EQ(d.DCI(1), 1.0);  // a vertical scale of 0
        EXPECT_TRUE(t.listed(" Columns (profiles):          4"));
        EXPECT_TRUE(t.listed(" Rows (nodes/profile):        3"));
        EXPECT_TRUE(t.listed(" TIFF Data Organization: Strips"));
        EXPECT_TRUE(t.listed("           RowsPerStrip:      2"));
        EXPECT_TRUE(t.listed(" TIFF Data SampleFormat: signed integer"));
        EXPECT_TRUE(t.listed("         BytesPerSample:      2"));
        EXPECT_TRUE(t.listed(" From NEDCHK:"));
    }
}

// One tag changed in the valid file: the messages, and a line of the
// blocks written with them.
TEST(Nedchk, TagValuesAndDefaults)
{
    // The expected codes are the complete list, in the order of the messages. An empty line means
    // that the case checks no line of the listing.
    struct Case {
        const char* name;
        void (*change)(Tiff&);
        std::vector<std::string> codes;
        std::string line;
    } cases[] = {
        {"8 bits", [](Tiff& g) { g.set(258, 3, {8}); }, {"W455 258"},
         "          Bytes per sample = 1; limited data range"},
        {"12 bits", [](Tiff& g) { g.set(258, 3, {12}); }, {"E455 258"},
         "   ERROR: TIFF Tag   258: BitsPerSample        had an unsupported value (        12)"},
        {"compressed", [](Tiff& g) { g.set(259, 3, {5}); }, {"E455 259"}, ""},
        // 300 rows of 4 Int16 samples in one strip of 10 bytes: as raw bytes
        // the strip runs past the end of the file; compressed, they are not
        // raw bytes, and the refused compression is the one message.
        {"short strip", [](Tiff& g) { g.set(257, 3, {300}).set(278, 3, {300}).pieces = {std::string(10, 'z')}; },
         {"E510 NED#   1"}, "   ERROR: Strip 1 lies beyond the end of NED file:      1."},
        {"compressed short strip",
         [](Tiff& g) { g.set(259, 3, {5}).set(257, 3, {300}).set(278, 3, {300}).pieces = {std::string(10, 'z')}; },
         {"E455 259"}, ""},
        {"no compression tag", [](Tiff& g) { g.drop(259); }, {"W450 259"}, "          Compression = 1; uncompressed"},
        {"no orientation tag", [](Tiff& g) { g.drop(274); }, {"W450 274"},
         "          Orientation = 1; row-major with (0,0) = NW corner"},
        {"orientation 4", [](Tiff& g) { g.set(274, 3, {4}); }, {"E455 274"}, ""},
        {"two samples", [](Tiff& g) { g.set(277, 3, {2}); }, {"E455 277"}, ""},
        {"no samples tag", [](Tiff& g) { g.drop(277); }, {"W450 277"}, "          SamplesPerPixel = 1"},
        {"no sample format", [](Tiff& g) { g.drop(339); }, {"W450 339"},
         "          SampleFormat = 1; unsigned integer"},
        {"sample format 4", [](Tiff& g) { g.set(339, 3, {4}); }, {"E455 339"}, ""},
        {"no width", [](Tiff& g) { g.drop(256); }, {"E450 256"},
         "   ERROR: TIFF Tag   256: ImageWidth           was not found for NED file:      1."},
        {"no length", [](Tiff& g) { g.drop(257); }, {"E450 257"}, ""},
        {"no bits", [](Tiff& g) { g.drop(258); }, {"E450 258"}, ""},
        {"no pixel scale", [](Tiff& g) { g.drop(33550); }, {"E450 33550"}, ""},
        {"pixel scale of 2 values", [](Tiff& g) { g.set_reals(33550, {1, 1}); }, {"E450 33550"}, ""},
        {"no tie point", [](Tiff& g) { g.drop(33922); }, {"E450 33922"}, ""},
        // The corners follow the pixel size: a west edge that is not a
        // number has no UTM zone either.
        {"pixel scale not a number",
         [](Tiff& g) { g.set_reals(33550, {std::numeric_limits<double>::quiet_NaN(), 1.0 / 10800, 0}); },
         {"E455 33550", "E486 1"}, ""},
        {"pixel height 0", [](Tiff& g) { g.set_reals(33550, {1.0 / 10800, 0, 0}); }, {"E455 33550"}, ""},
        // A negative width is also below the smallest spacing that passes
        // without a warning.
        {"negative pixel width", [](Tiff& g) { g.set_reals(33550, {-1.0 / 10800, 1.0 / 10800, 0}); },
         {"E455 33550", "W485 1"}, ""},
        {"negative vertical scale", [](Tiff& g) { g.set_reals(33550, {1.0 / 10800, 1.0 / 10800, -0.5}); },
         {"E455 33550"}, "   ERROR: TIFF Tag 33550: ModelPixelScale      had an unsupported value (      -0.5)"},
        {"infinite tie point",
         [](Tiff& g) { g.set_reals(33922, {0, 0, 0, -120, std::numeric_limits<double>::infinity(), 0}); },
         {"E455 33922"}, ""},
        {"width as UNDEFINED", [](Tiff& g) { g.find(256)->type = 7; g.find(256)->chars = "ab"; },
         {"W480 1", "E450 256"}, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from a new set and a new valid file, so one change cannot reach the
        // next case.
        NedSet t("tags");
        Tiff g = ned_tiff();
        c.change(g);
        t.add(g);
        tervue::nedchk(*t.s);
        EXPECT_EQ(t.codes(), c.codes) << c.name;
        // NEDERR must be set exactly when at least one expected code starts with E. A list of
        // warnings alone leaves it false, while {"W480 1", "E450 256"} sets it.
        EXPECT_EQ(t.s->ctl.NEDERR, std::any_of(c.codes.begin(), c.codes.end(), [](const std::string& m) {
                      return m[0] == 'E';
                  })) << c.name;
        if (!c.line.empty()) {
            EXPECT_TRUE(t.listed(c.line)) << c.name;
        }
    }
}

// Four different files share one set, so the expectations also show that each file's values land
// under its own index. The codes are not compared here, only what is stored.
TEST(Nedchk, StoredValuesOfTheTags)
{
    NedSet t("stored", 4);
    Tiff a = ned_tiff();
    a.set(258, 3, {8});
    // With one byte per sample the pieces shrink to match: 4 columns by 2 rows is 8 bytes, and the
    // last strip of one row is 4 bytes.
    a.pieces = {std::string(8, 'x'), std::string(4, 'y')};
    t.add(a);
    Tiff b = ned_tiff();
    // Sample format 4 is refused, yet the stored value is expected to be 1, the same as for the
    // missing tag of the next file. The refusal does not end the run either, since files 3 and 4
    // still get their values.
    b.set(339, 3, {4});
    t.add(b);
    Tiff c = ned_tiff();
    c.drop(339);
    t.add(c);
    Tiff f = ned_tiff();
    f.set(339, 3, {3}).set(258, 3, {32}).set_reals(33550, {1, 1, 0.5});
    // Four bytes per sample give 4 x 2 x 4 = 32 bytes for the first strip and 4 x 1 x 4 = 16 for
    // the second.
    f.pieces = {std::string(32, 'x'), std::string(16, 'y')};
    t.add(f);
    tervue::nedchk(*t.s);
    const tervue::State& s = *t.s;
    EXPECT_EQ(s.dem.BYTESPERSAMPLE(1), 1);
    EXPECT_EQ(s.tif.SAMPLEFORMAT(2), 1);
    EXPECT_EQ(s.tif.SAMPLEFORMAT(3), 1);
    EXPECT_EQ(s.tif.SAMPLEFORMAT(4), 3);
    EXPECT_EQ(s.dem.BYTESPERSAMPLE(4), 4);
    EXPECT_EQ(s.dem.DCI(4), 0.5);
    EXPECT_EQ(s.dem.PXLSCALEZ(4), 0.5);
    EXPECT_TRUE(t.listed(" TIFF Data SampleFormat: floating point"));
}

TEST(Nedchk, StripsAndTiles)
{
    // Turns the strip file into a tiled one. The strip tags 273 and 278 must go, because a file
    // that keeps them is still taken as strips, as the case with tile sizes below shows. One tile
    // of 16 x 16 samples of 2 bytes is 512 bytes and covers the whole 4 x 3 raster.
    auto tiles = [](Tiff& g) {
        g.drop(273).drop(278).set(322, 3, {16}).set(323, 3, {16}).set(324, 4, {});
        g.pieces = {std::string(16 * 16 * 2, 'x')};
    };
    struct Case {
        const char* name;
        void (*change)(Tiff&);
        std::vector<std::string> codes;
        std::string type;
        std::vector<std::string> lines;
    } cases[] = {
        {"strips without RowsPerStrip",
         [](Tiff& g) {
             // Without RowsPerStrip the whole raster counts as one strip, so the data must be one
             // piece of 4 x 3 x 2 = 24 bytes instead of two.
             g.drop(278);
             g.pieces = {std::string(24, 'x')};
         },
         {"W450 278"}, "strip",
         {" TIFF Data Organization: Strips", "          RowsPerStrip = file length (nRows)",
          " WARNING: TIFF Tag   278: RowsPerStrip         was not found - default used for"}},
        {"tiles", tiles, {}, "tile",
         {" TIFF Data Organization:  Tiles", "            Tile Length:     16", "             Tile Width:     16"}},
        {"tiles without TileLength",
         [](Tiff& g) {
             // Tile width and offsets are there but tag 323 is not set, so neither scheme is
             // complete and the type stays empty.
             g.drop(273).drop(278).set(322, 3, {16}).set(324, 4, {});
             g.pieces = {std::string(16 * 16 * 2, 'x')};
         },
         {"E475 "}, "",
         {"   ERROR: GeoTIFF data organization scheme (strips or tiles)",
          "          could not be determined for NED file:      1."}},
        {"strips with tile sizes", [](Tiff& g) { g.set(322, 3, {16}).set(323, 3, {16}); }, {}, "strip", {}},
        {"no offsets at all", [](Tiff& g) { g.drop(273); }, {"E475 "}, "", {}},
    };
    for (const Case& c : cases) {
        NedSet t("layout");
        Tiff g = ned_tiff();
        c.change(g);
        t.add(g);
        tervue::nedchk(*t.s);
        EXPECT_EQ(t.codes(), c.codes) << c.name;
        // An undetermined layout has an empty type, and its E475 code carries no scheme name. In
        // the layouts of the next test the scheme is known but its numbers do not fit, and the
        // code reads E475 strip or E475 tile.
        EXPECT_EQ(t.s->dem.TIFFTYPE(1), c.type) << c.name;
        for (const std::string& l : c.lines) EXPECT_TRUE(t.listed(l)) << c.name << ": " << l;
    }
    NedSet t("rows");
    Tiff g = ned_tiff();
    g.drop(278);
    g.pieces = {std::string(24, 'x')};
    t.add(g);
    tervue::nedchk(*t.s);
    // The default for the missing tag is stored as the real row count, 3, so later use of
    // ROWSPERSTRIP needs no special case.
    EXPECT_EQ(t.s->dem.ROWSPERSTRIP(1), 3);
}

// Layouts that do not cover the raster or pass the end of the file fail
// the check before anything is read from the raster.
TEST(Nedchk, HostileLayouts)
{
    // The raster is 4 columns by 3 rows in two strips, so one row per strip would need three
    // strips and is refused. A width of 4000000000 makes the first strip 16000000000 bytes, more
    // than 32 bits can hold; it must be reported as past the end and not wrap round to a small
    // size.
    struct Case {
        const char* name;
        void (*change)(Tiff&);
        std::string code;
    } cases[] = {
        {"RowsPerStrip 0", [](Tiff& g) { g.set(278, 3, {0}); }, "E475 strip"},
        {"a strip too few", [](Tiff& g) { g.set(278, 3, {1}); }, "E475 strip"},
        {"a strip past the end", [](Tiff& g) { g.set(273, 4, {8, 100000}); }, "E510 NED#   1"},
        {"the short last strip past the end",
         [](Tiff& g) {
             // Two offsets are set first so that the file already has its final size when bytes()
             // measures it for the next line.
             g.set(273, 4, {8, 0});
             // The last strip holds one row, 4 x 2 = 8 bytes. Starting 7 bytes before the end it
             // runs over by a single byte, which tests the exact bound and the shorter length of
             // the last strip together.
             g.set(273, 4, {8, static_cast<std::int64_t>(g.bytes().size()) - 7});
         },
         "E510 NED#   1"},
        {"no column", [](Tiff& g) { g.set(256, 3, {0}); }, "E475 strip"},
        {"width of 4e9", [](Tiff& g) { g.set(256, 4, {4000000000LL}); }, "E510 NED#   1"},
        {"TileWidth 0",
         [](Tiff& g) {
             g.drop(273).drop(278).set(322, 3, {0}).set(323, 3, {16}).set(324, 4, {});
             g.pieces = {std::string(512, 'x')};
         },
         "E475 tile"},
        {"a tile too few",
         [](Tiff& g) {
             // A width of 20 needs two tiles of 16 across, and only one is given.
             g.drop(273).drop(278).set(256, 3, {20}).set(322, 3, {16}).set(323, 3, {16}).set(324, 4, {});
             g.pieces = {std::string(512, 'x')};
         },
         "E475 tile"},
        {"a tile past the end",
         [](Tiff& g) {
             g.drop(273).drop(278).set(322, 3, {16}).set(323, 3, {16}).set(324, 4, {0});
             // The tile takes 512 bytes and only 511 remain after this offset, so it is again one
             // byte too long. The single 0 set before it keeps the measured size equal to the
             // final one.
             g.set(324, 4, {static_cast<std::int64_t>(g.bytes().size()) - 511});
         },
         "E510 NED#   1"},
    };
    for (const Case& c : cases) {
        NedSet t("hostile");
        Tiff g = ned_tiff();
        c.change(g);
        t.add(g);
        tervue::nedchk(*t.s);
        // Exactly one message is expected: a refused layout must not set off further messages
        // about the same file.
        EXPECT_EQ(t.codes(), std::vector<std::string>{c.code}) << c.name;
        EXPECT_TRUE(t.s->ctl.NEDERR) << c.name;
    }
}

TEST(Nedchk, ReaderFlagsBecomeMessages)
{
    NedSet t("flags");
    Tiff w = ned_tiff();
    // A private tag of type 7 earns only the warning W480, so file 1 is still checked to the end.
    w.entries.push_back(Entry::text(40000, 7, "abc"));
    t.add(w);
    Tiff bad = ned_tiff();
    // A classic TIFF file has 42 here; any other number means that the rest of the header cannot
    // be relied on.
    bad.magic = 43;
    t.add(bad);
    t.add(ned_tiff());
    ::testing::internal::CaptureStdout();
    tervue::nedchk(*t.s);
    const std::string screen = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(t.codes(), (std::vector<std::string>{"W480 1", "E481 2"}));
    EXPECT_TRUE(t.s->ctl.NEDERR);
    // File 1 went through every step; file 3 was not opened.
    EXPECT_EQ(t.s->dem.TIFFTYPE(1), "strip");
    EXPECT_TRUE(t.s->dem.TIFFTYPE(3).blank());
    const std::vector<std::string> l = t.mapdet();
    // Two openings for three files show that the run stopped after the error of file 2.
    EXPECT_EQ(std::count(l.begin(), l.end(), " OPENING FILE: "), 2);
    EXPECT_TRUE(has(l, " is not correctly identified as a TIFF file."));
    EXPECT_NE(screen.find("   NED File #:         2"), std::string::npos);
    EXPECT_EQ(screen.find("   NED File #:         3"), std::string::npos);
    EXPECT_NE(screen.find(" Exiting NEDCHK"), std::string::npos);
    // The report unit is still open, so it is flushed before the file is read back from disk.
    EXPECT_TRUE(platform::ok(t.s->io.units.flush(t.s->fil.IOUNIT)));
    EXPECT_TRUE(has(read_lines(t.dir / "report.out"), " Exiting NEDCHK"));

    NedSet a("allerr");
    a.add(ned_tiff());
    // The file itself is valid; the lowered limit alone has to produce E482, with no second
    // message after it.
    a.s->sz.ALLOC_LIMIT = 5;
    tervue::nedchk(*a.s);
    EXPECT_EQ(a.codes(), std::vector<std::string>{"E482 1"});
}

// The files named here do not exist, and the expected E500 and E481 say so. The short names must
// therefore be set before the file is opened.
TEST(Nedchk, ShortNames)
{
    struct Case {
        std::string file, fln, mapn;
    } cases[] = {
        {"data/ned/tile_1.tif", "tile_1.tif", "NED:tile_1.tif"},
        {"c:\\ned\\tile_2.tif", "tile_2.tif", "NED:tile_2.tif"},
        {"d/" + std::string(45, 'a') + "bcd.tif", std::string(33, 'a') + "bcd.tif", "NED:" + std::string(33, 'a') + "bcd"},
    };
    // Both kinds of slash end the folder part. The third name has 45 + 7 = 52 characters and keeps
    // its last 40, which are 33 letters a and bcd.tif. With the 4 characters of NED: in front,
    // MAPN has room for only 36 of those, so its extension falls off the end.
    for (const Case& c : cases) {
        NedSet t("names");
        t.add_file(c.file);
        tervue::nedchk(*t.s);
        EXPECT_EQ(t.s->dem.FLN(1), c.fln);
        EXPECT_EQ(t.s->dem.MAPN(1), c.mapn);
        EXPECT_EQ(t.codes(), (std::vector<std::string>{"E500 TIF File", "E481 1"}));
    }
}

TEST(Nedchk, TiffDebugOnTheDatafileRecordWritesTheListing)
{
    const auto dir = scratch_dir("neddebug");
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the run opens it.
    std::ofstream(dir / "a.tif", std::ios::binary) << ned_tiff().bytes();
    const std::string rs = "CO STARTING\nCO TITLEONE A test run\nCO DATATYPE NED\nCO DATAFILE a.tif TIFFDEBUG\n"
                           "CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\nCO RUNORNOT RUN\nCO FINISHED\n" +
                           RE_OU;
    run_text(dir, rs);
    const std::vector<std::string> l = read_lines(dir / "TiffDebugFile_00001.dbg");
    // The test has to stop here on an empty list, because the next line reads its first element.
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], " TIFF Debug Data for File: ");
    EXPECT_TRUE(has(l, " a.tif"));
}

}  // namespace
}  // namespace tervue_test
