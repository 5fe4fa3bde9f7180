// The hourly emission file: one record read for a source (its date, the
// field counts of each source type, the values and their messages), and the
// hour's values applied to the source and checked.
#include "plumex/framework/hrqread.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// One source of each kind that the file serves, in this order.
const struct {
    const char* id;
    SourceKind kind;
} SOURCES[] = {
    {"STK1", SourceKind::point},  {"VOL1", SourceKind::volume},  {"AREA1", SourceKind::area},
    {"LINE1", SourceKind::line},  {"PIT1", SourceKind::openpit}, {"BLP1", SourceKind::buoyline},
    {"ODD1", SourceKind::other},
};
// One-based positions in SOURCES, used both as source numbers and, less one, as indices into the
// table. They must be changed together with its order.
constexpr int STK = 1, VOL = 2, AREA = 3, LINE = 4, PIT = 5, BLP = 6, ODD = 7;

// Puts the sources of the table into the state and feeds hrqread one record at a time. The tests
// then look at the holders in s->hr, the messages recorded since the read began, and the RUNERR
// and L_HRLYSIG flags.
class HrqreadTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        std::string so = "SO STARTING\n";
        // Each source is declared as a POINT here, whatever its kind; the loop below then writes
        // the real kind straight into SRCKIND, so no type needs its own parameter records.
        for (const auto& src : SOURCES) so += std::string("SO LOCATION ") + src.id + " POINT 0 0\n";
        size(so + "SO FINISHED\n");
        plumex::Sources& c = s->src;
        c.NUMSRC = static_cast<int>(std::size(SOURCES));
        for (int i = 1; i <= c.NUMSRC; ++i) {
            c.SRCID(i) = SOURCES[i - 1].id;
            c.SRCKIND(i) = SOURCES[i - 1].kind;
        }
        // The window for two-digit years starts at 1950: 50 to 99 belong to the 1900s and 0 to 49
        // to the 2000s.
        s->met.ISTRT_WIND = 50;
        s->met.ISTRT_CENT = 19;
        // The current hour with a two-digit year. It is the date that E384 names when a record
        // ends before its own date can be used, which tells it apart from the ten-digit
        // 2021030105.
        s->met.KURDAT = 21030105;
        s->rs.PATH = "MX";
    }

    // record read for source is as the file's line-th record, with ILINE
    // entry on entry. Returns what hrqread returns.
    bool read(int is, const std::string& record, int entry = 5, int line = 3)
    {
        // The file is rewritten with a single record and opened again for each call, so a read
        // does not depend on where the one before it stopped.
        write_file(dir / "hourly.dat", record + "\n");
        open(s->fil.IHREMI, dir / "hourly.dat", platform::FileStatus::old_file, platform::Action::read);
        s->hr.IQLINE = line;
        // An ILINE of 1 on entry marks the first record, which may choose the long form; the
        // default of 5 stands for a later one.
        s->rs.ILINE = entry;
        // Taken before the call, so that recorded() returns this read's messages and not those of
        // earlier cases in the same test.
        from = messages().size();
        const bool dated = plumex::hrqread(*s, is);
        EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.IHREMI)));
        return dated;
    }

    // The messages recorded since the last read.
    V recorded() { return message_ids(from); }

    // Every holder set to v.
    void fill_holders(double v)
    {
        plumex::HourLoop& h = s->hr;
        h.HRQS = h.HRTS = h.HRVS = h.HRHS = h.HRSY = h.HRSZ = h.HRFP = v;
    }
    std::vector<double> holders() const
    {
        const plumex::HourLoop& h = s->hr;
        // The tables of expected values rely on this order.
        return {h.HRQS, h.HRTS, h.HRVS, h.HRHS, h.HRSY, h.HRSZ, h.HRFP};
    }

    std::size_t from = 0;
};

// A record of source id with the values after its date, 1 March 2021 hour 5.
std::string record(const std::string& id, const std::string& values = "")
{
    // The part up to the id is 7 fields, so a record has 7 plus the number of values: "1.5 400 12"
    // makes 10.
    return "SO HOUREMIS 21 3 1 5 " + id + (values.empty() ? "" : " " + values);
}

TEST_F(HrqreadTest, FieldCountsOfEachSourceTypeFillTheirHoldersOrFail)
{
    // Holders in the order HRQS, HRTS, HRVS, HRHS, HRSY, HRSZ, HRFP; 9
    // marks a holder the record leaves as it was.
    struct Case {
        const char* name;
        int is;
        bool flag;  // L_HRLYSIG before the read
        int entry;  // ILINE on entry
        const char* values;
        const char* message;  // "" when the record is accepted
        // A refused record zeroes the holders its type uses, so a stale value cannot be applied:
        // all four for a volume of 10 fields. With E345 only HRQS is zeroed and the others keep
        // their 9.
        std::vector<double> holders;
        bool flag_after;
    };
    const Case cases[] = {
        {"point, 10 fields", STK, false, 5, "1.5 400 12", "", {1.5, 400, 12, 9, 9, 9, 9}, false},
        {"point, 8 fields", STK, false, 5, "1.5", "E384 2021030105", {0, 0, 0, 9, 9, 9, 9}, false},
        {"point, 9 fields", STK, false, 5, "1.5 400", "E384 2021030105", {0, 0, 0, 9, 9, 9, 9}, false},
        {"point, 11 fields", STK, false, 5, "1.5 400 12 1", "E346 2021030105", {0, 0, 0, 9, 9, 9, 9}, false},
        {"volume, long, first record", VOL, false, 1, "2 10 3 4", "", {2, 9, 9, 10, 3, 4, 9}, true},
        {"volume, long, flag set", VOL, true, 5, "2 10 3 4", "", {2, 9, 9, 10, 3, 4, 9}, true},
        {"volume, long, no flag", VOL, false, 5, "2 10 3 4", "E345 2021030105", {0, 9, 9, 9, 9, 9, 9}, false},
        {"volume, short, flag set", VOL, true, 5, "2", "E345 2021030105", {0, 9, 9, 9, 9, 9, 9}, true},
        {"volume, short, no flag", VOL, false, 5, "2", "", {2, 9, 9, 9, 9, 9, 9}, false},
        {"volume, 10 fields, flag set", VOL, true, 5, "2 10 3", "E384 2021030105", {0, 9, 9, 0, 0, 0, 9}, true},
        {"volume, 10 fields, no flag", VOL, false, 5, "2 10 3", "E346 2021030105", {0, 9, 9, 0, 0, 0, 9}, false},
        {"volume, 12 fields, flag set", VOL, true, 5, "2 10 3 4 5", "E346 2021030105", {0, 9, 9, 0, 0, 0, 9}, true},
        {"area, long, first record", AREA, false, 1, "2 10 4", "", {2, 9, 9, 10, 9, 4, 9}, true},
        {"area, short, flag set", AREA, true, 5, "2", "E345 2021030105", {0, 9, 9, 9, 9, 9, 9}, true},
        {"area, 9 fields, flag set", AREA, true, 5, "2 10", "E384 2021030105", {0, 9, 9, 0, 9, 0, 9}, true},
        {"line, 9 fields, no flag", LINE, false, 5, "2 10", "E346 2021030105", {0, 9, 9, 0, 9, 0, 9}, false},
        {"line, short", LINE, false, 5, "2", "", {2, 9, 9, 9, 9, 9, 9}, false},
        {"open pit, 8 fields", PIT, false, 1, "2", "", {2, 9, 9, 9, 9, 9, 9}, false},
        {"open pit, 9 fields", PIT, false, 1, "2 10", "E346 2021030105", {0, 9, 9, 9, 9, 9, 9}, false},
        {"buoyant line, 9 fields", BLP, false, 5, "2 1000", "", {2, 9, 9, 9, 9, 9, 1000}, false},
        {"buoyant line, 8 fields", BLP, false, 5, "2", "E384 2021030105", {0, 9, 9, 9, 9, 9, 0}, false},
        {"buoyant line, 10 fields", BLP, false, 5, "2 1000 1", "E346 2021030105", {0, 9, 9, 9, 9, 9, 0}, false},
        {"a type the file does not serve", ODD, false, 5, "2", "E345 2021030105", {0, 9, 9, 9, 9, 9, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, since an accepted long first record turns the flag on and would
        // change the form expected by the next case.
        s->src.L_HRLYSIG(c.is) = c.flag;
        s->msg.RUNERR = false;
        fill_holders(9.0);
        EXPECT_TRUE(read(c.is, record(SOURCES[c.is - 1].id, c.values), c.entry));
        EXPECT_EQ(recorded(), *c.message ? V{c.message} : V{});
        EXPECT_EQ(s->msg.RUNERR, *c.message != '\0');
        EXPECT_EQ(holders(), c.holders);
        EXPECT_EQ(s->src.L_HRLYSIG(c.is), c.flag_after);
        EXPECT_EQ(s->hr.FULLHRQ, 2021030105);
        EXPECT_EQ(s->rs.ILINE, 3);  // the file's record count
    }
}

TEST_F(HrqreadTest, ALaterRecordMustKeepTheFormOfTheFirst)
{
    // The pre-read (ILINE 1) of a 10-field AREA record fixes the long form.
    EXPECT_TRUE(read(AREA, record("AREA1", "2 10 4"), 1));
    EXPECT_TRUE(s->src.L_HRLYSIG(AREA));
    // 8 fields would be a valid short record, but the flag set by the first read still asks for
    // the long form, so the rate of 3 is dropped and HRQS becomes 0.
    EXPECT_TRUE(read(AREA, record("AREA1", "3"), 5));
    EXPECT_EQ(recorded(), V{"E345 2021030105"});
    EXPECT_EQ(s->hr.HRQS, 0.0);
}

// Date and id without values mean no emission for the hour: W344, all seven holders zeroed
// whatever the type, and no run error. The loop ends at BLP and so leaves out the kind the file
// does not serve.
TEST_F(HrqreadTest, SevenFieldsAreAMissingHourForEveryType)
{
    for (int is = STK; is <= BLP; ++is) {
        fill_holders(9.0);
        EXPECT_TRUE(read(is, record(SOURCES[is - 1].id)));
        EXPECT_EQ(recorded(), V{"W344 2021030105"}) << is;
        EXPECT_EQ(holders(), std::vector<double>(7, 0.0)) << is;
    }
    EXPECT_FALSE(s->msg.RUNERR);
    // The MAXDCONT pass replays the hour without the warning.
    s->out.L_SKIPMESSAGES = true;
    EXPECT_TRUE(read(STK, record("STK1")));
    EXPECT_EQ(recorded(), V{});
}

// An hour of 2.5 becomes 3, so a half is not rounded to the even number. A wrong source id or a
// bad value after the date is an error, yet the record still counts as dated. A repeat count such
// as 3*2 in the hour, or a record of only 6 fields, leaves it undated.
TEST_F(HrqreadTest, DateFieldsAndTheSourceId)
{
    const struct {
        const char* rec;
        bool dated;
        int fullhrq;
        V messages;
    } cases[] = {
        {"SO HOUREMIS 21 3 1 2.5 STK1 1 400 12", true, 2021030103, {}},  // the nearest hour
        {"SO HOUREMIS 49 3 1 5 STK1 1 400 12", true, 2049030105, {}},    // below the window
        {"SO HOUREMIS 50 3 1 5 STK1 1 400 12", true, 1950030105, {}},
        {"SO HOUREMIS 2005 3 1 5 STK1 1 400 12", true, 2005030105, {}},
        {"so houremis 21 3 1 5 stk1 1 400 12", true, 2021030105, {}},  // case does not count
        {"SO HOUREMIS 21 3 1 5 STK2 1 400 12", true, 2021030105, {"E342 STK1"}},
        {"SO HOUREMIS 21 3 1 3*2 STK1 1 400 12", false, -1, {"E208 HOUREMIS"}},
        {"SO HOUREMIS 21 3 1 5 STK1 1 4x0 12", true, 2021030105, {"E208 HOUREMIS"}},
        {"SO HOUREMIS 21 3 1 5", false, -1, {"E384 21030105"}},
        // A year beyond any date matches no hour and overflows nothing.
        {"SO HOUREMIS 99999 3 1 5 STK1 1 400 12", true, 2147483647, {}},
    };
    for (const auto& c : cases) {
        // No case expects -1 as a real date, so it can mark the records that yield none.
        s->hr.FULLHRQ = -1;
        s->msg.RUNERR = false;
        const bool dated = read(STK, c.rec);
        EXPECT_EQ(recorded(), c.messages) << c.rec;
        // Every message in this table is an error, so a recorded message and RUNERR must go
        // together.
        EXPECT_EQ(s->msg.RUNERR, !c.messages.empty()) << c.rec;
        // A record that ends before its date leaves FULLHRQ and says so.
        EXPECT_EQ(dated, c.fullhrq != -1) << c.rec;
        if (c.fullhrq > 0) {
            EXPECT_EQ(s->hr.FULLHRQ, c.fullhrq) << c.rec;
        }
    }
}

TEST_F(HrqreadTest, SourceIdMatchesOnItsFirstTwelveCharacters)
{
    // This id has exactly 12 characters, so the "-EAST" in the record falls outside the
    // comparison.
    s->src.SRCID(STK) = "STACKNUMBER1";
    EXPECT_TRUE(read(STK, "SO HOUREMIS 21 3 1 5 STACKNUMBER1-EAST 1 400 12"));
    EXPECT_EQ(recorded(), V{});
}

TEST_F(HrqreadTest, PreReadWithTooFewFieldsNamesTheZeroDate)
{
    s->met.KURDAT = 0;
    EXPECT_FALSE(read(STK, "SO HOUREMIS 21 3 1 5", 1, 1));
    const auto m = message_records();
    ASSERT_EQ(m.size(), from + 1);
    EXPECT_EQ(m.back().code, "384");
    // KURDAT 0 under (I8), right-aligned by the recorder.
    EXPECT_EQ(m.back().detail, "           0");
    EXPECT_EQ(m.back().line, 1);
    EXPECT_EQ(m.back().module, "HRQREAD");
}

// A rate of -90 or less counts as missing and becomes 0 with W341, while -89.9 is kept as it is.
// Unlike W344, the warning is written with L_SKIPMESSAGES set too. The other values of the record
// are still read, and the run goes on.
TEST_F(HrqreadTest, AMissingRateBecomesZeroAlsoWhileMessagesAreSkipped)
{
    const struct {
        const char* rate;
        double hrqs;
        V messages;
    } cases[] = {{"-1000", 0.0, {"W341 2021030105"}}, {"-90", 0.0, {"W341 2021030105"}}, {"-89.9", -89.9, {}}};
    for (const bool skip : {false, true}) {
        s->out.L_SKIPMESSAGES = skip;
        for (const auto& c : cases) {
            EXPECT_TRUE(read(STK, record("STK1", std::string(c.rate) + " 400 12")));
            EXPECT_EQ(recorded(), c.messages) << c.rate << " skip " << skip;
            EXPECT_EQ(s->hr.HRQS, c.hrqs) << c.rate;
            EXPECT_EQ(s->hr.HRTS, 400.0) << c.rate;
        }
    }
    EXPECT_FALSE(s->msg.RUNERR);
}

TEST_F(HrqreadTest, EndOfFileAndReadErrorLeaveTheDate)
{
    // The file is opened here and not through read(), which would write at least one line to it.
    // An empty file sets HRQ_EOF, leaves FULLHRQ at 7 and records no message.
    write_file(dir / "hourly.dat", "");
    open(s->fil.IHREMI, dir / "hourly.dat", platform::FileStatus::old_file, platform::Action::read);
    s->hr.FULLHRQ = 7;
    EXPECT_FALSE(plumex::hrqread(*s, STK));
    EXPECT_TRUE(s->hr.HRQ_EOF);
    EXPECT_EQ(s->hr.FULLHRQ, 7);
    EXPECT_EQ(message_ids(), V{});
}

// ---------------------------------------------------------------------
// hrqext

class HrqextTest : public HrqreadTest {
protected:
    // The holders of one record of source is applied, with the messages
    // that result.
    V apply(int is, double qs, double a, double b = 0, double c = 0)
    {
        plumex::HourLoop& h = s->hr;
        h.HRQS = qs;
        h.HRTS = h.HRHS = h.HRFP = a;
        h.HRVS = h.HRSY = b;
        h.HRSZ = c;
        s->msg.RUNERR = false;
        from = messages().size();
        plumex::hrqext(*s, is);
        return recorded();
    }
};

// The severity for a low temperature depends on the velocity: 150 with 250 is E320 and sets
// RUNERR, while 150 with 20 is only W320. A velocity of 0 or below is stored as 1.0e-5, with W325
// only if it is negative. In a replay the messages go but that replacement stays.
TEST_F(HrqextTest, PointExitValuesAreCheckedEveryHour)
{
    const plumex::Sources& c = s->src;
    const struct {
        double qs, ts, vs;
        V messages;
        bool runerr;
        double ts_after, vs_after;
    } cases[] = {
        {1, 0, 10, {}, false, -1.0e-5, 10},              // 0 K: just off zero, silently
        {1, 2500, 10, {"W320 HRTS"}, false, 2500, 10},
        {1, 150, 250, {"E320 HRTS", "I320 HRVS"}, true, 150, 250},
        {0, 150, 250, {"I320 HRVS"}, false, 150, 250},  // no emission: no temperature check
        {1, 150, 20, {"W320 HRTS"}, false, 150, 20},
        {1, 400, 60, {"I320 HRVS"}, false, 400, 60},
        {1, 400, -3, {"W325 STK1"}, false, 400, 1.0e-5},
        {1, 400, 0, {}, false, 400, 1.0e-5},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(apply(STK, k.qs, k.ts, k.vs), k.messages) << k.ts << " " << k.vs;
        EXPECT_EQ(s->msg.RUNERR, k.runerr) << k.ts << " " << k.vs;
        EXPECT_EQ(c.AQS(STK), k.qs);
        EXPECT_EQ(c.ATS(STK), k.ts_after);
        EXPECT_EQ(c.AVS(STK), k.vs_after);
    }
    // The replay of the MAXDCONT pass writes none of them, and the E320
    // stops nothing there.
    s->out.L_SKIPMESSAGES = true;
    EXPECT_EQ(apply(STK, 1, 150, 250), V{});
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(apply(STK, 1, 400, -3), V{});
    EXPECT_EQ(c.AVS(STK), 1.0e-5);
}

// A height of 150 warns, 3100 stops the run with E324, and -1 gives E209 without setting RUNERR;
// all three are stored unchanged. A sigma of zero or less is replaced by 1.0e-5 where the type
// uses it.
TEST_F(HrqextTest, ReleaseHeightsAndDimensionsOfTheHourlyForms)
{
    plumex::Sources& c = s->src;
    c.L_HRLYSIG(VOL) = true;
    c.L_HRLYSIG(AREA) = true;
    const struct {
        int is;
        double hs, sy, sz;
        V messages;
        bool runerr;
        double sy_after, sz_after;
    } cases[] = {
        {VOL, 10, 3, 4, {}, false, 3, 4},
        {VOL, 3100, 3, 4, {"E324 VOL1"}, true, 3, 4},
        {VOL, 150, 3, 4, {"W320 HRHS"}, false, 3, 4},
        {VOL, -1, 3, 4, {"E209 HRHS"}, false, 3, 4},
        {VOL, 10, 250, 4, {"W320 HRSY"}, false, 250, 4},
        {VOL, 10, 0, 4, {"W320 HRSY"}, false, 1.0e-5, 4},
        {VOL, 10, 3, -1, {"E209 HRSZ"}, false, 3, 1.0e-5},
        {AREA, 10, 0, -1, {"E209 HRSZ"}, false, 0, 1.0e-5},  // no sigma-y for an area
        {AREA, 10, 0, 250, {"W320 HRSZ"}, false, 0, 250},
    };
    for (const auto& k : cases) {
        // Cleared so that the area cases can show that sigma-y is left untouched: it must still be
        // 0 afterwards.
        c.ASYINI(k.is) = 0.0;
        EXPECT_EQ(apply(k.is, 2, k.hs, k.sy, k.sz), k.messages) << k.is << " " << k.hs << " " << k.sy << " " << k.sz;
        EXPECT_EQ(s->msg.RUNERR, k.runerr);
        EXPECT_EQ(c.AHS(k.is), k.hs);
        EXPECT_EQ(c.ASYINI(k.is), k.sy_after);
        EXPECT_EQ(c.ASZINI(k.is), k.sz_after);
    }
    // The short form keeps the source's own values, which are checked.
    c.L_HRLYSIG(VOL) = false;
    c.AHS(VOL) = 150.0;
    c.ASYINI(VOL) = 3.0;
    c.ASZINI(VOL) = 4.0;
    // Only the rate of 5 is taken from the hour. The W320 comes from the source's own height of
    // 150, as the 20 passed in would give no message.
    EXPECT_EQ(apply(VOL, 5, 20, 7, 8), V{"W320 HRHS"});
    EXPECT_EQ(c.AQS(VOL), 5.0);
    EXPECT_EQ(c.AHS(VOL), 150.0);
    EXPECT_EQ(c.ASYINI(VOL), 3.0);
    // The E209 messages are written in a replay too.
    s->out.L_SKIPMESSAGES = true;
    c.L_HRLYSIG(VOL) = true;
    // The height of 150 and the sigma-y of 250 would each give a W320 in a normal pass; here only
    // the error for the negative sigma-z is left.
    EXPECT_EQ(apply(VOL, 2, 150, 250, -1), V{"E209 HRSZ"});
}

// A negative buoyancy sets RUNERR, which the E209 for a height or sigma does not, and the value is
// stored all the same. For the pit only the rate is applied: its height of 5000 gives no message,
// though 3100 is an error for a volume.
TEST_F(HrqextTest, NegativeBuoyancyStopsTheRunAndAPitIsNotChecked)
{
    plumex::Sources& c = s->src;
    EXPECT_EQ(apply(BLP, 2, -2), V{"E209 HRFP"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(c.AFP(BLP), -2.0);
    EXPECT_EQ(apply(BLP, 2, 1000), V{});
    EXPECT_FALSE(s->msg.RUNERR);
    c.AHS(PIT) = 5000.0;
    EXPECT_EQ(apply(PIT, 3, -1, -1, -1), V{});
    EXPECT_EQ(c.AQS(PIT), 3.0);
    EXPECT_EQ(c.AHS(PIT), 5000.0);
}

// With EVONLY set, hrqext reads the EV_ arrays by source and IHOUR instead of the holders. The 1,
// 300 and 5 passed to apply must therefore not reach the source, and the 99 at hour 8 would show
// up if the wrong hour were taken.
TEST_F(HrqextTest, AnEventRunTakesTheValuesStoredForTheHourOfTheDay)
{
    s->sz.EVONLY = true;
    s->sz.NSRC = static_cast<int>(std::size(SOURCES));
    plumex::Events& e = s->ev;
    for (auto* a : {&e.EV_HRQS, &e.EV_HRTS, &e.EV_HRVS, &e.EV_HRHS, &e.EV_HRSY, &e.EV_HRSZ, &e.EV_HRFP}) {
        if (!a->allocated()) {
            ASSERT_TRUE(a->allocate({s->sz.NSRC, 24}));
        }
        // Zeroed so that the holders this test does not set have a known value.
        a->fill(0.0);
    }
    s->met.IHOUR = 7;
    e.EV_HRQS(STK, 7) = 4.0;
    e.EV_HRTS(STK, 7) = 410.0;
    e.EV_HRVS(STK, 7) = 11.0;
    e.EV_HRQS(STK, 8) = 99.0;
    EXPECT_EQ(apply(STK, 1, 300, 5), V{});
    EXPECT_EQ(s->src.AQS(STK), 4.0);
    EXPECT_EQ(s->src.ATS(STK), 410.0);
    EXPECT_EQ(s->src.AVS(STK), 11.0);
}

}  // namespace
