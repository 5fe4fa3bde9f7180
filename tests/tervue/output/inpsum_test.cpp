// The setup options summary (inpsum): its whole layout for a plain run,
// the datum line, heights PROVIDED, the gap notes, the user-requested
// debug files, and the summary of a run whose setup failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tervue/program/phases.hpp"
#include "tests/tervue/fixture.hpp"
#include "tests/tervue/geodesy/terrain_set.hpp"

namespace {

using tervue_test::Handlers;
using tervue_test::has_line;
using Lines = std::vector<std::string>;

// A state filled by hand with just what the summary prints, so that inpsum can be called directly
// without a setup pass. A test changes fields of s after construction and then calls lines().
struct Summary : Handlers {
    explicit Summary(const std::string& name) : Handlers(name)
    {
        // This text is printed in the headings as well, as in "DEM File(s)", so changing it
        // changes several expected lines.
        s->opt.TYPDAT = "DEM";
        s->dem.NUMDEM = 2;
        s->rec.NUMREC = 12;
        s->src.NUMSRC = 3;
        // Clears the whole anchor record before setting the fields below; the plain layout relies
        // on NADA being 0 afterwards.
        s->anc = {};
        s->anc.XAUSER = 100.0, s->anc.YAUSER = 200.0;
        // The printed offset is this point less the user's one: 500000 - 100 = 499900 east and
        // 4000000.5 - 200 = 3999800.5 north.
        s->anc.XATERR = 500000.0, s->anc.YATERR = 4000000.5, s->anc.ZATERR = 17;
    }
    Lines lines()
    {
        tervue::inpsum(*s);
        // The report must be flushed before it is read back from disk, or lines still held in the
        // buffer would be missing from the result.
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.IOUNIT)));
        return tervue_test::read_lines(dir / "report.out");
    }
};

// The ruled line under the title: 63 times a blank and a dash, 126 characters.
std::string rule()
{
    std::string r;
    for (int i = 0; i < 63; ++i) r += " -";
    return r;
}

TEST(Inpsum, PlainRunLayout)
{
    Summary t("inpsum_plain");
    // Every line of the report, including the blank ones, which hold two spaces. Numbers are set
    // to the right in fixed columns, so the blanks inside the texts count too.
    const Lines expected = {
        "  ",
        "  ",
        std::string(44, ' ') + "***     TERVUE SETUP OPTIONS SUMMARY       ***",
        rule(),
        "  ",
        "  ",
        " **This Run Includes:       2  DEM File(s)",
        "  ",
        " **This Run Includes:      12  Receptor(s); and        3  Source(s)",
        "  ",
        " **The Input Receptors and Sources Were Assigned a NADA Value of  0:  No NAD Shifts Included in "
        "Calculations",
        "  ",
        " **The Input Receptors and Sources Are Offset:   499900.00 meters East;   3999800.50 meters North",
        "      from the User-specified Anchor Point at:   500000.00 meters East;   4000000.50 meters North;  "
        "Zone  17",
        "  ",
        " **Terrain heights were EXTRACTed from DEM data",
        "  ",
        " **The Following Debug Output Files Have Been Automatically Generated:",
        "  ",
        "   DOMDETAIL.OUT - Details of User-specified Domain and Relation to DEM Files",
        "   MAPDETAIL.OUT - Details Regarding Input DEM Files",
        "   MAPPARAMS.OUT - Summary of DEM File Parameters and DEM File Adjacency",
    };
    EXPECT_EQ(t.lines(), expected);
}

TEST(Inpsum, DatumNameAndProvidedHeights)
{
    Summary t("inpsum_nad");
    // Any datum other than 0 should print its name in place of the note on no shifts. The name is
    // padded, and its trailing blanks belong to the expected line.
    t.s->anc.NADA = 4;
    t.s->opt.EXTRACT = false;
    t.s->opt.TYPDAT = "NED";
    const Lines l = t.lines();
    EXPECT_TRUE(has_line(l, " **The Input Receptors and Sources Were Assigned a NADA Value of  4:  "
                            "North American Datum of 1983            "));
    EXPECT_TRUE(has_line(l, " **Terrain heights were PROVIDED by user"));
    EXPECT_TRUE(has_line(l, " **This Run Includes:       2  NED File(s)"));
    EXPECT_TRUE(has_line(l, "   MAPPARAMS.OUT - Summary of NED File Parameters and NED File Adjacency"));
}

// between and inside set the two gap flags, fatal the state's error flag. The counts are the same
// for all cases and are set in the loop.
struct GapCase {
    const char* name;
    bool between, inside, fatal;
    Lines expected;  // the lines from " NOTE:" to the line before the datum line
};

TEST(Inpsum, GapNotes)
{
    // The continuation lines of the notes are indented by 68 blanks.
    const std::string pad(68, ' ');
    const std::string between =
        " **This run includes:       4  Receptor(s); and        1  Source(s) located in GAPS BETWEEN DEM files "
        "due to NAD shifts,";
    const std::string missing =
        " **This run includes:       2  Receptor(s); and        0  Source(s) that have been assigned missing "
        "elevations (-9999.0)!";
    const std::string note = " **These gaps may be due to NAD conversions or use of non-standard DEM files.";
    const std::string advice =
        "   Consider using standard DEM files with consistent NAD values or NED data to avoid gaps between or "
        "within files.";
    // The first case has missing elevations but no gap flag, and expects no notes at all: the
    // flags, not the counts, open the block. Between files, fatal changes one line, from ALL
    // assigned to some maybe NOT. Inside a file, the counts 5 and 2 appear with the 3 and 1 filled
    // from later files.
    const GapCase cases[] = {
        {"missing elevations only", false, false, false, {}},
        {"between files",
         true,
         false,
         false,
         {" NOTE:",
          between, pad + "but ALL have been assigned to the closest DEM file.", missing, note, advice, "  "}},
        {"between files, fatal",
         true,
         false,
         true,
         {" NOTE:",
          between, pad + "but some may NOT have been assigned to another DEM file.", missing, note, advice, "  "}},
        {"inside a file, filled",
         false,
         true,
         false,
         {" NOTE:",
          " **This run includes:       5  Receptor(s); and        2  Source(s) located in GAPS INSIDE DEM "
          "file(s);",
          "     with a total of:       3  Receptor(s); and        1  Source(s) assigned elevations based on "
          "subsequent file(s).",
          missing,
          " **This run includes:       1  Receptor(s); and        0  Source(s) located in gaps and assigned "
          "non-missing elevations ",
          pad + "based on the closest nodes under the FILLGAPS option!",
          note,
          advice,
          "  "}},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state per case, so that flags and counts of the previous one do not leak into
        // the next.
        Summary t("inpsum_gaps");
        tervue::Gaps& g = t.s->gap;
        g.GAPSFOUND = c.between, g.GAPSFOUND_IN = c.inside;
        // Different numbers for the different counters, so that a count printed in the wrong place
        // shows up: 4 and 1 between files, 5 and 2 inside.
        g.NRGAP2 = 4, g.NSGAP2 = 1, g.NRGAP_IN = 5, g.NSGAP_IN = 2, g.NRSUBS = 3, g.NSSUBS = 1;
        g.MISSFOUND = true, g.NRMISS = 2;
        // Set for the inside case alone, whose expected text is the one with the FILLGAPS lines.
        if (c.inside) g.NRFILLED = 1;
        t.s->msg.FATAL = c.fatal;
        const Lines l = t.lines();
        // Guards the iterator below: begin() + 10 would be out of range on a shorter report.
        ASSERT_GE(l.size(), 10u);
        // After the counts line and a blank: the notes, then the datum line.
        Lines notes(l.begin() + 10, l.end());
        // Looks for the first line starting with " **The Input", the datum line; the offset line
        // after it starts the same way. If none is found, datum ends at notes.size() and the
        // comparison fails on the surplus lines.
        std::size_t datum = 0;
        while (datum < notes.size() && !notes[datum].starts_with(" **The Input")) ++datum;
        notes.resize(datum);
        EXPECT_EQ(l[9], "  ");
        EXPECT_EQ(notes, c.expected);
    }
}

TEST(Inpsum, UserDebugFiles)
{
    {
        SCOPED_TRACE("hill heights, receptors and sources");
        Summary t("inpsum_debug");
        // All three groups at once, to show their order and the blank line that parts them.
        t.s->opt.HILLDBG = t.s->opt.RECDBG = t.s->opt.SRCDBG = true;
        t.s->fil.CALCHC_FILE = "CALCHC.OUT";
        t.s->fil.RECDET_FILE = "RECDETAIL.OUT";
        t.s->fil.RECNDEM_FILE = "RECNDEM.OUT";
        t.s->fil.RECELV_FILE = "RECELV.OUT";
        t.s->fil.SRCDET_FILE = "SRCDETAIL.OUT";
        t.s->fil.SRCNDEM_FILE = "SRCNDEM.OUT";
        t.s->fil.SRCELV_FILE = "SRCELV.OUT";
        const Lines l = t.lines();
        // Takes one line more than the 13 expected; that line belongs to the list before this
        // section and is dropped in the comparison.
        const Lines tail(l.end() - 14, l.end());
        const Lines expected = {
            "  ",
            " **The Following User-specified Debug Output Files Have Been Generated:",
            "  ",
            "   Critical Hill Height Calculations:  CALCHC.OUT",
            "  ",
            "   Receptor NAD Conversion Results:    RECDETAIL.OUT",
            "   Receptor vs DEM File Locations:     RECNDEM.OUT",
            "   Receptor Elevation Calculations:    RECELV.OUT",
            "  ",
            "   Source NAD Conversion Results:      SRCDETAIL.OUT",
            "   Source vs DEM File Locations:       SRCNDEM.OUT",
            "   Source Elevation Calculations:      SRCELV.OUT",
            "  ",
        };
        EXPECT_EQ(Lines(tail.begin() + 1, tail.end()), expected);
    }
    {
        SCOPED_TRACE("sources asked for, none given");
        Summary t("inpsum_nosrc");
        // The debug option is on but there are no sources: the heading still appears, and the
        // source lines with their file names are left out.
        t.s->opt.SRCDBG = true;
        t.s->src.NUMSRC = 0;
        const Lines l = t.lines();
        const Lines expected = {
            "   MAPPARAMS.OUT - Summary of DEM File Parameters and DEM File Adjacency",
            "  ",
            " **The Following User-specified Debug Output Files Have Been Generated:",
            "  ",
            "  ",
        };
        // Compares the last five lines, so anything printed after the empty section would fail the
        // test as well.
        EXPECT_EQ(Lines(l.end() - 5, l.end()), expected);
    }
}

TEST(Inpsum, FailedSetupStillSummarises)
{
    const auto dir = tervue_test::scratch_dir("inpsum_failed");
    // The unknown keyword comes after a good location, so setup fails while one source is already
    // held. This test goes through a whole run, not through Summary.
    const std::string rs = "CO STARTING\n" + tervue_test::CO_MANDATORY +
                           "CO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 500000.0 4000000.0\n"
                           "SO NOSUCHKEY 1\nSO FINISHED\n" + tervue_test::RE_OU;
    const tervue_test::TervueRun r = tervue_test::run_text(dir, rs);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.report, "    *** SETUP Finishes UN-successfully ***"));
    EXPECT_TRUE(has_line(r.report, std::string(44, ' ') + "***     TERVUE SETUP OPTIONS SUMMARY       ***"));
    EXPECT_TRUE(has_line(r.report, " **This Run Includes:       1  NED File(s)"));
    // The counts are those reached despite the error: S1 was read before the bad record, and the
    // receptor comes from the RE records that follow it.
    EXPECT_TRUE(has_line(r.report, " **This Run Includes:       1  Receptor(s); and        1  Source(s)"));
}

}  // namespace
