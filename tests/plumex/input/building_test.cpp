// SO BUILDHGT, BUILDWID, BUILDLEN, XBADJ and YBADJ: the 36-sector building
// tables of point sources.
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/input/soset.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::column;
using plumex_test::series;
using plumex_test::series_text;
using V = std::vector<std::string>;

// The records of run make P1, P2 and P3 sources 1, 2 and 3. That number is the second index of the
// building tables but the first index of IWRK2, whose second index picks the keyword's counter.
class BuildingTest : public StateTest {
protected:
    // P1 and P3 are point sources, P2 a volume source.
    void run(const V& extra)
    {
        size_and_feed({"SO STARTING", "SO LOCATION P1 POINT 0 0 0", "SO LOCATION P2 VOLUME 0 0 0",
                       "SO LOCATION P3 POINTCAP 0 0 0"},
                      extra);
    }
};

TEST_F(BuildingTest, FourRecordsOfNineFillTheSectorsAndAFifthIsTooMany)
{
    run({"SO BUILDHGT P1" + series_text(1, 9), "SO BUILDHGT P1" + series_text(10, 18),
         "SO BUILDHGT P1" + series_text(19, 27), "SO BUILDHGT P1" + series_text(28, 36)});
    EXPECT_EQ(s->sz.NSEC, 36);
    EXPECT_EQ(column(s->src.ADSBH, 1, 1, 36), series(1, 36));
    EXPECT_EQ(s->src.IWRK2(1, 1), 36);
    EXPECT_TRUE(message_ids().empty());

    // Sectors 37 to 39 do not exist, so each value gets its own E234 and none is stored. The
    // counter still moves on from 36 to 39, which is why it cannot serve as the number of filled
    // sectors.
    feed("SO BUILDHGT P1 37 38 39");
    EXPECT_EQ(message_ids(), (V{"E234 BUILDHGT", "E234 BUILDHGT", "E234 BUILDHGT"}));
    EXPECT_EQ(column(s->src.ADSBH, 1, 36, 36), series(36, 36));
    EXPECT_EQ(s->src.IWRK2(1, 1), 39);
}

TEST_F(BuildingTest, EachKeywordFillsItsOwnTableAndCounter)
{
    // The repeat form 36*0.0 fills a whole table from one field, while 35*2 stops one short and
    // leaves sector 36 at its initial 0.
    run({"SO BUILDWID P1 36*0.0", "SO BUILDLEN P1 35*2", "SO XBADJ    P1 -5 1", "SO YBADJ    P1 -6",
         "SO BUILDWID P3 -1"});
    const plumex::Sources& c = s->src;
    EXPECT_EQ(column(c.ADSBW, 1, 1, 36), std::vector<double>(36, 0.0));
    EXPECT_EQ(column(c.ADSBL, 1, 35, 36), (std::vector<double>{2, 0}));
    EXPECT_EQ(column(c.ADSXADJ, 1, 1, 2), (std::vector<double>{-5, 1}));
    EXPECT_EQ(column(c.ADSYADJ, 1, 1, 1), std::vector<double>{-6});
    // The width of -1 is stored in spite of its E209.
    EXPECT_EQ(column(c.ADSBW, 3, 1, 1), std::vector<double>{-1});
    EXPECT_EQ(column(c.ADSBH, 1, 1, 1), std::vector<double>{0});
    // Pairs of counter column and expected count for P1: BUILDHGT is 1, BUILDWID 2, BUILDLEN 11,
    // XBADJ 12 and YBADJ 13.
    struct Count { int column, n; } counts[] = {{1, 0}, {2, 36}, {11, 35}, {12, 2}, {13, 1}};
    for (const Count& k : counts) EXPECT_EQ(c.IWRK2(1, k.column), k.n) << "column " << k.column;
    // Negative offsets are plain values; a negative width is an error.
    EXPECT_EQ(message_ids(), V{"E209 BUILDWID"});
}

TEST_F(BuildingTest, OnlyPointSourcesTakeBuildingValues)
{
    // Naming the volume source alone gives W233, but a range passes over it silently, so two
    // records leave one message and source 2 keeps a count of 0.
    run({"SO BUILDHGT P2 10", "SO BUILDHGT P1-P3 20"});
    EXPECT_EQ(message_ids(), V{"W233 P2"});
    EXPECT_EQ(s->src.ADSBH(1, 1), 20.0);
    EXPECT_EQ(s->src.ADSBH(1, 2), 0.0);
    EXPECT_EQ(s->src.IWRK2(2, 1), 0);
    EXPECT_EQ(s->src.ADSBH(1, 3), 20.0);
}

TEST_F(BuildingTest, RecordsThatAreRefused)
{
    struct Case { const char* line; V ids; } cases[] = {
        {"SO BUILDHGT P9 1", {"E300 BUILDHGT"}},
        {"SO BUILDHGT P3-P1 1", {"E203 SRCRANGE"}},
        {"SO BUILDHGT P1", {"E201 BUILDHGT"}},
        {"SO BUILDHGT", {"E200 BUILDHGT"}},
        {"SO BUILDHGT P1 X", {"E208 BUILDHGT"}},
    };
    for (const auto& c : cases) {
        // Counters and messages add up within a state, so each case needs a new one.
        fresh();
        run({c.line});
        EXPECT_EQ(message_ids(), c.ids) << c.line;
        EXPECT_EQ(s->src.IWRK2(1, 1), 0) << c.line;
    }
}

TEST_F(BuildingTest, OffsetsWithoutBuildingTablesHaveNoSectors)
{
    // With no building table in the input NSEC stays 0, so even the first offset is past the last
    // sector. Both values are refused, yet counted.
    run({"SO XBADJ    P1 1 2"});
    EXPECT_EQ(s->sz.NSEC, 0);
    EXPECT_EQ(message_ids(), (V{"E234 XBADJ", "E234 XBADJ"}));
    EXPECT_EQ(s->src.IWRK2(1, 12), 2);
}

}  // namespace
