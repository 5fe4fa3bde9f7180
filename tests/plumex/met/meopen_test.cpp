// The met files at ME FINISHED: opening them read-only, the surface-file
// header (version, option words, station ids, latitude), the first profile
// hour, the faults of opening, and the SCIM met files opened after them.
#include "plumex/met/meopen.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/output/output.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// Columns 29-79 of a header: the three station labels and their ids.
const std::string IDS = "  UA_ID:    54321  SF_ID:    14735  OS_ID:         ";

// A surface-file header in the writer's columns: latitude and longitude,
// the ids (columns 29-79), the version label and text (columns 85-98) and
// the option words after them.
std::string header(const std::string& version = "VERSION: 18081",
                   const std::string& words = "    CCVR_Sub TEMP_Sub", const std::string& ids = IDS)
{
    return "   42.750N   73.800W" + std::string(8, ' ') + common::fit(ids, 51) + std::string(5, ' ') +
           common::fit(version, 14) + words;
}

const std::string SURFACE_HOUR =
    "10 01 01   1 01  -12.4  0.214 -9.000 -9.000  -999.   198.     72.5 0.1200   0.80   1.00"
    "    3.10  250.0   10.0  268.1    2.0     0   0.00    72.  1002.     8 NAD-SFC NoSubs";

// A profile record of hour 1 of 1 January 2010.
std::string level(double height, int top, const std::string& rest = "250.0 3.10 -5.05 99.00 99.00")
{
    return "10 01 01 01 " + std::to_string(height) + " " + std::to_string(top) + " " + rest;
}

class MeopenTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        size("ME STARTING\nME SURFDATA 14735 2010\n");
    }

    // Writes the met files: the header and one hour; the profile lines.
    void files(const std::string& head = header(), const V& profile = {level(10, 1)})
    {
        write_file(dir / "m.sfc", head + "\n" + SURFACE_HOUR + "\n");
        std::string text;
        for (const std::string& l : profile) text += l + "\n";
        write_file(dir / "m.pfl", text);
    }
    // The ME pathway naming them (or the names given), with the stations of
    // the header and extra records before FINISHED.
    void pathway(const V& extra = {}, const std::string& surface = "m.sfc",
                 const std::string& profile = "m.pfl", int idsurf = 14735)
    {
        feed(V{"ME STARTING", "ME SURFFILE " + in_dir(surface), "ME PROFFILE " + in_dir(profile),
               "ME SURFDATA " + std::to_string(idsurf) + " 2010", "ME UAIRDATA 54321 2010",
               "ME PROFBASE 0.0 METERS"});
        feed(extra);
        feed("ME FINISHED");
    }
    // A fresh state, files and pathway, for one case of a table.
    V ids_of(const std::string& head, const V& extra = {}, int idsurf = 14735)
    {
        fresh();
        size("ME STARTING\nME SURFDATA 14735 2010\n");
        files(head);
        pathway(extra, "m.sfc", "m.pfl", idsurf);
        return message_ids();
    }
    std::string next_record(int unit)
    {
        std::string rec;
        EXPECT_EQ(s->io.units.read_line(unit, rec), platform::Status::ok);
        return rec;
    }
    std::string label(int e) const { return std::string(plumex::modops(*s, e).trimmed()); }
    plumex::Met& m() { return s->met; }
};

// ---------------------------------------------------------------------
// Files and header.

TEST_F(MeopenTest, OpensBothFilesReadOnlyAndReadsTheirFirstRecords)
{
    files();
    pathway();
    EXPECT_EQ(message_ids(), V{});
    EXPECT_EQ(s->hdr.C_METVER.str(), " 18081");
    EXPECT_FALSE(m().L_OLDMETVER);
    EXPECT_EQ(m().ALAT.str(), "   42.750N");
    EXPECT_EQ(m().ALON.str(), "   73.800W");
    EXPECT_DOUBLE_EQ(m().XLAT, 42.75);
    EXPECT_EQ(m().TSIGN, 1.0);
    EXPECT_TRUE(m().L_CCVR_SUB);
    EXPECT_TRUE(m().L_TEMP_SUB);
    EXPECT_FALSE(m().L_ADJUSTAR);
    EXPECT_EQ(label(23), "");
    EXPECT_EQ(label(24), "");
    // The first profile hour, converted.
    EXPECT_EQ(m().NPLVLS, 1);
    EXPECT_EQ(m().KYEAR, 10);
    EXPECT_EQ(m().KHOUR, 1);
    EXPECT_EQ(m().PFLHT[0], 10.0);
    EXPECT_EQ(m().IFLAG[0], 1);
    EXPECT_DOUBLE_EQ(m().PFLTA[0], -5.05 + 273.16);
    EXPECT_EQ(m().PFLSW[0], -99.0);
    EXPECT_EQ(m().PFLHT[1], -99.0);
    EXPECT_EQ(s->rs.PATH.str(), "ME");
    // The surface file after its header, the profile file rewound; neither
    // can be written.
    EXPECT_EQ(next_record(s->fil.MFUNIT), SURFACE_HOUR);
    EXPECT_EQ(next_record(s->fil.MPUNIT), level(10, 1));
    EXPECT_NE(s->io.units.write_line(s->fil.MFUNIT, "x"), platform::Status::ok);
    EXPECT_NE(s->io.units.write_line(s->fil.MPUNIT, "x"), platform::Status::ok);
    EXPECT_EQ(read_lines(dir / "m.sfc"), (V{header(), SURFACE_HOUR}));
}

// A header line of megabytes is held only as far as a met record goes.
TEST_F(MeopenTest, AnOverlongHeaderLineIsReadAsItsFirstCharacters)
{
    files(header() + std::string(3000000, 'x'));
    pathway();
    EXPECT_EQ(message_ids(), V{});
    EXPECT_EQ(s->hdr.C_METVER.str(), " 18081");
    EXPECT_LE(m().METREC.capacity(), 4096u);
    EXPECT_EQ(next_record(s->fil.MFUNIT), SURFACE_HOUR);
}

TEST_F(MeopenTest, VersionRules)
{
    struct Case {
        const char* version;  // columns 85-98
        bool screen;
        V ids;
        bool old;
    };
    const Case cases[] = {
        {"VERSION: 14133", false, {"W396 14133"}, true},
        {"VERSION: 14134", false, {}, false},
        {"VERSION: 90000", false, {}, false},
        {"VERSION: 12344", false, {"E395 12344"}, false},
        {"VERSION: 90001", false, {"E395 90001"}, false},
        {"", false, {"E395 No Version", "E395 00000"}, false},
        {"         16216", false, {}, false},  // no label: columns 93-98
        {"VERSION: 1a2b3", false, {"W396 1a2b3"}, true},
        {"VERSION:SCREEN", false, {"W398"}, false},
        {"VERSION:SCREEN", true, {}, false},
        {"VERSION: 18081", true, {"W397 18081"}, false},
    };
    for (const Case& c : cases) {
        fresh();
        size("ME STARTING\nME SURFDATA 14735 2010\n");
        s->opt.SCREEN = c.screen;
        files(header(c.version));
        pathway();
        EXPECT_EQ(message_ids(), c.ids) << c.version;
        EXPECT_EQ(m().L_OLDMETVER, c.old) << c.version;
    }
    // The last case: the version kept as the header gives it.
    EXPECT_EQ(s->hdr.C_METVER.str(), " 18081");
    EXPECT_EQ(message_records()[0].fields().substr(0, 8), "ME|W397|");
    EXPECT_EQ(message_records()[0].module, "MEOPEN");
}

TEST_F(MeopenTest, OptionWords)
{
    files(header("VERSION: 18081", "   THRESH_1MIN =  0.50 m/s;  ADJ_U*  BULKRN/KOVA  CCVR_Sub"
                                   "           KOVA VERSION 3.1.2 (2019-10-01) prognostic"));
    pathway();
    EXPECT_EQ(message_ids(), (V{"W186 0.50", "W187", "W182", "W181 with KOVA"}));
    EXPECT_TRUE(m().L_ADJUSTAR);
    EXPECT_TRUE(m().L_KOVA_DATA);
    EXPECT_TRUE(m().L_BULKRN);
    EXPECT_TRUE(m().L_CCVR_SUB);
    EXPECT_FALSE(m().L_TEMP_SUB);
    EXPECT_EQ(m().KOVA_VERSION.str(), "KOVA VERSION 3.1.2 (2019-10");
    EXPECT_EQ(label(23), "ADJ_U*");
    EXPECT_EQ(label(24), "KOVA_Data");

    EXPECT_EQ(ids_of(header("VERSION: 18081", "  BULKRN    TEMP_Sub")), V{"W181 in SKYVAN"});
    EXPECT_EQ(label(24), "BULKRN");
    EXPECT_TRUE(m().KOVA_VERSION.blank());
}

TEST_F(MeopenTest, TurbulenceDataOfTheFirstHourWithAdjustedFrictionVelocity)
{
    files(header("VERSION: 18081", "  ADJ_U*"), {level(10, 0, "250 3.1 -5 10.0 99"), level(60, 1)});
    pathway();
    EXPECT_EQ(message_ids(), (V{"W187", "W401 SigA Data", "W402 Option", "W401 SigA Data"}));
    const auto msgs = message_records();
    EXPECT_EQ(msgs[0].path, "ME");
    EXPECT_EQ(msgs[1].path, "MX");
    EXPECT_EQ(msgs[1].module, "PFLCNV");
    EXPECT_EQ(label(1), "NonDFAULT");
    EXPECT_EQ(m().NPLVLS, 2);
}

TEST_F(MeopenTest, StationIds)
{
    struct Case {
        const char* what;
        std::string ids;  // columns 29-79
        V extra;
        int idsurf;
        V expected;
    };
    const std::string no_sf = "  UA_ID:    54321";
    const Case cases[] = {
        {"all match", IDS, {}, 14735, {}},
        {"not a number", "  UA_ID:    54321  SF_ID:    ABCDE", {}, 14735, {"W530 SURFDATA"}},
        {"no surface label", no_sf, {}, 14735, {"W531 SURFDATA"}},
        {"no label, no id", no_sf, {}, 0, {}},
        {"other upper air", "  UA_ID:    11111  SF_ID:    14735", {}, 14735, {"W530 UAIRDATA"}},
        {"onsite not given", IDS + "12345", {}, 14735, {}},
        {"onsite missing", IDS, {"ME SITEDATA 999 2010"}, 14735, {"W531 SITEDATA"}},
        {"all differ", "  UA_ID:        1  SF_ID:        2  OS_ID:        3",
         {"ME SITEDATA 999 2010"}, 14735, {"W530 SURFDATA", "W530 UAIRDATA", "W530 SITEDATA"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids_of(header("VERSION: 18081", "", c.ids), c.extra, c.idsurf), c.expected)
            << c.what;
    }
    EXPECT_EQ(plumex::header_station(header("VERSION: 18081", "", IDS), "UA_ID:").id, 54321);
    EXPECT_EQ(plumex::header_station(header(), "KOVA").text, "");
}

// ---------------------------------------------------------------------
// The first profile hour.

TEST_F(MeopenTest, MoreLevelsThanTheArraysHold)
{
    V profile;
    for (int n = 1; n <= 52; ++n) profile.push_back(level(10.0 * n, n == 52 ? 1 : 0));
    files(header(), profile);
    pathway();
    EXPECT_EQ(message_ids(), V{"E465 50"});
    const auto msgs = message_records();
    EXPECT_EQ(msgs[0].path, "MX");
    EXPECT_EQ(msgs[0].detail, "          50");
    EXPECT_EQ(m().NPLVLS, 50);
    EXPECT_EQ(m().PFLHT[48], 490.0);
    EXPECT_EQ(m().PFLHT[49], 520.0);  // the last record, over level 50
    EXPECT_EQ(m().IFLAG[49], 1);
    EXPECT_TRUE(m().PFLERR);
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(next_record(s->fil.MPUNIT), profile[0]);
}

TEST_F(MeopenTest, SuspiciousProfileHeights)
{
    files(header(), {level(10, 0), level(20, 0), level(1200, 1)});
    pathway();
    EXPECT_EQ(message_ids(), V{"W184 LVL03  1200m"});
    EXPECT_EQ(message_records()[0].detail, "LVL03  1200m");
    EXPECT_TRUE(m().L_KOVA_PROFILE);

    // Below the top level the flag is not set; height 0 is suspicious too.
    fresh();
    size("");
    files(header(), {level(0, 0), level(1000, 1)});
    pathway();
    EXPECT_EQ(message_ids(), (V{"W184 LVL01     0m", "W184 LVL02  1000m"}));
    EXPECT_TRUE(m().L_KOVA_PROFILE);

    // Data of the prognostic tool: no warning.
    fresh();
    size("");
    files(header("VERSION: 18081", "  KOVA"), {level(1200, 1)});
    pathway();
    EXPECT_EQ(message_ids(), V{"W182"});
    EXPECT_FALSE(m().L_KOVA_PROFILE);
}

TEST_F(MeopenTest, ProfileFileThatEndsOrCannotBeReadInTheFirstHour)
{
    files(header(), {level(10, 0), level(20, 0)});
    pathway();
    EXPECT_EQ(message_ids(), V{"E510 PROFFILE"});
    EXPECT_EQ(message_records()[0].path, "MX");
    EXPECT_EQ(m().NPLVLS, 2);
    EXPECT_EQ(next_record(s->fil.MPUNIT), level(10, 0));  // rewound

    EXPECT_EQ(ids_of(header()), V{});
    fresh();
    size("");
    files(header(), {"10 01 01 01 ten 1 250 3 -5 99 99"});
    pathway();
    EXPECT_EQ(message_ids(), V{"E510 PROFFILE"});
    EXPECT_EQ(m().NPLVLS, 0);
}

TEST_F(MeopenTest, SurfaceFileWithoutHeaderSkipsTheProfileFile)
{
    files();
    write_file(dir / "m.sfc", "");
    pathway();
    EXPECT_EQ(message_ids(), V{"E510 SURFFILE"});
    EXPECT_EQ(message_records()[0].path, "ME");
    EXPECT_EQ(m().NPLVLS, 0);
    EXPECT_TRUE(s->hdr.C_METVER.blank());
}

// ---------------------------------------------------------------------
// Opening faults.

TEST_F(MeopenTest, FilesThatCannotBeOpened)
{
    files();
    pathway({}, "none.sfc");
    EXPECT_EQ(message_ids(), V{"E500 SURFFILE"});
    EXPECT_EQ(message_records()[0].module, "MEOPEN");
    EXPECT_EQ(m().NPLVLS, 1);  // the profile file is still checked

    fresh();
    size("");
    pathway({}, "none.sfc", "none.pfl");
    EXPECT_EQ(message_ids(), (V{"E500 SURFFILE", "E500 PROFFILE"}));
}

TEST_F(MeopenTest, AFileTheRunHoldsAlreadyIsNotUsed)
{
    // The same file named twice: the profile is refused and the file left
    // as it was; a second message names the surface file that holds it.
    files();
    pathway({}, "m.sfc", "m.sfc");
    EXPECT_EQ(message_ids(), (V{"E501 PROFFILE", "E501 SURFFILE"}));
    EXPECT_EQ(s->hdr.C_METVER.str(), " 18081");
    EXPECT_FALSE(s->io.units.is_open(s->fil.MPUNIT));
    EXPECT_EQ(read_lines(dir / "m.sfc"), (V{header(), SURFACE_HOUR}));

    // A file another unit holds, and a met unit in use.
    fresh();
    size("");
    write_file(dir / "other.dat", "kept\n");
    open(40, dir / "other.dat", platform::FileStatus::old_file);
    open(s->fil.MFUNIT, dir / "m.pfl", platform::FileStatus::old_file, platform::Action::read);
    pathway({}, "m.sfc", "other.dat");
    EXPECT_EQ(message_ids(), (V{"E501 SURFFILE", "E501 PROFFILE"}));
    EXPECT_EQ(read_lines(dir / "other.dat"), V{"kept"});
}

// ---------------------------------------------------------------------
// SCIM met files.

TEST_F(MeopenTest, ScimFilesAreMadeAfterTheMetFiles)
{
    s->opt.SCIM = true;
    files();
    write_file(dir / "s.out", "old\n");
    feed("ME SCIMBYHR 1 24 " + in_dir("s.out") + " " + in_dir("p.out"));
    EXPECT_EQ(read_lines(dir / "s.out"), V{"old"});
    EXPECT_FALSE(plumex_test::fs::exists(dir / "p.out"));
    pathway();
    EXPECT_EQ(message_ids(), V{});
    EXPECT_TRUE(s->opt.SCIMOUT);
    EXPECT_TRUE(s->io.units.is_open(s->fil.ISUNIT));
    EXPECT_TRUE(s->io.units.is_open(s->fil.IPUNIT));
    // Held: the earlier file keeps its bytes until the setup of a run
    // that goes on has ended cleanly, when the result files are replaced.
    EXPECT_EQ(read_lines(dir / "s.out"), V{"old"});
    EXPECT_TRUE(plumex_test::fs::exists(dir / "p.out"));
    s->opt.RUN = true;
    end_setup_files();
    EXPECT_EQ(message_ids(), V{});
    EXPECT_TRUE(read_lines(dir / "s.out").empty());
    EXPECT_TRUE(plumex_test::fs::exists(dir / "p.out"));
}

TEST_F(MeopenTest, ScimFileThatIsAnInputOrCannotBeMadeIsRefused)
{
    struct Case {
        const char* what;
        std::string surface, profile;  // SCIM files
        V ids;  // the refusal, then the file it is, where it has a keyword
    };
    const Case cases[] = {
        {"the surface file", "m.sfc", "p.out", {"E550 SCIMBYHR", "E501 SURFFILE"}},
        {"the profile file", "s.out", "m.pfl", {"E550 SCIMBYHR", "E501 PROFFILE"}},
        {"the message file", "ERRMSG.TMP", "p.out", {"E550 SCIMBYHR", "E501 ERRMSG.TMP"}},
        {"one name twice", "s.out", "s.out", {"E550 SCIMBYHR"}},
        {"a missing folder", "s.out", "nodir/p.out", {"E500 SCIMBYHR"}},
    };
    for (const Case& c : cases) {
        fresh();
        size("");
        s->opt.SCIM = true;
        files();
        pathway({"ME SCIMBYHR 1 24 " + in_dir(c.surface) + " " + in_dir(c.profile)});
        EXPECT_EQ(message_ids(), c.ids) << c.what;
        EXPECT_EQ(message_records()[0].path, "ME") << c.what;
        EXPECT_FALSE(s->opt.SCIMOUT) << c.what;
        EXPECT_FALSE(s->io.units.is_open(s->fil.ISUNIT)) << c.what;
        EXPECT_EQ(read_lines(dir / "m.sfc"), (V{header(), SURFACE_HOUR})) << c.what;
        EXPECT_EQ(read_lines(dir / "m.pfl"), V{level(10, 1)}) << c.what;
        // No file is left behind: one held before the refusal is removed.
        EXPECT_FALSE(plumex_test::fs::exists(dir / "s.out")) << c.what;
        EXPECT_FALSE(plumex_test::fs::exists(dir / "p.out")) << c.what;
    }
}

}  // namespace
