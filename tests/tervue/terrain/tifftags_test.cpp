// The TIFF tag reader: both byte orders, every field type, values in the
// entry and at an offset, the GeoKey locations, the failures and their
// texts, the bounds on counts and keys, and the debug listing.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tervue/terrain/ned_set.hpp"
#include "tervue/terrain/tifftags.hpp"

namespace tervue_test {
namespace {

// Runs the tag reader on fixture files and on small TIFFs assembled in memory, many of them
// damaged on purpose. A test adds files to a set and calls the helper that opens the map-detail
// file, runs the reader and closes the file again. It then examines the tag and key records and
// the error flags in the state, the recorded messages and the lines of text. A further reading
// replaces the records of the one before, so results that are needed later must be copied first.
const tervue::TagRec* tag(const std::vector<tervue::TagRec>& recs, std::int64_t id)
{
    // The first record with the number is taken. The pointer leads into the vector and holds only
    // as long as that stays unchanged.
    for (const tervue::TagRec& r : recs)
        if (r.TAGID == id) return &r;
    return nullptr;
}

// Reads file i of the set with the map-detail file open, as the NED check
// calls the reader.
void read(NedSet& t, int i)
{
    tervue::State& s = *t.s;
    platform::OpenSpec o;
    o.file = s.fil.MAPDET_FILE.str();
    // The file starts empty at each reading, so its text belongs to the last one alone.
    o.status = platform::FileStatus::replace;
    ASSERT_TRUE(platform::ok(s.io.units.open(s.fil.DEMK, o)));
    tervue::read_tifftags(s, s.dem.DEMFIL(i).view(), s.dem.IDMUNT(i), s.fil.MAPDET_FILE.view(), s.fil.DEMK,
                          s.dem.L_TIFFDEBUG(i), s.dem.TIFFDBGFIL(i).view(), s.dem.ITIFFDBG_UNT(i));
    // Closing comes before the tests look at the text, so that everything written has reached the
    // file.
    EXPECT_TRUE(platform::ok(s.io.units.close(s.fil.DEMK)));
    // The reader must give back the TIFF file's unit on every way out. The failure cases come
    // through here too.
    EXPECT_FALSE(s.io.units.inquire_unit(s.dem.IDMUNT(i)).opened);
}

bool same_records(const std::vector<tervue::TagRec>& a, const std::vector<tervue::TagRec>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const tervue::TagRec &x = a[k], &y = b[k];
        // VALOFFSET is left out on purpose of the comparison, so two files may hold equal values
        // at different places and still match.
        if (x.TAGID != y.TAGID || x.FIELDTYPE != y.FIELDTYPE || x.NVALUES != y.NVALUES || x.PROBLEM != y.PROBLEM ||
            x.CHARS != y.CHARS || x.INTS != y.INTS || x.REALS != y.REALS || x.RATIOS != y.RATIOS)
            return false;
    }
    return true;
}

TEST(Tifftags, ProcessorOrderIsLittleOrBig)
{
    const char c = tervue::cpuend();
    EXPECT_EQ(c, std::endian::native == std::endian::little ? 'L' : 'B');
}

TEST(Tifftags, LittleAndBigEndianTwinsGiveTheSameTagsAndKeys)
{
    NedSet t("twin");
    t.add_file(fs::path(FIXTURE_DIR) / "ned" / "twin_ii.tif");
    t.add_file(fs::path(FIXTURE_DIR) / "ned" / "twin_mm.tif");
    read(t, 1);
    // These are copies, since the reading of the second file overwrites the lists in the state.
    const std::vector<tervue::TagRec> ii_tags = t.s->tif.TTAGS, ii_keys = t.s->tif.GKEYS;
    const bool ii_swap = t.s->tif.SWAPBYTES;
    EXPECT_TRUE(t.listed(" Byte order: Little Endian "));
    EXPECT_TRUE(t.listed("   IFD Offset (bytes):          230"));
    read(t, 2);
    const tervue::TiffTags& mm = t.s->tif;
    EXPECT_TRUE(t.listed(" Byte order: Big Endian    "));
    const bool little = tervue::cpuend() == 'L';
    // Exactly one of the twins needs swapping, whichever order the processor has.
    EXPECT_EQ(ii_swap, !little);
    EXPECT_EQ(mm.SWAPBYTES, little);
    EXPECT_TRUE(same_records(ii_tags, mm.TTAGS));
    EXPECT_TRUE(same_records(ii_keys, mm.GKEYS));
    EXPECT_FALSE(mm.TIFFERR);
    EXPECT_FALSE(mm.ALLERR);
    EXPECT_TRUE(mm.TIFFWRN);  // the UNDEFINED entry
    {
        const auto& tt = mm.TTAGS;
        ASSERT_EQ(tt.size(), 27u);
        EXPECT_EQ(tag(tt, 40001)->INTS, std::vector<std::int64_t>{255});
        EXPECT_EQ(tag(tt, 40002)->INTS, std::vector<std::int64_t>{-1});
        // A SHORT with all bits set must come out as 65535, which shows that it is not widened as
        // a signed number.
        EXPECT_EQ(tag(tt, 40003)->INTS, std::vector<std::int64_t>{65535});
        EXPECT_EQ(tag(tt, 40004)->INTS, std::vector<std::int64_t>{-1});
        EXPECT_EQ(tag(tt, 40009)->INTS, std::vector<std::int64_t>{-2});
        EXPECT_EQ(tag(tt, 40008)->REALS, std::vector<double>{1.5});
        // Four characters in the entry, six at an offset.
        EXPECT_EQ(tag(tt, 40005)->CHARS, "abc|");
        EXPECT_EQ(tag(tt, 40005)->VALOFFSET, 0);
        // NULs are kept as bars and counted, so the text has the full length of the entry.
        EXPECT_EQ(tag(tt, 270)->CHARS, "abcd||");
        EXPECT_GT(tag(tt, 270)->VALOFFSET, 0);
        // One SHORT in the entry; two LONGs at an offset.
        EXPECT_EQ(tag(tt, 258)->INTS, std::vector<std::int64_t>{16});
        EXPECT_EQ(tag(tt, 258)->VALOFFSET, 0);
        EXPECT_EQ(tag(tt, 273)->INTS, (std::vector<std::int64_t>{8, 24}));
        EXPECT_GT(tag(tt, 273)->VALOFFSET, 0);
        EXPECT_EQ(tag(tt, 282)->RATIOS, (std::vector<std::array<std::int64_t, 2>>{{72, 1}}));
        // The fraction is stored as it stands in the file and is not reduced to -36.
        EXPECT_EQ(tag(tt, 283)->RATIOS, (std::vector<std::array<std::int64_t, 2>>{{-72, 2}}));
        // The record of an entry that cannot be interpreted stays in the list with its count and
        // the problem mark, but without values.
        const tervue::TagRec* undef = tag(tt, 40006);
        EXPECT_TRUE(undef->PROBLEM);
        EXPECT_EQ(undef->NVALUES, 3);
        EXPECT_TRUE(undef->INTS.empty() && undef->CHARS.empty());
        EXPECT_EQ(tag(tt, 40007)->NVALUES, 0);
        EXPECT_TRUE(tag(tt, 40007)->INTS.empty());
        ASSERT_EQ(tag(tt, 33922)->REALS.size(), 6u);
        // A tiepoint lists I, J, K, X, Y and Z, so index 3 is the X coordinate in the model.
        EXPECT_EQ(tag(tt, 33922)->REALS[3], -120.0);

        const auto& gk = mm.GKEYS;
        ASSERT_EQ(gk.size(), 7u);
        EXPECT_EQ(tag(gk, 1024)->INTS, std::vector<std::int64_t>{2});
        EXPECT_EQ(tag(gk, 2048)->INTS, std::vector<std::int64_t>{4269});
        EXPECT_EQ(tag(gk, 2049)->CHARS, "NAD83|");
        // For a key this field holds the tag in which its value lies, not one of the TIFF data
        // types.
        EXPECT_EQ(tag(gk, 2049)->FIELDTYPE, 34737);
        EXPECT_EQ(tag(gk, 2057)->REALS, std::vector<double>{6378137.0});
        // The offset counts values from 0 within the tag of doubles, not bytes.
        EXPECT_EQ(tag(gk, 2057)->VALOFFSET, 1);
    }
}

// A file with the GeoKey directory and both parameter tags; keys holds the
// directory's keys (four numbers each).
Tiff geotiff(std::vector<std::int64_t> keys)
{
    Tiff t;
    // The directory opens with version, revision, minor revision and the number of keys. Four
    // numbers in keys make one key, eight make two.
    std::vector<std::int64_t> dir = {1, 1, 0, static_cast<std::int64_t>(keys.size() / 4)};
    dir.insert(dir.end(), keys.begin(), keys.end());
    // The explicit length of 4 keeps the closing NUL, which would be lost if the text were built
    // from a plain literal.
    t.entries = {{256, 3, {1}}, {34735, 3, dir}, Entry(34736, std::vector<double>{1.5, 2.5}),
                 Entry::text(34737, 2, std::string("AB|\0", 4))};
    return t;
}

TEST(Tifftags, GeoKeyLocations)
{
    struct Case {
        const char* name;
        // The four numbers are key, location, count and value or offset. Location 0 means that the
        // last number is the value itself, which leaves room for one: a count of 2 gives 7 and a
        // warning. Otherwise the last number is an index from 0, so 34736 with count 1 and offset
        // 1 picks 2.5 from 1.5 and 2.5.
        std::vector<std::int64_t> keys;
        bool wrn;
        std::vector<std::int64_t> ints;
        std::vector<double> reals;
        std::string chars;
        bool problem;
    } cases[] = {
        {"in the entry", {1024, 0, 1, 2}, false, {2}, {}, "", false},
        {"count 2 in the entry", {1024, 0, 2, 7}, true, {7}, {}, "", false},
        {"count 0 in the entry", {1024, 0, 0, 7}, false, {}, {}, "", false},
        {"doubles", {2057, 34736, 2, 0}, false, {}, {1.5, 2.5}, "", false},
        {"second double", {2057, 34736, 1, 1}, false, {}, {2.5}, "", false},
        {"characters", {1026, 34737, 3, 0}, false, {}, {}, "AB|", false},
        {"undefined location", {1026, 12345, 3, 0}, true, {}, {}, "", true},
    };
    // Each case gets a new set, so flags and keys cannot carry over.
    for (const Case& c : cases) {
        NedSet t("keys");
        t.add(geotiff(c.keys));
        read(t, 1);
        const tervue::TiffTags& r = t.s->tif;
        EXPECT_FALSE(r.TIFFERR) << c.name;
        EXPECT_EQ(r.TIFFWRN, c.wrn) << c.name;
        ASSERT_EQ(r.GKEYS.size(), 1u) << c.name;
        const tervue::TagRec& k = r.GKEYS[0];
        EXPECT_EQ(k.INTS, c.ints) << c.name;
        EXPECT_EQ(k.REALS, c.reals) << c.name;
        EXPECT_EQ(k.CHARS, c.chars) << c.name;
        EXPECT_EQ(k.PROBLEM, c.problem) << c.name;
    }
    NedSet t("nokeys");
    // A directory with a header but no keys is accepted without a warning, unlike a directory
    // entry whose count is 0, which ends the reading.
    t.add(geotiff({}));
    read(t, 1);
    EXPECT_FALSE(t.s->tif.TIFFERR || t.s->tif.TIFFWRN);
    EXPECT_TRUE(t.s->tif.GKEYS.empty());
}

TEST(Tifftags, MoreThanOneValueInTheKeyEntryIsNoted)
{
    NedSet t("twovals");
    t.add(geotiff({1024, 0, 2, 7}));
    read(t, 1);
    // The reading goes on after this note; the flags and the value kept are checked with the key
    // locations above.
    EXPECT_TRUE(t.listed(" More than one value for GeoKey   1024 ; expecting only 1 value."));
    EXPECT_TRUE(t.listed(" The file may not be a valid GeoTIFF."));
}

TEST(Tifftags, LaterParameterTagReplacesTheEarlier)
{
    Tiff g = geotiff({2057, 34736, 1, 0});
    // Two entries now carry the same tag number. The key asks for index 0 and must get 9.5 instead
    // of the 1.5 that comes first.
    g.entries.push_back(Entry(34736, std::vector<double>{9.5}));
    NedSet t("later");
    t.add(g);
    read(t, 1);
    EXPECT_EQ(t.s->tif.GKEYS[0].REALS, std::vector<double>{9.5});
}

// The failures that end a reading: the flag, the message recorded and a
// line of the text in the map-detail file.
TEST(Tifftags, FailuresEndTheReading)
{
    // Starts from a file with one valid key, applies one change and returns the bytes, so each
    // case differs from a good file in a single respect.
    auto file = [](auto change) {
        Tiff g = geotiff({1024, 0, 1, 2});
        change(g);
        return g.bytes();
    };
    const std::string good = file([](Tiff&) {});
    std::string past_ifd = good;
    // Bytes 4 to 7 of the header hold the offset of the directory. Read low byte first it becomes
    // at least 65520, and high byte first it is larger still, so both lie beyond this small file.
    past_ifd[4] = static_cast<char>(0xf0);
    past_ifd[5] = static_cast<char>(0xff);
    std::string order = good;
    // The first two bytes must be II or MM.
    order[0] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        // An empty list means that no message is recorded: the content was rejected, and only the
        // flag and the text tell of it. E510 stands where data could not be read, as with two
        // doubles wanted from index 1 of a tag that has two, or five keys announced where one is
        // stored.
        std::vector<std::string> codes;
        // When this is empty, the case does not check a particular line of text.
        std::string line;
    } cases[] = {
        {"7 bytes", good.substr(0, 7), {"E510 TIF File"}, " There was a problem reading the file:"},
        {"IFD past the end", past_ifd, {"E510 TIF File"}, " There was a problem reading the file:"},
        {"truncated directory", good.substr(0, good.size() - 20), {"E510 TIF File"}, ""},
        {"bad byte order", order, {}, " could not be determined."},
        {"BigTIFF", file([](Tiff& g) { g.magic = 43; }), {}, " is not correctly identified as a TIFF file."},
        {"count of 4e9", file([](Tiff& g) { g.entries.push_back(Entry(40000, 4, {1}, 4000000000LL)); }),
         {"E510 TIF File"}, ""},
        {"value offset past the end", file([](Tiff& g) { g.entries.push_back(Entry(40000, 4, {1, 2}, -1, 99999)); }),
         {"E510 TIF File"}, ""},
        {"key past its tag", file([](Tiff& g) { g = geotiff({2057, 34736, 2, 1}); }), {"E510 TIF File"}, ""},
        {"keys past the directory", file([](Tiff& g) { g.find(34735)->ints[3] = 5; }), {"E510 TIF File"}, ""},
        {"no GeoKey directory", file([](Tiff& g) { g.drop(34735); }), {},
         " Georeferencing information could not be found in the file: "},
        {"GeoKey directory of count 0", file([](Tiff& g) { g.find(34735)->count = 0; }), {},
         " Georeferencing information could not be found in the file: "},
        {"directory of no entry", file([](Tiff& g) { g.entries.clear(); }), {},
         " The file may not be a valid GeoTIFF file."},
        {"key in a missing tag", file([](Tiff& g) { g.drop(34736); g.find(34735)->ints = {1, 1, 0, 1, 2057, 34736, 1, 0}; }),
         {}, " Georeferencing information could not be found for GeoKey  2057."},
    };
    for (const Case& c : cases) {
        NedSet t("fail");
        t.add(c.bytes);
        read(t, 1);
        // All cases raise the error flag, also those without a recorded message. A caller must
        // therefore test the flag and not the messages.
        EXPECT_TRUE(t.s->tif.TIFFERR) << c.name;
        EXPECT_EQ(t.codes(), c.codes) << c.name;
        if (!c.line.empty()) {
            EXPECT_TRUE(t.listed(c.line)) << c.name;
        }
        if (!c.codes.empty()) {
            // The name of the file stands on a line of its own after one blank, without the
            // padding of the stored path.
            std::string named(1, ' ');
            named.append(t.s->dem.DEMFIL(1).trimmed());
            EXPECT_TRUE(t.listed(named)) << c.name;
        }
        // The two fields joined must give the name of the reader.
        for (const Message& m : t.records()) EXPECT_EQ(m.path() + m.routine(), "RNTIFFTA") << c.name;
    }
}

TEST(Tifftags, MissingFileAndUnwritableDebugListing)
{
    NedSet t("open");
    // The path is registered but no such file is created, so the opening fails.
    t.add_file(t.dir / "absent.tif");
    read(t, 1);
    EXPECT_TRUE(t.s->tif.TIFFERR);
    EXPECT_EQ(t.codes(), std::vector<std::string>{"E500 TIF File"});

    NedSet d("opendbg");
    d.add(ned_tiff());
    d.s->dem.L_TIFFDEBUG(1) = true;
    // The directories do not exist, so the listing cannot be created although the TIFF file is
    // good. The message names the listing to tell the two failures apart.
    d.s->dem.TIFFDBGFIL(1) = (d.dir / "no" / "such" / "TiffDebugFile_00001.dbg").string();
    read(d, 1);
    EXPECT_TRUE(d.s->tif.TIFFERR);
    EXPECT_EQ(d.codes(), std::vector<std::string>{"E500 TIFDEBUG"});
}

TEST(Tifftags, UnwritableMapDetailFileEndsTheReading)
{
    NedSet t("mapdet");
    t.add(ned_tiff());
    tervue::State& s = *t.s;
    // The map-detail unit is not open: the first line cannot be written.
    ::testing::internal::CaptureStdout();
    // The reader is called directly because the helper would open the unit that has to stay closed
    // here.
    tervue::read_tifftags(s, s.dem.DEMFIL(1).view(), s.dem.IDMUNT(1), s.fil.MAPDET_FILE.view(), s.fil.DEMK, false,
                          s.dem.TIFFDBGFIL(1).view(), s.dem.ITIFFDBG_UNT(1));
    const std::string screen = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(s.tif.TIFFERR);
    EXPECT_EQ(t.codes(), std::vector<std::string>{"E520 MAPDET"});
    // The text cannot go to the map-detail file, so it must appear on the screen, with the file's
    // name cut to its length without trailing blanks.
    EXPECT_NE(screen.find(" There was a problem writing to the file:\n " + s.fil.MAPDET_FILE.str().substr(0, s.fil.MAPDET_FILE.len_trim())),
              std::string::npos);
    // The TIFF file's unit must be free again, although the failure concerned another file.
    EXPECT_FALSE(s.io.units.inquire_unit(s.dem.IDMUNT(1)).opened);
}

TEST(Tifftags, ValueListPastTheMemoryLimitIsAnAllocationError)
{
    NedSet t("alloc");
    Tiff g = ned_tiff();
    // Twenty values exceed the limit of 10 set below, so the list for this tag cannot be
    // allocated.
    g.set(40000, 3, std::vector<std::int64_t>(20, 1));
    t.add(g);
    t.s->sz.ALLOC_LIMIT = 10;
    read(t, 1);
    EXPECT_TRUE(t.s->tif.ALLERR);
    // Lack of memory has a flag of its own and must not be reported as a fault of the file.
    EXPECT_FALSE(t.s->tif.TIFFERR);
    EXPECT_TRUE(t.listed(" An allocation error occurred while processing the file:"));
}

TEST(Tifftags, SecondFileReplacesTheFirst)
{
    NedSet t("again");
    Tiff a = ned_tiff();
    a.set(40000, 3, {1});
    t.add(a);
    t.add(geotiff({2057, 34736, 1, 0}));
    read(t, 1);
    read(t, 2);
    const tervue::TiffTags& r = t.s->tif;
    EXPECT_FALSE(r.TIFFERR);
    // The second file has the entries 256, 34735, 34736 and 34737. A larger number would mean that
    // records of the first were left in the list.
    EXPECT_EQ(r.TTAGS.size(), 4u);
    EXPECT_EQ(tag(r.TTAGS, 40000), nullptr);
    ASSERT_EQ(r.GKEYS.size(), 1u);
    EXPECT_EQ(r.GKEYS[0].TAGID, 2057);
}

TEST(Tifftags, DebugListingShowsEveryEntryAndKey)
{
    NedSet t("debug");
    t.add_file(fs::path(FIXTURE_DIR) / "ned" / "twin_mm.tif");
    t.s->dem.L_TIFFDEBUG(1) = true;
    t.s->dem.TIFFDBGFIL(1) = (t.dir / "TiffDebugFile_00001.dbg").string();
    read(t, 1);
    const std::vector<std::string> l = read_lines(t.dir / "TiffDebugFile_00001.dbg");
    // Whole lines are compared, so the column positions are checked along with the words.
    auto has = [&](const std::string& x) { return std::find(l.begin(), l.end(), x) != l.end(); };
    // Stops the test before the first line is used if the listing is missing or too short.
    ASSERT_GT(l.size(), 5u);
    EXPECT_EQ(l[0], " TIFF Debug Data for File: ");
    EXPECT_TRUE(has(" **** TIFF Tags:"));
    EXPECT_TRUE(has(" **** GeoKeys:"));
    EXPECT_TRUE(has("        Tag ID:       40003"));
    EXPECT_TRUE(has("     Data Type:           3  short    "));
    EXPECT_TRUE(has("    Value           1 :                65535"));
    EXPECT_TRUE(has("    Value: abcd||"));
    // This comes from the UNDEFINED entry of the fixture, which is listed in spite of its unread
    // values.
    EXPECT_TRUE(has(" Problem encountered with this Tag!"));
    EXPECT_TRUE(has("     GeoKey ID:        2049"));
    // The listing, like the record, shows the tag that holds the key's value in place of a data
    // type.
    EXPECT_TRUE(has("     Data Type:       34737"));
    EXPECT_TRUE(has("    Value: NAD83|"));
}

}  // namespace
}  // namespace tervue_test
