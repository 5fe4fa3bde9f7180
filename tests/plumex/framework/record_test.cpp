// The handler toolkit: the field-count rule, number and file-name reads with
// their messages, the record as typed, and message details.
#include "plumex/framework/record.hpp"

#include <climits>
#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex::Record;
using plumex_test::StateTest;
using V = std::vector<std::string>;

class RecordTest : public StateTest {
protected:
    // rec as the current record (line 4); a Record reads whatever record
    // is current.
    Record current(const std::string& rec)
    {
        take(rec, 4);
        return Record(*s, "TESTER");
    }
};

TEST_F(RecordTest, FieldCountRule)
{
    struct Case {
        std::string rec;
        int least, most;
        const char* few;  // detail of E200 and E201, nullptr for the keyword
        V expected;
    };
    const std::vector<Case> cases = {
        {"CO AVERTIME", 3, plumex::IFMAX, nullptr, {"E200 AVERTIME"}},
        {"SO SRCPARAM S1", 4, plumex::IFMAX, nullptr, {"E201 SRCPARAM"}},
        {"SO LOCATION S1 POINT 0", 6, 7, nullptr, {"E201 LOCATION"}},
        {"SO LOCATION S1 POINT 0 0 0 0", 6, 7, nullptr, {"E202 LOCATION"}},
        {"CO EVENTFIL a b c", 2, 4, nullptr, {"E202 EVENTFIL"}},
        {"CO SAVEFILE", 2, 5, nullptr, {}},  // no parameter is allowed
        {"SO ELEVUNIT", 3, 3, "ElevUnit", {"E200 ElevUnit"}},
        {"SO ELEVUNIT FEET X", 3, 3, "ElevUnit", {"E202 ELEVUNIT"}},
        {"SO ELEVUNIT FEET", 3, 3, "ElevUnit", {}},
    };
    for (const Case& c : cases) {
        fresh();
        Record r = current(c.rec);
        const bool ok = c.few ? r.fields(c.least, c.most, c.few) : r.fields(c.least, c.most);
        EXPECT_EQ(ok, c.expected.empty()) << c.rec;
        EXPECT_EQ(message_ids(), c.expected) << c.rec;
    }
    // The message carries the record's pathway and line and the module.
    fresh();
    current("SO SRCPARAM S1").fields(4);
    EXPECT_EQ(message_records().at(0).fields(), "SO|E201|4|TESTER|SRCPARAM");
}

TEST_F(RecordTest, NumbersTakeOnlyPlainValues)
{
    struct Case {
        std::string field;
        bool dbl_ok, sgl_ok;
        double dbl;  // the value read in double precision
    };
    const std::vector<Case> cases = {
        {"2.5D2", true, false, 250.0},  // D only in double precision
        {"-1.5E-3", true, true, -0.0015},
        {"3*2.5", false, false, 0.0},  // a repeat prefix is no single value
        {"1E5", false, false, 0.0},    // an exponent needs a decimal point
        {"1,000", false, false, 0.0},
    };
    for (const Case& c : cases) {
        fresh();
        Record r = current("SO SRCPARAM S1 " + c.field);
        double d = 7.0;
        float f = 7.0f;
        EXPECT_EQ(r.real(4, d), c.dbl_ok) << c.field;
        EXPECT_EQ(r.real(4, f), c.sgl_ok) << c.field;
        EXPECT_EQ(d, c.dbl_ok ? c.dbl : 7.0) << c.field;  // unchanged after E208
        if (!c.sgl_ok) {
            EXPECT_EQ(f, 7.0f) << c.field;
        }
        V expected;
        if (!c.dbl_ok) expected.push_back("E208 SRCPARAM");
        if (!c.sgl_ok) expected.push_back("E208 SRCPARAM");
        EXPECT_EQ(message_ids(), expected) << c.field;
    }
}

TEST_F(RecordTest, IntegersAreTheNearestWithinTheIntegerRange)
{
    struct Case {
        std::string field;
        int expected;
    };
    const std::vector<Case> cases = {
        {"2.5", 3},           {"-2.5", -3},         {"2.49", 2},
        {"4294967297", INT_MAX},  // beyond the range: its end, not a wrapped value
        {"3000000000", INT_MAX},  {"-3000000000", INT_MIN},
    };
    for (const Case& c : cases) {
        fresh();
        Record r = current("CO SAVEFILE a " + c.field);
        int v = 0;
        EXPECT_TRUE(r.integer(4, v)) << c.field;
        EXPECT_EQ(v, c.expected) << c.field;
    }
    EXPECT_EQ(message_ids(), V{});

    // Only the first width characters are read.
    fresh();
    Record r = current("CO AVERTIME 0.600001X");
    int v = 0;
    EXPECT_TRUE(r.integer(3, v, 8));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(r.integer(3, v));
    EXPECT_EQ(message_ids(), V{"E208 AVERTIME"});
}

TEST_F(RecordTest, RepeatedValuesGiveTheirCount)
{
    Record r = current("SO EMISFACT S1 MONTH 3*2.5 *5 1.5 X");
    double v = 0.0;
    int n = -1;
    EXPECT_TRUE(r.repeated(5, v, n));
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(r.repeated(6, v, n));  // a count of zero
    EXPECT_EQ(v, 5.0);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(r.repeated(7, v, n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(r.repeated(8, v, n));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(message_ids(), V{"E208 EMISFACT"});
}

TEST_F(RecordTest, FileNamesKeepTheirCaseAndAreAtMost200Characters)
{
    plumex::Text<200> name("unchanged");
    Record r = current("CO SAVEFILE \"My Dir/Save File.sav\" 2");
    EXPECT_TRUE(r.output_name(3, name));
    EXPECT_EQ(name.trimmed(), "My Dir/Save File.sav");

    current("CO SAVEFILE " + std::string(200, 'a'));
    EXPECT_TRUE(r.output_name(3, name));
    EXPECT_EQ(name.str(), std::string(200, 'a'));

    current("CO SAVEFILE " + std::string(199, 'b') + "Bc");
    EXPECT_FALSE(r.input_name(3, name));
    EXPECT_EQ(name.str(), std::string(200, 'a'));
    EXPECT_EQ(message_ids(), V{"E291 200"});
    EXPECT_EQ(message_records().at(0).detail, "         200");
}

TEST_F(RecordTest, AnInputIsOnTheRunsFileListFromItsRecord)
{
    // An input's name is recorded under the record's keyword as it is
    // read; an output held on that file already is refused there (its
    // message, then E501 naming the input) and keeps its bytes, so that
    // the input is read.
    plumex_test::write_file(dir / "hrly.emi", "hourly emissions\n");
    platform::OpenSpec out;
    out.file = (dir / "hrly.emi").string();
    out.status = platform::FileStatus::replace;
    ASSERT_EQ(s->io.files.hold(40, out, "PSTFL040"), platform::Status::ok);
    plumex::Text<200> name;
    Record r = current("SO HOUREMIS ./hrly.emi S1");
    EXPECT_TRUE(r.input_name(3, name));
    EXPECT_EQ(message_ids(), (V{"E500 PSTFL040", "E501 HOUREMIS"}));
    EXPECT_FALSE(s->io.units.is_open(40));
    const auto input = s->io.files.same_as((dir / "hrly.emi").string());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->label, "HOUREMIS");
    EXPECT_EQ(input->state, platform::RunFiles::State::input);
    // Opened at its record, it is named the same way.
    EXPECT_TRUE(r.open_input(41, name, {}));
    const auto e = s->io.files.entries();
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const plumex::FileEntry& f) { return f.label == "HOUREMIS"; }), 1);
    EXPECT_EQ(plumex_test::read_lines(dir / "hrly.emi"), V{"hourly emissions"});
}

TEST_F(RecordTest, TheRecordAsTyped)
{
    Record r = current("CO TITLEONE   Two Leading blanks   ");
    EXPECT_EQ(r.text_after(2), "  Two Leading blanks");
    EXPECT_EQ(r.typed(3), "Two");
    EXPECT_EQ(r.field(3), "TWO");
    EXPECT_EQ(r.length(4), 7);
    EXPECT_TRUE(r.is(5, "BLANKS"));

    current("CO TITLEONE");
    EXPECT_EQ(r.text_after(2), "");
    current("CO SAVEFILE \"\"");  // an empty quoted field
    EXPECT_EQ(r.count(), 3);
    EXPECT_EQ(r.length(3), 0);
    EXPECT_EQ(r.typed(3), "");
}

TEST_F(RecordTest, MessagesCarryTheKeywordUnlessADetailIsGiven)
{
    Record r = current("CO MODELOPT CONC");
    r.error("110");
    r.warning("206", "FLAT");
    r.info("440", r.detail("('NAVE=',I7)", {4}));
    EXPECT_FALSE(r.require(false, "204", plumex::Text<8>("ALPHA")));
    EXPECT_TRUE(r.require(true, "204"));
    V got;
    for (const plumex_test::Message& m : message_records()) got.push_back(m.fields());
    EXPECT_EQ(got, (V{"CO|E110|4|TESTER|MODELOPT", "CO|W206|4|TESTER|FLAT",
                      "CO|I440|4|TESTER|NAVE=      4", "CO|E204|4|TESTER|ALPHA"}));
    EXPECT_TRUE(s->msg.FATAL);
}

}  // namespace
