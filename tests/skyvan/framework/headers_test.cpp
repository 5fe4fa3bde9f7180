// The header records of the stage files: the merged file's header from a
// whole stage-2 run, the stage-1 files' headers, re-reading with the
// generation letters, and the positioning of othhdr.
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/headers.hpp"
#include "skyvan/framework/state.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using Lines = std::vector<std::string>;

// A header record: tag and the image in 132 columns.
std::string rec(const std::string& tag, const std::string& image) { return tag + common::fit(image, 132); }
// Fourteen blanks after the three-column tag place the title text from column 18 on.
std::string title(const std::string& path) { return rec("*T ", std::string(14, ' ') + "HEADER RECORDS FOR " + path); }

// Starts the runstream of each whole run below, naming the report and message files.
const std::string JOB_FILES = "JOB\n   REPORT report.out\n   MESSAGES messages.out\n";

// The upper-air and surface QAOUT files of an earlier run, each with its
// own title; their data follow the end-of-header record.
const std::string UA_QA = title("UPPERAIR") + "\n" + rec("*% ", "UPPERAIR") + "\n" +
                          rec("*@ ", "   LOCATION 72518 42.75N 73.80W 5") + "\n" + rec("*  ", "   EXTRACT old.ext") +
                          "\n" + "*    SKYVAN Version  18081\n" + "*** EOH: END OF UPPERAIR QA HEADERS\n";
// These tags already carry letters, unlike the upper-air ones. On copying, the A on the pathway
// record becomes B, and the Z on LOCATION stays, being the last letter.
const std::string SF_QA = title("SURFACE") + "\n" + rec("*%A", "SURFACE") + "\n" +
                          rec("*@Z", "   LOCATION 14735 42.75N 73.80W 5") + "\n" +
                          "*** EOH: END OF SURFACE QA HEADERS\n";

// Gives a test a scratch folder and nothing else; the processor's state comes back from
// run_skyvan.
class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test_files::scratch_dir("skyvan"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The two earlier headers come first, pathway by pathway, then the records of this run. Each
// copied record has its letter moved on by one, while the run's own records have a blank there.
TEST_F(HeaderTest, MergedFileHeaderTitlesEachEarlierPathwayAndCopiesTheRunstream)
{
    write_file(dir / "ua.qa", UA_QA);
    write_file(dir / "sf.qa", SF_QA);
    const SkyvanRun run = run_skyvan(dir, JOB_FILES + "UPPERAIR\n   QAOUT ua.qa\nSURFACE\n   QAOUT sf.qa\n"
                                                      "MERGE\n   OUTPUT m.out\n   XDATES 2000/2/28 TO 2000/3/1\n");
    const Lines m = read_lines(dir / "m.out");
    // The titles of the QAOUT files are not carried over: a MERGE title stands before each earlier
    // pathway instead. Their end-of-header records are dropped as well. Copied text turns to upper
    // case, so old.ext becomes OLD.EXT, and the version line is split after three columns into a
    // tag and an image like the others.
    const Lines want = {
        title("MERGE"),
        rec("*%A", "UPPERAIR"),
        rec("*@A", "   LOCATION 72518 42.75N 73.80W 5"),
        rec("* A", "   EXTRACT OLD.EXT"),
        rec("* A", "  SKYVAN VERSION  18081"),
        title("MERGE"),
        rec("*%B", "SURFACE"),
        rec("*@Z", "   LOCATION 14735 42.75N 73.80W 5"),
        rec("*% ", "JOB"),
        rec("*  ", "   REPORT REPORT.OUT"),
        rec("*  ", "   MESSAGES MESSAGES.OUT"),
        rec("*% ", "UPPERAIR"),
        rec("*  ", "   QAOUT UA.QA"),
        rec("*% ", "SURFACE"),
        rec("*  ", "   QAOUT SF.QA"),
        rec("*% ", "MERGE"),
        rec("*  ", "   OUTPUT M.OUT"),
        rec("*@ ", "   XDATES 2000/2/28 TO 2000/3/1"),
    };
    // Stops here if the file is too short, since the slices below would run past its end.
    ASSERT_GE(m.size(), want.size());
    EXPECT_EQ(Lines(m.begin(), m.begin() + static_cast<long>(want.size())), want);
    // Then the end of the header and one block for each day: without data,
    // a master record of zero counts.
    auto day = [](int dy, int jd, int mo) {
        // Ten numbers, each eight columns wide with a blank between; the last blank is cut off.
        // Month, day and day of the year fill the second to fourth places.
        std::string r;
        for (int v : {0, mo, dy, jd, 0, 0, 0, 0, 0, 0}) r += common::right(std::to_string(v), 8) + " ";
        return r.substr(0, r.size() - 1);
    };
    // The end record is the stars and 80 columns, shorter than the 132-column images before it.
    // The year 2000 is a leap year, so February 29 is day 60 and March 1 is day 61; a span without
    // the leap day would give two blocks instead of three.
    EXPECT_EQ(Lines(m.begin() + static_cast<long>(want.size()), m.end()),
              (Lines{"***" + common::fit(" EOH: END OF MERGE HEADERS", 80), day(28, 59, 2), day(29, 60, 2),
                     day(1, 61, 3)}));
    EXPECT_EQ(run.status, 0);
    // The earlier runs' LOCATION records were applied again.
    EXPECT_EQ(run.state->path(skyvan::UPPERAIR).SITEID, "72518   ");
    // The runstream gives no LOCATION for either pathway, so the 5 can come only from the copied
    // header record. The status 2 below is the one a LOCATION in the runstream would earn.
    EXPECT_EQ(run.state->path(skyvan::SURFACE).TADJ, 5);
    EXPECT_EQ(run.state->run.STATUS(skyvan::SURFACE, skyvan::LOCATION), 2);
}

// The header of ua.qa says station 72518 with adjustment 5, the runstream 99999 with 4. Headers
// are read after the runstream, so applying them blindly would overwrite what the user wrote.
TEST_F(HeaderTest, RunstreamLocationStandsAgainstTheHeaders)
{
    write_file(dir / "ua.qa", UA_QA);
    const SkyvanRun run = run_skyvan(dir, JOB_FILES + "UPPERAIR\n   QAOUT ua.qa\n   LOCATION 99999 40.00N 70.00W 4\n"
                                                      "MERGE\n   OUTPUT m.out\n");
    EXPECT_EQ(run.state->path(skyvan::UPPERAIR).SITEID, "99999   ");
    EXPECT_EQ(run.state->path(skyvan::UPPERAIR).TADJ, 4);
    // Upper air alone merged writes the header all the same.
    const Lines m = read_lines(dir / "m.out");
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0], title("MERGE"));
    EXPECT_EQ(m[1], rec("*%A", "UPPERAIR"));
}

// A blank, a percent sign and a small a all lead to A: what is not a capital letter starts the
// series anew. Z has no successor and repeats.
TEST(HeaderGeneration, LettersAdvanceToZ)
{
    const std::vector<std::pair<char, char>> cases = {{' ', 'A'}, {'A', 'B'}, {'C', 'D'}, {'Y', 'Z'},
                                                      {'Z', 'Z'}, {'%', 'A'}, {'a', 'A'}};
    for (auto [in, out] : cases) EXPECT_EQ(skyvan::next_generation(in), out) << in;
}

// The stage-1 files' headers, from records handed to setup as the setup
// pass hands them.
class StageHeaderTest : public InFolderTest {
protected:
    // The unit is still open when the file is read back by name, so what was written must be
    // flushed first or the lines could be absent.
    Lines lines(int unit, const std::string& name)
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(unit)));
        return read_lines(dir / name);
    }
};

// Each file gets the version line and then the records of its own pathway alone. The tag depends
// on the keyword: RANGE is marked with a dollar sign, NO_MISSING and OBS/HOUR with a blank.
TEST_F(StageHeaderTest, ExtractAndQaFilesAndTheOnsiteFile)
{
    take("UPPERAIR", 1);
    take("   RANGE UAPR 5000 <= 10999 99999", 2);
    take("SURFACE", 3);
    take("   NO_MISSING TMPD", 4);
    take("ONSITE", 5);
    take("   OBS/HOUR 1", 6);
    open_new(s->units.UA_EXTRACT, "ua.ext");
    open_new(s->units.UA_QAOUT, "ua.qa");
    open_new(s->units.SF_QAOUT, "sf.qa");
    open_new(s->units.OS_QAOUT, "os.qa");
    // One entry for each pathway in the order JOB, UPPERAIR, SURFACE, ONSITE, MERGE, METPREP, so
    // upper air has 3, surface and on-site 2.
    s->run.PATHSTAT = {1, 3, 2, 2, 0, 0};
    int istage = 1;
    skyvan::header(*s, istage);
    const std::string version = "*    SKYVAN Version  18081";
    // Status 3 writes both upper-air files, 2 the QAOUT file only.
    const Lines ua = {version, rec("*% ", "UPPERAIR"), rec("*$ ", "   RANGE UAPR 5000 <= 10999 99999")};
    EXPECT_EQ(lines(s->units.UA_EXTRACT, "ua.ext"), ua);
    EXPECT_EQ(lines(s->units.UA_QAOUT, "ua.qa"), ua);
    EXPECT_EQ(lines(s->units.SF_QAOUT, "sf.qa"),
              (Lines{version, rec("*% ", "SURFACE"), rec("*  ", "   NO_MISSING TMPD")}));
    EXPECT_EQ(lines(s->units.OS_QAOUT, "os.qa"),
              (Lines{version, rec("*% ", "ONSITE"), rec("*  ", "   OBS/HOUR 1")}));
}

// The negative entry belongs to SURFACE, while UPPERAIR has 2, which wrote its QAOUT header in the
// test before. One pathway in error thus keeps the header from the others too.
TEST_F(StageHeaderTest, NegativePathStatusWritesNothing)
{
    take("UPPERAIR", 1);
    open_new(s->units.UA_QAOUT, "ua.qa");
    s->run.PATHSTAT = {1, 2, -1, 0, 0, 0};
    int istage = 1;
    skyvan::header(*s, istage);
    EXPECT_TRUE(lines(s->units.UA_QAOUT, "ua.qa").empty());
}

// othhdr must leave the input at its first data record and the output just behind its header, so
// that the caller can go on reading and writing at once.
TEST_F(StageHeaderTest, OthhdrPositionsBothFiles)
{
    const std::string out_text = rec("*% ", "UPPERAIR") + "\n" + "*    SKYVAN Version  18081\n" + "old data\n";
    // Writes both files anew and opens them, input on unit 12 and output on 13. The units must be
    // closed between uses, as each case opens the same numbers.
    auto prepare = [&](const std::string& in_text) {
        write_file(dir / "in.dat", in_text);
        write_file(dir / "out.dat", out_text);
        platform::OpenSpec o;
        o.status = platform::FileStatus::old_file;
        o.file = (dir / "in.dat").string();
        ASSERT_TRUE(platform::ok(s->io.units.open(12, o)));
        o.file = (dir / "out.dat").string();
        ASSERT_TRUE(platform::ok(s->io.units.open(13, o)));
    };
    // Reads one record to show where the input was left.
    auto next_in = [&] {
        std::string r;
        EXPECT_TRUE(platform::ok(s->io.units.read_line(12, r)));
        return r;
    };
    int ierr = -1;
    prepare("*  a header\n*** EOH: END OF UPPERAIR EXTRACT HEADERS\nfirst data\n");
    skyvan::othhdr(*s, "UPPERAIR", "UAQASM  ", skyvan::UPPERAIR, 12, 13, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(next_in(), "first data");
    // Writes with no positioning of its own, so the place where the line lands shows where othhdr
    // left the output.
    EXPECT_TRUE(platform::ok(s->io.write(13, "(A)", {"*** EOH: END OF UPPERAIR QA HEADERS"})));
    EXPECT_TRUE(platform::ok(s->io.units.close(12)));
    EXPECT_TRUE(platform::ok(s->io.units.close(13)));
    // The new record takes the place of "old data", and nothing of the earlier data remains behind
    // it.
    EXPECT_EQ(read_lines(dir / "out.dat"), (Lines{rec("*% ", "UPPERAIR"), "*    SKYVAN Version  18081",
                                                  "*** EOH: END OF UPPERAIR QA HEADERS"}));

    // A file without headers is read from its first record.
    prepare("first data\nsecond\n");
    // Finding out that there is no header takes a look at the first record, which must still be
    // there for the next read.
    skyvan::othhdr(*s, "UPPERAIR", "UAQASM  ", skyvan::UPPERAIR, 12, 13, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(next_in(), "first data");
    EXPECT_TRUE(platform::ok(s->io.units.close(12)));
    EXPECT_TRUE(platform::ok(s->io.units.close(13)));

    // An input that ends inside its header.
    prepare("*  a header\n");
    skyvan::othhdr(*s, "UPPERAIR", "UAQASM  ", skyvan::UPPERAIR, 12, 13, ierr);
    EXPECT_EQ(ierr, 1);
    // The message has no record number, so its eight key columns are blank.
    EXPECT_EQ(messages().back(), "         UPPERAIR   E20 UAQASM  : E-O-F READING UPPERAIR   FILE HEADER");
}

}  // namespace
}  // namespace skyvan_test
