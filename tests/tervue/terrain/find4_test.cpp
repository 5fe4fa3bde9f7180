// The cell around a point: the profile walk and the node walk with their
// edge, slanted-edge and gap codes, the walks that would end without a
// west column, the source twin, and the bilinear value of a cell.
#include <gtest/gtest.h>

#include "tests/tervue/terrain/grid_set.hpp"
#include "tervue/terrain/find4.hpp"

namespace tervue_test {
namespace {

// Profiles at x of four nodes each from y = 0, spacing 30.
std::vector<Profile> columns(const std::vector<double>& xs, int nodes = 4)
{
    std::vector<Profile> ps;
    for (double x : xs) ps.push_back({x, 0, std::vector<double>(static_cast<std::size_t>(nodes), 100.0)});
    return ps;
}

struct Cell {
    int ierr;
    std::array<int, 2> nx, ny1, ny2;
    std::array<double, 4> x, y;
    std::vector<std::string> messages;
};

Cell search(GridSet& t, double x, double y, bool source = false)
{
    tervue::State& s = *t.s;
    EXPECT_EQ(tervue::open_index(s, 1), tervue::IndexLoad::loaded);
    tervue::close_index(s, 1);
    int ierr = 99;
    if (source) tervue::find4s(s, 1, 2, ierr, x, y);
    else tervue::find4(s, 1, 1, ierr, x, y);
    const tervue::Profiles& p = s.prf;
    return {ierr, p.NX, p.NY1, p.NY2, p.X, p.Y, t.messages()};
}

TEST(Find4, CellsOfARegularFile)
{
    struct Case {
        const char* name;
        double x, y;
        int ierr;
        std::array<int, 2> nx, ny1, ny2;
        double x1, x2, y1, y4;
        bool warned;
    };
    const Case cases[] = {
        {"inside", 45, 45, 0, {2, 3}, {2, 2}, {3, 3}, 30, 60, 30, 60, false},
        {"on a profile", 30, 45, 0, {2, 2}, {2, 2}, {3, 3}, 30, 30, 30, 60, false},
        {"on a node", 30, 30, 0, {2, 2}, {2, 2}, {2, 2}, 30, 30, 30, 30, false},
        {"west within a spacing", -20, 45, -1, {1, 1}, {2, 2}, {3, 3}, 0, 0, 30, 60, false},
        {"farther west", -40, 45, -3, {1, 1}, {2, 2}, {3, 3}, 0, 0, 30, 60, true},
        {"east within a spacing", 110, 45, -1, {4, 4}, {2, 2}, {3, 3}, 90, 90, 30, 60, false},
        {"farther east", 125, 45, -3, {4, 4}, {2, 2}, {3, 3}, 90, 90, 30, 60, true},
        {"south within a spacing", 45, -20, -1, {2, 3}, {1, 1}, {1, 1}, 30, 60, 0, 0, false},
        {"farther south", 45, -40, -3, {2, 3}, {1, 1}, {1, 1}, 30, 60, 0, 0, true},
        {"north within a spacing", 45, 115, -1, {2, 3}, {4, 4}, {4, 4}, 30, 60, 90, 90, false},
    };
    for (const Case& c : cases) {
        std::string folder = "f4_";
        folder += c.name;
        GridSet t(folder, 1);
        t.add(columns({0, 30, 60, 90}), 30, 30);
        const Cell got = search(t, c.x, c.y);
        EXPECT_EQ(got.ierr, c.ierr) << c.name;
        EXPECT_EQ(got.nx, c.nx) << c.name;
        EXPECT_EQ(got.ny1, c.ny1) << c.name;
        EXPECT_EQ(got.ny2, c.ny2) << c.name;
        EXPECT_EQ(got.x, (std::array<double, 4>{c.x1, c.x2, c.x2, c.x1})) << c.name;
        EXPECT_EQ(got.y, (std::array<double, 4>{c.y1, c.y1, c.y4, c.y4})) << c.name;
        const std::vector<std::string> w = {"W400 [           1]"};
        EXPECT_EQ(got.messages, c.warned ? w : std::vector<std::string>{}) << c.name;
    }
}

TEST(Find4, WarningTextAndLayout)
{
    GridSet t("f4_text", 1);
    t.add(columns({0, 30, 60, 90}), 30, 30);
    search(t, 125, 45);
    const std::vector<Message> m = t.records();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].routine(), " FIND4");
    EXPECT_EQ(m[0].record.substr(23, 50), "Receptor Location Outside Range of Profiles, IREC=");
    EXPECT_EQ(m[0].detail(), "           1");
}

// A slanted east edge (SE corner west of NE): the last profile starts
// north of the point, the cell moves one profile west; when that one does
// not reach the point either, two (flagged).
TEST(Find4, SlantedEdgeMovesTheCellInwards)
{
    {
        GridSet t("f4_slant", 1);
        std::vector<Profile> ps = columns({0, 30, 60});
        ps.push_back({90, 60, {100}});
        t.add(ps, 30, 30);
        t.s->cnr.SEE_MTRS(1) = 80;
        const Cell got = search(t, 85, 15);
        EXPECT_EQ(got.ierr, -2);
        EXPECT_EQ(got.nx, (std::array<int, 2>{3, 3}));
        EXPECT_EQ(got.x[0], 60);
        EXPECT_EQ(got.x[1], 60);
        EXPECT_EQ(got.ny1, (std::array<int, 2>{1, 1}));
        EXPECT_EQ(got.ny2, (std::array<int, 2>{2, 2}));
        EXPECT_TRUE(got.messages.empty());
    }
    {
        GridSet t("f4_slant2", 1);
        std::vector<Profile> ps = columns({0, 30});
        ps.push_back({60, 60, {100, 100}});
        ps.push_back({90, 60, {100}});
        t.add(ps, 30, 30);
        t.s->cnr.SEE_MTRS(1) = 50;
        const Cell got = search(t, 85, 15);
        EXPECT_EQ(got.ierr, -3);
        EXPECT_EQ(got.nx, (std::array<int, 2>{2, 2}));
        EXPECT_EQ(got.x[0], 30);
        EXPECT_EQ(got.messages, std::vector<std::string>{"W400 [           1]"});
    }
}

TEST(Find4, GapInsideTheFileSpansTheCell)
{
    GridSet t("f4_gap", 1);
    t.add(columns({0, 30, 120, 150}), 30, 30);
    const Cell got = search(t, 75, 45);
    EXPECT_EQ(got.ierr, -3);
    EXPECT_EQ(got.nx, (std::array<int, 2>{2, 3}));
    EXPECT_EQ(got.x[0], 30);
    EXPECT_EQ(got.x[1], 120);
    EXPECT_EQ(got.messages, std::vector<std::string>{"W400 [           1]"});
}

// Walks that would end on profile 0: a file of one profile and a point
// east of it above its last node, and a walk that starts at the last
// profile beyond a gap. Both columns are one existing profile (the arrays
// hold exactly the file's profiles, so a read outside them is caught by
// the sanitizer build).
TEST(Find4, WalkWithoutAWestColumnStaysOnExistingProfiles)
{
    {
        GridSet t("f4_one", 1, 5, 3, 1);
        t.add(columns({0}), 30, 30);
        const Cell got = search(t, 40, 200);
        EXPECT_EQ(got.ierr, -3);
        EXPECT_EQ(got.nx, (std::array<int, 2>{1, 1}));
        EXPECT_EQ(got.ny1, (std::array<int, 2>{4, 4}));
        EXPECT_EQ(got.ny2, (std::array<int, 2>{4, 4}));
        EXPECT_EQ(got.x[0], 0);
        EXPECT_EQ(got.x[1], 0);
        EXPECT_EQ(got.messages, std::vector<std::string>{"W400 [           1]"});
    }
    {
        GridSet t("f4_last", 1, 5, 3, 4);
        t.add(columns({0, 30, 60, 300}), 30, 30);
        t.s->cnr.SEE_MTRS(1) = t.s->cnr.NEE_MTRS(1) = 300;
        const Cell got = search(t, 150, 45);
        EXPECT_EQ(got.ierr, -3);
        EXPECT_EQ(got.nx, (std::array<int, 2>{4, 4}));
        EXPECT_EQ(got.x[0], 300);
        EXPECT_EQ(got.messages, std::vector<std::string>{"W400 [           1]"});
    }
}

// The end node of a column within a spacing of the point resets a code
// of -3 to -1.
TEST(Find4, NodeWalkCodeReplacesTheProfileFlag)
{
    GridSet t("f4_reset", 1);
    t.add(columns({0, 30, 60, 90}), 30, 30);
    const Cell got = search(t, 125, 110);
    EXPECT_EQ(got.ierr, -1);
    EXPECT_EQ(got.messages, std::vector<std::string>{"W400 [           1]"});
}

TEST(Find4, SourceTwinGivesTheSameCell)
{
    GridSet t("f4s", 1);
    t.add(columns({0, 30, 60, 90}), 30, 30);
    t.source(2, "STACK7", 0, 0);
    const Cell rec = search(t, 125, 45);
    GridSet u("f4s2", 1);
    u.add(columns({0, 30, 60, 90}), 30, 30);
    u.source(2, "STACK7", 0, 0);
    const Cell src = search(u, 125, 45, true);
    EXPECT_EQ(src.ierr, rec.ierr);
    EXPECT_EQ(src.nx, rec.nx);
    EXPECT_EQ(src.ny1, rec.ny1);
    EXPECT_EQ(src.ny2, rec.ny2);
    EXPECT_EQ(src.x, rec.x);
    EXPECT_EQ(src.y, rec.y);
    EXPECT_EQ(src.messages, std::vector<std::string>{"W420 [      STACK7]"});
    const std::vector<Message> m = u.records();
    EXPECT_EQ(m[0].routine(), "FIND4S");
    EXPECT_EQ(m[0].record.substr(23, 50), "Source Location Outside Range of Profiles,   SRCID");
}

TEST(Int2d, BilinearValueHeldToTheCell)
{
    const std::array<double, 4> z = {1, 2, 3, 4};
    const std::array<double, 4> x = {0, 10, 10, 0}, y = {0, 0, 10, 10};
    const std::array<double, 4> one_x = {5, 5, 5, 5}, one_y = {2, 2, 2, 2};
    struct Case {
        const std::array<double, 4>&cx, &cy;
        double xp, yp, want;
    } cases[] = {
        {x, y, 2.5, 7.5, 3.125},  // (1·0.75 + 2·0.25)·0.25 + (4·0.75 + 3·0.25)·0.75
        {x, y, 20, 20, 3},        // held to the upper east corner
        {x, y, -5, -5, 1},        // held to the lower west corner
        {one_x, y, 7, 7.5, 3.25}, // one column: column 1 alone, 1·0.25 + 4·0.75
        {x, one_y, 2.5, 9, 1.25}, // one row: the lower row alone
        {one_x, one_y, 0, 0, 1},  // one node
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(tervue::int2d(z, c.cx, c.cy, c.xp, c.yp), c.want) << c.xp << " " << c.yp;
}

}  // namespace
}  // namespace tervue_test
