/*
 * Exercises the stage checks that turn keyword statuses into one result per pathway plus a list of
 * messages. Most cases go through a helper that writes the statuses into the shared run state,
 * calls the check and returns the messages with their common prefix cut off. Results are read back
 * as a sum of bits, 1 for extraction, 2 for QA and 4 for merge, or -1 for a pathway in error. Some
 * cases then change the same state and run the check again, so earlier statuses still apply there.
 */
#include <string>
#include <vector>

#include "skyvan/program/checks.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

class CheckTest : public SkyvanTest {
protected:
    // Keyword statuses (pathway, keyword, status) set, then test.
    std::vector<std::string> run(int istage, std::initializer_list<std::array<int, 3>> statuses)
    {
        // Pathway numbers start at 1 while PATHREC is indexed from 0, hence the minus one.
        // Pathways not listed keep whatever PATHREC the fixture left.
        for (const auto& k : statuses) {
            s->run.STATUS(k[0], k[1]) = k[2];
            s->run.PATHREC[static_cast<std::size_t>(k[0] - 1)] = 2;
        }
        test(*s, istage);
        auto m = messages();
        // The expected prefix is 20 characters: 9 blanks, then JOB padded to 11. A line that lacks
        // it is kept whole behind "? ", so the comparison fails with the odd line visible.
        for (auto& line : m) line = line.substr(0, 20) == std::string(9, ' ') + "JOB        " ? line.substr(20) : "? " + line;
        return m;
    }
    int path(int ipath) const { return s->run.PATHSTAT[static_cast<std::size_t>(ipath - 1)]; }
};

// Each line after its blank key and the JOB pathway column: code, routine, text.
const std::string NO_OS = "I27   TEST  : SUMMARY: NO DATA QA FOR ONSITE";

TEST_F(CheckTest, ExtractionAndQaBits)
{
    // UPPERAIR has all it needs for both steps, giving 1 + 2 = 3. SURFACE lacks DATA and XDATES,
    // so extraction is reported missing and only the QA bit, 2, remains.
    const auto m = run(1, {{UPPERAIR, DATA, 2}, {UPPERAIR, EXTRACT, 2}, {UPPERAIR, QAOUT, 2}, {UPPERAIR, XDATES, 2}, {UPPERAIR, LOCATION, 2},
                           {SURFACE, EXTRACT, 2}, {SURFACE, QAOUT, 2}, {SURFACE, LOCATION, 2}});
    EXPECT_EQ(m, std::vector<std::string>({"I26   TEST  : SUMMARY: NO DATA EXTRACTION FOR SURFACE", NO_OS}));
    EXPECT_EQ(path(JOB), 1);
    EXPECT_EQ(path(UPPERAIR), 3);
    EXPECT_EQ(path(SURFACE), 2);
    EXPECT_EQ(path(ONSITE), 0);
    EXPECT_EQ(path(MERGE), 0);
    EXPECT_EQ(s->run.SETERR, 0);
}

TEST_F(CheckTest, NothingToDoAndKeywordErrors)
{
    // Status 1 marks a keyword in error and turns its whole pathway to -1, even though SURFACE
    // also has a good QAOUT. UPPERAIR has no QAOUT, so it keeps just the extraction bit.
    const auto m = run(1, {{JOB, REPORT, 1}, {UPPERAIR, DATA, 2}, {UPPERAIR, EXTRACT, 2}, {UPPERAIR, XDATES, 2}, {UPPERAIR, LOCATION, 2}, {SURFACE, XDATES, 1}, {SURFACE, QAOUT, 2}});
    EXPECT_EQ(m, std::vector<std::string>({"E24   TEST  : ERROR(S) DETECTED ON JOB PATHWAY",
                                           "I25   TEST  : SUMMARY: NO DATA QA FOR UPPERAIR",
                                           "E26   TEST  : ERROR(S) DETECTED ON SURFACE    PATHWAY", NO_OS}));
    EXPECT_EQ(path(JOB), -1);
    EXPECT_EQ(path(UPPERAIR), 1);
    EXPECT_EQ(path(SURFACE), -1);
    EXPECT_EQ(s->run.SETERR, 1);
}

TEST_F(CheckTest, WithoutMessagesTheJobFails)
{
    // the messages go to the screen, here a file of the scratch folder
    open_new(s->units.IPRT, "screen.out");
    s->run.STATUS(JOB, MESSAGES) = 1;
    int istage = 1;
    test(*s, istage);
    EXPECT_EQ(path(JOB), -1);
    EXPECT_EQ(s->run.SETERR, 1);
    // Flush before opening the file a second time, or the reader could miss lines still held in
    // the buffer.
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.IPRT)));
    std::ifstream in(dir / "screen.out");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "         JOB        E24   TEST  : ERROR(S) DETECTED ON JOB PATHWAY");
    EXPECT_EQ(second, "         JOB        E24   TEST  : SUMMARY: THE MESSAGE FILE IS NOT DEFINED");
}

TEST_F(CheckTest, OnsiteErrorsStillCheckDataAndQa)
{
    // QAOUT alone does not give ONSITE its QA step: without DATA the summary line still follows
    // the error line.
    const auto m = run(1, {{ONSITE, RANGE, 1}, {ONSITE, QAOUT, 2}});
    EXPECT_EQ(m, std::vector<std::string>({"I25   TEST  : SUMMARY: NO DATA EXTRACTION FOR UPPERAIR",
                                           "I25   TEST  : SUMMARY: NO DATA QA FOR UPPERAIR",
                                           "I26   TEST  : SUMMARY: NO DATA EXTRACTION FOR SURFACE",
                                           "I26   TEST  : SUMMARY: NO DATA QA FOR SURFACE",
                                           "E27   TEST  : ERROR(S) DETECTED ON ONSITE     PATHWAY", NO_OS}));
    EXPECT_EQ(path(ONSITE), -1);

    // with DATA too the QA checks pass, and the pathway still stays failed
    s->run.STATUS(ONSITE, DATA) = 2;
    int istage = 1;
    test(*s, istage);
    EXPECT_EQ(path(ONSITE), -1);
}

TEST_F(CheckTest, MergeAddsTheMergeBit)
{
    // Stage 2 leaves out the extraction bit: UPPERAIR has the same keywords that give 3 in stage
    // 1, yet ends at 2 + 4 = 6. SURFACE gets the merge bit alone, and the missing ONSITE data is
    // only informational, so SETERR stays 0.
    const auto m = run(2, {{UPPERAIR, DATA, 2}, {UPPERAIR, EXTRACT, 2}, {UPPERAIR, QAOUT, 2}, {UPPERAIR, XDATES, 2}, {UPPERAIR, LOCATION, 2}, {SURFACE, QAOUT, 2},
                           {MERGE, OUTPUT, 2}});
    EXPECT_EQ(m, std::vector<std::string>({"I26   TEST  : SUMMARY: NO DATA EXTRACTION FOR SURFACE",
                                           "I26   TEST  : SUMMARY: NO DATA QA FOR SURFACE", NO_OS,
                                           "I27   TEST  : SUMMARY: NO ONSITE data to merge"}));
    EXPECT_EQ(path(UPPERAIR), 6);  // QA and merge in a stage-2 run
    EXPECT_EQ(path(SURFACE), 4);
    EXPECT_EQ(path(MERGE), 0);
    EXPECT_EQ(s->run.SETERR, 0);
}

TEST_F(CheckTest, MergeWithoutOutputStops)
{
    const auto m = run(2, {{UPPERAIR, QAOUT, 2}, {SURFACE, QAOUT, 1}, {MERGE, XDATES, 2}});
    // back() on an empty vector is undefined, so the test must stop here if no message came out.
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), "E28   TEST  : 'OUTPUT' keyword not defined for MERGE");
    EXPECT_EQ(path(MERGE), -1);
    EXPECT_EQ(path(UPPERAIR), 0);  // no merge bit
}

TEST_F(CheckTest, MergeInputsInError)
{
    s->onsite.NREAD = 0;
    auto m = run(2, {{UPPERAIR, QAOUT, 2}, {UPPERAIR, RANGE, 1}, {SURFACE, QAOUT, 1}, {SURFACE, ASOS1MIN, 1},
                     {ONSITE, QAOUT, 2}, {ONSITE, DATA, 2}, {MERGE, OUTPUT, 2}});
    const std::vector<std::string> tail = {"E26   TEST  : SUMMARY: 'QAOUT' keyword error for SURFACE",
                                           "E27   TEST  : SUMMARY: ONSITE data structures not defined.",
                                           "E26   TEST  : SUMMARY: 'QAOUT' keyword error for SURFACE"};
    // Guards the m.end() - 3 below, which would point before the start of a shorter list.
    ASSERT_GE(m.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(m.end() - 3, m.end()), tail);
    EXPECT_EQ(path(UPPERAIR), -1);  // failed before the merge bit
    EXPECT_EQ(path(ONSITE), -1);
    EXPECT_EQ(path(MERGE), -1);

    // Clearing the bad statuses is enough to recover: the second call works the results out
    // afresh, so UPPERAIR goes from -1 to 4. ONSITE now has LOCATION beside DATA and QAOUT and
    // reaches 2 + 4 = 6.
    s->onsite.NREAD = 2;
    s->run.STATUS(ONSITE, LOCATION) = 2;
    s->run.STATUS(UPPERAIR, RANGE) = 0;
    s->run.STATUS(SURFACE, QAOUT) = 0;
    s->run.STATUS(SURFACE, ASOS1MIN) = 0;
    int istage = 2;
    test(*s, istage);
    EXPECT_EQ(path(UPPERAIR), 4);
    EXPECT_EQ(path(ONSITE), 6);
    EXPECT_EQ(path(MERGE), 0);
}

}  // namespace
}  // namespace skyvan_test
