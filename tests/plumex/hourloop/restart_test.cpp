// The restart file: the records a dump writes for the run's counts and
// switches, their reading back, the refusal of a file of another run, the
// two save files, failed dumps, and the restart date against the window.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/results/sums.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::fs::path;
using Bytes = std::vector<std::uint8_t>;
using V = std::vector<std::string>;

// Little-endian pieces of a record, and a record framed by its length.
void i4(Bytes& b, std::int32_t v)
{
    // The shifts work on an unsigned copy, so a negative value such as -1 gives its two's
    // complement bytes. The lowest byte goes first whatever the host's order: 24 becomes 24, 0, 0,
    // 0.
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
}
void r8(Bytes& b, double v)
{
    std::uint64_t u = 0;
    // The bits of the double are copied, not its value converted, so the expected bytes match
    // exactly.
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
}
void framed(Bytes& file, const Bytes& rec)
{
    // The length stands before and after the data, as in a Fortran unformatted sequential file. A
    // record of 8 bytes thus takes 16 in the file, and the size sums in the tests below count
    // these 8 extra bytes.
    i4(file, static_cast<std::int32_t>(rec.size()));
    file.insert(file.end(), rec.begin(), rec.end());
    i4(file, static_cast<std::int32_t>(rec.size()));
}

Bytes bytes_of(const path& p)
{
    const std::string b = test_files::read_bytes(p);
    return Bytes(b.begin(), b.end());
}

// The run: one source, one group, receptors DISCCART receptors, the
// averages, RECTABLE 1 FIRST and MAXTABLE of 2 for every period.
struct Study {
    // This text goes onto the AVERTIME record as it stands, so it sets the number of periods and,
    // with PERIOD or ANNUAL, which further records the file has.
    std::string averages = "1";
    int receptors = 2;
    std::string pollutant = "OTHER";
};

class RestartTest : public StateTest {
protected:
    // A state set up for run, its result arrays allocated and cleared;
    // before_results sets switches that size them.
    void set_up(const Study& run, const std::function<void()>& before_results = {})
    {
        // A test calls set_up once for the run that saves and again for the run that restarts.
        // References into the earlier state must not be used after this; values needed later are
        // copied first.
        fresh();
        V lines = {"CO STARTING", "CO TITLEONE Restart", "CO MODELOPT CONC FLAT", "CO AVERTIME " + run.averages,
                   "CO POLLUTID " + run.pollutant, "CO RUNORNOT RUN", "CO FINISHED", "SO STARTING",
                   "SO LOCATION S1 POINT 0 0 0", "SO SRCPARAM S1 1.0 35 420 12 2.5", "SO SRCGROUP ALL S1",
                   "SO FINISHED", "RE STARTING"};
        for (int i = 0; i < run.receptors; ++i) lines.push_back("RE DISCCART " + std::to_string(100 * i) + " 0");
        for (const char* l : {"RE FINISHED", "OU STARTING", "OU RECTABLE ALLAVE FIRST", "OU MAXTABLE ALLAVE 2",
                              "OU FINISHED"})
            lines.push_back(l);
        size_and_feed(lines);
        // The switches must be set between reading the runstream and allresult, since SEASONHR and
        // NYEARS decide which arrays are allocated and how large they are.
        if (before_results) before_results();
        plumex::allresult(*s);
        // A failed ASSERT here leaves only set_up, not the test that called it.
        ASSERT_FALSE(s->sz.ALLOC_ERR);
        plumex::resini(*s);
        s->ctl.RSTSAV = true;
        // Both save names are the same by default, so each dump goes to one file; a test of two
        // files changes SAVFL2 afterwards.
        s->ctl.SAVFIL = "save.fil";
        s->ctl.SAVFL2 = s->ctl.SAVFIL;
        // Dates are year, month, day and hour in ten digits, with hours from 1 to 24: this is the
        // last hour of 1 March 2021.
        s->met.FULLDATE = 2021030124;
        s->hr.NTOTHRS = 24;
        // The messages so far belong to the setup. loop_ids starts from this count, so the tests
        // see only what the dump or the restart reported.
        setup_messages = messages().size();
    }

    // rsinit on the file.
    void init_from(const path& file)
    {
        platform::OpenSpec o;
        o.file = file.string();
        o.status = platform::FileStatus::old_file;
        o.action = platform::Action::read;
        o.form = platform::Form::unformatted;
        // rsinit reads from a unit that is already open, so the file is opened here on IRSUNT
        // first, as an existing unformatted file for reading only.
        ASSERT_TRUE(platform::ok(s->io.units.open(s->fil.IRSUNT, o)));
        plumex::rsinit(*s);
    }

    V loop_ids() { return message_ids(setup_messages); }
    std::size_t setup_messages = 0;
};

TEST_F(RestartTest, DumpOfASmallRunHoldsItsRecordsInOrder)
{
    set_up({});
    // These two sizes fix the lengths of the records expected below, so a change in them stops the
    // test before the byte comparison.
    ASSERT_EQ(s->out.NHIVAL, 1);
    ASSERT_EQ(s->sz.NMXVAL, 2);
    plumex::Results& r = s->res;
    r.HIVALU(1, 1, 1, 1, 1) = 1.5;
    r.HIVALU(2, 1, 1, 1, 1) = 2.5;
    r.NHIDAT(1, 1, 1, 1, 1) = 21030103;
    r.NHIDAT(2, 1, 1, 1, 1) = 21030105;
    // Only the first flag is set; the second is expected in the file as a blank, just as the
    // second MXDATE, which is also left alone, is expected as 0.
    r.HCLMSG(1, 1, 1, 1, 1) = "c";
    r.RMXVAL(1, 1, 1, 1) = 7.25;
    r.RMXVAL(2, 1, 1, 1) = 6.0;
    r.MXDATE(1, 1, 1, 1) = 21030107;
    r.MXLOCA(1, 1, 1, 1) = 2;
    r.MXLOCA(2, 1, 1, 1) = 1;
    r.MCLMSG(2, 1, 1, 1) = "m";
    plumex::rsdump(*s);
    EXPECT_EQ(loop_ids(), V{});

    Bytes want, rec;
    // Frames the collected record, adds it to the expected file and empties rec for the next one.
    // The comma expressions below run from left to right, so the order of the pieces is the order
    // in the file.
    const auto next = [&] {
        framed(want, rec);
        rec.clear();
    };
    i4(rec, 2021030124), i4(rec, 24), next();
    // The sizes of the run, which a restart compares with its own before it takes any values.
    for (int n : {1, 2, 2, 1, 1, 1}) i4(rec, n);
    next();
    r8(rec, 1.5), r8(rec, 2.5), next();
    i4(rec, 21030103), i4(rec, 21030105), next();
    rec = {'c', ' '}, next();
    r8(rec, 7.25), r8(rec, 6.0), next();
    i4(rec, 21030107), i4(rec, 0), next();
    i4(rec, 2), i4(rec, 1), next();
    rec = {' ', 'm'}, next();
    // With 8 frame bytes each, the nine records take 16 + 32 + 24 + 16 + 10 + 24 + 16 + 16 + 10 =
    // 164 bytes.
    ASSERT_EQ(want.size(), 164u);
    EXPECT_EQ(bytes_of(dir / "save.fil"), want);
    // The dump is first built under the name with .part, which must be gone once the save file is
    // complete.
    EXPECT_FALSE(plumex_test::fs::exists(dir / "save.fil.part"));

    // With PERIOD the hour counts, the year count and the averages follow.
    set_up({"1 PERIOD"});
    s->res.IANHRS = 24;
    s->res.ANNVAL(2, 1, 1) = 3.0;
    plumex::rsdump(*s);
    const Bytes period = bytes_of(dir / "save.fil");
    // PERIOD adds two records of 16 data bytes, four counters and two averages, each 24 bytes with
    // its frames: 164 + 48 = 212.
    ASSERT_EQ(period.size(), 212u);
    rec.clear();
    want.clear();
    i4(rec, 24), i4(rec, 0), i4(rec, 0), i4(rec, 0), framed(want, rec);
    rec.clear();
    r8(rec, 0.0), r8(rec, 3.0), framed(want, rec);
    EXPECT_EQ(Bytes(period.begin() + 164, period.end()), want);
}

// Distinct values in every element of an array.
template <class T, class F>
void pattern(plumex::Array<T>& a, F value)
{
    // The value depends on the storage position, counted from 1, so a block read back shifted or
    // in another order differs from what was saved.
    for (std::size_t k = 0; k < a.size(); ++k) a.data()[k] = value(static_cast<int>(k) + 1);
}

TEST_F(RestartTest, EveryBlockReadsBackAsItWasSaved)
{
    struct Case {
        const char* name;
        std::string averages, pollutant;
        bool seasonhr, multyr;
    };
    // The two cases together reach the optional blocks: one has design values, season by hour and
    // ANNUAL, the other PERIOD in a MULTYEAR run, where the restart clears part of what it reads.
    const Case cases[] = {
        {"design values, season by hour, ANNUAL", "24 ANNUAL", "PM25", true, false},
        {"PERIOD, MULTYEAR", "1 3 PERIOD", "OTHER", false, true},
    };
    for (const Case& c : cases) {
        const auto switches = [&] {
            s->out.SEASONHR = c.seasonhr;
            s->met.NYEARS = 3;
        };
        set_up({c.averages, 2, c.pollutant}, switches);
        // This is set after set_up, which starts from a fresh state, and again for the reading
        // run, because the restart treats PERIOD averages differently under MULTYEAR.
        s->ctl.MULTYR = c.multyr;
        plumex::Results& r = s->res;
        pattern(r.HIVALU, [](int k) { return 0.5 * k; });
        pattern(r.NHIDAT, [](int k) { return 21000000 + k; });
        pattern(r.HCLMSG, [](int k) { return k % 2 ? "c" : "m"; });
        pattern(r.RMXVAL, [](int k) { return 100.0 + k; });
        pattern(r.MXDATE, [](int k) { return 22000000 + k; });
        // Receptor numbers must stay within the run's two receptors, or the restart would refuse
        // the file.
        pattern(r.MXLOCA, [](int k) { return 1 + k % 2; });  // receptors 1 and 2
        pattern(r.MCLMSG, [](int k) { return k % 2 ? "b" : " "; });
        if (c.seasonhr) pattern(r.SHVALS, [](int k) { return 0.25 * k; });
        // The counters are filled even without SEASONHR. They must then read back as 0, which
        // shows that they belong to the season by hour records only.
        r.NSEAHR[1][5] = 7;
        r.NSEACM[3][23] = 2;
        const bool design = s->opt.PM25AVE;
        EXPECT_EQ(design, c.pollutant == "PM25") << c.name;
        if (design) {
            pattern(r.SUMHNH, [](int k) { return 1.0 + k; });
            pattern(r.HIMXDLY, [](int k) { return 2.0 + k; });
            pattern(r.NHIDATMXD, [](int k) { return 23000000 + k; });
            pattern(r.HIMXDLY_BYYR, [](int k) { return 3.0 + k; });
            pattern(r.NHIDATMXD_BYYR, [](int k) { return 24000000 + k; });
        }
        r.IANHRS = 48, r.IANCLM = 2, r.IANMSG = 1;
        // Two of the three allocated years are in use, so the by-year arrays are only partly
        // saved.
        s->hr.NUMYRS = 2;
        pattern(r.ANNVAL, [](int k) { return 5.0 * k; });
        pattern(r.SUMANN, [](int k) { return 6.0 * k; });
        pattern(r.AMXVAL, [](int k) { return 7.0 * k; });
        // The values run through 1, 2 and 0, so an empty place in the list, receptor 0, must be
        // accepted too.
        pattern(r.IMXLOC, [](int k) { return k % 3; });
        // Copies are needed because the second set_up replaces the state that r refers to.
        const std::vector<double> hivalu(r.HIVALU.begin(), r.HIVALU.end());
        const std::vector<int> mxloca(r.MXLOCA.begin(), r.MXLOCA.end());
        std::vector<std::string> flags;
        for (const auto& f : r.HCLMSG) flags.push_back(f.str());
        const std::vector<double> shvals(r.SHVALS.begin(), r.SHVALS.end());
        const std::vector<double> byyr(r.HIMXDLY_BYYR.begin(), r.HIMXDLY_BYYR.end());
        const std::vector<double> annval(r.ANNVAL.begin(), r.ANNVAL.end());
        const std::vector<double> amxval(r.AMXVAL.begin(), r.AMXVAL.end());
        const std::vector<double> sumann(r.SUMANN.begin(), r.SUMANN.end());
        plumex::rsdump(*s);

        set_up({c.averages, 2, c.pollutant}, switches);
        const plumex::Results& q = s->res;  // of the new state
        s->ctl.MULTYR = c.multyr;
        init_from(dir / "save.fil");
        EXPECT_EQ(loop_ids(), V{}) << c.name;
        EXPECT_FALSE(s->msg.RUNERR) << c.name;
        EXPECT_EQ(s->hr.NTOTHRS, 24) << c.name;
        EXPECT_EQ(s->hr.IRSDATE, 2021030124) << c.name;
        EXPECT_EQ(s->met.ISDATE, 2021030124) << c.name;
        EXPECT_EQ(std::vector<double>(q.HIVALU.begin(), q.HIVALU.end()), hivalu) << c.name;
        EXPECT_EQ(std::vector<int>(q.MXLOCA.begin(), q.MXLOCA.end()), mxloca) << c.name;
        std::vector<std::string> read_flags;
        for (const auto& f : q.HCLMSG) read_flags.push_back(f.str());
        EXPECT_EQ(read_flags, flags) << c.name;
        EXPECT_EQ(std::vector<double>(q.SHVALS.begin(), q.SHVALS.end()), shvals) << c.name;
        EXPECT_EQ(q.NSEAHR[1][5], c.seasonhr ? 7 : 0) << c.name;
        EXPECT_EQ(q.NSEACM[3][23], c.seasonhr ? 2 : 0) << c.name;
        EXPECT_EQ(s->hr.NUMYRS, 2) << c.name;
        if (design) {
            // The years of the file, the third year left as it was.
            const long long year = q.HIMXDLY_BYYR.size() / 3;
            EXPECT_EQ(std::vector<double>(q.HIMXDLY_BYYR.begin(), q.HIMXDLY_BYYR.begin() + 2 * year),
                      std::vector<double>(byyr.begin(), byyr.begin() + 2 * year));
            // The file holds NUMYRS = 2 years. The year is the last subscript, so the third year
            // begins at element 2 * year and keeps the 0 from resini.
            EXPECT_EQ(q.HIMXDLY_BYYR.data()[2 * year], 0.0);
        }
        if (c.multyr) {
            // A MULTYEAR year starts its PERIOD average afresh.
            EXPECT_EQ(std::vector<double>(q.ANNVAL.begin(), q.ANNVAL.end()), std::vector<double>(annval.size()));
            EXPECT_EQ(q.IANHRS + q.IANCLM + q.IANMSG, 0);
            EXPECT_EQ(std::vector<double>(q.AMXVAL.begin(), q.AMXVAL.end()), amxval);
            // The second element was saved as 2 % 3 = 2, so the list of highest PERIOD values
            // survives although the averages start again.
            EXPECT_EQ(q.IMXLOC(2, 1, 1), 2);
        } else {
            // ANNUAL carries everything over.
            EXPECT_EQ(std::vector<double>(q.ANNVAL.begin(), q.ANNVAL.end()), annval);
            EXPECT_EQ(std::vector<double>(q.SUMANN.begin(), q.SUMANN.end()), sumann);
            // One number checks three counters: 48 * 100 + 2 * 10 + 1 = 4821.
            EXPECT_EQ(q.IANHRS * 100 + q.IANCLM * 10 + q.IANMSG, 4821);
        }
    }
}

TEST_F(RestartTest, PeriodListFormedAfterTheSaveIsWrittenIntoIt)
{
    // The end of a design-value MULTYEAR year: the save holds the sums as
    // they were, then the list of the ten highest PERIOD averages formed
    // later replaces only the file's last two records.
    const Study run{"1 PERIOD", 2, "SO2"};
    set_up(run);
    s->ctl.MULTYR = true;
    ASSERT_TRUE(s->opt.SO2AVE);
    plumex::Results& r = s->res;
    pattern(r.HIVALU, [](int k) { return 0.5 * k; });
    pattern(r.SUMHNH, [](int k) { return 1.0 + k; });
    const std::vector<double> hivalu(r.HIVALU.begin(), r.HIVALU.end());
    const std::vector<double> sumhnh(r.SUMHNH.begin(), r.SUMHNH.end());
    ASSERT_TRUE(plumex::rsdump_saved(*s));
    const Bytes saved = bytes_of(dir / "save.fil");
    // The sums change after the save. If the list were written by dumping the whole state again,
    // the halved sums would reach the file and the comparison with sumhnh below would fail.
    for (double& v : r.SUMHNH) v /= 2.0;  // the multi-year division
    pattern(r.AMXVAL, [](int k) { return 7.0 * k; });
    pattern(r.IMXLOC, [](int k) { return 1 + k % 2; });
    const std::vector<double> amxval(r.AMXVAL.begin(), r.AMXVAL.end());
    const std::vector<int> imxloc(r.IMXLOC.begin(), r.IMXLOC.end());
    plumex::rsdump_period_list(*s);
    EXPECT_EQ(loop_ids(), V{});
    const Bytes listed = bytes_of(dir / "save.fil");
    // The list: 10 values and 10 receptors of one group and type, each
    // record framed by 4 bytes before and after.
    const std::size_t tail = (8 + 10 * 8) + (8 + 10 * 4);
    // The list overwrites records of the same length in place, so the size stays the same. The
    // last 88 + 48 = 136 bytes differ, and everything before them is unchanged.
    ASSERT_EQ(listed.size(), saved.size());
    EXPECT_TRUE(std::equal(saved.begin(), saved.end() - static_cast<long>(tail), listed.begin()));
    EXPECT_FALSE(std::equal(saved.end() - static_cast<long>(tail), saved.end(), listed.end() - static_cast<long>(tail)));

    set_up(run);
    s->ctl.MULTYR = true;
    init_from(dir / "save.fil");
    EXPECT_EQ(loop_ids(), V{});
    const plumex::Results& q = s->res;
    EXPECT_EQ(std::vector<double>(q.HIVALU.begin(), q.HIVALU.end()), hivalu);
    EXPECT_EQ(std::vector<double>(q.SUMHNH.begin(), q.SUMHNH.end()), sumhnh);
    EXPECT_EQ(std::vector<double>(q.AMXVAL.begin(), q.AMXVAL.end()), amxval);
    EXPECT_EQ(std::vector<int>(q.IMXLOC.begin(), q.IMXLOC.end()), imxloc);

    // A save file that is no longer there: E510, the run stopped.
    plumex_test::fs::remove(dir / "save.fil");
    // The list can only go into an existing save; a missing file is reported as an error and is
    // not created anew with two records.
    plumex::rsdump_period_list(*s);
    EXPECT_EQ(loop_ids(), V{"E510 SAVEFILE"});
    EXPECT_TRUE(s->msg.RUNERR);
}

TEST_F(RestartTest, FileOfAnotherRunIsRefusedWithNothingFilled)
{
    struct Case {
        const char* name;
        Study writer, reader;
        std::function<void()> reader_switches;
        V ids;
    };
    // E510 stands for a file whose counts or records do not fit the run, E580 for one that ends
    // before a record the run needs. In the third case the reader expects season by hour records
    // at the place where the file has those of PERIOD.
    const Case cases[] = {
        {"another receptor count", {"1", 2}, {"1", 3}, {}, {"E510 INITFILE"}},
        {"another period count", {"1", 2}, {"1 3", 2}, {}, {"E510 INITFILE"}},
        {"season by hour where the file has PERIOD", {"1 PERIOD", 2}, {"1", 2},
         [this] { s->out.SEASONHR = true; }, {"E510 INITFILE"}},
        {"PERIOD after the end of the file", {"1", 2}, {"1 PERIOD", 2}, {}, {"E580 INITFILE"}},
    };
    for (const Case& c : cases) {
        set_up(c.writer);
        // The file holds 4.0 where the reader's cleared array has 0.0, so the last check shows
        // that no value is stored before the whole file is accepted.
        s->res.HIVALU.fill(4.0);
        plumex::rsdump(*s);
        set_up(c.reader, c.reader_switches);
        init_from(dir / "save.fil");
        EXPECT_EQ(loop_ids(), c.ids) << c.name;
        EXPECT_TRUE(s->msg.RUNERR) << c.name;
        EXPECT_EQ(s->res.HIVALU(1, 1, 1, 1, 1), 0.0) << c.name;
    }
}

// The records of a file, without their frames.
std::vector<Bytes> records_of(const Bytes& file)
{
    std::vector<Bytes> out;
    // Each step reads the leading length n, copies n bytes and moves on by n + 8. The first record
    // has n = 8, so the second starts at byte 16. The lengths are taken at their word, so the
    // input must be a complete file.
    for (std::size_t at = 0; at + 4 <= file.size();) {
        std::int32_t n = 0;
        std::memcpy(&n, file.data() + at, 4);
        out.emplace_back(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 4 + n);
        at += 8 + static_cast<std::size_t>(n);
    }
    return out;
}

TEST_F(RestartTest, DamagedIndicesAndCountsAreRefused)
{
    // Files of this run's counts and switches whose values could not come
    // from a run: a receptor beyond the run's, counts below zero, and the
    // years of the counters against those of the design values.
    struct Case {
        const char* name;
        Study run;
        std::function<void(plumex::State&)> damage;
        // With record 0 the state is damaged before the dump; otherwise the finished file is
        // changed, which makes two copies of a count disagree.
        int record = 0;  // > 0: the last integer of this record set to value
        std::int32_t value = 0;
    };
    using plumex::State;
    // With two receptors, 3 is the first number out of range. Zero is no error, since an unfilled
    // maximum has receptor 0.
    const Case cases[] = {
        {"receptor of a maximum beyond the receptors", {}, [](State& t) { t.res.MXLOCA(2, 1, 1, 1) = 3; }},
        {"receptor of a maximum below zero", {}, [](State& t) { t.res.MXLOCA(1, 1, 1, 1) = -1; }},
        {"negative hour count", {}, [](State& t) { t.hr.NTOTHRS = -24; }},
        {"negative PERIOD hours", {"1 PERIOD"}, [](State& t) { t.res.IANHRS = -3; }},
        {"negative year count", {"1 PERIOD"}, [](State& t) { t.hr.NUMYRS = -1; }},
        {"years of the counters not those of the design values", {"24 ANNUAL", 2, "PM25"}, {}, 16, 1},
    };
    for (const Case& c : cases) {
        // Writer and reader both get three years, so the array sizes agree and only the damaged
        // value can cause the refusal.
        const auto years = [this] { s->met.NYEARS = 3; };
        set_up(c.run, years);
        s->res.HIVALU.fill(4.0);
        // The last case has no damage function, and an empty std::function must not be called.
        if (c.damage) c.damage(*s);
        plumex::rsdump(*s);
        // The dump writes bad values without complaint; it is the restart that checks them.
        ASSERT_EQ(loop_ids(), V{}) << c.name;
        if (c.record > 0) {
            // Record 6 holds the design values' year count (0), record 16
            // the ANNUAL counters, the year count last.
            std::vector<Bytes> recs = records_of(bytes_of(dir / "save.fil"));
            ASSERT_EQ(recs.size(), 18u) << c.name;
            Bytes& counters = recs[static_cast<std::size_t>(c.record) - 1];
            ASSERT_EQ(counters.size(), 16u) << c.name;
            // Byte 12 is the fourth integer, the year count. It becomes 1 while record 6 still
            // says 0, and the frames are rebuilt around the same length.
            std::memcpy(counters.data() + 12, &c.value, 4);
            Bytes file;
            for (const Bytes& r : recs) framed(file, r);
            plumex_test::write_file(dir / "save.fil", std::string(file.begin(), file.end()));
        }
        set_up(c.run, years);
        // set_up left 24 here, so the field is cleared first; it must still be 0 after the
        // refusal.
        s->hr.NTOTHRS = 0;
        init_from(dir / "save.fil");
        EXPECT_EQ(loop_ids(), V{"E510 INITFILE"}) << c.name;
        EXPECT_TRUE(s->msg.RUNERR) << c.name;
        EXPECT_EQ(s->hr.NTOTHRS, 0) << c.name;
    }
}

TEST_F(RestartTest, TwoSaveNamesAlternateByCallParity)
{
    struct Case {
        const char* name;
        bool month;
        std::vector<bool> month_ends;  // of the calls, in turn
        // The restart date each file holds at the end (0: no file).
        int first, second;
    };
    // Odd calls go to the first name and even calls to the second. In the first case calls 1 and 3
    // write save.fil, which ends with the date of day 3, and call 2 writes save2.fil.
    const Case cases[] = {
        {"every call writes", false, {false, false, false}, 2021030324, 2021030224},
        // Under MONTH the calls that write nothing count: calls 2 and 4
        // both go to the second file.
        {"MONTH", true, {false, true, false, true}, 0, 2021030424},
    };
    for (const Case& c : cases) {
        // Each case needs an empty start, as a file left by the previous case would hide that
        // MONTH writes no first file.
        TearDown();
        SetUp();
        set_up({});
        s->ctl.SAVFL2 = "save2.fil";
        s->opt.MONTH = c.month;
        int day = 1;
        for (bool end : c.month_ends) {
            // The day moves on with each call: 2021030024 + 100 * 1 is 2021030124, so the date in
            // a file tells which call wrote it.
            s->met.FULLDATE = 2021030024 + 100 * day++;
            s->met.ENDMON = end;
            plumex::rsdump(*s);
        }
        // NDUMP counts calls, not files written, and its parity picks the name.
        EXPECT_EQ(s->ctl.NDUMP, static_cast<int>(c.month_ends.size())) << c.name;
        // The date follows the 4 bytes of the leading frame. A file that is absent or too short
        // gives 0.
        const auto date = [&](const char* file) {
            const Bytes b = bytes_of(dir / file);
            std::int32_t d = 0;
            if (b.size() >= 8) std::memcpy(&d, b.data() + 4, 4);
            return d;
        };
        EXPECT_EQ(date("save.fil"), c.first) << c.name;
        EXPECT_EQ(date("save2.fil"), c.second) << c.name;
        EXPECT_EQ(loop_ids(), V{}) << c.name;
    }

    // One name: every dump replaces the file.
    set_up({});
    for (int d : {2021030124, 2021030224}) {
        s->met.FULLDATE = d;
        plumex::rsdump(*s);
    }
    init_from(dir / "save.fil");
    EXPECT_EQ(s->hr.IRSDATE, 2021030224);
}

TEST_F(RestartTest, FailedDumpLeavesTheLastGoodSave)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        V ids;
    };
    // The failures come at different stages: E500 when the new file cannot be made, E520 when it
    // is complete but cannot take over the name. The first case changes both names, since the
    // second call would otherwise use SAVFL2.
    const Case cases[] = {
        // The new file cannot be made beside the save file.
        {"save file in a missing folder", [this] { s->ctl.SAVFIL = s->ctl.SAVFL2 = "no/save.fil"; },
         {"E500 SAVEFILE"}},
        // The complete new file cannot take the save file's place.
        {"save name is a folder",
         [this] {
             plumex_test::fs::remove(dir / "save.fil");
             plumex_test::fs::create_directories(dir / "save.fil" / "inner");
         },
         {"E520 SAVEFILE"}},
        // A pipe put at the name since setup: never renamed over.
        {"save name is a pipe",
         [this] {
             plumex_test::fs::remove(dir / "save.fil");
             ASSERT_TRUE(test_files::make_fifo(dir / "save.fil"));
         },
         {"E520 SAVEFILE"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        set_up({});
        plumex::rsdump(*s);
        const Bytes good = bytes_of(dir / "save.fil");
        ASSERT_EQ(good.size(), 164u);
        c.spoil();
        // A new date makes the second dump differ from the first, so an overwritten save would
        // show in the bytes.
        s->met.FULLDATE = 2021030224;
        plumex::rsdump(*s);
        EXPECT_EQ(loop_ids(), c.ids) << c.name;
        EXPECT_TRUE(s->msg.RUNERR) << c.name;
        // Two of the cases put something else at the save name; the old bytes can be compared only
        // where the regular file is still there.
        if (plumex_test::fs::is_regular_file(dir / "save.fil")) {
            EXPECT_EQ(bytes_of(dir / "save.fil"), good) << c.name;
        }
        // Wherever the dump fails, it must not leave its partly or fully written new file behind.
        EXPECT_FALSE(plumex_test::fs::is_regular_file(dir / "save.fil.part")) << c.name;
        if (std::string_view(c.name) == "save name is a pipe") {
            EXPECT_TRUE(plumex_test::fs::is_fifo(dir / "save.fil")) << c.name;
        }
    }
}

TEST_F(RestartTest, SaveNameThatIsALinkKeepsItsLink)
{
    set_up({});
    plumex_test::fs::create_directory(dir / "store");
    plumex_test::write_file(dir / "store" / "real.fil", "old");
    plumex_test::fs::create_symlink(dir / "store" / "real.fil", dir / "save.fil");
    plumex::rsdump(*s);
    EXPECT_EQ(loop_ids(), V{});
    // Renaming the new file onto the link itself would replace the link with a regular file. The
    // dump must reach the file it points to, whose 3 old bytes become the 164 of a small run.
    EXPECT_TRUE(plumex_test::fs::is_symlink(dir / "save.fil"));
    EXPECT_EQ(bytes_of(dir / "store" / "real.fil").size(), 164u);
}

TEST_F(RestartTest, RestartDateAgainstTheWindow)
{
    struct Case {
        const char* name;
        bool multyr, startend;
        int isdate;  // STARTEND start, or the met file's start
        V ids;
        int isdate_after;
        bool read;  // the records after the date were read
        int restart = 2019063024;  // the last hour of the saved run
    };
    // This is the last hour of 30 June, so the hour that follows is 2019070101, over the end of
    // the day and the month. The later cases do the same over the end of a year and of February.
    const int restart = 2019063024;
    // In a MULTYEAR chain hours are missing (W485) only when the STARTEND
    // start comes after the hour that follows the restart date.
    const Case cases[] = {
        {"single run, STARTEND later", false, true, 2019070101, {"E484 STARTEND"}, 2019070101, false},
        {"single run, STARTEND earlier", false, true, 2019010101, {}, restart, true},
        {"single run without STARTEND", false, false, 2019010101, {}, restart, true},
        {"MULTYEAR, STARTEND the hour after", true, true, 2019070101, {}, 2019070101, true},
        {"MULTYEAR, STARTEND two hours after", true, true, 2019070102, {"W485 STARTEND"}, 2019070102, true},
        {"MULTYEAR, STARTEND a day later", true, true, 2019070201, {"W485 STARTEND"}, 2019070201, true},
        {"MULTYEAR, STARTEND equal", true, true, restart, {}, restart, true},
        {"MULTYEAR, STARTEND earlier", true, true, 2019063023, {"E486 0019063024"}, 2019063023, false},
        {"MULTYEAR without STARTEND", true, false, 2019010101, {}, restart, true},
        {"MULTYEAR, STARTEND the next year's first hour", true, true, 2020010101, {}, 2020010101, true,
         2019123124},
        {"MULTYEAR, STARTEND the next year's second day", true, true, 2020010201, {"W485 STARTEND"}, 2020010201,
         true, 2019123124},
        // 29 February 2020 lies between.
        {"MULTYEAR, STARTEND 1 March of a leap year", true, true, 2020030101, {"W485 STARTEND"}, 2020030101, true,
         2020022824},
        {"MULTYEAR, STARTEND 1 March", true, true, 2019030101, {}, 2019030101, true, 2019022824},
    };
    for (const Case& c : cases) {
        set_up({});
        // The first state only produces a file with the wanted date and a value to look for; the
        // second one reads it.
        s->met.FULLDATE = c.restart;
        s->res.HIVALU.fill(4.0);
        plumex::rsdump(*s);
        set_up({});
        s->ctl.MULTYR = c.multyr;
        // The count of STARTEND records tells the restart whether ISDATE was given by the user or
        // is just the start of the met file.
        plumex::counter(*s, plumex::MeSlot::STARTEND) = c.startend ? 1 : 0;
        s->met.ISDATE = c.isdate;
        init_from(dir / "save.fil");
        EXPECT_EQ(loop_ids(), c.ids) << c.name;
        // A W485 is only a warning and the records are still read; E484 and E486 stop the run.
        EXPECT_EQ(s->msg.RUNERR, !c.read) << c.name;
        // Without STARTEND, or in a single run, an accepted restart moves ISDATE to the saved
        // hour. A MULTYEAR run with STARTEND keeps its own start.
        EXPECT_EQ(s->met.ISDATE, c.isdate_after) << c.name;
        // A refused file leaves no trace: the restart date stays 0 and the array keeps its cleared
        // values.
        EXPECT_EQ(s->hr.IRSDATE, c.read ? c.restart : 0) << c.name;
        EXPECT_EQ(s->res.HIVALU(1, 1, 1, 1, 1), c.read ? 4.0 : 0.0) << c.name;
    }
}

}  // namespace

namespace {

// A saved file cut inside a record ends before a record that should be
// there (E580); one with bytes after its last record no longer matches
// its counts (E510). Either way nothing is filled.
TEST_F(RestartTest, FileCutInsideARecordOrWithBytesAfterItsLastIsRefused)
{
    set_up({"1 PERIOD", 2});
    s->res.HIVALU.fill(4.0);
    plumex::rsdump(*s);
    ASSERT_EQ(loop_ids(), V{});
    // The damaged files are all made from this one good save, so each differs from it only by its
    // cut or its extra bytes.
    const Bytes whole = bytes_of(dir / "save.fil");
    const std::size_t first = 4 + 8 + 4;  // the first record and its frames
    // Cutting 6 bytes removes the trailing frame and 2 bytes of data, and cutting 2 leaves half of
    // that frame. A cut at byte 16 falls cleanly between two records and is still E580, as more
    // are due. The whole file comes last to show that the same reader accepts it undamaged.
    struct Case {
        const char* name;
        Bytes file;
        V ids;
    } cases[] = {
        {"cut inside the last record's data", Bytes(whole.begin(), whole.end() - 6), {"E580 INITFILE"}},
        {"cut inside the last record's trailing frame", Bytes(whole.begin(), whole.end() - 2), {"E580 INITFILE"}},
        {"cut inside the second record's leading frame", Bytes(whole.begin(), whole.begin() + first + 2),
         {"E580 INITFILE"}},
        {"cut after the first record", Bytes(whole.begin(), whole.begin() + first), {"E580 INITFILE"}},
        {"a byte after the last record", [&] { Bytes b = whole; b.push_back(0); return b; }(), {"E510 INITFILE"}},
        {"a record after the last", [&] { Bytes b = whole; framed(b, {1, 2, 3, 4}); return b; }(),
         {"E510 INITFILE"}},
        {"the whole file", whole, {}},
    };
    for (const Case& c : cases) {
        set_up({"1 PERIOD", 2});
        plumex_test::write_file(dir / "cut.fil", std::string(c.file.begin(), c.file.end()));
        init_from(dir / "cut.fil");
        EXPECT_EQ(loop_ids(), c.ids) << c.name;
        EXPECT_EQ(s->msg.RUNERR, !c.ids.empty()) << c.name;
        // The 4.0 arrives only from the undamaged file, even though most of the cut files still
        // contain the complete HIVALU record.
        EXPECT_EQ(s->res.HIVALU(1, 1, 1, 1, 1), c.ids.empty() ? 4.0 : 0.0) << c.name;
    }
}

}  // namespace
