// The elevation store: files built and read back through their index, the
// record numbers of a cell, the walk along a profile, and the files that
// cannot be opened or written.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/common/files.hpp"
#include "tests/tervue/terrain/dem_set.hpp"
#include "tervue/terrain/store.hpp"

namespace tervue_test {
namespace {

// Exercises the elevation store through a fixture that prepares two elevation files with paths in
// its own directory, unit numbers and profile arrays. A test writes one file's nodes and index
// lines, closes it, sets the profile count by hand, and loads the index back before reading nodes
// by record number. The other tests give the state's arrays their values directly, or point a path
// where it cannot be opened or written. Everything passes through the one state of the fixture, so
// results are read from its arrays and from the recorded messages.
struct StoreSet : DemSet {
    explicit StoreSet(const std::string& name, int profiles = 4) : DemSet(name, 2)
    {
        tervue::Profiles& p = s->prf;
        // The arrays of reals and of integers are allocated in separate loops because a braced
        // list of pointers must have a single type.
        for (auto* a : {&p.XBASE, &p.YBASE, &p.MINEL, &p.MAXEL, &p.LOCEL})
            EXPECT_TRUE(common::allocate_array(s->sz, *a, {profiles}));
        for (auto* a : {&p.NODES, &p.IZONP}) EXPECT_TRUE(common::allocate_array(s->sz, *a, {profiles}));
        tervue::Terrain& d = s->dem;
        d.NUMDEM = 2;
        for (int i = 1; i <= 2; ++i) {
            d.DIRFIL(i) = (dir / ("dem" + std::to_string(i) + ".dir")).string();
            d.IDXFIL(i) = (dir / ("dem" + std::to_string(i) + ".idx")).string();
            // The unit numbers come back in the message texts: file 1 gets 102 and 103, file 2
            // gets 105 and 106.
            d.IDRUNT(i) = 3 * i + 99;
            d.IDXUNT(i) = 3 * i + 100;
        }
    }
};

TEST(Store, BuiltStoreReadsBackThroughItsIndex)
{
    StoreSet t("store");
    tervue::State& s = *t.s;
    ASSERT_TRUE(tervue::open_store(s, 1, "GETPRO"));
    ASSERT_TRUE(tervue::write_index(s, 1, 500000.0, 4000000.0, 3, 17, 123.25));
    const double nodes[] = {100.5, -9000.0, 123.25, -32767.0, 68.09232};
    for (int r = 1; r <= 3; ++r) ASSERT_TRUE(tervue::writez(s, 1, r, nodes[r - 1]));
    ASSERT_TRUE(tervue::write_index(s, 1, 500030.0, 4000030.0, 2, 17, 68.09232));
    for (int r = 4; r <= 5; ++r) ASSERT_TRUE(tervue::writez(s, 1, r, nodes[r - 1]));
    ASSERT_TRUE(tervue::close_store(s, 1));
    // The count is set by hand after the two index lines are written, so that it agrees with the
    // index that is loaded below.
    s.prf.NUMPRF(1) = 2;

    const std::vector<std::string> idx = read_lines(t.dir / "dem1.idx");
    ASSERT_EQ(idx.size(), 2u);
    // The mantissa starts with 0 and the exponent with D, so 500000 is written as 0.5D+06.
    EXPECT_EQ(idx[0], "   0.500000000000000D+06    0.400000000000000D+07      3  17      123.25000");
    EXPECT_EQ(idx[1].size(), 75u);
    // Five nodes take eight bytes each, with nothing between them.
    EXPECT_EQ(fs::file_size(t.dir / "dem1.dir"), 40u);

    ASSERT_EQ(tervue::open_index(s, 1), tervue::IndexLoad::loaded);
    EXPECT_EQ(s.prf.NODES(1), 3);
    EXPECT_EQ(s.prf.NODES(2), 2);
    EXPECT_EQ(s.prf.IZONP(2), 17);
    EXPECT_DOUBLE_EQ(s.prf.XBASE(2), 500030.0);
    EXPECT_DOUBLE_EQ(s.prf.YBASE(2), 4000030.0);
    EXPECT_DOUBLE_EQ(s.prf.MAXEL(2), 68.09232);
    // The comparison is exact, since a real stored in eight bytes loses no digits.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(tervue::readz(s, 1, r), nodes[r - 1]) << r;
    // Going back to record 2 after record 5 shows that reading does not depend on the order of the
    // calls.
    EXPECT_EQ(tervue::readz(s, 1, 2), -9000.0);
    tervue::close_index(s, 1);
    EXPECT_TRUE(t.messages().empty());
}

TEST(Store, FileWithoutStoredProfiles)
{
    StoreSet t("empty");
    tervue::State& s = *t.s;
    ASSERT_TRUE(tervue::open_store(s, 2, "GETPRO"));
    ASSERT_TRUE(tervue::close_store(s, 2));
    EXPECT_EQ(fs::file_size(t.dir / "dem2.idx"), 0u);
    s.prf.NUMPRF(2) = 0;
    EXPECT_EQ(tervue::open_index(s, 2), tervue::IndexLoad::loaded);
    tervue::close_index(s, 2);
}

TEST(Store, CellRecordNumbersAndProfileWalk)
{
    StoreSet t("recnum");
    tervue::Profiles& p = t.s->prf;
    // With 3, 2 and 4 nodes, profile 1 holds records 1 to 3, profile 2 holds 4 and 5, and profile
    // 3 holds 6 to 9.
    p.NODES(1) = 3;
    p.NODES(2) = 2;
    p.NODES(3) = 4;
    struct Case {
        int nx1, nx2, ny1w, ny1e, ny2w, ny2e;
        // The order runs round the cell: first node west, first node east, second node east,
        // second node west. In the second case that is 3+1, 5+1, 5+2 and 3+2, thus 4, 6, 7, 5.
        std::array<int, 4> jrec;
    } cases[] = {
        {1, 2, 1, 2, 2, 3, {1, 5, 6, 2}},
        {2, 3, 1, 1, 2, 2, {4, 6, 7, 5}},
        {3, 3, 4, 4, 4, 4, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        p.NX = {c.nx1, c.nx2};
        p.NY1 = {c.ny1w, c.ny1e};
        p.NY2 = {c.ny2w, c.ny2e};
        // Cleared so that a record number left by the case before cannot pass for a result.
        p.JREC = {0, 0, 0, 0};
        tervue::recnum(*t.s);
        EXPECT_EQ(p.JREC, c.jrec) << c.nx1 << "," << c.nx2;
    }

    t.s->dem.IDEM = 1;
    t.s->dem.DYM(1) = 0.1;
    p.XBASE(2) = -302400.0;
    p.YBASE(2) = 129600.0;
    double y = 129600.0;
    for (int jn = 1; jn <= 1000; ++jn) {
        tervue::getnod(*t.s, 2, jn);
        // Node 1 lies on the base point, so node jn is reached after jn - 1 steps.
        if (jn > 1) y += 0.1;
    }
    EXPECT_EQ(t.s->prf.XNODE, -302400.0);
    EXPECT_EQ(t.s->prf.YNODE, y);  // 999 additions, not 129600 + 999 * 0.1
}

TEST(Store, FilesThatCannotBeOpenedOrWritten)
{
    StoreSet t("failing");
    tervue::State& s = *t.s;
    s.dem.DIRFIL(1) = (t.dir / "none" / "dem1.dir").string();
    EXPECT_FALSE(tervue::open_store(s, 1, "GETPRO"));
    // Here the store file can be opened and the index cannot, so the store's unit must be closed
    // again before the failure is returned.
    s.dem.IDXFIL(2) = (t.dir / "none" / "dem2.idx").string();
    EXPECT_FALSE(tervue::open_store(s, 2, "GETPRO"));
    EXPECT_FALSE(s.io.units.is_open(s.dem.IDRUNT(2)));
    EXPECT_TRUE(s.msg.RUNERR);
    EXPECT_EQ(t.messages(), (std::vector<std::string>{"E500 [    IDR00102]", "E500 [    IDX00106]"}));

    StoreSet f("full");
    // A full device of the test's own.
    if (!test_files::make_device(f.dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    tervue::State& g = *f.s;
    g.dem.DIRFIL(2) = (f.dir / "full").string();
    ASSERT_TRUE(tervue::open_store(g, 2, "GETPRO"));
    // A write to a full device may fail at once or only when buffered data is flushed at closing.
    // Either call may therefore report it, but exactly one message is expected.
    const bool written = tervue::writez(g, 2, 1, 100.0);
    const bool closed = tervue::close_store(g, 2);
    EXPECT_FALSE(written && closed);
    EXPECT_TRUE(g.msg.RUNERR);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"E520 [    IDR00105]"});
}

}  // namespace
}  // namespace tervue_test
