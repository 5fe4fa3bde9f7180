// The point counters of the pre-scans' receptor networks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/prenet.hpp"

namespace {

// A record of the given fields (pathway, keyword, parameters).
common::Runstream record(const std::string& text)
{
    common::Runstream rs;
    std::istringstream in(text);
    int n = 0;
    for (std::string f; in >> f;) rs.FIELD[static_cast<std::size_t>(n++)] = f;
    rs.IFC = n;
    return rs;
}

using common::Precision;

TEST(PointCounters, ValuesAddAcrossRecordsAndRaiseTheLimit)
{
    common::NetPoints u;
    int ixm = 4;
    common::prepoldst(record("RE GRIDPOLR P1 DIST 100 200 300"), u, ixm, Precision::single);
    common::prepoldst(record("RE GRIDPOLR DIST 400 2*500"), u, ixm, Precision::single);
    EXPECT_EQ(u.ICOUNT, 5);  // a repeat prefix counts as one value
    EXPECT_EQ(ixm, 5);
    EXPECT_FALSE(u.RECERR);
    int iym = 9;
    common::prexypnts(record("RE GRIDCART C1 YPNTS 1 2"), u, "YPNTS", ixm, iym, Precision::single);
    EXPECT_EQ(u.JCOUNT, 2);
    EXPECT_EQ(iym, 9);
}

TEST(PointCounters, NumberTestOfEachPrecision)
{
    struct Case {
        std::string rec;
        Precision p;
        bool recerr;
        int count;
    };
    const std::vector<Case> cases = {
        {"RE GRIDPOLR P1 DIST 1.5D2 5", Precision::single, true, 2},   // D: no exponent of stonum
        {"RE GRIDPOLR P1 DIST 1.5D2 5", Precision::double_, false, 2},
        {"RE GRIDPOLR P1 DIST x 5", Precision::double_, true, 2},    // still counted
        {"RE GRIDPOLR P1 DIST", Precision::double_, true, 0},        // nothing follows
    };
    for (const Case& c : cases) {
        common::NetPoints u;
        int ixm = 1;
        common::prepoldst(record(c.rec), u, ixm, c.p);
        EXPECT_EQ(u.RECERR, c.recerr) << c.rec;
        EXPECT_EQ(u.ICOUNT, c.count) << c.rec;
    }
}

TEST(PointCounters, GeneratedCounts)
{
    common::NetPoints u;
    int ixm = 1, iym = 1;
    common::pregencar(record("RE GRIDCART C1 XYINC 0 2.5 100 500 2 50"), u, ixm, iym, Precision::double_);
    EXPECT_EQ(u.ICOUNT, 3);  // halves away from zero
    EXPECT_EQ(u.JCOUNT, 2);
    EXPECT_EQ(u.XDELTA, 100.0);
    EXPECT_EQ(u.YINT, 500.0);
    EXPECT_EQ(u.YDELTA, 50.0);
    EXPECT_EQ(ixm, 3);
    EXPECT_FALSE(u.RECERR);

    // Five values, or one that is no number: RECERR, no count changed.
    for (const std::string rec : {"RE GRIDCART C1 XYINC 0 4 100 500 4", "RE GRIDCART C1 XYINC 0 4 100 500 x 50"}) {
        common::NetPoints v;
        common::pregencar(record(rec), v, ixm, iym, Precision::double_);
        EXPECT_TRUE(v.RECERR) << rec;
        EXPECT_EQ(v.ICOUNT, 0) << rec;
    }

    common::NetPoints p;
    p.JCOUNT = 7;
    common::pregenpol(record("RE GRIDPOLR P1 GDIR 36 10 10"), p, iym);
    EXPECT_EQ(p.JCOUNT, 36);  // replaced, not added to
    EXPECT_EQ(iym, 36);
    common::pregenpol(record("RE GRIDPOLR P1 GDIR 36 10"), p, iym);
    EXPECT_TRUE(p.RECERR);
    EXPECT_EQ(p.JCOUNT, 36);
}

}  // namespace
