// The RE pathway: dispatcher rules, the single receptors and the options
// that decide their optional values, the checks and conversions at
// FINISHED, and the buoyant-line footprint.
#include <cmath>
#include <string>
#include <vector>

#include "re_fixture.hpp"

namespace {

using plumex_test::flagpole;
using plumex_test::flat;
using plumex_test::flat_flagpole;
using plumex_test::Lines;
using plumex_test::Msgs;
using plumex_test::ReTest;

// The discrete polar receptors below name S1 as their origin, so it must be fed before the RE
// records. run() does that with its third argument.
const Lines SOURCE = {"SO STARTING", "SO LOCATION S1 POINT 100 200 0"};

// Each case starts from a fresh state and compares the whole message list in order, so an extra
// message fails as well as a lacking one. FINISHED without STARTING draws E130 and still goes
// through the completion check, which adds E185 because there is no receptor.
TEST_F(ReTest, DispatcherRulesAndCompletion)
{
    // The DISCCART records spell out zeros for elevation and hill height. Left out under the
    // default elevated terrain they would draw W228 and blur the rule under test.
    struct Case {
        Lines records;
        Msgs messages;
    } cases[] = {
        {{"RE STARTING", "RE FINISHED"}, {"E185 NUMREC=0"}},
        {{"RE FINISHED"}, {"E130 STARTING", "E185 NUMREC=0"}},
        {{"RE STARTING", "RE STARTING", "RE DISCCART 0 0 0 0", "RE FINISHED", "RE FINISHED"},
         {"E135 STARTING", "E135 FINISHED"}},
        {{"RE STARTING", "RE TITLEONE x"}, {"E110 TITLEONE"}},
        {{"RE STARTING", "RE DISCCART 0 0 0 0", "RE ELEVUNIT FEET"}, {"E152 RE"}},
        {{"RE STARTING", "RE ELEVUNIT FEET", "RE ELEVUNIT FEET"}, {"E135 ELEVUNIT"}},
        {{"RE STARTING", "RE ELEVUNIT"}, {"E200 ElevUnit"}},
        {{"RE STARTING", "RE ELEVUNIT MILES"}, {"E203 RE_ELEV"}},
        {{"RE STARTING", "RE ELEVUNIT FEET METERS"}, {"E202 ELEVUNIT"}},
        // A network still open at FINISHED.
        {{"RE STARTING", "RE GRIDCART C1 STA", "RE FINISHED"}, {"E175 C1", "E185 NUMREC=0"}},
    };
    for (const Case& c : cases) {
        fresh();
        run(c.records);
        EXPECT_EQ(message_ids(), c.messages) << c.records.back();
    }
    // E152 leaves the unit at metres; the dispatcher's messages carry its name.
    fresh();
    run({"RE STARTING", "RE DISCCART 0 0 0 0", "RE ELEVUNIT FEET"});
    EXPECT_EQ(rec().REELEV, "METERS");
    EXPECT_EQ(message_records().at(0).module, "RECARD");
}

TEST_F(ReTest, EvalcartUnderPsdcreditIsCountedButAddsNoReceptor)
{
    // run() takes a plain function pointer, so the lambda cannot capture. It is called after the
    // state is sized and before the first record is fed, which is when an option can still affect
    // the records.
    run({"RE STARTING", "RE EVALCART 1 2 0 0 0 A1"}, [](plumex::State& x) { x.opt.PSDCREDIT = true; });
    EXPECT_EQ(message_ids(), Msgs{"E147 EVALCART"});
    // The keyword counter rises although the record is refused with E147, while the receptor count
    // stays at 0.
    EXPECT_EQ(s->kw.IRSTAT[7], 1);
    EXPECT_EQ(setup().IRXR, 0);
}

TEST_F(ReTest, FeetAreConvertedAtFinishedWhereverTheReceptorsCameFrom)
{
    // The file has to exist before run(), since the pre-scan must count its receptor too: one
    // DISCCART, two grid points, one included, one EVALCART and one last DISCCART make the 6
    // checked at the end.
    plumex_test::write_file(dir / "more.rec", "RE DISCCART 5 5 1000 2000 3\n");
    run({"RE STARTING", "RE ELEVUNIT FEET", "RE DISCCART 0 0 100 200", "RE GRIDCART C1 STA",
         "RE GRIDCART C1 XPNTS 0 10", "RE GRIDCART C1 YPNTS 0", "RE GRIDCART C1 ELEV 1 10 20",
         "RE GRIDCART C1 HILL 1 30 40", "RE GRIDCART C1 END", "RE INCLUDED more.rec",
         "RE EVALCART 1 1 50 60 7 ARC1", "RE DISCCART 0 0 -9999 0 2", "RE FINISHED"},
        [](plumex::State& x) {
            // The default height fills the receptor array, so it can only be set once that array
            // has its size.
            flagpole(x);
            // The RE pathway is open, as the setup pass has it when it reads
            // the INCLUDED record.
            x.rs.ISTART = true;
            x.rs.IFINIS = false;
        });
    // W228 comes from the first DISCCART, which gives no flagpole height, and W216 from the
    // network without FLAG rows. E259 carries the number of the receptor with the elevation -9999.
    EXPECT_EQ(message_ids(), (Msgs{"W228 DISCCART", "W216 C1", "E259 6"}));
    // The loop below reads slots 1 to 6, so a wrong count has to stop the test here.
    ASSERT_EQ(rec().NUMREC, 6);
    // Flagpole heights are metres already; a missing elevation stays as it is.
    const double elevation[] = {30.48, 3.048, 6.096, 304.8, 15.24, -9999.0};
    // Values are in receptor order with a foot as 0.3048 m: the included receptor, number 4, has
    // hill height 2000 ft, which gives 609.6 m.
    const double hill[] = {60.96, 9.144, 12.192, 609.6, 18.288, 0.0};
    const double flag[] = {1.5, 1.5, 1.5, 3.0, 7.0, 2.0};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(rec().AZELEV(i), elevation[i - 1], 1e-9) << i;
        EXPECT_NEAR(rec().AZHILL(i), hill[i - 1], 1e-9) << i;
        EXPECT_EQ(rec().AZFLAG(i), flag[i - 1]) << i;
    }
    expect_reserved_exactly();
}

TEST_F(ReTest, WithoutFlagpoleEveryFlagpoleHeightIsZeroAfterFinished)
{
    // The 7 is the flagpole height, the value before the arc id. It is dropped without any
    // message, unlike the surplus height of a DISCCART, which draws W229.
    run({"RE STARTING", "RE EVALCART 1 2 0 0 7 A1", "RE FINISHED"});
    EXPECT_EQ(message_ids(), Msgs{});
    EXPECT_EQ(rec().AZFLAG(1), 0.0);
}

// What an optional value means depends on the options and on how many there are. Under elevated
// terrain they are elevation, hill height and flagpole height in that order. Under flat terrain
// with CO FLAGPOLE a single one is the flagpole height, so "1 2 10" gives 10; with two, both are
// ignored and the default 1.5 stays; with three, the last is the flagpole height, so "10 20 5"
// gives 5 with W229.
TEST_F(ReTest, OptionalValuesTakenUnderTheTerrainAndFlagpoleOptions)
{
    using Set = void (*)(plumex::State&);
    // A null option setter makes run() keep the defaults, which are elevated terrain and no
    // flagpole heights.
    const Set elevated = nullptr;
    struct Case {
        Set options;
        std::string record;
        Msgs messages;
        double elevation, hill, flag;
    } cases[] = {
        {flagpole, "RE DISCCART 1 2", {"W228 DISCCART"}, 0, 0, 1.5},
        {flagpole, "RE DISCCART 1 2 10", {"W228 DISCCART"}, 10, 0, 1.5},
        {flagpole, "RE DISCCART 1 2 10 20", {"W228 DISCCART"}, 10, 20, 1.5},
        {flagpole, "RE DISCCART 1 2 10 20 5", {}, 10, 20, 5},
        {elevated, "RE DISCCART 1 2", {"W228 DISCCART"}, 0, 0, 0},
        {elevated, "RE DISCCART 1 2 10", {"W228 DISCCART"}, 10, 0, 0},
        {elevated, "RE DISCCART 1 2 10 20", {}, 10, 20, 0},
        {elevated, "RE DISCCART 1 2 10 20 5", {"W229 DISCCART"}, 10, 20, 0},
        {elevated, "RE DISCPOLR S1 1 2 10 20 5", {"W229 ZFLAG"}, 10, 20, 0},
        {flat_flagpole, "RE DISCCART 1 2", {}, 0, 0, 1.5},
        {flat_flagpole, "RE DISCCART 1 2 10", {}, 0, 0, 10},
        {flat_flagpole, "RE DISCCART 1 2 10 20", {"W229 DISCCART"}, 0, 0, 1.5},
        {flat_flagpole, "RE DISCCART 1 2 10 20 5", {"W229 DISCCART"}, 0, 0, 5},
        {flat, "RE DISCCART 1 2", {}, 0, 0, 0},
        {flat, "RE DISCCART 1 2 10", {"W229 DISCCART"}, 0, 0, 0},
        {flat, "RE DISCPOLR S1 1 2 10 20 5", {"W229 DISCPOLR"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fresh();
        run({"RE STARTING", c.record}, c.options, SOURCE);
        EXPECT_EQ(message_ids(), c.messages) << c.record;
        ASSERT_EQ(setup().IRXR, 1) << c.record;
        EXPECT_EQ(rec().AZELEV(1), c.elevation) << c.record;
        EXPECT_EQ(rec().AZHILL(1), c.hill) << c.record;
        EXPECT_EQ(rec().AZFLAG(1), c.flag) << c.record;
        // The elevation and flagpole counters advance with the receptor even when the record
        // leaves those values out or the options ignore them.
        EXPECT_EQ(setup().IRZE, 1) << c.record;
        EXPECT_EQ(setup().IRZF, 1) << c.record;
    }
}

// A wrong number of values or an overlong source id rejects the record, whereas an unreadable
// number only draws E208 and the receptor is still added. DISCCART takes 2 to 5 values, DISCPOLR 3
// to 6 and EVALCART 6 or 7. The E230 message shows the first 12 characters of the id.
TEST_F(ReTest, RecordShapeAndNumberErrorsOfSingleReceptors)
{
    struct Case {
        std::string record;
        Msgs messages;
        int added;
    } cases[] = {
        {"RE DISCCART 1", {"E200 DISCCART"}, 0},
        {"RE DISCCART 1 2 3 4 5 6", {"E202 DISCCART"}, 0},
        // A value that is no plain number is not stored; the receptor is added.
        {"RE DISCCART 1 2*5 0 0", {"E208 DISCCART"}, 1},
        {"RE DISCPOLR S1 100", {"E200 DISCPOLR"}, 0},
        {"RE DISCPOLR S1 1 2 3 4 5 6", {"E202 DISCPOLR"}, 0},
        {"RE DISCPOLR S1234567890123 100 90 0 0", {"E230 S12345678901"}, 0},
        {"RE EVALCART 1 2 3 4 5", {"E201 EVALCART"}, 0},
        {"RE EVALCART", {"E201 EVALCART"}, 0},
        {"RE EVALCART 1 2 3 4 5 A1 NAME X", {"E202 EVALCART"}, 0},
        {"RE EVALCART 1 2 x 4 5 A1", {"E208 EVALCART"}, 1},
    };
    for (const Case& c : cases) {
        fresh();
        run({"RE STARTING", c.record}, nullptr, SOURCE);
        EXPECT_EQ(message_ids(), c.messages) << c.record;
        EXPECT_EQ(setup().IRXR, c.added) << c.record;
    }
    // The arrays are full: the pre-scan counted one receptor.
    fresh();
    // size() and feed() are called separately because run() would size the arrays from the same
    // records it feeds, and they could then not overflow.
    size("RE STARTING\nRE DISCCART 1 2 0 0\n");
    feed({"RE STARTING", "RE DISCCART 1 2 0 0", "RE DISCCART 3 4 0 0"});
    EXPECT_EQ(message_ids(), Msgs{"E290 NREC=      1"});
    EXPECT_EQ(setup().IRXR, 1);
}

// Directions run clockwise from north about S1 at (100, 200), so x is 100 + distance * sin and y
// is 200 + distance * cos. Direction 90 at 100 m gives (200, 200), and 440 lands where 80 would.
TEST_F(ReTest, PolarReceptorsLieAboutTheirSource)
{
    run({"RE STARTING", "RE DISCPOLR S1 100 0 0 0", "RE DISCPOLR S1 100 -90 0 0", "RE DISCPOLR S1 100 450 0 0",
         "RE DISCPOLR S1 100 800 0 0", "RE DISCPOLR S1 100 360 0 0", "RE DISCPOLR S9 100 90 7 7"},
        nullptr, SOURCE);
    // The undefined origin adds no receptor and changes none.
    EXPECT_EQ(message_ids(), Msgs{"E300 DISCPOLR"});
    ASSERT_EQ(setup().IRXR, 5);
    // 0 is stored as 360, -90 as 270, 450 as 90, 800 only as 440.
    const double x[] = {100.0, 0.0, 200.0, 198.4807753012208, 100.0};
    const double y[] = {300.0, 200.0, 200.0, 217.36481776669305, 300.0};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(rec().AXR(i), x[i - 1], 1e-9) << i;
        EXPECT_NEAR(rec().AYR(i), y[i - 1], 1e-9) << i;
        EXPECT_EQ(rec().RECTYP(i), "DP") << i;
        EXPECT_EQ(rec().IREF(i), 1) << i;
        EXPECT_TRUE(rec().NETID(i).blank()) << i;
    }
    // Exact equality holds because 0 becomes 360 before the sine and cosine are taken; computed
    // from 0 itself, x could differ in the last digits.
    EXPECT_EQ(rec().AXR(1), rec().AXR(5));
    // Slot 6 would hold 7 if the record with the undefined origin had been stored.
    EXPECT_EQ(rec().AZELEV(6), 0.0);
    EXPECT_EQ(rec().ITAB, 0);
}

// A1 returns in the third record and keeps index 1 instead of opening a new arc. ARCNORTH1 and
// ARCNORTH2 agree in their first 8 characters, so both fall into arc 3.
TEST_F(ReTest, EvaluationArcsInOrderOfFirstAppearance)
{
    run({"RE STARTING", "RE EVALCART 1 1 0 0 0 A1", "RE EVALCART 2 2 0 0 0 A2", "RE EVALCART 3 3 0 0 0 A1 NAME",
         "RE EVALCART 4 4 0 0 0 ARCNORTH1", "RE EVALCART 5 5 0 0 0 ARCNORTH2"});
    EXPECT_EQ(message_ids(), Msgs{});
    // Arc ids count by their first 8 characters.
    EXPECT_EQ(rec().NUMARC, 3);
    const int arc[] = {1, 2, 1, 3, 3};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(rec().NDXARC(i), arc[i - 1]) << i;
        EXPECT_EQ(rec().RECTYP(i), "DC") << i;
    }
    EXPECT_EQ(rec().ARCID(3), "ARCNORTH");
    EXPECT_EQ(rec().AXR(4), 4.0);
}

// ---------------------------------------------------------------- buoyant lines

// Two buoyant lines (their end points and elevation), and the SO records
// that set up their frame.
Lines buoyant_lines(const std::string& first, const std::string& second)
{
    // Each argument holds five values: x and y of the start, x and y of the end, and the
    // elevation.
    return {"SO STARTING",           "SO LOCATION B1 BUOYLINE " + first,
            "SO LOCATION B2 BUOYLINE " + second,
            "SO SRCPARAM B1 1 5",    "SO SRCPARAM B2 1 5",
            "SO BLPINPUT 100 10 5 2 3 1", "SO SRCGROUP ALL", "SO FINISHED"};
}

// The receptors come in pairs just inside and just outside a bound. Across the lines the footprint
// runs from -0.1 to 10.1, so 10.1 is flagged and 10.11 is not; along them it runs from -0.1 to
// 100.1.
TEST_F(ReTest, ReceptorsOnTheFootprintOfTheLinesAreFlagged)
{
    // Lines along x at y = 0 and y = 10: the footprint reaches 0.1 m past
    // them, bounds included.
    run({"RE STARTING", "RE DISCCART 50 10.1 0 0", "RE DISCCART 50 10.11 0 0", "RE DISCCART 50 -0.1 0 0",
         "RE DISCCART 50 -0.11 0 0", "RE DISCCART 100.1 5 0 0", "RE DISCCART -0.11 5 0 0", "RE FINISHED"},
        nullptr, buoyant_lines("0 0 100 0 0", "0 10 100 10 0"));
    // Only the RE messages are compared, so whatever the SO records report does not matter here.
    // The count in W476 is padded to five places.
    EXPECT_EQ(re_messages(), Msgs{"W476 NREC=    3"});
    const bool flagged[] = {true, false, true, false, true, false};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(s->bl.BL_RFLAG(i), flagged[i - 1]) << i;
}

// The second line lies 14.142 m across from the first, so the first receptor at 7.071 m falls
// between them. The second receptor, at (100, 0), lies 70.711 m along but -70.711 m across, on the
// other side of the first line, and is not flagged.
TEST_F(ReTest, ReceptorsAreExpressedInTheFrameOfTheLines)
{
    // Lines at 45 degrees from (0, 0) and from (-10, 10): a receptor at
    // (0, 10) lies 7.071 m along and 7.071 m across the first line, inside.
    run({"RE STARTING", "RE DISCCART 0 10 0 0", "RE DISCCART 100 0 0 0", "RE FINISHED"}, nullptr,
        buoyant_lines("0 0 100 100 0", "-10 10 90 110 0"));
    EXPECT_EQ(re_messages(), Msgs{"W476 NREC=    1"});
    const double h = 10.0 / std::sqrt(2.0);
    EXPECT_NEAR(s->bl.XR_SCS(1), h, 1e-9);
    EXPECT_NEAR(s->bl.YR_SCS(1), h, 1e-9);
    EXPECT_NEAR(s->bl.XR_SCS(2), 100.0 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(s->bl.YR_SCS(2), -100.0 / std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(s->bl.BL_RFLAG(1));
    EXPECT_FALSE(s->bl.BL_RFLAG(2));
}

// The footprint check runs at FINISHED even after E185, and its count message is issued for zero
// flagged receptors too.
TEST_F(ReTest, WithoutReceptorsTheLinesStillReportACountOfZero)
{
    run({"RE STARTING", "RE FINISHED"}, nullptr, buoyant_lines("0 0 100 0 0", "0 10 100 10 0"));
    EXPECT_EQ(re_messages(), (Msgs{"E185 NUMREC=0", "W476 NREC=    0"}));
}

}  // namespace
