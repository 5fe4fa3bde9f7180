/*
 * Checks the choice of the processing stage at the two points where it is made: preset proposes
 * one from the records of a runstream, and decide_stage settles it from the PATHREC slots. Both
 * take the stage by reference and may leave it as it came in, so the tests pass in different
 * starting stages. The two differ when MERGE and METPREP are both there: preset gives 3,
 * decide_stage gives 2.
 */
#include <fstream>
#include <string>
#include <vector>

#include "skyvan/program/stage.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

class StageTest : public SkyvanTest {
protected:
    // The stage preset proposes for a runstream of the given records.
    int prescan(const std::string& text, int istage = 0)
    {
        // The temporary stream is destroyed at the end of this statement, so the text is in the
        // file before the unit opens it.
        std::ofstream(dir / "run.inp") << text;
        platform::OpenSpec o;
        o.file = (dir / "run.inp").string();
        o.status = platform::FileStatus::old_file;
        EXPECT_TRUE(platform::ok(s->io.units.open(s->units.INUNIT, o)));
        // Any value but 1 would do: the check below then shows that preset itself sets IPATH to 1.
        s->pos.IPATH = 4;
        skyvan::preset(*s, istage);
        EXPECT_EQ(s->pos.IPATH, 1);
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.INUNIT)));
        return istage;
    }
};

TEST_F(StageTest, PrescanProposesTheStage)
{
    struct Case {
        const char* text;
        int stage;
    };
    const std::vector<Case> cases = {
        {"JOB\n  REPORT r\nMERGE\n  OUTPUT m\nMETPREP\n  DATA m\n", 3},
        {"JOB\nmerge\n", 2},
        {"JOB\nSURFACE\n", 1},
        {"ONSITE\n", 1},
        {"JOB\n  REPORT r\n", 0},
        {"** METPREP\nUPPERAIR DATA\n", 0},  // a comment, a record of two fields
        {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(prescan(c.text), c.stage) << c.text;
    EXPECT_EQ(prescan("JOB\n", 2), 2);  // no stage pathway: unchanged
}

TEST_F(StageTest, PrescanRewindsTheRunstream)
{
    std::ofstream(dir / "run.inp") << "SURFACE\n";
    platform::OpenSpec o;
    o.file = (dir / "run.inp").string();
    o.status = platform::FileStatus::old_file;
    ASSERT_TRUE(platform::ok(s->io.units.open(s->units.INUNIT, o)));
    int istage = 0;
    skyvan::preset(*s, istage);
    std::string line;
    ASSERT_TRUE(platform::ok(s->io.units.read_line(s->units.INUNIT, line)));
    EXPECT_EQ(line, "SURFACE");
}

TEST_F(StageTest, DecisionAfterSetupPrefersMergeAndIgnoresDuplicates)
{
    auto decide = [&](std::array<int, 6> rec, int istage) {
        s->run.PATHREC = rec;
        skyvan::decide_stage(*s, istage);
        return istage;
    };
    EXPECT_EQ(decide({2, 0, 0, 0, 2, 2}, 3), 2);  // MERGE and METPREP
    EXPECT_EQ(decide({2, 0, 0, 0, 0, 2}, 0), 3);
    EXPECT_EQ(decide({2, 0, 2, 0, 0, 0}, 0), 1);
    EXPECT_EQ(decide({2, 1, 0, 0, 0, 0}, 1), 1);  // UPPERAIR twice: absent, stage kept
    // The fifth slot holds 1 here and 2 in the first case; only the 2 selects stage 2, so this
    // stage stays 0.
    EXPECT_EQ(decide({2, 0, 0, 0, 1, 0}, 0), 0);
}

}  // namespace
}  // namespace skyvan_test
