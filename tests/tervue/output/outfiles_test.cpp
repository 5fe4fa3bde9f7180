// The receptor and source output files: the comment block, the replay of
// the RE pathway in step with the receptor arrays (composed discrete
// records, copied network records at column 1, composed ELEV and HILL
// rows, INCLUDED files in place), the LOCATION records, and the files
// under RUNERR and on a full device.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "tervue/program/phases.hpp"
#include "tests/common/files.hpp"
#include "tests/tervue/fixture.hpp"

namespace {

using namespace tervue_test;
using Lines = std::vector<std::string>;

// vsnprintf cuts the text at 511 characters and still ends it with a null, so an expected record
// longer than that would come back short without an error.
std::string fmt(const char* f, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Gives back false when the unit cannot be opened. The caller has to test the result, since
// nothing is reported here.
bool open_unit(tervue::State& s, int unit, const fs::path& file, platform::FileStatus status,
               platform::Action action)
{
    platform::OpenSpec o;
    o.file = file.string();
    o.status = status;
    o.action = action;
    return platform::ok(s.io.units.open(unit, o));
}

// A state with its arrays, the runstream runstream on INUNIT and the
// receptor and source files open in the scratch folder.
struct Out : Handlers {
    // nrec is also the number of receptor elements filled below, so it must be at least the
    // highest receptor a runstream reaches: the replay test goes up to 27 of the default 30.
    explicit Out(const std::string& name, const std::string& runstream, int nrec = 30)
        : Handlers(name, 3, nrec, 3)
    {
        tervue::State& st = *s;
        st.sz.NNET = 3;
        // The runstream has to be on disk before INUNIT is opened, because it is opened as an old
        // file. The two output units use replace and need no file beforehand.
        write_file(dir / "run.inp", runstream);
        EXPECT_TRUE(open_unit(st, st.fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file,
                              platform::Action::read));
        EXPECT_TRUE(open_unit(st, st.fil.IRUNIT, dir / "rec.out", platform::FileStatus::replace,
                              platform::Action::write));
        EXPECT_TRUE(open_unit(st, st.fil.ISUNIT, dir / "src.out", platform::FileStatus::replace,
                              platform::Action::write));
        // A fixed date and time, so that the first two header lines can be compared whole. The
        // title carries trailing blanks that HEADER expects to be gone.
        st.hdr.RUNDAT = "12/27/26";
        st.hdr.RUNTIM = "17:05:00";
        st.hdr.TITLE1 = "Test run  ";
        st.opt.TYPDAT = "DEM";
        st.dem.NUMDEM = 2;
        st.opt.ANCHCRD = "ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4";
        // The values carry their own index: receptor k lies at (10k, -5k) with elevation 100 + k
        // and hill height 200 + k. A written line therefore shows which array element it came
        // from; 127.0 and 227.0 can only be receptor 27.
        for (int k = 1; k <= nrec; ++k) {
            st.rec.AXR(k) = 10.0 * k;
            st.rec.AYR(k) = -5.0 * k;
            st.rec.AZELEV(k) = 100.0 + k;
            st.rec.AZHILL(k) = 200.0 + k;
            st.rec.AZFLAG(k) = 1.5;
        }
    }
    // Closes the unit before reading the file back, so call it once, after the last write to
    // IRUNIT. sources() does the same for ISUNIT.
    Lines receptors()
    {
        EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.IRUNIT)));
        return read_lines(dir / "rec.out");
    }
    Lines sources()
    {
        EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.ISUNIT)));
        return read_lines(dir / "src.out");
    }
};

// The header for the state that Out sets up, with NUMREC at 2. Tests also use its size as the
// offset of the first line after it, and pick single lines by index, such as 7 for the anchor
// record.
const Lines HEADER = {
    "** TERVUE - VERSION 18081                                              12/27/26",
    "**                                                                     17:05:00",
    "** Test run",
    "** ",
    "** A total of       2  DEM files were used",
    "** A total of       2  receptors were processed",
    "** No user-specifed DOMAIN; all available data used",
    "** ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4",
    "** Terrain heights were extracted by default",
};

// The left side is taken by value and extended, so the shared HEADER is never changed by building
// an expectation on it.
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One ELEV or HILL line of network id of keyword, row, values from first.
std::string row(const char* keyword, const char* id, const char* what, int rownum, double first, int n)
{
    // The row number follows a keyword padded to five columns, so "ELEV" and "ELEV " give the same
    // line.
    std::string l = fmt("   %-8s %-8s %-5s%4d", keyword, id, what, rownum);
    // Values rise by one from first, which fits only because the arrays of Out rise by one with
    // the receptor index.
    for (int i = 0; i < n; ++i) l += fmt(" %8.1f", first + i);
    return l;
}

// The runstream makes 27 receptors: one DISCCART, one DISCPOLR, 8 x 3 = 24 in the network and one
// EVALCART. Several records are there to be left out: the CO and SO records, the comment, the
// typed ELEV row, and the DISCCART that follows RE FINISHED. ELEVUNIT FEET must come out as
// METERS.
TEST(TervueReceptorFile, ReplayOfTheRePathway)
{
    // Indented by one column: the file's records all start in column 1.
    Out o("recfile", " CO STARTING\n CO TITLEONE Test run\n CO FINISHED\n"
                     " SO STARTING\n SO LOCATION S1 POINT 0 0 0\n SO FINISHED\n"
                     " RE STARTING\n RE ELEVUNIT FEET\n ** a comment\n RE DISCCART 10 -5\n"
                     "    DISCPOLR s1 100 540\n"
                     " RE GRIDCART Cart1 STA\n RE GRIDCART Cart1 XPNTS 1 2 3 4 5 6 7 8\n"
                     " RE GRIDCART Cart1 YPNTS 10 20 30\n RE GRIDCART ELEV 1 8*0\n"
                     " RE GRIDCART Cart1 FLAG 1 8*2\n RE GRIDCART Cart1 END\n"
                     " RE EVALCART 1 2 3 4 ARC1 R1\n RE FINISHED\n RE DISCCART 1 1\n"
                     " OU STARTING\n OU FINISHED\n");
    tervue::State& s = *o.s;
    // This count only reaches the header line. The replay counts afresh, which is why NUMREC is
    // expected to be 27 afterwards.
    s.rec.NUMREC = 2;
    // Receptor 27 is the EVALCART one. Its arc name is reached through the index, NDXARC(27) = 1
    // leading to ARCID(1), while its own name is stored directly under 27.
    s.rec.NDXARC(27) = 1;
    s.rec.ARCID(1) = "ARC1";
    s.rec.RECNAM(27) = "R1";
    tervue::writer(s);
    Lines want = HEADER + Lines{"  ", "RE ELEVUNIT METERS"};
    want.push_back(fmt("   DISCCART  %12.2f %12.2f %10.2f %10.2f", 10.0, -5.0, 101.0, 201.0));
    // Distance and direction come from the record, not from the arrays, which hold 20 and -10 for
    // receptor 2. The direction 540 is kept as typed, and the source name is put in upper case.
    want.push_back(fmt("   DISCPOLR %-12s  %12.2f %12.2f %10.2f %10.2f", "S1", 100.0, 540.0, 102.0, 202.0));
    want.push_back("RE GRIDCART Cart1 STA");
    want.push_back("RE GRIDCART Cart1 XPNTS 1 2 3 4 5 6 7 8");
    want.push_back("RE GRIDCART Cart1 YPNTS 10 20 30");
    // FLAG is copied where it stood, ahead of the composed rows: those are written only when the
    // END record is reached, ELEV first and then HILL.
    want.push_back("RE GRIDCART Cart1 FLAG 1 8*2");
    for (const char* what : {"ELEV ", "HILL "}) {
        const double base = what[0] == 'E' ? 100.0 : 200.0;
        for (int j = 1; j <= 3; ++j) {
            // The network starts at receptor 3 and has eight points to a row. Row 2 of ELEV thus
            // begins at 100 + 3 + 8 = 111.
            const double first = base + 3 + (j - 1) * 8;
            // A line holds six values at most, so a row of eight becomes a line of six and a line
            // of two, both with the same row number.
            want.push_back(row("GRIDCART", "CART1", what, j, first, 6));
            want.push_back(row("GRIDCART", "CART1", what, j, first + 6, 2));
        }
    }
    want.push_back("RE GRIDCART Cart1 END");
    // The coordinates are those of the arrays, not the 1 and 2 of the record. The flagpole height
    // 1.5 is written here although FLGPOL is not set by this test, whereas the DISCCART line above
    // has no such column.
    want.push_back(fmt("   EVALCART  %12.2f %12.2f %10.2f %10.2f %10.2f %-8s %-8s", 270.0, -135.0, 127.0, 227.0,
                       1.5, "ARC1", "R1"));
    EXPECT_EQ(o.receptors(), want);
    EXPECT_EQ(s.rec.NUMREC, 27);
    EXPECT_EQ(o.messages(), Lines{});
}

TEST(TervueReceptorFile, FlagpolesMissingValuesAndNotes)
{
    // Receptors 1 and 2 are the discrete ones; the polar network of one distance and seven
    // directions takes 3 to 9.
    Out o("recmiss", "CO STARTING\nCO FINISHED\nRE STARTING\nRE DISCCART 10 -5 0 0 3\nRE DISCPOLR S1 100 450 0 0 3\n"
                     "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 DIST 100\nRE GRIDPOLR P1 GDIR 7 10 10\n"
                     "RE GRIDPOLR P1 END\nRE FINISHED\n");
    tervue::State& s = *o.s;
    // Adds the flagpole column to the discrete records. The height written is the array's 1.5, not
    // the 3 typed on the records.
    s.opt.FLGPOL = true;
    s.rec.NUMREC = 2;
    // Receptor 1 is the DISCCART and receptor 3 the first point of the network, so a missing value
    // is seen in both a discrete record and a network row.
    s.rec.AZELEV(1) = s.rec.AZHILL(1) = -9999.0;
    s.rec.AZELEV(3) = s.rec.AZHILL(3) = -9999.0;
    // The notes are written from these counters, so they are set by hand to go with the arrays:
    // two missing receptors, and one in a gap between files.
    s.gap.NRMISS = 2;
    s.gap.NRGAP2 = 1;
    tervue::writer(s);
    Lines want = HEADER + Lines{
        "**",
        "** NOTE:",
        "**   This run includes:       1  Receptor(s) located in GAPS BETWEEN files due to NAD shifts;",
        "**" + std::string(43, ' ') + "but ALL have been assigned to the closest file.",
        "**   This run includes:       2  Receptor(s) assigned missing elevations and hill heights (-9999.0)!",
        "  ",
        "RE ELEVUNIT METERS",
        fmt("   DISCCART  %12.2f %12.2f %10.2f %10.2f %10.2f", 10.0, -5.0, -9999.0, -9999.0, 1.5),
        fmt("   DISCPOLR %-12s  %12.2f %12.2f %10.2f %10.2f %10.2f", "S1", 100.0, 450.0, 102.0, 202.0, 1.5),
        "RE GRIDPOLR P1 STA",
        "RE GRIDPOLR P1 DIST 100",
        "RE GRIDPOLR P1 GDIR 7 10 10",
    };
    // One distance, seven directions: seven rows of one value each, the
    // first one missing.
    for (const char* what : {"ELEV ", "HILL "}) {
        const double base = what[0] == 'E' ? 100.0 : 200.0;
        // Row j holds receptor 2 + j, so row 2 is 104.0 for ELEV and 204.0 for HILL.
        for (int j = 1; j <= 7; ++j) want.push_back(row("GRIDPOLR", "P1", what, j, j == 1 ? -9999.0 : base + 2 + j, 1));
    }
    want.push_back("RE GRIDPOLR P1 END");
    EXPECT_EQ(o.receptors(), want);
    // A line spelled out in full, so that the column widths do not rest on row() alone. Twelve
    // lines follow the header before the first ELEV row, hence the index 12.
    EXPECT_EQ(want[HEADER.size() + 12], "   GRIDPOLR P1       ELEV    1  -9999.0");
}

TEST(TervueReceptorFile, IncludedFilesReplayedInPlace)
{
    // The process id keeps test processes running side by side from sharing this file, which lies
    // outside the scratch folder of Out.
    const fs::path inc = fs::temp_directory_path() / ("tervue_outfiles_inc_" + std::to_string(::getpid()));
    write_file(inc, "** included\nRE DISCCART 1 1\n   DISCCART 2 2\nRE STARTING\nSO LOCATION X POINT 0 0\n");
    // A good record follows the good INCLUDED, to show that the receptor index carries on after
    // the included file. The two bad INCLUDED records come last.
    Out o("recinc", "CO STARTING\nCO FINISHED\nRE STARTING\nRE INCLUDED " + inc.string() +
                        "\nRE DISCCART 3 3\nRE INCLUDED\nRE INCLUDED missing.inc\nRE FINISHED\n");
    tervue::State& s = *o.s;
    tervue::writer(s);
    const Lines got = o.receptors();
    // The five lines are the blank one, ELEVUNIT and three DISCCART records; the INCLUDED records,
    // the comment and the strays leave nothing. The header is counted but not compared, as this
    // test does not set NUMREC.
    ASSERT_EQ(got.size(), HEADER.size() + 5);
    EXPECT_EQ(got[HEADER.size() + 2], fmt("   DISCCART  %12.2f %12.2f %10.2f %10.2f", 10.0, -5.0, 101.0, 201.0));
    // The record typed as 3 3 comes out with the values of receptor 3, the two included records
    // having used up 1 and 2.
    EXPECT_EQ(got[HEADER.size() + 4], fmt("   DISCCART  %12.2f %12.2f %10.2f %10.2f", 30.0, -15.0, 103.0, 203.0));
    // The stray records of the included file (STARTING, and a LOCATION
    // dispatched by its keyword) and the two bad INCLUDED records.
    EXPECT_EQ(o.messages(), (Lines{"E110 [    STARTING]", "E110 [    LOCATION]", "E200 [    INCLUDED]",
                                   "E500 [     INCFILE]"}));
    EXPECT_EQ(s.rec.NUMREC, 3);
    fs::remove(inc);
}

TEST(TervueReceptorFile, RunErrorAndFullDevice)
{
    const std::string rs = "CO STARTING\nCO FINISHED\nRE STARTING\nRE DISCCART 1 1\nRE FINISHED\n";
    {
        Out o("recrunerr", rs);
        o.s->rec.NUMREC = 2;
        // With RUNERR set beforehand, both files stop after the header and its blank line: not
        // even ELEVUNIT is written.
        o.s->msg.RUNERR = true;
        tervue::writer(*o.s);
        tervue::srcout(*o.s);
        EXPECT_EQ(o.receptors(), HEADER + Lines{"  "});
        const Lines src = o.sources();
        ASSERT_EQ(src.size(), HEADER.size() + 1);
        // The count is one column narrower than in the receptor file, so the line cannot be taken
        // from HEADER.
        EXPECT_EQ(src[5], "** A total of      0  sources were processed");
        EXPECT_EQ(src.back(), "  ");
    }
    // One pass for the receptor file and one for the source file. Where no device node can be
    // made, the test is skipped from here on, after the RUNERR checks have run.
    for (const bool receptors : {true, false}) {
        Out o("recfull", rs);
        // A full device of the test's own.
        if (!test_files::make_device(o.dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
        tervue::State& s = *o.s;
        const int unit = receptors ? s.fil.IRUNIT : s.fil.ISUNIT;
        // Out has already opened this unit on an ordinary file, so it is closed before being
        // opened on the device. That open must succeed: the failure under test is the one of
        // writing.
        EXPECT_TRUE(platform::ok(s.io.units.close(unit)));
        ASSERT_TRUE(open_unit(s, unit, o.dir / "full", platform::FileStatus::replace, platform::Action::write));
        s.src.NUMSRC = 1;
        if (receptors) tervue::writer(s);
        else tervue::srcout(s);
        // Several records are due, yet exactly one message is expected, under the keyword that
        // names the file.
        EXPECT_EQ(o.messages(), Lines{receptors ? "E520 [    RECEPTOR]" : "E520 [    SOURCLOC]"});
        EXPECT_TRUE(s.msg.RUNERR);
        EXPECT_TRUE(test_files::is_device(o.dir / "full"));
    }
}

TEST(TervueSourceFile, HeaderNotesAndLocations)
{
    // The runstream is empty because srcout composes its records from the state alone, unlike
    // writer, which replays the RE pathway.
    Out o("srcfile", "");
    tervue::State& s = *o.s;
    s.opt.TYPDAT = "NED";
    s.dem.NUMDEM = 1;
    s.dem.L_USERELEVUNITS(1) = true;
    s.dom.GOTDOMFLG = true;
    // DOMFIX brings in the adjustment line and the DOMADJ record after the DOMCARD one. Likewise
    // HGTCARD takes the place of the "extracted by default" line.
    s.opt.DOMFIX = true;
    s.opt.DOMCARD = "DOMAINLL 30 80 31 81";
    s.opt.DOMADJ = "DOMAINLL 30 -80 31 -81";
    s.opt.HGTCARD = "TERRHGTS EXTRACT";
    tervue::Sources& src = s.src;
    src.NUMSRC = 2;
    src.SRCID(1) = "STACK1";
    src.SRCTYP(1) = "POINT";
    src.AXS(1) = 1234.5;
    src.AYS(1) = -20.0;
    // Written with two decimals, so 12.344 is expected as 12.34.
    src.AZS(1) = 12.344;
    src.SRCID(2) = "PIT";
    src.SRCTYP(2) = "OPENPIT";
    src.AXS(2) = 5.0;
    src.AYS(2) = 6.0;
    src.AZS(2) = -9999.0;
    // The counters are independent of the two sources above and drive one note line or more
    // apiece. NSMISS shows up twice, in the note on data gaps and again in the closing block.
    s.gap.NSMISS = 1;
    s.gap.NSGAP_IN = 1;
    s.gap.NSSUBS = 1;
    s.gap.NSFILLED = 1;
    tervue::srcout(s);
    const Lines want = {
        HEADER[0], HEADER[1], HEADER[2], HEADER[3],
        "** A total of      1  NED files were used",
        "** A total of      2  sources were processed",
        "** DOMAINLL 30 80 31 81",
        "** DOMAINLL was adjusted for Negative West Longitude:",
        "** DOMAINLL 30 -80 31 -81",
        HEADER[7],
        "** TERRHGTS EXTRACT",
        "** User-specified elevation units for      1 NED files",
        "** NOTE:  A total of       1  sources were located within data gaps",
        "**        and assigned missing elevations (-9999.0)!",
        "**",
        "** NOTE:",
        "**   This run includes:       1  Source(s) located in GAPS INSIDE file(s);",
        "**     with a total of:       1  Source(s) assigned elevations based on subsequent file(s).",
        "**   This run includes:       1  Source(s) assigned missing elevations (-9999.0)!",
        "**   This run includes:       1  Source(s) located in gaps and assigned non-missing elevations",
        "**" + std::string(41, ' ') + "based on the closest nodes under the FILLGAPS option!",
        "  ",
        "SO ELEVUNIT METERS",
        fmt("SO LOCATION  %-12s  %-8s  %12.2f  %12.2f  %12.2f", "STACK1", "POINT", 1234.5, -20.0, 12.34),
        fmt("SO LOCATION  %-12s  %-8s  %12.2f  %12.2f  %12.2f", "PIT", "OPENPIT", 5.0, 6.0, -9999.0),
    };
    EXPECT_EQ(o.sources(), want);
    EXPECT_EQ(o.messages(), Lines{});
}

// Whole runs: the file as the setup pass, the elevation phase and the
// writer leave it, and a receptor file that cannot take its records.
TEST(TervueReceptorFile, WholeRuns)
{
    std::string co = CO_MANDATORY;
    // Both texts have 12 characters. The text must be present in CO_MANDATORY, since replace
    // throws when find gives npos.
    co.replace(co.find("RUNORNOT NOT"), 12, "RUNORNOT RUN");
    // The ELEV rows are given with row 2 ahead of row 1, while the file must list them in row
    // order: 1 2 3, then 4 5 6.
    const std::string re = "RE STARTING\nRE GRIDCART C1 STA\nRE GRIDCART C1 XPNTS 0 100 200\n"
                           "RE GRIDCART C1 YPNTS 500 550\nRE GRIDCART C1 ELEV 2 4 5 6\n"
                           "RE GRIDCART C1 ELEV 1 1 2 3\nRE GRIDCART C1 END\nRE FINISHED\n";
    const auto dir = scratch_dir("recrun");
    TervueRun run = run_text(dir, "CO STARTING\n" + co + "CO TERRHGTS PROVIDED\nCO FINISHED\n" + re +
                                      "OU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.messages().size(), 0u);
    const Lines got = read_lines(dir / "run.rec");
    // After the header: the blank line and ELEVUNIT, three copied network records, two ELEV and
    // two HILL rows, and END. The assertion also guards the indexing and slicing below.
    ASSERT_EQ(got.size(), HEADER.size() + 2 + 3 + 4 + 1);
    EXPECT_EQ(got[8], "** TERRHGTS PROVIDED");
    // Starts past the header and its blank line. The header is not compared whole because a real
    // run writes its own date and time.
    const Lines body(got.begin() + static_cast<long>(HEADER.size()) + 1, got.end());
    EXPECT_EQ(body, (Lines{"RE ELEVUNIT METERS", "RE GRIDCART C1 STA", "RE GRIDCART C1 XPNTS 0 100 200",
                           "RE GRIDCART C1 YPNTS 500 550", row("GRIDCART", "C1", "ELEV ", 1, 1.0, 3),
                           row("GRIDCART", "C1", "ELEV ", 2, 4.0, 3),
                           // Each hill height is the stand-in terrain's highest node,
                           // 100 + 66 + 66 at its north-east corner.
                           "   GRIDCART C1       HILL    1    232.0    232.0    232.0",
                           "   GRIDCART C1       HILL    2    232.0    232.0    232.0",
                           "RE GRIDCART C1 END"}));

    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) {
        GTEST_SKIP() << "no device nodes may be made here";
    }
    // On a DEM, so that the elevation phase runs.
    fs::copy_file(fs::path(FIXTURE_DIR) / "dem" / "hill.dem", dir / "hill.dem");
    co.replace(co.find("NED"), 3, "DEM");
    co.replace(co.find("a.tif"), 5, "hill.dem");
    // TERRHGTS PROVIDED is left out this time, so elevations are extracted from the DEM and the
    // typed ELEV rows only raise warnings.
    run = run_text(dir, "CO STARTING\n" + co + "CO FINISHED\n" + re +
                            "OU STARTING\nOU RECEPTOR full\nOU FINISHED\n");
    EXPECT_NE(run.status, 0);
    // One E520 among the warnings of the run (W214 of the ELEV rows
    // under EXTRACT, those of the elevation phase).
    int e520 = 0;
    for (const Message& m : run.messages()) {
        if (m.id()[0] == 'E') {
            // The detail is 12 columns wide with the keyword at its right, hence four blanks
            // between the id and RECEPTOR.
            EXPECT_EQ(m.id() + m.detail(), "E520    RECEPTOR");
        }
        if (m.id() == "E520") ++e520;
    }
    EXPECT_EQ(e520, 1);
    EXPECT_TRUE(test_files::is_device(dir / "full"));
}

}  // namespace

namespace {

using namespace tervue_test;

// A whole run whose every record is indented two blanks: the CO records
// that head the receptor and source files are echoed from their keyword,
// as the same records indented by nothing.
TEST(TervueOutputFiles, IndentedRunstreamEchoesFromTheKeyword)
{
    const std::string body =
        "CO STARTING\nCO TITLEONE t\nCO DATATYPE DEM\nCO DATAFILE utm17.dem\n"
        "CO DOMAINXY 500000 4000000 17 500090 4000090 17\n"
        "CO ANCHORXY 500000.0 4000000.0 500000.0 4000000.0 17 4\nCO TERRHGTS EXTRACT\nCO RUNORNOT RUN\n"
        "CO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 500030.0 4000030.0\nSO FINISHED\n"
        "RE STARTING\nRE DISCCART 500045.0 4000045.0\nRE FINISHED\n"
        "OU STARTING\nOU RECEPTOR run.rec\nOU SOURCLOC run.src\nOU FINISHED\n";
    const Lines want = {"** DOMAINXY 500000 4000000 17 500090 4000090 17",
                        "** ANCHORXY 500000.0 4000000.0 500000.0 4000000.0 17 4", "** TERRHGTS EXTRACT"};
    for (const std::string indent : {"", "  "}) {
        const auto dir = scratch_dir("indented");
        fs::copy_file(fs::path(FIXTURE_DIR) / "dem" / "utm17.dem", dir / "utm17.dem");
        std::string runstream;
        // Takes one line at a time, newline included, and puts the indent before it. The body must
        // end with a newline: without one, find gives npos, e wraps to 0 and the loop starts over.
        for (std::size_t b = 0; b < body.size();) {
            const std::size_t e = body.find('\n', b) + 1;
            runstream += indent + body.substr(b, e - b);
            b = e;
        }
        const TervueRun r = run_text(dir, runstream);
        // The fourth column of a message record holds the letter of its id, so warnings pass and
        // errors fail.
        for (const Message& m : r.messages()) EXPECT_NE(m.record[3], 'E') << m.record;
        for (const char* file : {"run.rec", "run.src"}) {
            const Lines got = read_lines(dir / file);
            ASSERT_GE(got.size(), 9u) << file;
            EXPECT_EQ(Lines(got.begin() + 6, got.begin() + 9), want) << file << " indent " << indent.size();
        }
    }
}

}  // namespace
