// The SO pathway: dispatcher rules and completion checks, source locations,
// the SRCPARAM handlers of every type and the buoyant-line inputs.
#include "plumex/input/soset.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::StateTest;

// The sizes of most tests, as the pre-scan finds them: 20 sources (three
// of them buoyant lines), and a circle without a vertex count, which takes
// the vertex arrays to 24 vertices.
std::string sizes()
{
    // The text goes only to the pre-scan, never to socard, so a test still begins with NUMSRC 0.
    // One circle, three lines and sixteen points give the 20 sources.
    std::string text = "SO STARTING\nSO LOCATION C0 AREACIRC 0 0\nSO SRCPARAM C0 1 0 100\n";
    for (int i = 1; i <= 3; ++i) text += "SO LOCATION B" + std::to_string(i) + " BUOYLINE 0 0 1 1\n";
    for (int i = 1; i <= 16; ++i) text += "SO LOCATION P" + std::to_string(i) + " POINT 0 0\n";
    return text;
}

// Every test drives the pathway through records and then reads the state and the message list. The
// arrays get their extents in size_for before the first record, so a test that needs other extents
// calls fresh with its own text and sets its options afterwards.
class SosetTest : public StateTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because size_for already works on the state s.
        StateTest::SetUp();
        size_for(sizes());
    }

    // A fresh state sized by the pre-scan of text (by default the sizes
    // above), with the one output type that the CO pathway would choose.
    void fresh(const std::string& text = sizes())
    {
        // The order matters: sizing and the two option values must land in the new state. Options
        // that a test set before this call have to be set again.
        StateTest::fresh();
        size_for(text);
    }
    void size_for(const std::string& text)
    {
        size(text);
        // With two output types EMISUNIT is refused with E158, as KeywordPreconditions shows; one
        // type lets the unit keywords reach their handlers.
        s->opt.NUMTYP = 1;
        s->opt.CONC = true;
    }

    // One runstream record handed to socard as the setup pass does.
    void rec(const std::string& line) { feed(line); }
    void recs(const std::vector<std::string>& lines) { feed(lines); }

    // A complete pathway: one point source, the extra records, the group.
    void pathway(const std::vector<std::string>& extra)
    {
        // S1 is the id that the extra records refer to. Its location carries an elevation, so no
        // W205 disturbs the expected messages.
        recs({"SO STARTING", "SO LOCATION S1 POINT 0 0 10", "SO SRCPARAM S1 1 10 400 10 1"});
        recs(extra);
        // SRCGROUP comes after the extra records, since SO FINISHED gives E140 when another
        // keyword was the last one before it.
        recs({"SO SRCGROUP ALL", "SO FINISHED"});
    }

    // Messages as type and code, a blank and the detail without blanks
    // around it ("E320 TS"), from message n on.
    std::vector<std::string> got(std::size_t from = 0)
    {
        std::vector<std::string> out;
        const auto all = message_records();
        // When from equals the number of messages the loop does not run and the result is empty,
        // which is how a record without messages compares equal to Msgs{}.
        for (std::size_t i = from; i < all.size(); ++i) {
            const plumex_test::Message& m = all[i];
            // The blank after the code is added even when the detail is empty, so such a message
            // reads "E158 " or "E310 " and the expected text needs the trailing blank.
            out.push_back(m.type + m.code + " " +
                          std::string(common::triml(common::trimr(m.detail))));
        }
        return out;
    }
    // Taken before a record, the count serves as the start index for got, which then yields just
    // the messages of what was fed in between.
    std::size_t count() { return messages().size(); }
    // The index counts from 0 over all messages of the current state, also when the test compared
    // only a later part of them with got(before).
    std::string module_of(std::size_t i) { return message_records().at(i).module; }

    plumex::Sources& src() { return s->src; }
};

using Msgs = std::vector<std::string>;

// ---------------------------------------------------------------- LOCATION

TEST_F(SosetTest, LocationRecordsThatAreRefusedCreateNoSource)
{
    // POINT takes two coordinates and an optional elevation, LINE four and an optional elevation.
    // The S1 and L1 records fall one short of the least count or one beyond the greatest.
    recs({
        "SO LOCATION ABCDEFGHIJKLM POINT 0 0",  // 13 characters
        "SO LOCATION BACKGROUND POINT 0 0",
        "SO LOCATION BACKGRND POINT 0 0",
        "SO LOCATION S1 POINT 0",
        "SO LOCATION S1 POINT 0 0 0 0",
        "SO LOCATION L1 LINE 0 0 10",
        "SO LOCATION L1 LINE 0 0 10 10 0 0",
        "SO LOCATION",
    });
    // The detail of E230 holds the first 12 of the 13 characters. E200 stands for no fields at
    // all, E201 for too few and E202 for too many.
    EXPECT_EQ(got(), (Msgs{"E230 ABCDEFGHIJKL", "E285 BACKGROUND", "E285 BACKGRND",
                           "E201 LOCATION", "E202 LOCATION", "E201 LOCATION", "E202 LOCATION",
                           "E200 LOCATION"}));
    EXPECT_EQ(module_of(0), "SOLOCA");
    EXPECT_EQ(src().NUMSRC, 0);
    // ISRC must stay at 0 along with NUMSRC, and the id slot stay blank, or a refused record would
    // take up a place in the source arrays.
    EXPECT_EQ(s->setup.ISRC, 0);
    EXPECT_TRUE(src().SRCID(1).blank());
}

TEST_F(SosetTest, TwelveCharacterIdIsAcceptedAndADuplicateLeavesTheFirst)
{
    // The second record differs in type and in all values, so any overwriting of the first source
    // would show in the checks below.
    recs({"SO LOCATION ABCDEFGHIJKL POINT 1 2 3", "SO LOCATION ABCDEFGHIJKL VOLUME 7 8 9"});
    EXPECT_EQ(got(), (Msgs{"E310 ABCDEFGHIJKL"}));
    EXPECT_EQ(src().NUMSRC, 1);
    EXPECT_EQ(src().SRCID(1), "ABCDEFGHIJKL");
    EXPECT_EQ(src().SRCTYP(1), "POINT");
    EXPECT_EQ(src().AXS(1), 1.0);
    EXPECT_EQ(src().AYS(1), 2.0);
    EXPECT_EQ(src().AZS(1), 3.0);
    EXPECT_TRUE(src().SRCTYP(2).blank());
}

TEST_F(SosetTest, TypeWordsAreStoredInEightCharactersAndCountedWhenKnown)
{
    // STARTING clears the line count that the pre-scan left.
    recs({"SO STARTING", "SO LOCATION P1 POINTCAPXYZ 0 0 0", "SO LOCATION P2 OPEN_PIT 0 0 0",
          "SO LOCATION P3 OPEN-PIT 0 0 0", "SO LOCATION B1 BUOYLINE 0 0 10 0 0",
          "SO LOCATION X1 STACK 0 0 0"});
    EXPECT_EQ(got(), (Msgs{"E203 SRCTYP"}));
    EXPECT_EQ(src().SRCTYP(1), "POINTCAP");
    EXPECT_EQ(src().SRCTYP(2), "OPENPIT");
    EXPECT_EQ(src().SRCTYP(3), "OPENPIT");
    EXPECT_EQ(src().SRCTYP(4), "BUOYLINE");
    // Five locations were given, but the one of unknown type does not raise the count.
    EXPECT_EQ(src().NUMSRC, 4);
    // The pre-scan had found three lines; STARTING set the count to 0 and B1 raised it to 1.
    EXPECT_EQ(s->bl.NBLINES, 1);
}

TEST_F(SosetTest, EndPointsOfLinesAndABadCoordinate)
{
    // The fifth number of a LINE record is the elevation, after two pairs of end points. The POINT
    // record has none, hence the W205 besides the E208 for 1X.
    recs({"SO LOCATION L1 LINE 1 2 3 4 5", "SO LOCATION P1 POINT 1X 2"});
    EXPECT_EQ(src().AXS1(1), 1.0);
    EXPECT_EQ(src().AYS1(1), 2.0);
    EXPECT_EQ(src().AXS2(1), 3.0);
    EXPECT_EQ(src().AYS2(1), 4.0);
    EXPECT_EQ(src().AZS(1), 5.0);
    // The bad x is reported, the source still defined with its y.
    EXPECT_EQ(got(), (Msgs{"E208 LOCATION", "W205 ZS = 0.0"}));
    EXPECT_EQ(src().NUMSRC, 2);
    EXPECT_EQ(src().AXS(2), 0.0);
    EXPECT_EQ(src().AYS(2), 2.0);
}

TEST_F(SosetTest, ElevationsInFeetMissingAndFlat)
{
    // Both record layouts are tried, because the elevation stands in a different field for POINT
    // and for LINE.
    recs({"SO ELEVUNIT FEET", "SO LOCATION P1 POINT 0 0 30.48",
          "SO LOCATION L1 LINE 0 0 10 0 30.48",
          "SO LOCATION P2 POINT 0 0 -9999"});
    // 30.48 ft x 0.3048 m/ft = 9.290304 m. The unit must be given before the locations, as the
    // conversion is seen in the stored value.
    EXPECT_NEAR(src().AZS(1), 9.290304, 1e-12);
    EXPECT_NEAR(src().AZS(2), 9.290304, 1e-12);
    // The missing-value mark is kept as it is: converted from feet it would have become about
    // -3047.7 and no longer be recognised as -9999.
    EXPECT_EQ(src().AZS(3), -9999.0);
    EXPECT_EQ(got(), (Msgs{"E249 P2"}));

    fresh();
    s->opt.ELEV = true;
    rec("SO LOCATION P1 POINT 0 0");
    EXPECT_EQ(got(), (Msgs{"W205 ZS = 0.0"}));
    EXPECT_EQ(src().AZS(1), 0.0);

    fresh();
    // With flat terrain an omitted elevation has no effect to warn of, so the same record that
    // gave W205 above now gives nothing.
    s->opt.ELEV = false;
    s->opt.FLAT = true;
    rec("SO LOCATION P1 POINT 0 0");
    EXPECT_EQ(got(), Msgs{});

    fresh();
    // FLATSRCS allows flat and elevated sources in one run: the word FLAT in the elevation field
    // marks its source alone, and NUMFLAT counts the marked ones.
    s->opt.FLATSRCS = true;
    recs({"SO LOCATION P1 POINT 0 0 FLAT", "SO LOCATION P2 POINT 0 0 12"});
    EXPECT_EQ(got(), Msgs{});
    EXPECT_TRUE(src().L_FLATSRC(1));
    EXPECT_FALSE(src().L_FLATSRC(2));
    EXPECT_EQ(src().AZS(1), 0.0);
    EXPECT_EQ(src().NUMFLAT, 1);
    // FLAT without FLATSRCS is no number.
    fresh();
    rec("SO LOCATION P1 POINT 0 0 FLAT");
    EXPECT_EQ(got(), (Msgs{"E208 LOCATION"}));
}

TEST_F(SosetTest, MoreSourcesThanThePreScanCountedAreRefused)
{
    // The arrays are larger than the count, so that the second source can
    // be seen not to be stored.
    s->sz.NSRC = 1;
    recs({"SO LOCATION P1 POINT 0 0 0", "SO LOCATION P2 POINT 0 0 0"});
    // The number is right-justified to fill the detail to twelve characters, here a field of seven
    // after the five of "NSRC=". The blanks are part of the comparison.
    EXPECT_EQ(got(), (Msgs{"E290 NSRC=      1"}));
    EXPECT_EQ(src().NUMSRC, 1);
    EXPECT_TRUE(src().SRCID(2).blank());
}

// A source is found by its id as the scan of SRCID in source order finds
// it: the first entry with the id, also once a repeated STARTING has begun
// writing the sources over from the first; a blank id matches the first
// entry that holds no source yet.
TEST_F(SosetTest, SourceIdsAreFoundAsTheScanOfSrcidFindsThem)
{
    fresh();
    // With the count lowered to 4, four locations use up the sources, so a later one finds no
    // entry left although the arrays have room for 20.
    s->sz.NSRC = 4;
    const std::string point = " POINT 0 0 0";
    const std::string parms = " 1 10 400 10 1";
    // The ids in the first four entries are A, B, X, blank before the second STARTING; C, D, E, F
    // before the third; and blank, D, E, F at the end. STARTING sets the counters back but leaves
    // old ids and the marks in SOPCRD, which is why B is still found as a duplicate and D inherits
    // the parameter record of B.
    recs({"SO STARTING",
          "SO LOCATION A" + point, "SO LOCATION B" + point,
          "SO LOCATION A VOLUME 0 0",                     // E310 A
          "SO LOCATION \"\"" + point,                     // the unused third entry: E310
          "SO SRCPARAM B" + parms,                        // source 2
          "SO SRCPARAM C" + parms,                        // E300
          "SO LOCATION X NOTYPE 0 0",                     // E203, the id is stored
          "SO SRCPARAM X 1 2",                            // source 3, no handler
          "SO STARTING",                                  // E135; sources written over from 1
          "SO LOCATION C" + point,                        // C replaces A
          "SO SRCPARAM A" + parms,                        // E300
          "SO LOCATION B" + point,                        // E310 B
          "SO LOCATION D" + point,                        // D replaces B
          "SO SRCPARAM B" + parms,                        // E300
          "SO SRCPARAM D" + parms,                        // source 2 had its record: E315 D
          "SO LOCATION E" + point, "SO LOCATION F" + point,
          "SO LOCATION \"\"" + point,                     // no entry blank, none left: E290
          "SO STARTING",                                  // E135
          "SO LOCATION \"\"" + point,                     // source 1 becomes blank
          "SO SRCPARAM C" + parms,                        // E300
          "SO LOCATION \"\"" + point,                     // E310
          "SO SRCPARAM F" + parms});                      // source 4
    // The two "E310 " entries are duplicates of a blank id, so their detail is empty. X gives only
    // the E203 of its location, as its SRCPARAM record is accepted without a word.
    EXPECT_EQ(got(), (Msgs{"E310 A", "E310 ", "E300 SRCPARAM", "E203 SRCTYP", "E135 STARTING",
                           "E300 SRCPARAM", "E310 B", "E300 SRCPARAM", "E315 D",
                           "E290 NSRC=      4", "E135 STARTING", "E300 SRCPARAM", "E310 "}));
    // The last pass wrote only source 1, so entries 2 to 4 still hold the ids of the pass before.
    EXPECT_TRUE(src().SRCID(1).blank());
    EXPECT_EQ(src().SRCID(2), "D");
    EXPECT_EQ(src().SRCID(3), "E");
    EXPECT_EQ(src().SRCID(4), "F");
    // F was found at entry 4 although NUMSRC was only 1 after the last STARTING, so the lookup
    // does not stop at the current count.
    EXPECT_EQ(src().SOPCRD(4), "Y");
}

TEST_F(SosetTest, ElevationUnitWords)
{
    struct Case {
        std::string record;
        Msgs expected;
        std::string unit;
    };
    // A refused record leaves the default unit METERS in place. The details are compared letter by
    // letter, and the one of E200 is written in mixed case.
    for (const Case& c : std::vector<Case>{{"SO ELEVUNIT FEET", {}, "FEET"},
                                           {"SO ELEVUNIT METERS", {}, "METERS"},
                                           {"SO ELEVUNIT FT", {"E203 SO_ELEV"}, "METERS"},
                                           {"SO ELEVUNIT", {"E200 ElevUnit"}, "METERS"},
                                           {"SO ELEVUNIT FEET X", {"E202 ELEVUNIT"}, "METERS"}}) {
        // Each record needs a state of its own; otherwise the second ELEVUNIT would be reported as
        // a repeat (E135).
        fresh();
        rec(c.record);
        EXPECT_EQ(got(), c.expected) << c.record;
        EXPECT_EQ(src().SOELEV, c.unit) << c.record;
    }
    // The state is the one of the last case, so this is the module of its E202 message.
    EXPECT_EQ(module_of(0), "SOELUN");
}

// ---------------------------------------------------------------- SRCPARAM

TEST_F(SosetTest, ParameterCountsByType)
{
    // The order fixes the source numbers used at the end: P1 is 1, P2 is 2, A1 is 3 and C1 is 7.
    recs({"SO LOCATION P1 POINT 0 0 0", "SO LOCATION P2 POINT 0 0 0",
          "SO LOCATION A1 AREA 0 0 0", "SO LOCATION B1 BUOYLINE 0 0 10 0 0",
          "SO LOCATION O1 OPENPIT 0 0 0", "SO LOCATION V1 VOLUME 0 0 0",
          "SO LOCATION C1 AREACIRC 0 0 0", "SO LOCATION Y1 AREAPOLY 0 0 0",
          "SO LOCATION L1 LINE 0 0 0 10 0"});
    struct Case {
        std::string record;
        Msgs expected;
    };
    // The order of the cases matters. The first record of P1 is refused but marks the source, so
    // the later complete one gives E315. The last one, with no values, gives E201 and not E315,
    // which shows that the least number of fields is checked before the mark.
    const std::vector<Case> cases = {
        {"SO SRCPARAM P1 1 10 400 10", {"E201 SRCPARAM"}},
        {"SO SRCPARAM P2 1 10 400 10 1 1", {"E202 SRCPARAM"}},
        {"SO SRCPARAM A1 1 10 20", {}},
        {"SO SRCPARAM B1 1 10", {}},
        {"SO SRCPARAM O1 1 10 100 20 40000 10", {}},
        {"SO SRCPARAM V1 1 10 5 5 1", {"E202 SRCPARAM"}},
        {"SO SRCPARAM C1 1 10", {"E201 SRCPARAM"}},
        {"SO SRCPARAM Y1 1 10 4 1 1", {"E202 SRCPARAM"}},
        {"SO SRCPARAM L1 1 10 10 1 1", {"E202 SRCPARAM"}},
        {"SO SRCPARAM P1 1 10 400 10 1", {"E315 P1"}},
        {"SO SRCPARAM Q9 1 10 400 10 1", {"E300 SRCPARAM"}},
        {"SO SRCPARAM P1", {"E201 SRCPARAM"}},
    };
    for (const Case& c : cases) {
        const std::size_t before = count();
        rec(c.record);
        EXPECT_EQ(got(before), c.expected) << c.record;
    }
    // A record refused for its count still marks the source, stores nothing.
    EXPECT_EQ(src().SOPCRD(1), "Y");
    // Still 0 after the complete second record too, because E315 keeps it from the handler.
    EXPECT_EQ(src().AQS(1), 0.0);
    EXPECT_EQ(src().AQS(2), 0.0);
    EXPECT_EQ(src().AQS(3), 1.0);
    EXPECT_EQ(src().SOPCRD(7), "Y");
}

TEST_F(SosetTest, AFullRecordOfValuesIsRefusedAndABadNumberStaysZero)
{
    recs({"SO LOCATION P1 POINT 0 0 0", "SO LOCATION P2 POINT 0 0 0"});
    std::string line = "SO SRCPARAM P1";
    // The added values bring the record to IFMAX fields, as the check of IFC shows. Reading that
    // many values must end in E202 for a POINT source, which takes exactly five.
    for (int i = 0; i < plumex::NPARMS; ++i) line += " 7";
    rec(line);
    EXPECT_EQ(s->rs.IFC, plumex::IFMAX);
    EXPECT_EQ(got(), (Msgs{"E202 SRCPARAM"}));
    EXPECT_EQ(src().AQS(1), 0.0);
    EXPECT_EQ(src().AHS(1), 0.0);

    const std::size_t before = count();
    // The first and fourth values are bad, that is QS and VS. The good ones must keep their
    // places, so HS 10 and DS 1 are checked afterwards.
    rec("SO SRCPARAM P2 Q 10 400 2*10 1");
    // Both bad fields give E208 and 0; the handler still runs (QS 0, VS 0).
    EXPECT_EQ(got(before), (Msgs{"E208 SRCPARAM", "E208 SRCPARAM", "W320 QS"}));
    EXPECT_EQ(src().AHS(2), 10.0);
    EXPECT_EQ(src().AVS(2), 1.0E-5);
    EXPECT_EQ(src().ADS(2), 1.0);
}

// ---------------------------------------------------------------- POINT, VOLUME

struct ParamCase {
    // The values are the fields after the source id, in the order in which the handler of the type
    // takes them.
    std::string type, values;
    Msgs expected;
};

// Runs each case as a source of its own (id Snn) and compares the messages
// of its SRCPARAM record.
class HandlerTest : public SosetTest {
protected:
    // The returned number equals the source number only as long as the sources of the test are
    // defined through run from the start, since n_ counts calls and not what the state holds.
    int run(const ParamCase& c)
    {
        std::string id = "S";
        // Counting from 1 matches the source arrays. A detail such as "E324 S4" therefore names
        // the fourth case of a table that starts the test.
        id += std::to_string(++n_);
        const bool line = c.type == "LINE" || c.type == "BUOYLINE";
        // Line types need two end points, here from (0,0) to (0,100), so their length is 100 m. An
        // elevation is given for every type, which avoids W205.
        rec("SO LOCATION " + id + " " + c.type + (line ? " 0 0 0 100 0" : " 0 0 0"));
        // Counted after the location record, so that only messages of the parameter record are
        // compared.
        const std::size_t before = count();
        rec("SO SRCPARAM " + id + " " + c.values);
        EXPECT_EQ(got(before), c.expected) << c.type << " " << c.values;
        return n_;
    }
    void run_all(const std::vector<ParamCase>& cases)
    {
        // A failing case does not stop the table, because run uses EXPECT. The later cases keep
        // their source numbers.
        for (const ParamCase& c : cases) run(c);
    }
    int n_ = 0;
};

TEST_F(HandlerTest, PointChecksInOrder)
{
    // Every value is checked even after an earlier one was reported: the last case fails on all
    // five and lists them in the order of the fields. Some messages name the parameter, others the
    // source, so S13 is the source of the thirteenth case.
    run_all({
        {"POINT", "0 10 400 10 1", {"W320 QS"}},
        {"POINT", "1 -1 400 10 1", {"E209 HS"}},
        {"POINT", "1 700 400 10 1", {"W320 HS"}},
        {"POINTCAP", "1 3500 400 10 1", {"E324 S4"}},
        {"POINT", "1 10 150 10 1", {"E320 TS"}},
        {"POINT", "1 10 200 10 1", {}},
        {"POINT", "1 10 -10 10 1", {}},
        {"POINTHOR", "1 10 2500 10 1", {"W320 TS"}},
        {"POINT", "1 10 400 -2 1", {"W325 S9"}},
        {"POINT", "1 10 400 60 1", {"W320 VS"}},
        {"POINT", "1 10 400 10 -1", {"E209 DS"}},
        {"POINT", "1 10 400 10 25", {"W320 DS"}},
        {"POINT", "0 -5 2500 -1 30", {"W320 QS", "E209 HS", "W320 TS", "W325 S13", "W320 DS"}},
    });
    EXPECT_EQ(module_of(0), "PPARM");
    EXPECT_TRUE(s->msg.RUNERR);  // from TS 150
    EXPECT_EQ(src().ATS(6), 200.0);
    EXPECT_EQ(src().ATS(7), -10.0);
    // The exit velocity -2 was replaced after its warning, whereas the negative diameter, which is
    // an error, stays as given.
    EXPECT_EQ(src().AVS(9), 1.0E-5);
    EXPECT_EQ(src().ADS(11), -1.0);
}

TEST_F(HandlerTest, PointFloorsWithoutMessages)
{
    // Zero is replaced by a tiny value for TS, VS and DS without a message, and for TS the value
    // is negative. QS and HS pass through unchanged.
    const int i = run({"POINT", "1 10 0 0 0", {}});
    EXPECT_EQ(src().ATS(i), -1.0E-5);
    EXPECT_EQ(src().AVS(i), 1.0E-5);
    EXPECT_EQ(src().ADS(i), 1.0E-5);
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(src().AQS(i), 1.0);
    EXPECT_EQ(src().AHS(i), 10.0);
}

TEST_F(HandlerTest, VolumeChecks)
{
    // A height of 150 only warns, 3500 is an error that names the source. For the initial sizes
    // zero and large values warn, and negative ones are errors.
    run_all({
        {"VOLUME", "1 150 5 5", {"W320 HS"}},
        {"VOLUME", "1 3500 5 5", {"E324 S2"}},
        {"VOLUME", "1 10 0 5", {"W320 SYINIT"}},
        {"VOLUME", "1 10 5 -1", {"E209 SZINIT"}},
        {"VOLUME", "0 10 250 250", {"W320 QS", "W320 SYINIT", "W320 SZINIT"}},
    });
    EXPECT_EQ(module_of(0), "VPARM");
    // Zero is raised to the floor, the negative value of source 4 stays after its error, and the
    // large one of source 5 stays after its warning.
    EXPECT_EQ(src().ASYINI(3), 1.0E-5);
    EXPECT_EQ(src().ASZINI(4), -1.0);
    EXPECT_EQ(src().ASYINI(5), 250.0);
}

// ---------------------------------------------------------------- AREA types

void expect_vertices(const plumex::Sources& c, int i,
                     const std::vector<std::pair<double, double>>& v,
                     double tol = 1e-9)
{
    // Only the vertices listed are compared, so a caller that cares about the closing vertex lists
    // it as well. The first index of the arrays is the vertex, the second the source, both from 1.
    for (std::size_t k = 0; k < v.size(); ++k) {
        const long long row = static_cast<long long>(k) + 1;
        EXPECT_NEAR(c.AXVERT(row, i), v[k].first, tol) << "vertex " << row;
        EXPECT_NEAR(c.AYVERT(row, i), v[k].second, tol) << "vertex " << row;
    }
}

TEST_F(HandlerTest, AreaRectangles)
{
    // A square of 3 values: ANGLE 0, y side north.
    rec("SO LOCATION A1 AREA 100 200 0");
    // With YINIT left out the x side of 20 serves for both. The corners run clockwise from the
    // given point, up the y side first.
    rec("SO SRCPARAM A1 1 0 20");
    expect_vertices(src(), 1, {{100, 200}, {100, 220}, {120, 220}, {120, 200}, {100, 200}});
    // The closing fifth vertex is stored but not counted.
    EXPECT_EQ(src().NVERTS(1), 4);
    EXPECT_EQ(src().AYINIT(1), 20.0);
    EXPECT_NEAR(src().AXCNTR(1), 110.0, 1e-9);
    EXPECT_NEAR(src().AYCNTR(1), 210.0, 1e-9);
    EXPECT_EQ(got(), Msgs{});

    // ANGLE 90: the y side runs east, the x side south.
    rec("SO LOCATION A2 AREA 0 0 0");
    // The second corner is (30 sin 90, 30 cos 90) = (30, 0); going 10 m along the x side, which
    // points 90 degrees further clockwise, leads to (30, -10). The centre is half of that, (15,
    // -5).
    rec("SO SRCPARAM A2 1 0 10 30 90 5");
    expect_vertices(src(), 2, {{0, 0}, {30, 0}, {30, -10}, {0, -10}, {0, 0}});
    EXPECT_NEAR(src().AXCNTR(2), 15.0, 1e-9);
    EXPECT_NEAR(src().AYCNTR(2), -5.0, 1e-9);
    EXPECT_EQ(src().ASZINI(2), 5.0);
}

TEST_F(HandlerTest, AreaChecks)
{
    // W391 depends on the ratio of the sides after the floors are applied. 10 by 0 becomes 10 /
    // 1.0E-5 and warns, while 0 by 0 becomes two equal sides and does not. A ratio of 100 passes
    // and 100.1 warns.
    run_all({
        {"AREA", "1 0 0 10", {"W320 XINIT", "W391 S1"}},
        {"AREA", "1 0 0", {"W320 XINIT", "W320 YINIT"}},
        {"AREA", "1 0 1 100", {}},
        {"AREA", "1 0 1 100.1", {"W391 S4"}},
        {"AREA", "1 0 -5 10", {"E209 XINIT"}},
        {"AREA", "1 0 2500 2500 -200 300",
         {"W320 XINIT", "W320 YINIT", "W320 ANGLE", "W320 SZINIT"}},
        {"AREA", "0 3500 10 10 0 -1", {"W320 QS", "E324 S7", "E209 SZINIT"}},
        {"AREA", "1 150 10 10 0 0", {"W320 HS"}},
    });
    EXPECT_EQ(module_of(0), "APARM");
    EXPECT_EQ(src().AXINIT(1), 1.0E-5);
    EXPECT_EQ(src().AYINIT(2), 1.0E-5);
    // A negative side is reported and kept; the floor is for values that are not negative.
    EXPECT_EQ(src().AXINIT(5), -5.0);
    // SZINIT 0 was raised to the floor without a message, since the case expects only the one for
    // HS.
    EXPECT_EQ(src().ASZINI(8), 1.0E-5);
}

TEST_F(HandlerTest, AreaPolyVertexCount)
{
    // NVMAX 24: 17 vertices and more reach the margin of W406.
    run_all({
        {"AREAPOLY", "1 0 4.5", {}},
        {"AREAPOLY", "1 0 2", {"E380 NVERT"}},
        {"AREAPOLY", "1 0 16 -1", {"E209 SZINIT"}},
        {"AREAPOLY", "1 0 17", {"W406 S4"}},
        {"AREAPOLY", "0 3500 2.4", {"W320 QS", "E324 S5", "E380 NVERT"}},
    });
    EXPECT_EQ(module_of(0), "APPARM");
    EXPECT_EQ(src().NVERTS(1), 5);
    // The refused count is stored all the same.
    EXPECT_EQ(src().NVERTS(2), 2);
    EXPECT_EQ(src().AXVERT(1, 1), 0.0);  // vertices come with AREAVERT
}

TEST_F(HandlerTest, CircleBecomesThePolygonOfEqualArea)
{
    rec("SO LOCATION C1 AREACIRC 1000 2000 0");
    // The vertices lie outside the circle, at R sqrt(2 pi / (n sin(2 pi / n))). For R = 50 and n =
    // 8 that is 50 x 1.053907 = 52.6954, so the first vertex has y = 2000 + 52.6954.
    rec("SO SRCPARAM C1 1 0 50 8");
    EXPECT_EQ(got(), Msgs{});
    plumex::Sources& c = src();
    EXPECT_EQ(c.NVERTS(1), 8);
    EXPECT_NEAR(c.AXVERT(1, 1), 1000.0, 1e-4);
    EXPECT_NEAR(c.AYVERT(1, 1), 2052.6954, 1e-4);
    // The vertices follow clockwise from north at steps of 360 / 8 = 45 degrees, so the third lies
    // due east and the fifth due south.
    EXPECT_NEAR(c.AXVERT(3, 1), 1052.6954, 1e-4);
    EXPECT_NEAR(c.AYVERT(3, 1), 2000.0, 1e-4);
    EXPECT_NEAR(c.AXVERT(5, 1), 1000.0, 1e-4);
    EXPECT_NEAR(c.AYVERT(5, 1), 1947.3046, 1e-4);
    // Compared exactly and not within a tolerance: the closing vertex must equal the first one bit
    // for bit, or the polygon would have a gap.
    EXPECT_EQ(c.AXVERT(9, 1), c.AXVERT(1, 1));
    EXPECT_EQ(c.AYVERT(9, 1), c.AYVERT(1, 1));
    // AXINIT and AYINIT are the sides of the square with the area of the circle.
    EXPECT_NEAR(c.AXINIT(1), 88.622693, 1e-6);  // sqrt(pi) x 50
    EXPECT_EQ(c.AYINIT(1), c.AXINIT(1));
    EXPECT_EQ(c.AXCNTR(1), 1000.0);
    EXPECT_EQ(c.AYCNTR(1), 2000.0);
    EXPECT_EQ(c.RADIUS(1), 50.0);

    // Radius 100 with 4 vertices: a square of side sqrt(pi) x 100 turned by
    // 45 degrees, its first corner 125.331 m north of the centre.
    rec("SO LOCATION C2 AREACIRC 0 0 0");
    rec("SO SRCPARAM C2 1 0 100 4");
    expect_vertices(c, 2, {{0, 125.331414}, {125.331414, 0}, {0, -125.331414}, {-125.331414, 0}},
                    1e-5);
    // The side follows from two corners at right angles seen from the centre: 125.3314 x sqrt(2) =
    // 177.2454.
    EXPECT_NEAR(std::hypot(c.AXVERT(2, 2) - c.AXVERT(1, 2), c.AYVERT(2, 2) - c.AYVERT(1, 2)),
                177.245385, 1e-5);
}

TEST_F(HandlerTest, CircleChecksAndCapacity)
{
    // The arrays take 24 vertices plus the closing one, so 24 is the last count accepted. Without
    // a count the circle gets 20 vertices.
    run_all({
        {"AREACIRC", "1 0 100", {}},
        {"AREACIRC", "1 0 0.5", {"E203 RADIUS"}},
        {"AREACIRC", "1 0 -3", {"E209 RADIUS"}},
        {"AREACIRC", "1 0 20000 8 250", {"W320 RADIUS", "W320 SZINIT"}},
        {"AREACIRC", "1 0 100 2", {"E380 NVERT"}},
        {"AREACIRC", "1 0 100 24", {}},
        {"AREACIRC", "1 0 100 25", {"E406 S7"}},
    });
    EXPECT_EQ(module_of(0), "ACPARM");
    plumex::Sources& c = src();
    EXPECT_EQ(c.NVERTS(1), 20);
    EXPECT_EQ(c.AXVERT(21, 1), c.AXVERT(1, 1));
    EXPECT_NEAR(c.AYVERT(1, 1), 100.828604, 1e-6);
    // No vertices after E380; a polygon beyond the arrays is refused whole.
    EXPECT_EQ(c.AYVERT(1, 5), 0.0);
    EXPECT_EQ(c.NVERTS(6), 24);
    // Vertex row 25 is the closing row of the largest polygon that fits.
    EXPECT_EQ(c.AXVERT(25, 6), c.AXVERT(1, 6));
    EXPECT_EQ(c.NVERTS(7), 0);
    // The y values are tested because the first vertex lies due north of a centre at 0, so its x
    // would be 0 even if the polygon had been written.
    for (int k = 1; k <= 25; ++k) EXPECT_EQ(c.AYVERT(k, 7), 0.0);
}

TEST_F(SosetTest, AreaTypesWithoutTheAreaArraysAreRefused)
{
    // A repeated SO STARTING hides the area-type sources before it from the
    // pre-scan, and the area-source arrays are then not allocated.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"AREA 0 0 0", "1 0 20"},
        {"AREAPOLY 0 0 0", "1 0 4"},
        {"AREACIRC 0 0 0", "1 0 50"},
        {"LINE 0 0 0 100 0", "1 2 10"},
        {"OPENPIT 0 0 0", "1 5 100 20 40000"},
    };
    for (const auto& [location, values] : cases) {
        // The location between the two STARTING records is the area type, the one after them a
        // point. The pre-scan thus sizes for one source and no area type, while the records fed
        // below define R1 as the area type.
        fresh("SO STARTING\nSO LOCATION R1 " + location + "\nSO STARTING\n"
              "SO LOCATION R1 POINT 0 0\n");
        plumex::Sources& c = src();
        // The case would prove nothing if the arrays existed, so the test ends here instead of
        // going on.
        ASSERT_FALSE(c.AXVERT.allocated()) << location;
        recs({"SO LOCATION R1 " + location, "SO SRCPARAM R1 " + values});
        // The refusal comes from SOPARM itself, before a type handler could write to an array that
        // was never allocated.
        EXPECT_EQ(got(), (Msgs{"E406 R1"})) << location;
        EXPECT_EQ(module_of(0), "SOPARM");
        // As with a wrong field count, the source is marked as having had its record, though no
        // value is stored.
        EXPECT_EQ(c.SOPCRD(1), "Y");
        EXPECT_EQ(c.AQS(1), 0.0) << location;
    }
    // Point and buoyant-line sources do not need them.
    fresh("SO STARTING\nSO LOCATION P1 POINT 0 0\nSO LOCATION B1 BUOYLINE 0 0 100 0\n");
    ASSERT_FALSE(src().AXVERT.allocated());
    recs({"SO LOCATION P1 POINT 0 0 0", "SO SRCPARAM P1 1 10 400 10 1",
          "SO LOCATION B1 BUOYLINE 0 0 100 0 0", "SO SRCPARAM B1 1 10"});
    EXPECT_EQ(got(), Msgs{});
    EXPECT_EQ(src().AQS(2), 1.0);
}

// ---------------------------------------------------------------- LINE, OPENPIT, BUOYLINE

TEST_F(HandlerTest, LineBecomesARectangleCentredOnIt)
{
    recs({"SO LOCATION L1 LINE 0 0 0 100 0", "SO SRCPARAM L1 1 2 10"});
    plumex::Sources& c = src();
    // Half the width of 10 lies on either side. The first corner is left of the first end point,
    // looking along the line, and the second left of the other end.
    expect_vertices(c, 1, {{-5, 0}, {-5, 100}, {5, 100}, {5, 0}, {-5, 0}});
    EXPECT_EQ(c.AANGLE(1), 0.0);
    EXPECT_EQ(c.AXS(1), 0.0);
    // The handler moves the source position from the first end point to the middle of the line.
    EXPECT_EQ(c.AYS(1), 50.0);
    EXPECT_EQ(c.AXINIT(1), 10.0);
    EXPECT_EQ(c.AYINIT(1), 100.0);
    EXPECT_NEAR(c.AXCNTR(1), 0.0, 1e-9);
    EXPECT_NEAR(c.AYCNTR(1), 50.0, 1e-9);
    EXPECT_EQ(c.AWIDTH(1), 10.0);

    recs({"SO LOCATION L2 LINE 0 0 30 40 0", "SO SRCPARAM L2 1 2 10"});
    // The angle is taken clockwise from north: atan(30 / 40) = 36.87 degrees. The length is
    // sqrt(30 x 30 + 40 x 40) = 50.
    EXPECT_NEAR(c.AANGLE(2), 36.869898, 1e-6);
    EXPECT_NEAR(c.AXCNTR(2), 15.0, 1e-9);
    EXPECT_NEAR(c.AYCNTR(2), 20.0, 1e-9);
    EXPECT_EQ(c.AXS(2), 15.0);
    EXPECT_EQ(c.AYS(2), 20.0);
    EXPECT_EQ(c.AYINIT(2), 50.0);

    recs({"SO LOCATION L3 LINE 0 0 100 0 0", "SO SRCPARAM L3 1 2 10"});
    EXPECT_NEAR(c.AANGLE(3), 90.0, 1e-12);
    EXPECT_NEAR(c.AXVERT(1, 3), 0.0, 1e-9);
    // On a line running east the left side is north, so the first corner has y = +5.
    EXPECT_NEAR(c.AYVERT(1, 3), 5.0, 1e-9);
    EXPECT_EQ(got(), Msgs{});
}

TEST_F(HandlerTest, LineChecks)
{
    // A width below 1 is an error and the ratio of length to width is still checked: 100 / 0.5 =
    // 200 and 100 / 0.99 = 101 both add W390. Unlike the other types, a height of 3500 only warns
    // here.
    run_all({
        {"LINE", "1 2 0.5", {"E320 WIDTH", "W390 S1"}},
        {"LINE", "0 3500 10", {"W320 QS", "W320 HS"}},
        {"LINE", "1 -1 10 -1", {"E209 HS", "E209 SZINIT"}},
        {"LINE", "1 2 10 300", {"W320 SZINIT"}},
        {"LINE", "1 2 10 0.0000099999998", {}},
        {"LINE", "1 2 10 0.0000099", {}},
        {"LINE", "1 2 0.99", {"E320 WIDTH", "W390 S7"}},
    });
    EXPECT_EQ(module_of(0), "LPARM");
    // Below the single-precision 1.0E-5 the floor applies; just above it not.
    EXPECT_NEAR(src().ASZINI(5), 9.9999998E-6, 1e-15);
    EXPECT_EQ(src().ASZINI(6), 1.0E-5);
    // A line 1000 m long and 5 m wide is too narrow.
    rec("SO LOCATION LL LINE 0 0 0 1000 0");
    const std::size_t before = count();
    // The width of 5 passes its own check, so the ratio 1000 / 5 = 200 alone causes the warning.
    rec("SO SRCPARAM LL 1 2 5");
    EXPECT_EQ(got(before), (Msgs{"W390 LL"}));
}

TEST_F(HandlerTest, OpenPit)
{
    // The depth is the volume over the pit area, 40000 / (100 x 20) = 20, and the initial size is
    // depth / 4.3 = 4.651163.
    const int i = run({"OPENPIT", "1 5 100 20 40000 10", {}});
    plumex::Sources& c = src();
    EXPECT_DOUBLE_EQ(c.APDEFF(i), 20.0);
    EXPECT_NEAR(c.ASZINI(i), 4.651163, 1e-6);
    // This is a direction and not the side of 100 m: the angle of the longer side from north. Here
    // the x side is the longer one, so it is 10 + 90 = 100; source 3 has the longer y side and
    // gets 10.
    EXPECT_EQ(c.AALPHA(i), 100.0);
    EXPECT_EQ(c.AVOLUM(i), 40000.0);
    EXPECT_EQ(c.NVERTS(i), 4);
    // Ten degrees in radians, the rotation of the pit.
    const double a = 10.0 * 0.017453292519943295;
    expect_vertices(c, i,
                    {{0, 0},
                     {20 * std::sin(a), 20 * std::cos(a)},
                     {20 * std::sin(a) + 100 * std::cos(a), 20 * std::cos(a) - 100 * std::sin(a)},
                     {100 * std::cos(a), -100 * std::sin(a)},
                     {0, 0}});
    // A release height of 25 exceeds the depth of 20 and gives E322. The sides 250 and 20 have a
    // ratio of 12.5 and give W392. The last two cases have volumes large enough (depths of 400 and
    // 400000) that their heights do not also give E322.
    run_all({
        {"OPENPIT", "1 25 100 20 40000 10", {"E322 S2"}},
        {"OPENPIT", "1 5 20 100 40000 10", {}},
        {"OPENPIT", "1 0 250 20 40000", {"W392 S4"}},
        {"OPENPIT", "1 0 100 20 0", {"E209 AVOLUM"}},
        {"OPENPIT", "0 250 50 50 1000000. -190", {"W320 QS", "W320 HS", "W320 ANGLE"}},
        {"OPENPIT", "1 3500 50 50 1000000000.", {"E324 S7"}},
    });
    EXPECT_EQ(module_of(0), "OPARM");
    EXPECT_EQ(c.AALPHA(3), 10.0);
    EXPECT_EQ(c.AANGLE(4), 0.0);
}

TEST_F(HandlerTest, BuoyantLineParameters)
{
    run_all({
        {"BUOYLINE", "1 10", {}},
        {"BUOYLINE", "0 150", {"W320 QS", "W320 HS"}},
        {"BUOYLINE", "1 3500", {"E324 S3"}},
        {"BUOYLINE", "1 -2", {"E209 HS"}},
    });
    EXPECT_EQ(module_of(0), "BLPARM");
    // As for LINE, the position becomes the middle of the line from (0,0) to (0,100).
    EXPECT_EQ(src().AXS(1), 0.0);
    EXPECT_EQ(src().AYS(1), 50.0);
    EXPECT_EQ(src().AQS(1), 1.0);
    EXPECT_EQ(src().AHS(1), 10.0);
}

TEST_F(SosetTest, BlpinputRecord)
{
    // The value -7 can come from no record of this test, so finding it again shows that the field
    // was not written.
    s->bl.BLAVGBWID = -7.0;
    recs({"SO BLPINPUT 1 2 3 4 5", "SO BLPINPUT 1 2 3 4 5 6 7", "SO BLPINPUT"});
    // A refused record counts as given. The second and third records are therefore repeats, and
    // that is reported instead of their wrong field counts.
    EXPECT_EQ(got(), (Msgs{"E201 BLPINPUT", "E135 BLPINPUT", "E135 BLPINPUT"}));
    EXPECT_FALSE(s->bl.L_BLSOURCE);

    fresh();
    s->bl.BLAVGBWID = -7.0;
    recs({"SO BLPINPUT 1 2 X 4 5 6"});
    EXPECT_EQ(got(), (Msgs{"E208 BLPINPUT"}));
    EXPECT_EQ(module_of(0), "BL_INPUTS");
    // The good fields around the bad one are stored, yet the inputs count as not given: L_BLSOURCE
    // stays false.
    EXPECT_EQ(s->bl.BLAVGBLEN, 1.0);
    EXPECT_EQ(s->bl.BLAVGBHGT, 2.0);
    EXPECT_EQ(s->bl.BLAVGBWID, -7.0);
    EXPECT_FALSE(s->bl.L_BLSOURCE);

    for (const auto& [line, code] : std::vector<std::pair<std::string, std::string>>{
             {"SO BLPINPUT 1 2 3 4 5 6 7", "E202 BLPINPUT"}, {"SO BLPINPUT", "E200 BLPINPUT"}}) {
        // Without a new state the second record would be reported as a repeat and not for its
        // field count.
        fresh();
        rec(line);
        EXPECT_EQ(got(), Msgs{code});
        EXPECT_FALSE(s->bl.L_BLSOURCE);
    }

    fresh();
    rec("SO BLPINPUT 100 10 20 5 15 900");
    EXPECT_EQ(got(), Msgs{});
    EXPECT_TRUE(s->bl.L_BLSOURCE);
    // Six different numbers, so that two fields stored in each other's place would be noticed.
    EXPECT_EQ(s->bl.BLAVGBLEN, 100.0);
    EXPECT_EQ(s->bl.BLAVGBHGT, 10.0);
    EXPECT_EQ(s->bl.BLAVGBWID, 20.0);
    EXPECT_EQ(s->bl.BLAVGLWID, 5.0);
    EXPECT_EQ(s->bl.BLAVGBSEP, 15.0);
    EXPECT_EQ(s->bl.BLAVGFPRM, 900.0);
}

// ---------------------------------------------------------------- SO FINISHED and buoyant lines

TEST_F(SosetTest, BuoyantLineRecordsFrameAndOrder)
{
    // Lines are sources 3 and 7; the second lies 30 m left of the first.
    recs({"SO STARTING", "SO LOCATION P1 POINT 0 0", "SO LOCATION P2 POINT 0 0",
          "SO LOCATION B1 BUOYLINE 0 0 100 0 4", "SO LOCATION P3 POINT 0 0",
          "SO LOCATION P4 POINT 0 0", "SO LOCATION P5 POINT 0 0",
          "SO LOCATION B2 BUOYLINE 0 30 100 30 5"});
    for (const char* id : {"P1", "P2", "P3", "P4", "P5"}) {
        // Each source needs its parameter record, since SO FINISHED compares the number of records
        // with the number of sources.
        rec(std::string("SO SRCPARAM ") + id + " 1 10 400 10 1");
    }
    recs({"SO SRCPARAM B1 2 8", "SO SRCPARAM B2 3 9", "SO BLPINPUT 100 10 20 5 15 900",
          "SO SRCGROUP ALL"});
    const std::size_t before = count();
    rec("SO FINISHED");
    EXPECT_EQ(got(before), Msgs{});
    const plumex::BuoyantLine& b = s->bl;
    // The line records are numbered 1 and 2 by line, not by source. LN_SRCNUM leads back to the
    // source arrays.
    EXPECT_EQ(b.NBLINES, 2);
    EXPECT_EQ(b.BLINEPARMS(1).LN_SRCNUM, 3);
    EXPECT_EQ(b.BLINEPARMS(2).LN_SRCNUM, 7);
    EXPECT_EQ(b.BLINEPARMS(2).LN_SRCID, "B2");
    EXPECT_EQ(b.BLINEPARMS(2).LN_X2, 100.0);
    EXPECT_EQ(b.BLINEPARMS(2).LN_Y1, 30.0);
    EXPECT_EQ(b.BLINEPARMS(2).LN_ELEV, 5.0);
    EXPECT_EQ(b.BLINEPARMS(2).LN_QS, 3.0);
    EXPECT_EQ(b.BLINEPARMS(2).LN_HS, 9.0);
    EXPECT_EQ(b.XOR, 0.0);
    EXPECT_EQ(b.YOR, 0.0);
    // The first line sets the frame: its first end point is the origin and its direction the x
    // axis. A line running east has TCOR 90 and needs no turning, so the turned coordinates equal
    // the given ones.
    EXPECT_EQ(b.TCOR, 90.0);
    EXPECT_EQ(b.COSTCOR, 1.0);
    EXPECT_EQ(b.BLINEPARMS(1).LN_X2R, 100.0);
    EXPECT_EQ(b.BLINEPARMS(2).LN_Y1R, 30.0);
    EXPECT_EQ(b.BLINEPARMS(2).LN_X2R, 100.0);
    // The lines must follow each other with rising y in the turned frame, here 0 and 30.
    EXPECT_EQ(b.YS_SCS(1), 0.0);
    EXPECT_EQ(b.YS_SCS(2), 30.0);
    EXPECT_EQ(s->hdr.MODOPS[24], "BUOYLINE");
}

TEST_F(SosetTest, BuoyantLinesOutOfOrderAndWithoutInputs)
{
    // The second line lies 30 m to the right of the first.
    recs({"SO STARTING", "SO LOCATION B1 BUOYLINE 0 0 100 0",
          "SO LOCATION B2 BUOYLINE 0 -30 100 -30",
          "SO LOCATION B3 BUOYLINE 0 20 100 20", "SO SRCPARAM B1 1 10", "SO SRCPARAM B2 1 10",
          "SO SRCPARAM B3 1 10", "SO BLPINPUT 100 10 20 5 15 900", "SO SRCGROUP ALL"});
    // B2 at y = -30 breaks the rising order after B1 at 0, whereas B3 at 20 raises no second
    // message.
    std::size_t before = count();
    rec("SO FINISHED");
    // B3 is compared with B1, the last line that passed.
    EXPECT_EQ(got(before), (Msgs{"E389 B2"}));
    // The index before is the first message of SO FINISHED.
    EXPECT_EQ(module_of(before), "BL_ROTATE1");

    // Without BLPINPUT the lines lack their inputs. A first line due north
    // has a cosine of about 6E-17, replaced by 1.0E-5.
    fresh();
    recs({"SO STARTING", "SO LOCATION B1 BUOYLINE 0 0 0 100", "SO SRCPARAM B1 1 10",
          "SO SRCGROUP ALL"});
    before = count();
    rec("SO FINISHED");
    EXPECT_EQ(got(before), (Msgs{"E130 BLPINPUT"}));
    EXPECT_EQ(s->bl.COSTCOR, 1.0E-5);
    // The first line runs north, a quarter turn from the x axis, so TCOR is 90 + 90 = 180.
    EXPECT_DOUBLE_EQ(s->bl.TCOR, 180.0);
    EXPECT_EQ(s->bl.SINTCOR, 1.0);
}

TEST_F(SosetTest, EachKeywordCountsInItsOwnSlot)
{
    const std::vector<std::pair<std::string, int>> slots = {
        {"STARTING", 1},  {"LOCATION", 2},  {"SRCPARAM", 3},  {"BUILDHGT", 4},  {"BUILDWID", 5},
        {"EMISFACT", 7},  {"EMISUNIT", 8},  {"PARTDIAM", 9},  {"MASSFRAX", 10}, {"PARTDENS", 11},
        {"ELEVUNIT", 15}, {"HOUREMIS", 16}, {"CONCUNIT", 17}, {"DEPOUNIT", 18}, {"AREAVERT", 19},
        {"INCLUDED", 20}, {"BUILDLEN", 21}, {"XBADJ", 22},    {"YBADJ", 23},    {"SRCGROUP", 24},
        {"GASDEPOS", 26}, {"METHOD_2", 27}, {"URBANSRC", 28}, {"NO2RATIO", 29}, {"OLMGROUP", 30},
        {"PSDGROUP", 34}, {"BACKGRND", 40}, {"BACKUNIT", 41}, {"BGSECTOR", 42}, {"BLPINPUT", 43},
        {"FINISHED", 50}};
    // The whole array is compared at the end, so a keyword that counted in a slot not listed would
    // fail the test as well.
    std::array<int, plumex::NSTAT> expected{};
    for (const auto& [key, slot] : slots) {
        // The records carry no fields, and many give messages. The messages are not checked,
        // because a keyword is counted whatever its handler says.
        rec("SO " + key);
        // The slots are numbered from 1, the array from 0.
        expected[static_cast<std::size_t>(slot - 1)] = 1;
    }
    EXPECT_EQ(s->kw.ISSTAT, expected);
}

TEST_F(SosetTest, MoreBuoyantLinesThanRecordsAreRefused)
{
    // Only possible when a repeated STARTING hides lines from the pre-scan.
    fresh("SO STARTING\nSO LOCATION B1 BUOYLINE 0 0 100 0\nSO STARTING\n"
          "SO LOCATION B1 BUOYLINE 0 0 100 0\nSO LOCATION P1 POINT 0 0\n");
    // The second STARTING made the pre-scan begin again, so it counted one line and allocated one
    // record.
    ASSERT_EQ(s->bl.BLINEPARMS.extent(1), 1);
    recs({"SO STARTING", "SO LOCATION B1 BUOYLINE 0 0 100 0 0",
          "SO LOCATION B2 BUOYLINE 0 30 100 30 0",
          "SO SRCPARAM B1 1 10", "SO SRCPARAM B2 1 10", "SO BLPINPUT 100 10 20 5 15 900",
          "SO SRCGROUP ALL", "SO FINISHED"});
    // Only the line that does not fit is reported, in a detail of twelve characters again, with
    // four for the number.
    EXPECT_EQ(got(), (Msgs{"E290 NBLINES=   1"}));
    EXPECT_EQ(s->bl.BLINEPARMS(1).LN_SRCID, "B1");
    // The line that did fit is still turned into the frame, so the refusal of the second does not
    // stop the completion.
    EXPECT_EQ(s->bl.BLINEPARMS(1).LN_X2R, 100.0);
}

TEST_F(SosetTest, PathwayWithoutSourcesStopsAfterE185)
{
    // The labels are written at the end of the completion, and the first element is set or blanked
    // there. Finding KEEP afterwards shows that the checks returned earlier.
    s->hdr.MODOPS[0] = "KEEP";
    recs({"SO STARTING", "SO SRCGROUP ALL", "SO FINISHED"});
    // Each required keyword that was not given has its own E130, and the stop follows after them.
    EXPECT_EQ(got(), (Msgs{"E130 LOCATION", "E130 SRCPARAM", "E185 NUMSRC=0"}));
    EXPECT_EQ(module_of(0), "SOCARD");
    EXPECT_EQ(s->kw.ISSTAT[0], 1);
    EXPECT_EQ(s->kw.ISSTAT[23], 1);
    EXPECT_EQ(s->kw.ISSTAT[49], 1);
    EXPECT_EQ(s->hdr.MODOPS[0], "KEEP");
}

TEST_F(SosetTest, CompletionChecks)
{
    // Three locations, two parameter records, last keyword not SRCGROUP,
    // BACKUNIT without BACKGRND, FINISHED twice.
    recs({"SO STARTING", "SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0",
          "SO LOCATION S3 POINT 0 0", "SO SRCPARAM S1 1 10 400 10 1",
          "SO SRCPARAM S2 1 10 400 10 1", "SO SRCGROUP ALL", "SO BACKUNIT PPB"});
    const std::size_t before = count();
    // The second FINISHED is reported as a repeat and runs the same checks again, so their
    // messages appear twice.
    recs({"SO FINISHED", "SO FINISHED"});
    EXPECT_EQ(got(before), (Msgs{"E140 SRCGROUP", "E130 SRCPARAM", "E193 SO BACKGRND",
                                 "E135 FINISHED", "E140 SRCGROUP", "E130 SRCPARAM",
                                 "E193 SO BACKGRND"}));
}

TEST_F(SosetTest, OrderRuleAfterTheGroupKeyword)
{
    recs({"SO STARTING", "SO SRCGROUP ALL", "SO LOCATION S1 POINT 0 0 0",
          "SO SRCPARAM S1 1 10 400 10 1", "SO INCLUDED nofile.inp", "SO BGSECTOR 0 180"});
    // One E140 each for LOCATION and SRCPARAM. INCLUDED and BGSECTOR are allowed after the group
    // keyword, and E500 shows that the include was really tried.
    EXPECT_EQ(got(), (Msgs{"E140 SRCGROUP", "E140 SRCGROUP", "E500 INCFILE"}));
    // The order error does not stop the records: the source and its emission rate are stored.
    EXPECT_EQ(src().NUMSRC, 1);
    EXPECT_EQ(src().AQS(1), 1.0);

    fresh();
    // With PSDCREDIT on, PSDGROUP takes part in the order rule and SRCGROUP gives E105. E130
    // SRCPARAM comes twice, once for the keyword that was not given and once for fewer records
    // than sources.
    s->opt.PSDCREDIT = true;
    recs({"SO STARTING", "SO PSDGROUP ABC S1", "SO LOCATION S1 POINT 0 0 0", "SO SRCGROUP ALL",
          "SO FINISHED"});
    // S1 was defined after its PSD group, so it is in none.
    EXPECT_EQ(got(), (Msgs{"E140 PSDGROUP", "E105 SRCGROUP", "E140 SRCGROUP", "E130 SRCPARAM",
                           "E130 SRCPARAM", "E317 S1"}));
    EXPECT_EQ(src().NUMSRC, 1);
}

TEST_F(SosetTest, KeywordPreconditions)
{
    struct Case {
        std::string record;
        // A lambda without captures converts to this plain function pointer. It changes the state
        // before the record is fed.
        void (*set)(plumex::State&);
        Msgs expected;
    };
    const std::vector<Case> cases = {
        {"SO URBANSRC ALL", [](plumex::State&) {}, {"E130 URBANOPT"}},
        // Passed to the handler, which finds no source ALL.
        {"SO URBANSRC ALL", [](plumex::State& x) { x.urb.URBAN = true; }, {"E300 URBANSRC"}},
        {"SO NO2RATIO S1 0.1", [](plumex::State&) {}, {"E142 NO2RATIO"}},
        {"SO NO2RATIO S1 0.1", [](plumex::State& x) { x.opt.PVMRM = true; }, {"E300 NO2RATIO"}},
        {"SO OLMGROUP G S1", [](plumex::State& x) { x.opt.PVMRM = true; }, {"E144 OLMGROUP"}},
        {"SO OLMGROUP G S1", [](plumex::State& x) { x.opt.OLM = true; }, {}},
        {"SO PSDGROUP G S1", [](plumex::State&) {}, {"E146 PSDGROUP"}},
        {"SO GASDEPOS S1 1 1 1 1", [](plumex::State& x) { x.dep.LUSERVD = true; },
         {"E195 GASDEPOS"}},
        {"SO METHOD_2 S1 0.5 1", [](plumex::State& x) { x.opt.DFAULT = true; }, {"E197 METHOD_2"}},
        {"SO EMISUNIT 1 GRAMS/SEC", [](plumex::State& x) { x.opt.NUMTYP = 2; }, {"E158 "}},
        {"SO TITLEONE X", [](plumex::State&) {}, {"E110 TITLEONE"}},
        {"SO GRIDCART X", [](plumex::State&) {}, {"E110 GRIDCART"}},
    };
    for (const Case& c : cases) {
        fresh();
        // This must follow fresh, which would otherwise undo it; the NUMTYP of 2, for example,
        // replaces the 1 that size_for has just set.
        c.set(*s);
        rec(c.record);
        EXPECT_EQ(got(), c.expected) << c.record;
    }

    fresh();
    rec("SO METHOD_2 S1 0.5 1");
    // Outside DFAULT the keyword is passed on to its handler and makes the run a non-default one;
    // under DFAULT it is refused with E197, as in the table above.
    EXPECT_TRUE(s->opt.L_NONDFAULT);
    EXPECT_EQ(s->kw.ISSTAT[26], 1);
    EXPECT_EQ(got(), (Msgs{"E300 METHOD_2"}));  // handled: S1 is not defined
    const std::size_t before = count();
    rec("SO HOUREMIS file S1");
    EXPECT_TRUE(s->src.HOURLY);
    EXPECT_EQ(got(before), Msgs{"E500 HOUREMIS"});  // set before the handler opens the file
}

TEST_F(SosetTest, RepeatsAndUnitKeywords)
{
    recs({"SO STARTING", "SO ELEVUNIT FEET", "SO ELEVUNIT FEET", "SO EMISUNIT 1 GRAMS/SEC G/S",
          "SO EMISUNIT 1 GRAMS/SEC G/S", "SO CONCUNIT 1 GRAMS/SEC G/S", "SO BACKUNIT PPB", "SO BACKUNIT PPB",
          "SO BGSECTOR 0 180", "SO BGSECTOR 0 180", "SO STARTING"});
    // CONCUNIT is refused because EMISUNIT was already given, though it is counted all the same.
    EXPECT_EQ(got(), (Msgs{"E135 ELEVUNIT", "E135 EMISUNIT", "E159 CONCUNIT", "E135 BACKUNIT",
                           "E135 BGSECTOR", "E135 STARTING"}));
    EXPECT_EQ(s->kw.ISSTAT[14], 2);  // each keyword is counted, repeats too
    EXPECT_EQ(s->kw.ISSTAT[7], 2);
    EXPECT_EQ(s->kw.ISSTAT[16], 1);
    EXPECT_EQ(s->kw.ISSTAT[0], 2);

    // ELEVUNIT after a source; CONCUNIT repeated is still handled.
    fresh();
    recs({"SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO ELEVUNIT FEET", "SO DEPOUNIT 1 GRAMS/SEC G",
          "SO DEPOUNIT 1 GRAMS/SEC G"});
    // The elevation unit is refused once a source exists, since that source was already stored
    // with the earlier unit.
    EXPECT_EQ(got(), (Msgs{"E152 SO", "E135 DEPOUNIT"}));
    EXPECT_EQ(src().SOELEV, "METERS");
}

TEST_F(SosetTest, StartingResetsTheCountersAndTheFirstClearsTheLineState)
{
    // All values are set to something other than what STARTING should leave, so that each reset
    // can be seen.
    s->bl.L_BLSOURCE = true;
    s->bl.NBLINES = 4;
    s->src.IWRK2(2, 10) = 5;
    s->setup.ISRC = 3;
    s->src.NUMSRC = 3;
    s->grp.NUMGRP = 2;
    s->grp.IGRP = 2;
    s->src.NUMFLAT = 1;
    s->urb.NURBSRC = 1;
    rec("SO STARTING");
    EXPECT_FALSE(s->bl.L_BLSOURCE);
    EXPECT_EQ(s->bl.NBLINES, 0);
    EXPECT_EQ(s->src.IWRK2(2, 10), 0);
    EXPECT_EQ(s->setup.ISRC, 0);
    EXPECT_EQ(s->src.NUMSRC, 0);
    EXPECT_EQ(s->grp.NUMGRP, 0);
    EXPECT_EQ(s->grp.IGRP, 0);
    EXPECT_EQ(s->src.NUMFLAT, 0);
    EXPECT_EQ(s->urb.NURBSRC, 0);
    // A repeat resets the counters but keeps the line state.
    rec("SO LOCATION B1 BUOYLINE 0 0 10 0 0");
    // Set again because the first STARTING cleared it. Together with the line counted by B1 it
    // shows what the repeat leaves alone.
    s->bl.L_BLSOURCE = true;
    rec("SO STARTING");
    EXPECT_EQ(s->src.NUMSRC, 0);
    EXPECT_EQ(s->bl.NBLINES, 1);
    EXPECT_TRUE(s->bl.L_BLSOURCE);
}

TEST_F(SosetTest, DepositionFlagsAndLabels)
{
    // GASDEPOS with CO GDSEASON and GDLANUSE: dry and wet gas deposition.
    s->kw.ICSTAT[17] = 1;
    // Elements 17 and 19 of the zero-based array belong to GDSEASON and GDLANUSE. The next part
    // sets only the latter.
    s->kw.ICSTAT[19] = 1;
    pathway({"SO GASDEPOS S1 1 1 1 1"});
    EXPECT_EQ(got(), Msgs{});
    EXPECT_TRUE(s->dep.LDGAS);
    EXPECT_TRUE(s->dep.LWGAS);
    EXPECT_TRUE(s->opt.DDPLETE);
    EXPECT_TRUE(s->opt.WDPLETE);
    // Available inputs switch depletion on without being asked for, and elements 14 and 15 of the
    // labels name it.
    EXPECT_EQ(s->hdr.MODOPS[13], "DRYDPLT");
    EXPECT_EQ(s->hdr.MODOPS[14], "WETDPLT");
    EXPECT_EQ(s->hdr.MODOPS[0], "NonDFAULT");

    // Without GDSEASON only wet gas deposition; DDEP output then lacks
    // its inputs.
    fresh();
    s->kw.ICSTAT[19] = 1;
    s->opt.DDEP = true;
    // The word suppresses dry depletion and its label. The deposition output DDEP is a separate
    // matter and still gives E244, because no dry inputs exist.
    s->opt.NODRYDPLT = true;
    pathway({"SO GASDEPOS S1 1 1 1 1"});
    EXPECT_EQ(got(), (Msgs{"E244 DRYDEP"}));
    EXPECT_FALSE(s->dep.LDGAS);
    EXPECT_TRUE(s->dep.LWGAS);
    EXPECT_FALSE(s->opt.DDPLETE);
    EXPECT_EQ(s->hdr.MODOPS[13], "NODRYDPLT");

    // Particles need all three keywords; NOWETDPLT alone labels the run.
    fresh(sizes() + "SO PARTDIAM S1 1\n");
    s->opt.NOWETDPLT = true;
    pathway({"SO PARTDIAM S1 1", "SO MASSFRAX S1 1"});
    EXPECT_EQ(got(), (Msgs{"E240 S1"}));  // no densities
    EXPECT_FALSE(s->dep.LDPART);
    EXPECT_FALSE(s->opt.DDPLETE);
    EXPECT_TRUE(s->hdr.MODOPS[13].blank());
    EXPECT_EQ(s->hdr.MODOPS[14], "NOWETDPLT");
    EXPECT_TRUE(s->hdr.MODOPS[0].blank());

    // NODRYDPLT without wet depletion words or inputs: element 15 blank.
    fresh();
    // The label NODRYDPLT is written even though no deposition input was given.
    s->opt.NODRYDPLT = true;
    pathway({});
    EXPECT_EQ(s->hdr.MODOPS[13], "NODRYDPLT");
    EXPECT_TRUE(s->hdr.MODOPS[14].blank());

    fresh();
    // The method chosen for dry depletion supplies the label: AREADPLT here, ROMBERG further down,
    // and DRYDPLT when neither was asked for.
    s->opt.ARDPLETE = true;
    s->opt.DFAULT = true;
    pathway({"SO PARTDIAM S1 1", "SO MASSFRAX S1 1", "SO PARTDENS S1 1"});
    EXPECT_TRUE(s->dep.LDPART);
    EXPECT_TRUE(s->dep.LWPART);
    EXPECT_EQ(s->hdr.MODOPS[13], "AREADPLT");
    EXPECT_EQ(s->hdr.MODOPS[0], "RegDFAULT");

    // A user deposition velocity: dry gas deposition; wet depletion asked
    // for conflicts with it. GASDEPOS under DFAULT is non-default.
    fresh();
    // The velocity replaces the GASDEPOS inputs, so dry gas deposition is on without any such
    // record.
    s->dep.LUSERVD = true;
    s->opt.WETDPLT = true;
    s->opt.ROMBERG = true;
    pathway({});
    EXPECT_EQ(got(), (Msgs{"E243 GASDEPVD", "E244 WETDEP"}));
    EXPECT_TRUE(s->dep.LDGAS);
    EXPECT_EQ(s->hdr.MODOPS[13], "ROMBERG");

    fresh();
    s->opt.DFAULT = true;
    pathway({"SO GASDEPOS S1 1 1 1 1"});
    EXPECT_EQ(got(), (Msgs{"E196 GASDEPOS"}));
    // GASDEPOS is refused under DFAULT and so must not turn the run into a non-default one.
    EXPECT_FALSE(s->opt.L_NONDFAULT);
}

TEST_F(SosetTest, IncludedFileKeepsTheRunstreamLineNumber)
{
    const auto inc = dir / "src.inc";
    // The same location twice: the first proves that the file is read, the second gives a message
    // whose line number can be checked.
    plumex_test::write_file(inc, "SO LOCATION S9 POINT 5 6 7\nSO LOCATION S9 POINT 5 6 7\n");
    rec("SO STARTING");
    // Inside the SO block, as the setup pass's order check leaves it.
    s->rs.ISTART = true;
    s->rs.IFINIS = false;
    s->rs.PPATH = "SO";
    s->rs.ILINE = 41;
    rec("SO INCLUDED " + inc.string());
    // The INCLUDED record itself moves the count from 41 to 42. The two records of the file must
    // not add to it, or later messages would point to wrong runstream lines.
    EXPECT_EQ(s->rs.ILINE, 42);
    EXPECT_EQ(src().NUMSRC, 1);
    EXPECT_EQ(src().AXS(1), 5.0);
    // The duplicate in the file carries the file's line number.
    const auto m = messages();
    ASSERT_EQ(m.size(), 1u);
    // The part begins after the first three characters and holds the type and code in four and the
    // line number right-justified in eight. It must be 2, the line in the file, and not 42.
    EXPECT_EQ(m[0].substr(3, 12), "E310       2");
}

}  // namespace
