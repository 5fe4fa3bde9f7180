// The check of USGS DEM files: the census and the file type, the binary
// test, Record A and its code checks, the coordinate-system messages, the
// datum group, the short name and the files that cannot be opened or read.
#include <gtest/gtest.h>

#include "tests/tervue/terrain/dem_set.hpp"
#include "tervue/terrain/demfile.hpp"

namespace tervue_test {
namespace {

// The codes and trimmed details of the messages: "E446 1".
std::vector<std::string> codes(const DemSet& t)
{
    std::vector<std::string> out;
    // Only the outer blanks of the detail go. The inner ones stay, so an expected string must
    // carry the padded number as in "E510 DEM#   1".
    for (const Message& m : t.records()) out.push_back(m.id() + " " + std::string(common::trimr(common::triml(m.detail()))));
    return out;
}

TEST(Demchk, CensusGivesLengthReadAndFileType)
{
    const std::string a = RecordA().text();
    // The wanted length is that of the first line plus one for its end: 1024 + 1024 characters
    // give 2049, and "\r\n" still adds just one, giving 1025. Text that stops without a line end
    // counts one more as well (5000 gives 5001). With check false the count stops at 10240. A line
    // end that is byte 10240 still gives type 2, while one at byte 10241 gives type 1, with or
    // without check.
    struct Case {
        std::string text;
        bool check;
        int flen, ft;
    } cases[] = {
        {a + std::string(1024, ' ') + "\n" + a, false, 2049, 2},
        {a + "\r\n" + a, false, 1025, 2},
        {a + std::string(12000 - 1024, ' ') + "\n", true, 12001, 1},
        {a + std::string(12000 - 1024, ' ') + "\n", false, 10240, 1},
        {a + std::string(5000 - 1024, ' '), true, 5001, 1},
        {a + std::string(10239 - 1024, ' ') + "\n", false, 10240, 2},
        {a + std::string(10240 - 1024, ' ') + "\n", false, 10240, 1},
        {a + std::string(10240 - 1024, ' ') + "\n", true, 10241, 1},
    };
    for (const Case& c : cases) {
        DemSet t("census");
        t.add(c.text, c.check);
        tervue::demchk(*t.s);
        // listed() compares only the start of a line, so this would also accept a longer number
        // that begins with the same digits.
        const std::string want = "    Number of bytes read: " + std::to_string(c.flen);
        EXPECT_TRUE(t.listed(want)) << want;
        EXPECT_EQ(t.s->dem.FT(1), c.ft) << want;
        EXPECT_FALSE(t.s->ctl.DEMERR) << want;
        EXPECT_TRUE(t.listed("CLOSING THE FILE.")) << want;
    }
}

TEST(Demchk, RepeatedControlOrHighByteMakesFileBinary)
{
    const std::string a = RecordA().text();
    // It is the repetition of one byte value that counts: two equal bytes make the file binary,
    // while two different ones, or a single tab, do not.
    struct Case {
        std::string extra;
        bool binary;
    } cases[] = {
        {"\xc8\xc8", true},
        {"\t\t", true},
        {"\xc8\x1b", false},
        {"\t", false},
    };
    for (const Case& c : cases) {
        DemSet t("binary");
        // The bytes replace as many characters at offset 1000 instead of being inserted, so the
        // record stays 1024 long. The fields end at column 900, so only blank padding is
        // overwritten and no code check can fail because of it.
        t.add(a.substr(0, 1000) + c.extra + a.substr(1000 + c.extra.size()) + "\n");
        tervue::demchk(*t.s);
        const std::vector<std::string> m = codes(t);
        EXPECT_EQ(t.s->ctl.DEMERR, c.binary);
        if (c.binary) {
            EXPECT_EQ(m, std::vector<std::string>{"E362 DEM#   1"});
            EXPECT_EQ(t.s->dem.FT(1), 4);
            EXPECT_TRUE(t.listed("    This may be a compressed or binary file."));
            EXPECT_TRUE(t.listed("      ASC  SYM    COUNT"));
        } else {
            EXPECT_TRUE(m.empty());
        }
    }
}

TEST(Demchk, CoordinateSystemChecks)
{
    // For plan 1 with unit 2 the zone may have either sign but its magnitude must lie in 1 to 60:
    // -17 and 60 pass, 0, 61 and -61 fail. A wrong plan code is reported alone, even with zone 0
    // (2/1/0 gives just E448). A zone on a plan 0 file is a warning, so DEMERR stays false.
    struct Case {
        int iplan, cunit, zone;
        std::vector<std::string> messages;
        bool demerr;
    } cases[] = {
        {1, 2, 0, {"E446 1"}, true},   {1, 2, 61, {"E446 1"}, true},  {1, 2, -61, {"E446 1"}, true},
        {1, 2, -17, {}, false},        {1, 2, 60, {}, false},         {1, 1, 17, {"E445 1"}, true},
        {2, 2, 17, {"E448 1"}, true},  {2, 1, 0, {"E448 1"}, true},   {0, 3, 0, {}, false},
        {0, 3, 17, {"W447 1"}, false}, {0, 2, 0, {"E445 1"}, true},
    };
    for (const Case& c : cases) {
        DemSet t("system");
        RecordA a;
        a.IPLAN = c.iplan;
        a.CUNIT = c.cunit;
        a.IZO = c.zone;
        t.add(a.text());
        tervue::demchk(*t.s);
        const std::string label = std::to_string(c.iplan) + "/" + std::to_string(c.cunit) + "/" + std::to_string(c.zone);
        EXPECT_EQ(codes(t), c.messages) << label;
        EXPECT_EQ(t.s->ctl.DEMERR, c.demerr) << label;
        // Unlike a code outside its range, a coordinate-system error does not cut the listing, so
        // the closing line is expected in the failing cases too.
        EXPECT_TRUE(t.listed("CLOSING THE FILE.")) << label;
    }
}

TEST(Demchk, CodeOutsideItsRangeFailsTheFile)
{
    DemSet t("codes");
    RecordA a;
    // The record gives SPINT one column. A value of two digits would widen the field and shift
    // those after it, so the bad code has to be a single digit.
    a.SPINT = 5;
    t.add(a.text());
    tervue::demchk(*t.s);
    EXPECT_EQ(codes(t), std::vector<std::string>{"E510 DEM#   1"});
    EXPECT_TRUE(t.s->ctl.DEMERR);
    EXPECT_TRUE(t.listed(" !!Invalid Contour Units Code in DEM File: 1"));
    EXPECT_TRUE(t.listed("    Contour Unit:                        0  :N.A."));  // LPINT is valid
    EXPECT_TRUE(t.listed("    Percent Void:"));  // the listing goes on
}

// A node spacing or elevation step that is not a positive number fails the
// file in place of its listing line; the listing goes on.
TEST(Demchk, SpacingOrElevationStepNotPositiveFailsTheFile)
{
    struct Case {
        const char* name;
        // A pointer to member lets one loop spoil a different field of Record A in each case,
        // leaving the others valid.
        double RecordA::*field;
        double value;
        const char* gone;  // the listing line left out
    } cases[] = {
        {"x spacing 0", &RecordA::DXM, 0, "    Spatial Res. X:"},
        {"y spacing -30", &RecordA::DYM, -30, "    Spatial Res. Y:"},
        {"elevation step 0", &RecordA::DCI, 0, "    Spatial Res. Z:"},
    };
    for (const Case& c : cases) {
        DemSet t("resolution");
        RecordA a;
        a.*c.field = c.value;
        t.add(a.text());
        tervue::demchk(*t.s);
        EXPECT_EQ(codes(t), std::vector<std::string>{"E510 DEM#   1"}) << c.name;
        EXPECT_TRUE(t.s->ctl.DEMERR) << c.name;
        EXPECT_TRUE(t.listed(" !!Invalid Spatial Resolution in DEM File: 1")) << c.name;
        EXPECT_FALSE(t.listed(c.gone)) << c.name;
        EXPECT_TRUE(t.listed("    Number of Rows:")) << c.name;
    }
    DemSet t("resolution_ok");  // fractional steps of a valid file pass
    RecordA a;
    // A check that first cut the step to a whole number would see 0 here and reject the file.
    a.DCI = 0.1;
    t.add(a.text());
    tervue::demchk(*t.s);
    EXPECT_TRUE(codes(t).empty());
    EXPECT_TRUE(t.listed("    Spatial Res. Z:      0.1000  :meters"));
}

TEST(Demchk, AFailedFileCutsTheListingOfLaterFiles)
{
    DemSet t("cut");
    RecordA bad;
    bad.DEMLVL = 0;
    RecordA feet;
    // Alone, this file would give E445 (the 1/1/17 case above). That only E510 for file 1 is
    // expected shows that the coordinate checks are not reached once an earlier file has failed.
    feet.CUNIT = 1;
    t.add(bad.text());
    t.add(feet.text());
    tervue::demchk(*t.s);
    EXPECT_EQ(codes(t), std::vector<std::string>{"E510 DEM#   1"});
    EXPECT_TRUE(t.listed("    Number of map sides: 4"));
    EXPECT_FALSE(t.listed("    SW Corner"));
    EXPECT_FALSE(t.listed("CLOSING THE FILE."));
    // Both files declare four profiles, so a maximum of 0 shows that the profile sizes are not set
    // after a failure.
    EXPECT_EQ(t.s->prf.MAXPRF, 0);
}

TEST(Demchk, AFailedFileNamedAgainIsNotAnOpeningError)
{
    DemSet t("twice");
    RecordA bad;
    bad.ELUNIT = 3;
    t.add(bad.text(), false, "bad.dem");
    // Slots 1 and 2 now hold the same path under units 101 and 104, so the failure of the first
    // must not leave the file in a state that stops the second opening.
    t.add(bad.text(), false, "bad.dem");
    tervue::demchk(*t.s);
    // Each naming fails on its code, not the second on its opening.
    EXPECT_EQ(codes(t), (std::vector<std::string>{"E510 DEM#   1", "E510 DEM#   2"}));
    EXPECT_TRUE(t.s->ctl.DEMERR);
}

TEST(Demchk, DatumGroupsDecideTheShift)
{
    // A shift needs a nonzero NADA and at least one file whose datum falls in another group.
    // Datums 1 and 5 share a group, as do 4 and 0, while 1 and 4 differ, as do 3 and 7. In the
    // first case file 1 matches the anchor and file 2 alone brings the shift.
    struct Case {
        int nada;
        std::vector<int> nadd;
        bool shift;
    } cases[] = {{1, {1, 4}, true}, {0, {1, 4}, false}, {1, {1, 5}, false}, {4, {0}, false}, {3, {7}, true}};
    for (const Case& c : cases) {
        DemSet t("datum");
        t.s->anc.NADA = c.nada;
        for (int n : c.nadd) {
            RecordA a;
            a.NADD = n;
            t.add(a.text());
        }
        tervue::demchk(*t.s);
        EXPECT_EQ(t.s->ctl.L_NEEDNADCON, c.shift) << c.nada;
        EXPECT_FALSE(t.s->ctl.DEMERR);
    }
}

TEST(Demchk, FilesThatCannotBeOpenedOrRead)
{
    // Four files follow, one more than the default of three, so the count is passed.
    DemSet t("unreadable", 4);
    t.add_file(t.dir / "missing.dem");
    // An empty file opens, so it fails on reading (E510) and not on opening (E500).
    t.add("");
    // The fields fill 900 columns; 899 characters without a line end leave the last one a
    // character short.
    t.add(RecordA().text().substr(0, 899));
    t.add(RecordA().text().substr(0, 899) + "\n");  // a short line reads as padded with blanks
    tervue::demchk(*t.s);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(codes(t), (std::vector<std::string>{"E500 DEM#   1", "E510 DEM#   2", "E510 DEM#   3"}));
    EXPECT_EQ(t.s->dem.FT(2), 1);
    // File 4 is still read in full after three failures before it.
    EXPECT_EQ(t.s->dem.NPROF(4), 4);
    EXPECT_TRUE(t.listed("    Problem Reading Appendix A data from:" + (t.dir / "f2.dem").string()));
}

TEST(Demchk, RecordAFieldsAndListing)
{
    DemSet t("listing");
    const int i = t.add_file(fs::path(FIXTURE_DIR) / "dem" / "utm17.dem");
    const int g = t.add_file(fs::path(FIXTURE_DIR) / "dem" / "geo.dem");
    tervue::demchk(*t.s);
    const tervue::Terrain& d = t.s->dem;
    EXPECT_TRUE(codes(t).empty());
    EXPECT_EQ(d.FT(i), 2);
    EXPECT_EQ(d.FT(g), 1);
    EXPECT_EQ(d.FLN(i).trimmed(), "utm17.dem");
    EXPECT_EQ(d.MAPN(i).trimmed(), "UTM TEST QUAD");
    // The first index after the file is 1 for easting and 2 for northing; corners run SW, NW, NE,
    // SE, so 3 is the north-east one.
    EXPECT_DOUBLE_EQ(d.DMCNR(i, 1, 3), 500090.0);
    EXPECT_DOUBLE_EQ(d.DMCNR(i, 2, 3), 4000090.0);
    EXPECT_DOUBLE_EQ(d.DCI(i), 0.1);
    // Geographic corners are in arc-seconds: -84 degrees times 3600.
    EXPECT_DOUBLE_EQ(d.DMCNR(g, 1, 1), -302400.0);
    EXPECT_EQ(d.NPROF(g), 3);
    // The maximum is taken over the files: the geographic one has only 3 profiles, and XBASE is
    // sized to the larger count.
    EXPECT_EQ(t.s->prf.MAXPRF, 4);
    EXPECT_EQ(t.s->prf.XBASE.size(), 4u);
    // Zone 17 ends at 180 - 6 * 17 = 78 degrees west and begins six degrees farther west, at 84.
    EXPECT_TRUE(t.listed("    Coordinate Zone:       17  :from  84W to  78W"));
    EXPECT_TRUE(t.listed("    NE Corner Easting  or Lon:   500090.0000  :meters"));
    EXPECT_TRUE(t.listed("    Spatial Res. Z:      0.1000  :feet"));
    EXPECT_TRUE(t.listed("    Horizontal Datum:           4  :North American Datum of 1983"));
    EXPECT_TRUE(t.listed(" utm17.dem                                      901  Delimited    NO "));
}

TEST(Demchk, ShortName)
{
    // With 41 characters the name is one over the 40 that are kept. Without a separator the first
    // 40 stay, so the final "y" is lost; after a path the last 40 stay, here the 44 characters
    // less the first four.
    const std::string l41(41, 'x');
    struct Case {
        std::string name, fln;
    } cases[] = {
        {"/data/dem/ab.dem", "ab.dem"},
        {"C:\\dem\\ab.dem", "ab.dem"},
        {"ab.dem   ", "ab.dem"},
        {l41 + "y", l41.substr(0, 40)},
        {"/d/" + l41, ("/d/" + l41).substr(4)},
    };
    for (const Case& c : cases) EXPECT_EQ(tervue::short_name(c.name), c.fln) << c.name;
    // The number has four columns, so a larger one is held to 9999.
    EXPECT_EQ(tervue::dem_hint(12345), "DEM#9999");
}

}  // namespace
}  // namespace tervue_test
