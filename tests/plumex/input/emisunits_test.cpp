// SO EMISUNIT, CONCUNIT and DEPOUNIT (the factor and labels of the output
// types) and HOUREMIS (the hourly emission file and its sources).
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/input/soset.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// The factor and labels of an output type.
struct Type {
    double emifac;
    std::string emilbl, outlbl, perlbl;
};

class EmisunitsTest : public StateTest {
protected:
    void expect_type(int n, const Type& t)
    {
        const plumex::Options& o = s->opt;
        EXPECT_EQ(o.EMIFAC(n), t.emifac) << "type " << n;
        EXPECT_EQ(o.EMILBL(n), t.emilbl) << "type " << n;
        EXPECT_EQ(o.OUTLBL(n), t.outlbl) << "type " << n;
        EXPECT_EQ(o.PERLBL(n), t.perlbl) << "type " << n;
    }
};

const Type CONC_DEFAULT{1.0E6, "GRAMS/SEC", "MICROGRAMS/M**3", "MICROGRAMS/M**3"};
const Type DEP_DEFAULT{3600.0, "GRAMS/SEC", "GRAMS/M**2", "GRAMS/M**2"};

TEST_F(EmisunitsTest, ConcunitAndDepounitEachTakeTheirOwnTypes)
{
    size_and_feed({"CO MODELOPT CONC DDEP WDEP", "SO STARTING", "SO LOCATION S1 POINT 0 0 0",
                   "SO DEPOUNIT 3.6E3 GRAMS/M**2/HR g/m**2"});
    expect_type(1, CONC_DEFAULT);
    expect_type(2, {3600.0, "GRAMS/M**2/HR", "G/M**2", "G/M**2"});
    expect_type(3, {3600.0, "GRAMS/M**2/HR", "G/M**2", "G/M**2"});

    feed("SO CONCUNIT 1.0E9 GRAMS/SEC NANOGRAMS/M**3");
    expect_type(1, {1.0E9, "GRAMS/SEC", "NANOGRAMS/M**3", "NANOGRAMS/M**3"});
    expect_type(2, {3600.0, "GRAMS/M**2/HR", "G/M**2", "G/M**2"});

    // EMISUNIT is for one output type only; once given (even refused) the
    // other two keywords are refused (this CONCUNIT is also a repeat).
    feed(V{"SO EMISUNIT 1.0 GRAMS/SEC G/M**3", "SO CONCUNIT 2.0 GRAMS/SEC G/M**3"});
    EXPECT_EQ(message_ids(), (V{"E158", "E135 CONCUNIT", "E159 CONCUNIT"}));
    expect_type(1, {1.0E9, "GRAMS/SEC", "NANOGRAMS/M**3", "NANOGRAMS/M**3"});
}

TEST_F(EmisunitsTest, AnnualLabelsOfDepositionKeepTheTypedCase)
{
    // A run of dry deposition alone: output type 1 is a deposition type.
    const std::string label38(38, 'x');
    size_and_feed({"CO MODELOPT DDEP", "CO AVERTIME ANNUAL", "SO STARTING", "SO LOCATION S1 POINT 0 0 0",
                   "SO CONCUNIT 2.0 GRAMS/SEC ug/m**2"});
    ASSERT_TRUE(s->opt.ANNUAL);
    expect_type(1, {2.0, "GRAMS/SEC", "UG/M**2", "UG/M**2"});
    feed("SO DEPOUNIT 3.0 grams/sec " + label38);
    expect_type(1, {3.0, "GRAMS/SEC", std::string(38, 'X'), label38 + "/Y"});
    EXPECT_TRUE(message_ids().empty());

    fresh();
    size_and_feed({"CO MODELOPT DDEP", "CO AVERTIME ANNUAL", "SO STARTING", "SO LOCATION S1 POINT 0 0 0",
                   "SO EMISUNIT 1.0E3 GRAMS/SEC mg/m**2"});
    expect_type(1, {1.0E3, "GRAMS/SEC", "MG/M**2", "mg/m**2/YR"});
    EXPECT_TRUE(message_ids().empty());
}

TEST_F(EmisunitsTest, RefusedRecordsLeaveTheDefaults)
{
    struct Case { const char* line; const char* id; } cases[] = {
        {"SO EMISUNIT 1.0 A B C", "E202 EMISUNIT"},
        {"SO EMISUNIT 2*1.0 A B", "E208 EMISUNIT"},
        {"SO CONCUNIT X A B", "E208 CONCUNIT"},
        {"SO CONCUNIT 1.0 A", "E201 CONCUNIT"},
        {"SO DEPOUNIT 1.0", "E201 DEPOUNIT"},
        {"SO DEPOUNIT", "E200 DEPOUNIT"},
    };
    for (const auto& c : cases) {
        fresh();
        size_and_feed({"CO MODELOPT CONC", "SO STARTING", "SO LOCATION S1 POINT 0 0 0", c.line});
        EXPECT_EQ(message_ids(), V{c.id}) << c.line;
        expect_type(1, CONC_DEFAULT);
    }
}

class HouremisTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        hr = (dir / "Hourly.dat").string();
        write_file(hr, "");
        write_file(dir / "Other.dat", "");
    }
    // The sources of the hourly emission file, by index.
    std::vector<int> hourly()
    {
        std::vector<int> out;
        for (int i = 1; i <= s->sz.NSRC; ++i) {
            if (s->src.QFLAG(i) == "HOURLY") out.push_back(i);
        }
        return out;
    }
    // The file connected to the hourly emission unit ("" when none).
    std::string open_file()
    {
        const int unit = s->fil.IHREMI;
        return s->io.units.is_open(unit) ? s->io.units.inquire_unit(unit).name : "";
    }
    std::string hr;
};

TEST_F(HouremisTest, AFieldSelectsTheSourcesOfItsIdParts)
{
    size_and_feed({"SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO LOCATION S01 POINT 0 0 0",
                   "SO LOCATION S001 POINT 0 0 0", "SO LOCATION S2 POINT 0 0 0", "SO LOCATION T1 POINT 0 0 0",
                   "SO HOUREMIS " + hr + " S1"});
    EXPECT_EQ(hourly(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(s->src.HOURLY);
    EXPECT_EQ(s->src.HRFILE, hr);  // as typed, case kept
    EXPECT_EQ(open_file(), hr);

    // The same file again selects more of its sources; another file is
    // refused and selects none.
    feed(V{"SO HOUREMIS " + hr + " S2", "SO HOUREMIS Other.dat T1"});
    EXPECT_EQ(message_ids(), V{"E501 HOUREMIS"});
    EXPECT_EQ(hourly(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s->src.HRFILE, hr);
    EXPECT_EQ(open_file(), hr);

    feed(V{"SO HOUREMIS " + hr + " S2-T1", "SO HOUREMIS " + hr + " S1-T1"});
    EXPECT_EQ(message_ids(1), V{"E203 SRCRANGE"});
    EXPECT_EQ(hourly(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(HouremisTest, AllTakesTheSourcesDefinedSoFar)
{
    size_and_feed({"SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO LOCATION S2 POINT 0 0 0",
                   "SO HOUREMIS " + hr + " ALL S9", "SO LOCATION S3 POINT 0 0 0"});
    EXPECT_EQ(hourly(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(message_ids().empty());
}

TEST_F(HouremisTest, FilesThatCannotBeTakenOpenNothing)
{
    const std::string report = (dir / "report.out").string();  // open as the report
    const std::string name201 = (dir / std::string(200 - dir.string().size(), 'n')).string();
    // A file the run holds: a second message names what holds it.
    struct Case { std::string line; V ids; } cases[] = {
        {"SO HOUREMIS " + hr, {"E201 HOUREMIS"}},
        {"SO HOUREMIS", {"E201 HOUREMIS"}},
        {"SO HOUREMIS missing.dat S1", {"E500 HOUREMIS"}},
        {"SO HOUREMIS " + report + " S1", {"E501 HOUREMIS", "E501 OUTPUT"}},
        {"SO HOUREMIS " + name201 + " S1", {"E291 200"}},
    };
    ASSERT_EQ(name201.size(), 201u);
    for (const Case& c : cases) {
        fresh();
        size_and_feed({"SO STARTING", "SO LOCATION S1 POINT 0 0 0", c.line});
        EXPECT_EQ(message_ids(), c.ids) << c.line;
        EXPECT_EQ(open_file(), "") << c.line;
        EXPECT_TRUE(hourly().empty()) << c.line;
    }

    // A name of 200 characters is a name.
    fresh();
    const std::string name200 = name201.substr(0, 200);
    write_file(name200, "");
    size_and_feed({"SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO HOUREMIS " + name200 + " S1"});
    EXPECT_TRUE(message_ids().empty());
    EXPECT_EQ(open_file(), name200);
    EXPECT_EQ(hourly(), std::vector<int>{1});
}

}  // namespace
