// RE GRIDPOLR and GRIDCART: the receptors a network generates at END, in
// their order, with their rows of elevations, hill heights and flagpole
// heights; the checks of the network records; and for every error-free
// network the receptors the pre-scan reserved.
#include <cmath>
#include <string>
#include <vector>

#include "re_fixture.hpp"

namespace {

using plumex_test::flat;
using plumex_test::Lines;
using plumex_test::Msgs;
using plumex_test::ReTest;

// The records of a network of the kind ("GRIDPOLR", "GRIDCART") and id:
// STA, the settings, END.
Lines network(const std::string& kind, const std::string& id, const Lines& settings)
{
    Lines out = {"RE " + kind + " " + id + " STA"};
    for (const std::string& l : settings) out.push_back("RE " + kind + " " + id + " " + l);
    out.push_back("RE " + kind + " " + id + " END");
    return out;
}

Lines pathway(const Lines& body)
{
    Lines out = {"RE STARTING"};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A network of its own for each case, under flat terrain: its messages
// and the receptors it generates.
struct NetworkCase {
    const char* name;
    Lines settings;
    Msgs messages;
    int generated;
};

class NetworkTest : public ReTest {
protected:
    void check(const std::string& kind, const std::string& id, const std::vector<NetworkCase>& cases)
    {
        for (const NetworkCase& c : cases) {
            fresh();
            run(pathway(network(kind, id, c.settings)), flat);
            EXPECT_EQ(message_ids(), c.messages) << c.name;
            EXPECT_EQ(setup().IRXR, c.generated) << c.name;
        }
    }
};

// ---------------------------------------------------------------- polar

TEST_F(ReTest, PolarNetworkGoesDirectionByDirectionAboutTheOrigin)
{
    run(pathway(network("GRIDPOLR", "P1", {"DIST 100 500", "GDIR 36 10 10"})));
    EXPECT_EQ(message_ids(), (Msgs{"W220 P1", "W214 P1"}));
    ASSERT_EQ(setup().IRXR, 72);
    expect_reserved_exactly();
    struct Point {
        int m;
        double x, y;
    } points[] = {
        {1, 17.364817766693033, 98.4807753012208},   // 10 degrees, 100 m
        {2, 86.82408883346517, 492.403876506104},    // 10 degrees, 500 m
        {17, 100.0, 0.0},                            // 90 degrees, 100 m
        {72, 0.0, 500.0},                            // 360 degrees, 500 m
    };
    for (const Point& p : points) {
        EXPECT_NEAR(rec().AXR(p.m), p.x, 1e-9) << p.m;
        EXPECT_NEAR(rec().AYR(p.m), p.y, 1e-9) << p.m;
    }
    for (int m = 1; m <= 72; ++m) {
        EXPECT_EQ(rec().NETID(m), "P1") << m;
        EXPECT_EQ(rec().RECTYP(m), "GP") << m;
    }
    EXPECT_EQ(rec().NTID(1), "P1");
    EXPECT_EQ(rec().NTTYP(1), "GRIDPOLR");
    EXPECT_EQ(rec().NETSTA(1), 1);
    EXPECT_EQ(rec().NETEND(1), 72);
    EXPECT_EQ(rec().NUMXPT(1), 2);
    EXPECT_EQ(rec().NUMYPT(1), 36);
    EXPECT_EQ(rec().XORIG(1), 0.0);
    // The first receptor definition is a polar network.
    EXPECT_EQ(rec().ITAB, 1);
    EXPECT_EQ(rec().NXQRN, 2);
    EXPECT_EQ(rec().NYQRN, 36);
}

TEST_F(ReTest, PolarDirectionsAreBroughtIntoRange)
{
    struct Case {
        std::string setting;
        std::vector<double> directions;
        Msgs messages;
    } cases[] = {
        {"GDIR 4 350 30", {350, 20, 50, 80}, {}},
        {"DDIR 0 -90", {360, 270}, {}},
        {"DDIR 360 0", {360, 360}, {"W250 P1"}},
        {"DDIR 720 45", {360, 45}, {}},
    };
    for (const Case& c : cases) {
        fresh();
        run(pathway(network("GRIDPOLR", "P1", {"ORIG 0 0", "DIST 100", c.setting})), flat);
        EXPECT_EQ(message_ids(), c.messages) << c.setting;
        ASSERT_EQ(rec().NUMYPT(1), static_cast<int>(c.directions.size())) << c.setting;
        for (std::size_t k = 0; k < c.directions.size(); ++k) {
            EXPECT_EQ(rec().YCOORD(static_cast<long long>(k) + 1, 1), c.directions[k]) << c.setting;
        }
        expect_reserved_exactly();
    }
}

TEST_F(ReTest, PolarOriginIsAPointOrTheLocationOfASource)
{
    const Lines source = {"SO STARTING", "SO LOCATION STACK1 POINT 1000 2000 0", "SO LOCATION 500 POINT 7 7 0"};
    run(pathway(network("GRIDPOLR", "P1", {"ORIG STACK1", "DIST 100", "DDIR 90"})), flat, source);
    EXPECT_EQ(message_ids(), Msgs{});
    EXPECT_NEAR(rec().AXR(1), 1100.0, 1e-9);
    EXPECT_NEAR(rec().AYR(1), 2000.0, 1e-9);
    EXPECT_EQ(rec().XORIG(1), 1000.0);
    EXPECT_EQ(rec().YORIG(1), 2000.0);

    // One value is always a source id, also when it reads as a number.
    fresh();
    run(pathway(network("GRIDPOLR", "P1", {"ORIG 500", "DIST 100", "DDIR 90"})), flat, source);
    EXPECT_EQ(message_ids(), Msgs{});
    EXPECT_NEAR(rec().AXR(1), 107.0, 1e-9);

    fresh();
    run(pathway(network("GRIDPOLR", "P1", {"ORIG 30 -40", "DIST 100", "DDIR 180"})), flat);
    EXPECT_NEAR(rec().AXR(1), 30.0, 1e-9);
    EXPECT_NEAR(rec().AYR(1), -140.0, 1e-9);

    // An undefined source: the network is not generated.
    fresh();
    run(pathway(network("GRIDPOLR", "P1", {"ORIG STACK9", "DIST 100", "DDIR 90"})), flat, source);
    EXPECT_EQ(message_ids(), Msgs{"E300 GRIDPOLR"});
    EXPECT_EQ(setup().IRXR, 0);
    EXPECT_TRUE(rec().NTID(1).blank());
}

TEST_F(ReTest, RowsArePlacedInRowOrder)
{
    // Two distances and three directions; rows 3, 1, 2 and a repeat prefix.
    run(pathway(network("GRIDPOLR", "P1",
                        {"ORIG 0 0", "DIST 100 200", "DDIR 90 180 270", "ELEV 3 30 31", "ELEV 1 10 11",
                         "ELEV 2 2*20", "HILL 2 200 201", "HILL 1 100 101", "HILL 3 300 301"})));
    EXPECT_EQ(message_ids(), Msgs{});
    const double elevation[] = {10, 11, 20, 20, 30, 31};
    const double hill[] = {100, 101, 200, 201, 300, 301};
    for (int m = 1; m <= 6; ++m) {
        EXPECT_EQ(rec().AZELEV(m), elevation[m - 1]) << m;
        EXPECT_EQ(rec().AZHILL(m), hill[m - 1]) << m;
    }
    EXPECT_EQ(setup().IRZE, 6);
    EXPECT_EQ(setup().IRZH, 6);
    expect_reserved_exactly();
}

TEST_F(ReTest, ARowGivenInPiecesKeepsItsValuesInOrder)
{
    // Row 1 is given before and after row 2; rows of 10, 20, 30 work as 1, 2, 3.
    run(pathway(network("GRIDCART", "C1",
                        {"XPNTS 0 10 20", "YPNTS 0 10", "ELEV 10 1", "ELEV 20 4 5 6", "ELEV 10 2 3",
                         "HILL 10 3*0", "HILL 20 3*0"})));
    EXPECT_EQ(message_ids(), Msgs{});
    for (int m = 1; m <= 6; ++m) EXPECT_EQ(rec().AZELEV(m), m) << m;
}

TEST_F(ReTest, ShortRowIsReportedAndTheNetworkStillGenerated)
{
    run(pathway(network("GRIDPOLR", "P1",
                        {"ORIG 0 0", "DIST 100 200", "DDIR 90 180", "ELEV 1 1 2", "ELEV 2 3", "HILL 1 4*0"})));
    EXPECT_EQ(message_ids(), Msgs{"E218 ELEV"});
    EXPECT_EQ(setup().IRXR, 4);
    EXPECT_EQ(rec().AZELEV(3), 3.0);
    EXPECT_EQ(rec().NETEND(1), 4);
}

TEST_F(ReTest, RowsAgainstTheTerrainAndFlagpoleOptions)
{
    const Lines body = network("GRIDPOLR", "P1", {"ORIG 0 0", "DIST 100", "DDIR 90", "ELEV 1 50", "FLAG 1 9"});
    // Flat terrain ignores the elevations; without CO FLAGPOLE the flagpole
    // heights are 0 after FINISHED.
    Lines records = pathway(body);
    records.push_back("RE FINISHED");
    run(records, flat);
    EXPECT_EQ(message_ids(), (Msgs{"W213 P1", "W215 P1"}));
    EXPECT_EQ(rec().AZFLAG(1), 0.0);
    EXPECT_EQ(setup().IRZE, 1);

    // Elevated terrain without HILL rows: defaults used, and the hill
    // heights are one row short.
    fresh();
    run(pathway(body), plumex_test::flagpole);
    EXPECT_EQ(message_ids(), (Msgs{"W214 P1", "E218 ZHILL"}));
    EXPECT_EQ(rec().AZFLAG(1), 9.0);
    EXPECT_EQ(rec().AZELEV(1), 50.0);

    // With CO FLAGPOLE and no FLAG rows the default height stays.
    fresh();
    run(pathway(network("GRIDPOLR", "P1", {"ORIG 0 0", "DIST 100", "DDIR 90"})), plumex_test::flat_flagpole);
    EXPECT_EQ(message_ids(), Msgs{"W216 P1"});
    EXPECT_EQ(rec().AZFLAG(1), 1.5);
}

TEST_F(NetworkTest, PolarRecordErrors)
{
    // A record is counted even when its handler finds an error, so it
    // draws no message about a missing setting.
    check("GRIDPOLR", "P1", {
        // Conflicts are reported, and the network goes on.
        {"second ORIG", {"ORIG 0 0", "ORIG 1 1", "DIST 1", "DDIR 9"}, {"E160 P1"}, 1},
        {"GDIR after DDIR", {"ORIG 0 0", "DIST 1", "DDIR 9", "GDIR 2 10 10"}, {"E180 P1"}, 2},
        {"no DIST", {"ORIG 0 0", "DDIR 9"}, {"E221 P1"}, 0},
        {"no direction", {"ORIG 0 0", "DIST 1"}, {"E221 P1"}, 0},
        {"GDIR of two values", {"ORIG 0 0", "DIST 1", "GDIR 2 10"}, {"E201 GDIR"}, 0},
        {"GDIR of four values", {"ORIG 0 0", "DIST 1", "GDIR 2 10 10 1"}, {"E202 GDIR"}, 0},
        {"ORIG of three values", {"ORIG 0 0 0", "DIST 1", "DDIR 9"}, {"E202 ORIG"}, 0},
        {"DIST without values", {"ORIG 0 0", "DIST", "DDIR 9"}, {"E200 GRIDPOLR"}, 0},
        {"repeat prefix on a distance", {"ORIG 0 0", "DIST 2*100", "DDIR 9"}, {"E208 GRIDPOLR"}, 0},
        {"ELEV without row", {"ORIG 0 0", "DIST 1", "DDIR 9", "ELEV"}, {"E223 ELEV", "W213 P1"}, 0},
        {"ELEV of a row number only", {"ORIG 0 0", "DIST 1", "DDIR 9", "ELEV 1"}, {"E200 GRIDPOLR", "W213 P1"}, 0},
        {"unknown secondary keyword", {"ORIG 0 0", "DIST 1", "DDIR 9", "RING 5"}, {"E170 P1"}, 0},
        {"duplicate distance", {"ORIG 0 0", "DIST 1 1", "DDIR 9"}, {"W250 P1"}, 2},
        {"GDIR of no direction", {"ORIG 0 0", "DIST 1", "GDIR 0 10 10"}, {}, 0},
    });
}

TEST_F(ReTest, NetworkIdsAcrossRecords)
{
    // A new id while a network is open, with the open network's id.
    run(pathway({"RE GRIDPOLR P1 STA", "RE GRIDPOLR P1 DIST 100", "RE GRIDPOLR P2 DDIR 90", "RE GRIDPOLR P1 DDIR 90",
                 "RE GRIDPOLR P1 END"}),
        flat);
    EXPECT_EQ(message_ids(), (Msgs{"E170 P1", "W220 P1"}));
    EXPECT_EQ(setup().IRXR, 0);

    // The id may be left out after the first record; a second network of
    // the same id is generated after W252.
    fresh();
    Lines records = pathway({"RE GRIDPOLR P1 STA", "RE GRIDPOLR DIST 100", "RE GRIDPOLR DDIR 90", "RE GRIDPOLR END"});
    for (const std::string& l : network("GRIDPOLR", "P1", {"ORIG 0 0", "DIST 100", "DDIR 180"})) records.push_back(l);
    run(records, flat);
    EXPECT_EQ(message_ids(), (Msgs{"W220 P1", "W252 P1"}));
    EXPECT_EQ(setup().IRXR, 2);
    EXPECT_EQ(rec().NETSTA(2), 2);
    expect_reserved_exactly();

    // END without STA, and a network record outside STA and END.
    fresh();
    run(pathway({"RE GRIDPOLR P1 ORIG 0 0", "RE GRIDPOLR END"}), flat);
    EXPECT_EQ(message_ids(), (Msgs{"E200 STA", "E200 STA", "E221 P1", "E221 P1"}));
    EXPECT_EQ(setup().IRXR, 0);

    fresh();
    run(pathway({"RE GRIDPOLR"}));
    EXPECT_EQ(message_ids(), Msgs{"E200 GRIDPOLR"});
}

TEST_F(ReTest, MoreNetworksThanThePrescanCountedAreRefused)
{
    // Sized for one network of one receptor.
    size("RE STARTING\n");
    flat(*s);
    feed(pathway(network("GRIDPOLR", "P1", {"DIST 100", "DDIR 90"})));
    // The second network has no place in the tables: its records change
    // nothing, those that leave out its id included.
    feed({"RE GRIDPOLR P2 STA", "RE GRIDPOLR DIST 100", "RE GRIDPOLR END"});
    EXPECT_EQ(message_ids(), (Msgs{"W220 P1", "E290 NNET=      1", "E200 STA", "E200 STA", "W220 P1"}));
    EXPECT_EQ(setup().IRXR, 1);
    EXPECT_EQ(rec().XCOORD(1, 1), 100.0);
}

TEST_F(ReTest, CountsOfZeroOrBelowGenerateNothing)
{
    // A count of 0 is no point and no message; one below 0 is an error.
    const struct {
        const char* points;
        Msgs messages;
    } cases[] = {{"GDIR 0 10 10", {}}, {"GDIR -2 10 10", {"E209 GDIR"}}, {"GDIR -0.6 10 10", {"E209 GDIR"}}};
    for (const auto& c : cases) {
        fresh();
        Lines records = pathway({"RE DISCCART 1 1"});
        for (const std::string& l : network("GRIDPOLR", "P1", {"ORIG 0 0", "DIST 100", c.points})) records.push_back(l);
        run(records, flat);
        EXPECT_EQ(message_ids(), c.messages) << c.points;
        EXPECT_EQ(setup().IRXR, 1) << c.points;
        EXPECT_EQ(rec().NETSTA(1), 0) << c.points;
        expect_reserved_exactly();
    }
    fresh();
    run(pathway(network("GRIDCART", "C1", {"XYINC 0 -5 10 0 3 10"})), flat);
    EXPECT_EQ(message_ids(), Msgs{"E209 XYINC"});
    EXPECT_EQ(setup().IRXR, 0);
    EXPECT_EQ(rec().NUMXPT(1), 0);
}

TEST_F(ReTest, PointsAfterACountBelowZeroStayInsideTheArrays)
{
    // Points added after a negative count start at the first slot; the
    // network is in error and generates nothing (under the sanitizers a
    // write below the arrays aborts).
    const struct {
        const char* kind;
        Lines settings;
        Msgs messages;
    } cases[] = {
        {"GRIDCART", {"XYINC 0 -5 2 0 1 1", "XPNTS 1"}, {"E209 XYINC", "E180 C1"}},
        {"GRIDCART", {"XYINC 0 -3 2 0 -3 1", "YPNTS 1"}, {"E209 XYINC", "E180 C1"}},
        {"GRIDPOLR", {"ORIG 0 0", "DIST 100", "GDIR -3 10 10", "DDIR 10"}, {"E209 GDIR", "E180 C1"}},
    };
    for (const auto& c : cases) {
        fresh();
        run(pathway(network(c.kind, "C1", c.settings)), flat);
        EXPECT_EQ(message_ids(), c.messages) << c.settings[0];
        EXPECT_EQ(setup().IRXR, 0) << c.settings[0];
    }
}

TEST_F(ReTest, RepeatedStartingInsideAnOpenNetwork)
{
    // STARTING clears the network index of the open network: its records
    // only set the error flag until a network starts again.
    run(pathway({"RE GRIDPOLR P1 STA", "RE GRIDPOLR P1 DIST 100", "RE STARTING", "RE GRIDPOLR P1 DDIR 90",
                 "RE GRIDPOLR P1 STA", "RE GRIDPOLR P1 END", "RE GRIDPOLR P2 STA", "RE GRIDPOLR P2 DIST 50",
                 "RE GRIDPOLR P2 DDIR 90", "RE GRIDPOLR P2 END"}),
        flat);
    EXPECT_EQ(message_ids(), (Msgs{"E135 STARTING", "E200 STA", "W220 P1", "W220 P2"}));
    EXPECT_EQ(setup().IRXR, 1);
    EXPECT_NEAR(rec().AXR(1), 50.0, 1e-9);
}

// ---------------------------------------------------------------- Cartesian

TEST_F(ReTest, CartesianNetworkGoesRowByRowFromWestToEast)
{
    run(pathway(network("GRIDCART", "C1", {"XYINC -1000 5 500 -1000 3 1000"})), flat);
    EXPECT_EQ(message_ids(), Msgs{});
    ASSERT_EQ(setup().IRXR, 15);
    expect_reserved_exactly();
    for (int m = 1; m <= 15; ++m) {
        EXPECT_EQ(rec().AXR(m), -1000.0 + 500.0 * ((m - 1) % 5)) << m;
        EXPECT_EQ(rec().AYR(m), -1000.0 + 1000.0 * ((m - 1) / 5)) << m;
        EXPECT_EQ(rec().RECTYP(m), "GC") << m;
        EXPECT_EQ(rec().NETID(m), "C1") << m;
    }
    EXPECT_EQ(rec().NTTYP(1), "GRIDCART");
    EXPECT_EQ(rec().NUMXPT(1), 5);
    EXPECT_EQ(rec().NUMYPT(1), 3);
    EXPECT_EQ(rec().ITAB, 2);
}

TEST_F(ReTest, CartesianPointsAndRows)
{
    // Rows 3, 1, 2 of two x points each.
    run(pathway(network("GRIDCART", "C1",
                        {"XYINC 0 2 10 0 3 10", "ELEV 3 5 6", "ELEV 1 1 2", "ELEV 2 3 4", "HILL 1 6*0"})));
    EXPECT_EQ(message_ids(), Msgs{});
    for (int m = 1; m <= 6; ++m) EXPECT_EQ(rec().AZELEV(m), m) << m;
    expect_reserved_exactly();

    // Points appended over records, a repeated x counted with W250; a count
    // of 2.5 gives 3 points.
    fresh();
    run(pathway(network("GRIDCART", "C1", {"XPNTS 0 10", "XPNTS 10 30", "YPNTS 5"})), flat);
    EXPECT_EQ(message_ids(), Msgs{"W250 C1"});
    EXPECT_EQ(setup().IRXR, 4);
    EXPECT_EQ(rec().AXR(4), 30.0);
    EXPECT_EQ(rec().AYR(4), 5.0);
    expect_reserved_exactly();

    fresh();
    run(pathway(network("GRIDCART", "C1", {"XYINC 0 2.5 10 0 1 10"})), flat);
    EXPECT_EQ(setup().IRXR, 3);
    expect_reserved_exactly();

    // A discrete receptor before the network: the layout code is 0.
    fresh();
    Lines records = pathway({"RE DISCCART 1 1"});
    for (const std::string& l : network("GRIDCART", "C1", {"XYINC 0 2 10 0 2 10"})) records.push_back(l);
    run(records, flat);
    EXPECT_EQ(rec().NETSTA(1), 2);
    EXPECT_EQ(rec().ITAB, 0);
    EXPECT_TRUE(rec().NETID(1).blank());
    expect_reserved_exactly();
}

TEST_F(NetworkTest, CartesianRecordErrors)
{
    check("GRIDCART", "C1", {
        {"END without points", {}, {"E212 C1"}, 0},
        {"XPNTS without YPNTS", {"XPNTS 1 2"}, {}, 0},
        {"XYINC after XPNTS", {"XPNTS 1 2", "XYINC 0 2 10 0 2 10"}, {"E180 C1"}, 4},
        {"XPNTS after XYINC", {"XYINC 0 2 10 0 2 10", "YPNTS 5"}, {"E180 C1"}, 6},
        {"XYINC of five values", {"XYINC 0 2 10 0 2"}, {"E201 XYINC"}, 0},
        {"XYINC of seven values", {"XYINC 0 2 10 0 2 10 1"}, {"E202 XYINC"}, 0},
        {"XYINC unreadable", {"XYINC 0 2 10 0 X 10"}, {"E208 GRIDCART"}, 0},
        // Under flat terrain the rows are not counted.
        {"ELEV rows under flat terrain", {"XYINC 0 2 10 0 2 10", "ELEV 1 1 2", "ELEV 2 3"}, {"W213 C1"}, 4},
    });
    // A new id while a network is open.
    fresh();
    run(pathway({"RE GRIDCART C1 STA", "RE GRIDCART C2 STA"}), flat);
    EXPECT_EQ(message_ids(), Msgs{"E170 C1"});
}

}  // namespace
