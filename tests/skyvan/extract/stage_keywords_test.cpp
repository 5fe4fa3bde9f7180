// The stage files' keywords of the card routines: QAOUT by stage, the
// one-minute winds of SURFACE, the merged file of MERGE.
#include <string>

#include "skyvan/extract/sfcard.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::ASOS1MIN;
using skyvan::MERGE;
using skyvan::OUTPUT;
using skyvan::QAOUT;
using skyvan::SURFACE;
using skyvan::UPPERAIR;

class StageKeywordTest : public InFolderTest {};

TEST_F(StageKeywordTest, QaoutReplacedInStageOneAndReadInStageTwo)
{
    write_file(dir / "old.qa", "kept\n");
    take("UPPERAIR", 1, 2);
    take("   QAOUT missing.qa", 2, 2);  // stage 2 reads it: it must exist
    EXPECT_EQ(s->run.STATUS(UPPERAIR, QAOUT), 1);
    EXPECT_EQ(s->run.SETERR, 1);
    take("SURFACE", 3, 2);
    take("   QAOUT old.qa", 4, 2);
    EXPECT_EQ(s->run.STATUS(SURFACE, QAOUT), 2);
    EXPECT_TRUE(s->io.units.is_open(s->units.SF_QAOUT));
    EXPECT_EQ(read_lines(dir / "old.qa"), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(s->path(SURFACE).QAOUT_FILE.substr(0, 7), "old.qa ");

    // Stage 1 writes it.
    take("ONSITE", 5, 1);
    take("   QAOUT old.qa", 6, 1);  // in use on the SURFACE unit
    EXPECT_EQ(s->run.STATUS(skyvan::ONSITE, QAOUT), 1);
    take("   QAOUT new.qa", 7, 1);  // a repeat is refused before any open
    EXPECT_FALSE(fs::exists(dir / "new.qa"));
}

TEST_F(StageKeywordTest, OneMinuteWindsAndTheMergedFile)
{
    write_file(dir / "winds.dat", "\n");
    take("SURFACE", 1, 2);
    take("   ASOS1MIN winds.dat", 3, 2);
    EXPECT_EQ(s->run.STATUS(SURFACE, ASOS1MIN), 2);
    EXPECT_TRUE(s->io.units.is_open(s->units.SF_ASOS1MIN));
    take("MERGE", 4, 2);
    take("   OUTPUT merged.out", 5, 2);
    take("   OUTPUT again.out", 6, 2);
    EXPECT_EQ(s->run.STATUS(MERGE, OUTPUT), 1);
    EXPECT_TRUE(s->io.units.is_open(s->units.MERGED));
    EXPECT_TRUE(fs::exists(dir / "merged.out"));
    EXPECT_EQ(s->run.PATHSTAT[MERGE - 1], -1);
    const auto m = messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "       6 MERGE      E03 MRCARD  : OUTPUT     keyword duplicated on MERGE pathway");

    // From a header record the name is taken and nothing opened.
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.SF_ASOS1MIN)));
    s->pos.IPATH = SURFACE;
    feed("ASOS1MIN other.dat");
    s->pos.IKEY = ASOS1MIN;
    int kount = 9;
    skyvan::sfcard(*s, kount, s->card.RUNST, 2, 1);
    EXPECT_EQ(s->path(SURFACE).ASOS1MIN_FILE.substr(0, 10), "other.dat ");
    EXPECT_FALSE(s->io.units.is_open(s->units.SF_ASOS1MIN));
    feed("ASOS1MIN a.dat b.dat");
    skyvan::sfcard(*s, kount, s->card.RUNST, 2, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, ASOS1MIN), 1);
    EXPECT_EQ(messages().back(), "       9 SURFACE    E04 GETASOS : Too many fields on ASOS1MIN     keyword.");
}

}  // namespace
}  // namespace skyvan_test
