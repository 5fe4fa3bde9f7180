// The receptor networks of the RE pathway through whole setup passes: the
// receptors each network generates and their order, the ELEV and FLAG
// rows put in row order, the messages of the grouping, the secondary
// keywords and END.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tervue/program/phases.hpp"
#include "tests/tervue/fixture.hpp"

namespace {

using namespace tervue_test;

// What the setup pass left, taken where the input summary would be
// written (every run reaches it).
struct Left {
    std::vector<std::pair<double, double>> xy;  // receptors 1 .. IRXR
    std::vector<double> elev;                   // AZELEV 1 .. IRZE
    std::vector<double> flag;                   // AZFLAG 1 .. IRZF
    std::vector<double> directions;             // YCOORD of network 1
};
// One slot shared by every test here: take fills it during setup_of, and the test reads it
// afterwards. It describes the latest run alone, so check it before the next call of setup_of.
Left left;

// Runs in place of the summary phase while the state is still alive, and copies out plain vectors
// because run_text does not hand the state back to the test.
void take(tervue::State& s)
{
    // Clears the previous run's vectors first. Tests call setup_of several times, and without this
    // the receptors of one run would be appended to those of the last.
    left = {};
    const tervue::Networks& n = s.net;
    for (int k = 1; k <= n.IRXR; ++k) left.xy.emplace_back(s.rec.AXR(k), s.rec.AYR(k));
    // The height counts are kept apart from IRXR, as the number of values given on ELEV or FLAG
    // rows need not equal the number of receptors.
    for (int k = 1; k <= n.IRZE; ++k) left.elev.push_back(s.rec.AZELEV(k));
    for (int k = 1; k <= n.IRZF; ++k) left.flag.push_back(s.rec.AZFLAG(k));
    // Copies all IYM slots of network 1, used or not, so this vector can be longer than the list
    // of directions a test gave.
    for (int j = 1; j <= s.sz.IYM; ++j) left.directions.push_back(n.YCOORD(j, 1));
}

// The messages of the network routines as the summary lists them (fatal
// ones first), as "W220 P1".
std::vector<std::string> network_messages(const TervueRun& run)
{
    // Messages of routines outside this list are dropped, so an empty expected list means that
    // none of these routines reported, not that the run had no messages at all.
    static const std::vector<std::string> ROUTINES = {"REPOLR", "RECART", "POLORG", "POLDST",
                                                      "RADRNG", "GENPOL", "TERHGT", "FLGHGT",
                                                      "SETPOL", "SETCAR", "GENCAR", "XYPNTS"};
    std::vector<std::string> out;
    for (const Message& m : run.messages()) {
        for (const std::string& r : ROUTINES) {
            // The detail is padded on the left, so it is trimmed before comparing. The messages
            // keep the order of the summary, which is why a fatal one can precede a warning raised
            // earlier.
            if (m.routine() == r) out.push_back(m.id() + " " + std::string(common::triml(m.detail())));
        }
    }
    return out;
}

// A setup pass over the RE records re, with the CO records co.
TervueRun setup_of(const std::string& name, const std::string& re, const std::string& co = "")
{
    const auto dir = scratch_dir(name);
    // A copy of the phase table, so that exchanging inpsum affects this run alone.
    tervue::Phases ph = tervue::PHASES;
    ph.inpsum = take;
    // re and co are pasted in as whole records, so each non-empty one must end with a newline, or
    // its last record would run into the FINISHED that follows.
    const TervueRun run = run_text(dir,
                                   with_co("CO STARTING\n" + co + "CO FINISHED\nRE STARTING\n" + re +
                                           "RE FINISHED\nOU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n"),
                                   ph);
    return run;
}

// Compares number and order of the receptors. The ASSERT leaves this helper only, not the calling
// test, and keeps the loop from reading past the end of left.xy.
void expect_points(const std::vector<std::pair<double, double>>& want)
{
    ASSERT_EQ(left.xy.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        // A tolerance is needed because polar points come from sines and cosines: a distance of
        // 200 at 180 degrees need not give an x of exactly 0.
        EXPECT_NEAR(left.xy[k].first, want[k].first, 1e-9) << "receptor " << k + 1;
        EXPECT_NEAR(left.xy[k].second, want[k].second, 1e-9) << "receptor " << k + 1;
    }
}

using Msgs = std::vector<std::string>;

TEST(TervueNetworks, PolarReceptorsDirectionByDirection)
{
    // GDIR 4 90 90 gives four directions from 90 in steps of 90: 90, 180, 270, 360, clockwise from
    // north. At 90 the distances 100 and 200 give (100, 0) and (200, 0), at 180 (0, -100) and (0,
    // -200). The GDIR record has no id and goes to the open network.
    TervueRun run = setup_of("polar", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 DIST 100 200\n"
                                      "RE GRIDPOLR GDIR 4 90 90\nRE GRIDPOLR P1 END\n");
    EXPECT_EQ(network_messages(run), Msgs{"W220 P1"});
    expect_points({{100, 0}, {200, 0}, {0, -100}, {0, -200}, {-100, 0}, {-200, 0}, {0, 100}, {0, 200}});

    // An origin, and a later network without one lies about (0, 0) again.
    run = setup_of("polar_orig", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 1000 2000\n"
                                 "RE GRIDPOLR P1 DIST 100\nRE GRIDPOLR P1 DDIR 90\nRE GRIDPOLR P1 END\n"
                                 "RE GRIDPOLR P2 STA\nRE GRIDPOLR P2 DIST 100\nRE GRIDPOLR P2 DDIR 90\n"
                                 "RE GRIDPOLR P2 END\n");
    // The missing origin is noted for P2 alone, which shows that P1's ORIG is neither forgotten
    // nor carried over.
    EXPECT_EQ(network_messages(run), Msgs{"W220 P2"});
    expect_points({{1100, 2000}, {100, 0}});
}

TEST(TervueNetworks, DirectionsInRangeAndDuplicates)
{
    struct Case {
        std::string directions;
        std::vector<double> stored;
        Msgs messages;
    };
    // Directions are stored above 0 up to 360: 0 becomes 360 and 370 becomes 10. The repeat note
    // depends on the order: 0 then 360 gives W250, 360 then 0 gives none, though both store 360
    // twice. In the last case GDIR after DDIR is an error, yet its directions 0 and 90 replace the
    // stored 90 from the first slot on.
    const std::vector<Case> cases = {
        {"GDIR 2 0 90", {360, 90}, {}},
        {"DDIR 370 90", {10, 90}, {}},
        {"DDIR 0\nRE GRIDPOLR P1 DDIR 360", {360, 360}, {"W250 P1"}},
        {"DDIR 360\nRE GRIDPOLR P1 DDIR 0", {360, 360}, {}},
        {"DDIR 90\nRE GRIDPOLR P1 GDIR 2 0 90", {360, 90}, {"E180 P1"}},
    };
    for (const Case& c : cases) {
        // The first record of c.directions gets its prefix here; a case with a second record has
        // to spell out that record's own prefix.
        const TervueRun run = setup_of("dirs", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\n"
                                               "RE GRIDPOLR P1 DIST 100\nRE GRIDPOLR P1 " +
                                                   c.directions + "\nRE GRIDPOLR P1 END\n");
        EXPECT_EQ(network_messages(run), c.messages) << c.directions;
        // At least as many, not equal, because take copies the whole direction array; only the
        // leading slots are compared.
        ASSERT_GE(left.directions.size(), c.stored.size()) << c.directions;
        for (std::size_t j = 0; j < c.stored.size(); ++j) EXPECT_EQ(left.directions[j], c.stored[j]) << c.directions;
    }
}

TEST(TervueNetworks, ElevationRowsInRowOrder)
{
    const std::string co = "CO TERRHGTS PROVIDED\n";
    // Two distances by three directions make six receptors, so each of the three ELEV rows needs
    // two values. In the values, 31 stands for row 3, second distance.
    const std::string net = "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 100 200\n"
                            "RE GRIDPOLR P1 DDIR 90 180 270\n";
    // The same heights as rows given backwards, as rows labelled 10, 20, 30 instead of 1, 2, 3,
    // and with a repeat count. Labels matter by their rank, not by their value. The first row
    // lacks its prefix, which is added below.
    for (const std::string rows : {"3 30 31\nRE GRIDPOLR P1 ELEV 2 20 21\nRE GRIDPOLR P1 ELEV 1 10 11",
                                   "10 10 11\nRE GRIDPOLR P1 ELEV 20 20 21\nRE GRIDPOLR P1 ELEV 30 30 31",
                                   "1 10 11\nRE GRIDPOLR P1 ELEV 2 2*20\nRE GRIDPOLR P1 ELEV 3 30 31"}) {
        const TervueRun run = setup_of("rows", net + "RE GRIDPOLR P1 ELEV " + rows + "\nRE GRIDPOLR P1 END\n", co);
        EXPECT_EQ(network_messages(run), Msgs{}) << rows;
        // 2*20 stands for 20 20, so the second row of that variant reads 20, 20 instead of 20, 21.
        const std::vector<double> want = rows.find("2*20") != std::string::npos
                                             ? std::vector<double>{10, 11, 20, 20, 30, 31}
                                             : std::vector<double>{10, 11, 20, 21, 30, 31};
        EXPECT_EQ(left.elev, want) << rows;
        EXPECT_EQ(left.xy.size(), 6u);
    }
}

TEST(TervueNetworks, RowCountsAgainstTheOptions)
{
    const std::string net34 = "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 1 2 3\n"
                              "RE GRIDPOLR P1 GDIR 4 90 90\n";
    // PROVIDED, 3 distances by 4 directions and 11 values: generated, then E218.
    TervueRun run = setup_of("e218", net34 + "RE GRIDPOLR P1 ELEV 1 11*5\nRE GRIDPOLR P1 END\n",
                             "CO TERRHGTS PROVIDED\n");
    // 11 values against 3 x 4 = 12 receptors. The error comes after the network is generated, so
    // all 12 receptors are still there while the run's status reports failure.
    EXPECT_EQ(network_messages(run), Msgs{"E218 ELEV"});
    EXPECT_EQ(left.xy.size(), 12u);
    EXPECT_NE(run.status, 0);

    // PROVIDED, more values than NREC (12): counted, none stored past the
    // row store, E218 at END.
    run = setup_of("e218_many", net34 + "RE GRIDPOLR P1 ELEV 1 40*5\nRE GRIDPOLR P1 END\n",
                   "CO TERRHGTS PROVIDED\n");
    // The parentheses around Msgs are needed: the macro would otherwise split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(network_messages(run), (Msgs{"E219 12", "E218 ELEV"}));

    // EXTRACT with more values than NREC: W214, and E219 where the rows'
    // index passes NREC.
    run = setup_of("w214", net34 + "RE GRIDPOLR P1 ELEV 1 40*5\nRE GRIDPOLR P1 END\n");
    // The same 40 values as above without TERRHGTS PROVIDED: the mismatch with 12 receptors is no
    // longer an E218, only the warning that the ELEV rows do not suit the option.
    EXPECT_EQ(network_messages(run), (Msgs{"E219 12", "W214 P1"}));

    // PROVIDED without ELEV rows: W214; FLAG rows without FLAGPOLE: W215;
    // FLAGPOLE without FLAG rows: W216; FLAG rows too many: counted, E218.
    run = setup_of("w214p", net34 + "RE GRIDPOLR P1 FLAG 1 2.0\nRE GRIDPOLR P1 END\n", "CO TERRHGTS PROVIDED\n");
    // A single FLAG value for 12 receptors draws no E218 here, since without FLAGPOLE the rows are
    // merely warned about.
    EXPECT_EQ(network_messages(run), (Msgs{"W214 P1", "W215 P1"}));
    run = setup_of("w216", net34 + "RE GRIDPOLR P1 END\n", "CO FLAGPOLE 1.5\n");
    EXPECT_EQ(network_messages(run), Msgs{"W216 P1"});
    run = setup_of("flag218", net34 + "RE GRIDPOLR P1 FLAG 1 30*2.0\nRE GRIDPOLR P1 END\n", "CO FLAGPOLE 1.5\n");
    EXPECT_EQ(network_messages(run), (Msgs{"E219 12", "E218 FLAG"}));
}

TEST(TervueNetworks, GroupingOfRecords)
{
    struct Case {
        std::string name, records;
        Msgs messages;
    };
    // The lists show which part is missing at END: E221 distances, E222 directions, W220 the
    // origin. So the misspelt DISTANCE leads to all three, while the case before STA, whose DIST
    // is still taken, lacks E221. A record may leave out the id and then belongs to the open
    // network.
    const std::vector<Case> cases = {
        {"new id while open",
         "RE GRIDPOLR P1 STA\nRE GRIDPOLR P2 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR DIST 10\n"
         "RE GRIDPOLR DDIR 90\nRE GRIDPOLR END\n",
         {"E170 P1"}},
        {"bad secondary keyword", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 DISTANCE 10\nRE GRIDPOLR P1 END\n",
         {"E170 P1", "E221 P1", "E222 P1", "W220 P1"}},
        {"before STA", "RE GRIDPOLR P1 DIST 10\nRE GRIDPOLR P1 END\n",
         {"E200 STA", "E200 STA", "E200 STA", "E222 P1", "W220 P1"}},
        {"second ORIG", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 ORIG 5 5\n"
                        "RE GRIDPOLR P1 DIST 10\nRE GRIDPOLR P1 GDIR 1 90 1\nRE GRIDPOLR P1 END\n",
         {"E160 P1"}},
        {"unknown source", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG STACK1\nRE GRIDPOLR P1 DIST 10\n"
                           "RE GRIDPOLR P1 GDIR 1 90 1\nRE GRIDPOLR P1 END\n",
         {"E375 GRIDPOLR"}},
        {"negative GDIR count", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 10\n"
                                "RE GRIDPOLR P1 GDIR -2 90 1\nRE GRIDPOLR P1 END\n",
         {"E209 GDIR"}},
        {"RE STARTING inside a network", "RE GRIDPOLR P1 STA\nRE STARTING\nRE GRIDPOLR DIST 10\n"
                                         "RE GRIDPOLR P1 DDIR 10\nRE GRIDPOLR P1 END\n",
         {}},
        {"GDIR counts", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 10\n"
                        "RE GRIDPOLR P1 GDIR 1 90\nRE GRIDPOLR P1 GDIR 1 90 1 1\nRE GRIDPOLR P1 END\n",
         {"E201 GDIR", "E202 GDIR"}},
        {"same id twice",
         "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 10\nRE GRIDPOLR P1 DDIR 90\n"
         "RE GRIDPOLR P1 END\nRE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 10\n"
         "RE GRIDPOLR P1 DDIR 90\nRE GRIDPOLR P1 END\n",
         {"W252 P1"}},
    };
    for (const Case& c : cases) {
        const TervueRun run = setup_of("group", c.records);
        EXPECT_EQ(network_messages(run), c.messages) << c.name;
    }
    // Reads the last run of the loop, so the case with the same id twice must stay last in the
    // list. Each of its networks has one distance and one direction.
    EXPECT_EQ(left.xy.size(), 2u);  // both networks of the same id generated
}

TEST(TervueNetworks, CartesianReceptorsRowByRow)
{
    // XYINC takes start, count and step for x, then for y: x is 0, 100, 200 and y is 500, 550. The
    // x values run fastest, so a whole row is finished before y moves on.
    TervueRun run = setup_of("cart", "RE GRIDCART C1 STA\nRE GRIDCART C1 XYINC 0 3 100 500 2 50\nRE GRIDCART C1 END\n");
    EXPECT_EQ(network_messages(run), Msgs{});
    expect_points({{0, 500}, {100, 500}, {200, 500}, {0, 550}, {100, 550}, {200, 550}});

    // Counts that are not whole are rounded to the nearest: 2.4 gives 2 columns, and 2.5 gives 3
    // rows, a half going up and not to the even 2.
    run = setup_of("cart_round", "RE GRIDCART C1 STA\nRE GRIDCART C1 XYINC 0 2.4 100 500 2.5 50\n"
                                 "RE GRIDCART C1 END\n");
    expect_points({{0, 500}, {100, 500}, {0, 550}, {100, 550}, {0, 600}, {100, 600}});

    // Points in the order given, split over records; a repeated one noted
    // and kept.
    run = setup_of("cart_pnts", "RE GRIDCART C1 STA\nRE GRIDCART C1 XPNTS 300 100\nRE GRIDCART XPNTS 300\n"
                                "RE GRIDCART C1 YPNTS 7\nRE GRIDCART C1 END\n");
    EXPECT_EQ(network_messages(run), Msgs{"W250 C1"});
    expect_points({{300, 7}, {100, 7}, {300, 7}});
}

TEST(TervueNetworks, CartesianMessages)
{
    struct Case {
        std::string name, records, co;
        Msgs messages;
    };
    // STA and END are added around the records below. An XYINC with refused counts still counts as
    // given, so a following XPNTS draws E180 as well as the two E209. XYINC wants exactly six
    // numbers: five are E201, seven E202. Missing y points pass without a message unless heights
    // are PROVIDED.
    const std::vector<Case> cases = {
        {"XYINC then XPNTS", "RE GRIDCART C1 XYINC 0 3 100 500 2 50\nRE GRIDCART C1 XPNTS 5\n", "",
         {"E180 C1"}},
        {"XYINC counts", "RE GRIDCART C1 XYINC 0 3 100 500 2\nRE GRIDCART C1 XYINC 0 3 100 500 2 50 1\n", "",
         {"E201 XYINC", "E202 XYINC"}},
        {"no points", "", "", {"E212 C1"}},
        {"negative counts", "RE GRIDCART C1 XYINC 0 -3 100 500 -1 50\nRE GRIDCART C1 XPNTS 5\n", "",
         {"E209 XYINC", "E209 XYINC", "E180 C1"}},
        {"no y points, EXTRACT", "RE GRIDCART C1 XPNTS 5 6\n", "", {}},
        {"no y points, PROVIDED", "RE GRIDCART C1 XPNTS 5 6\n", "CO TERRHGTS PROVIDED\n", {"W214 C1"}},
        {"ELEV without values", "RE GRIDCART C1 XPNTS 5\nRE GRIDCART C1 YPNTS 5\nRE GRIDCART C1 ELEV\n"
                                "RE GRIDCART C1 ELEV 1\n",
         "", {"E223 ELEV", "E200 GRIDCART", "W214 C1"}},
    };
    for (const Case& c : cases) {
        const TervueRun run =
            setup_of("cartmsg", "RE GRIDCART C1 STA\n" + c.records + "RE GRIDCART C1 END\n", c.co);
        EXPECT_EQ(network_messages(run), c.messages) << c.name;
        // Chosen by the start of the case name, so renaming those two cases would drop this check
        // unnoticed. x points without y points make no receptors.
        if (c.name.starts_with("no y")) {
            EXPECT_TRUE(left.xy.empty());
        }
    }
}

// n values from step, step apart, each after a blank: " 10 20 30".
std::string values(int n, int step)
{
    std::string out;
    // The leading blank lets the result be joined straight to a keyword or row number; n = 0 gives
    // an empty string.
    for (int k = 1; k <= n; ++k) out.append(" ").append(std::to_string(k * step));
    return out;
}

// A record holds at most 38 parameters (40 fields): a list of points or a
// row one longer is E109 with the limit and the setup fails, where the
// points after the 38th parameter were dropped without a word (a row so
// cut no longer fits its receptors: E218 as well); a row that goes on over
// records of the same row is taken whole.
TEST(TervueNetworks, AListLongerThanARecordTakesIsRefused)
{
    struct Case {
        std::string name, records, co;
        Msgs messages;  // none: accepted
    };
    const std::string cart = "RE GRIDCART C1 STA\n";
    // With ny = 1 the points are (10, 5), (20, 5) and so on. The id and XPNTS use two of the 38
    // parameters, which leaves 36 points: 36 pass and 37 do not.
    const auto grid = [&](int nx, int ny) {
        return cart + "RE GRIDCART C1 XPNTS" + values(nx, 10) + "\nRE GRIDCART C1 YPNTS" + values(ny, 5) + "\n";
    };
    // Ends without a blank or newline, as values() brings the blank. The row number is a third
    // parameter before the heights, so one record holds 35 of them.
    const std::string row = "RE GRIDCART C1 ELEV 1";
    const std::string provided = "CO TERRHGTS PROVIDED\n";
    // A row of 36 heights is cut to 35 and so also misses its 36 receptors, hence E218 beside
    // E109. Split as 35 and 1 over two records of row 1, the same heights are accepted.
    const std::vector<Case> cases = {
        {"36 x points", grid(36, 1), "", {}},
        {"37 x points", grid(37, 1), "", {"E109 40"}},
        {"41 x points", grid(41, 1), "", {"E109 40"}},
        {"41 y points", grid(1, 41), "", {"E109 40"}},
        {"a row of 36 values", grid(36, 1) + row + values(36, 1) + "\n", provided, {"E109 40", "E218 ELEV"}},
        {"a row over two records", grid(36, 1) + row + values(35, 1) + "\n" + row + " 36\n", provided, {}},
        {"41 distances",
         "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST" + values(41, 100) +
             "\nRE GRIDPOLR P1 DDIR 90\n",
         "",
         {"E109 40"}},
    };
    for (const Case& c : cases) {
        // Each case leaves its network open; the END must name the id and keyword the case began
        // with.
        const std::string end = c.records.starts_with(cart) ? "RE GRIDCART C1 END\n" : "RE GRIDPOLR P1 END\n";
        const TervueRun run = setup_of("fields", c.records + end, c.co);
        std::vector<std::string> ids;
        // Takes the messages of all routines, not just the network ones, so the accepted cases
        // must be free of any message.
        for (const Message& m : run.messages()) ids.push_back(m.id() + " " + std::string(common::triml(m.detail())));
        EXPECT_EQ(ids, c.messages) << c.name;
        // Holds because every message expected in this list is an error; a case with only a
        // warning would break this equivalence.
        EXPECT_EQ(run.status != 0, !c.messages.empty()) << c.name;
        if (!c.messages.empty()) continue;
        // Both accepted cases are built from grid(36, 1), which is what the fixed 36 and the
        // formulas below rest on.
        ASSERT_EQ(left.xy.size(), 36u) << c.name;
        for (std::size_t k = 0; k < 36; ++k) EXPECT_EQ(left.xy[k], std::make_pair(10.0 * (k + 1), 5.0)) << c.name;
        if (!c.co.empty()) {
            ASSERT_EQ(left.elev.size(), 36u) << c.name;
            // The last height, 36, arrived on the second record, so this shows that it was joined
            // to the row in its place.
            for (std::size_t k = 0; k < 36; ++k) EXPECT_EQ(left.elev[k], k + 1.0) << c.name;
        }
    }
}

}  // namespace
