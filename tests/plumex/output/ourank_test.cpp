// OU RANKFILE: the record and the unit of each period, and the ranked-value
// files the end of the run writes, type by type.
#include <string>
#include <vector>

#include "plumex/output/oufiles.hpp"
#include "plumex/output/output.hpp"
#include "plumex/output/reports.hpp"
#include "tables_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::blanks;
using plumex_test::disccart_records;
using plumex_test::read_lines;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// The tests cut records by these columns: the rank in 2 to 7, the value in 9 to 21 and the date in
// 23 to 30. The text itself is 53 characters long, which the header test uses for its padding.
constexpr const char* RNKFRM = "(1X,I6,1X,F13.5,1X,I8.8,2(1X,F13.5),3(1X,F7.2),2X,A8)";

// A test feeds its RANKFILE records after start, calls end_setup, places values with entry, lets
// write_types produce the blocks and reads them back through written. Values placed before
// end_setup would have no arrays to go to.
class OurankTest : public TablesTest {
protected:
    // A run of the output types, the averaging periods and groups G1 to
    // G<groups> (the first named STACKS).
    void start(const std::string& types = "CONC", const std::string& averages = "1 24",
               int groups = 1)
    {
        fresh();
        TableRun run;
        run.options = types + " FLAT";
        run.averages = averages;
        run.groups = groups;
        // Room is made for two receptors here; end_setup places them.
        run.receptors = disccart_records(2);
        TablesTest::start(run);
        s->grp.GRPID(1) = "STACKS";
        s->rs.PATH = "OU";
        ASSERT_EQ(message_ids(), V{});
    }


    // After the handlers: setup ends well, two receptors, the result
    // arrays allocated.
    void end_setup()
    {
        end_setup_files();
        disccart(100.0, -200.0);
        // The second receptor has its own elevation, hill height and flagpole height, so a record
        // taken from the wrong receptor shows in those columns.
        const int r = disccart(-1250.25, 3000.0);
        s->rec.AZELEV(r) = 12.5;
        s->rec.AZHILL(r) = 100.0;
        s->rec.AZFLAG(r) = 1.5;
        results(0);
    }

    // Position i of the overall-maximum list of group 1, period p, type t.
    void entry(int i, double value, int date, int receptor, int p = 2, int t = 1)
    {
        // The three arrays are parallel, and a position needs all of them: the writer finds the
        // coordinates through the receptor number. The default period 2 is the 24-hour one of the
        // averages "1 24".
        s->res.RMXVAL(i, 1, p, t) = value;
        s->res.MXDATE(i, 1, p, t) = date;
        s->res.MXLOCA(i, 1, p, t) = receptor;
    }

    void write_types()
    {
        // rankfl takes the output type from the state, so the state's own ITYP is the loop
        // counter. It ends one past NUMTYP.
        for (s->opt.ITYP = 1; s->opt.ITYP <= s->opt.NUMTYP; ++s->opt.ITYP) plumex::rankfl(*s);
    }

    V written(int unit, const std::string& name)
    {
        // The unit is closed before the file is read so that buffered lines are in it; nothing can
        // be written to that unit afterwards.
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        return read_lines(dir / name);
    }
};

TEST_F(OurankTest, RecordAndUnit)
{
    struct Case {
        std::string fields;
        V messages;
        int period, count, unit;  // unit 0: not opened
    };
    // The default unit is 100 plus the period's position, so 24 hours, second in the list, gives
    // 102. A count of 9.6 is rounded to 10. Giving 101 in the record brings W565, though the same
    // unit as a default does not.
    const std::vector<Case> cases = {
        {"1 10 a.txt", {}, 1, 10, 101},
        {"24 9.6 a.txt", {}, 2, 10, 102},
        {"24 10 a.txt 40", {}, 2, 10, 40},
        {"24 10 a.txt 101", {"W565 RANKFILE"}, 2, 10, 101},
        {"", {"E200 RANKFILE"}, 1, 0, 0},
        {"24 10", {"E201 RANKFILE"}, 1, 0, 0},
        {"24 10 a.txt 40 x", {"E202 RANKFILE"}, 1, 0, 0},
        {"8 10 a.txt", {"E203 AVEPER"}, 1, 0, 0},
        {"MONTH 10 a.txt", {"E208 RANKFILE"}, 1, 0, 0},  // no monthly averages
        {"24 TEN a.txt", {"E208 RANKFILE"}, 2, 0, 0},
        {"24 10 a.txt 30", {"E560 RANKFILE"}, 2, 10, 0},
        {"1 10 no/such/folder/a.txt", {"E500 RNKFL101"}, 1, 10, 0},
    };
    for (const Case& c : cases) {
        start();
        std::string fields = c.fields;
        // The missing-folder case matches too. The full path is then put behind no/such/folder/,
        // so the name still leads through a folder that does not exist.
        if (const auto at = fields.find("a.txt"); at != std::string::npos)
            fields.replace(at, 5, in_dir("a.txt"));
        feed("OU RANKFILE " + fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        EXPECT_TRUE(s->out.RKFILE) << c.fields;
        // The count is stored before the unit is checked and the file opened, so it is 10 even
        // after E560 and E500.
        EXPECT_EQ(s->out.IRKVAL(c.period), c.count) << c.fields;
        if (c.unit > 0) {
            EXPECT_EQ(s->out.IRKUNT(c.period), c.unit) << c.fields;
            EXPECT_TRUE(s->io.units.is_open(c.unit)) << c.fields;
        }
    }
    EXPECT_EQ(message_records().back().module, "OURANK");
}

TEST_F(OurankTest, SecondRecordAndOtherPeriodsFiles)
{
    start("CONC", "1 3 24");
    // With three averages the 24-hour period is the third, hence the index 3 below.
    feed("OU RANKFILE 24 5 " + in_dir("a.txt") + " 40");
    feed("OU RANKFILE 24 7 " + in_dir("b.txt"));        // the period again
    feed("OU RANKFILE 1 5 " + in_dir("a.txt") + " 40");  // shares the file
    feed("OU RANKFILE 3 5 " + in_dir("c.txt") + " 40");  // another name on unit 40
    // A second record for a period is reported as E203 AVEPER, unlike the E211 of a POSTFILE
    // repeat. The first count, 5, and unit 40 stay in force.
    EXPECT_EQ(message_ids(), (V{"E203 AVEPER", "E550 RANKFILE"}));
    const plumex::Output& u = s->out;
    EXPECT_EQ(u.IRKVAL(3), 5);
    EXPECT_EQ(u.IRKUNT(3), 40);
    EXPECT_EQ(u.IRKUNT(1), 40);
    EXPECT_EQ(held_outputs(), 1u);  // opened once
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
}

TEST_F(OurankTest, HeaderBlock)
{
    start("DEPOS", "1 24", 3);
    feed("OU RANKFILE 24 25 " + in_dir("a.txt"));
    end_setup();
    s->ctl.RSTINP = true;  // a restarted run heads its file all the same
    write_types();
    EXPECT_EQ(message_ids(), V{});
    const V lines = written(102, "a.txt");
    // No values were entered, so the file holds the eight header lines alone: empty positions of
    // the list give no records.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 10), "* PLUMEX (");
    EXPECT_EQ(lines[2].substr(0, 25), "* MODELING OPTIONS USED: ");
    EXPECT_EQ(lines[3], "*         RANK-FILE OF UP TO    25 TOP 24-HR VALUES FOR     3 SOURCE GROUPS");
    EXPECT_EQ(lines[4], "*         INCLUDES OVERALL MAXIMUM VALUES WITH DUPLICATE DATA PERIODS REMOVED");
    EXPECT_EQ(lines[5], "*         FORMAT: " + std::string(RNKFRM) + blanks(200 - 53));
    EXPECT_EQ(lines[5].size(), 218u);
    EXPECT_EQ(lines[6], "*  RANK    TOTAL DEPO   DATE          X             Y        ZELEV   ZHILL"
                        "   ZFLAG     GRP");
    EXPECT_EQ(lines[7], "*_______ ____________ ________  ____________  ____________  ______  ______"
                        "  ______  ________");
}

// Which positions of the list are written, with their ranks.
TEST_F(OurankTest, RepeatedDataPeriodsPassedOver)
{
    const int d1 = 10010124, d2 = 10010224, d3 = 10010324, d4 = 10010424;
    struct Case {
        const char* name;
        int count;
        std::vector<int> dates;  // of the list's positions from 1
        std::vector<int> written;  // positions written, ranked 1, 2, ...
    };
    // The count limits the positions looked at, not the records written. In the first case
    // positions 3 and 4 repeat d1 and d2, and position 5 gets rank 3; position 6 has a new date
    // but lies beyond the count of 5.
    const std::vector<Case> cases = {
        {"repeats", 5, {d1, d2, d1, d2, d3, d4}, {1, 2, 5}},
        {"four filled of ten", 10, {d1, d2, d3, d4}, {1, 2, 3, 4}},
        {"none asked for", 0, {d1, d2}, {}},
        {"a negative count", -3, {d1, d2}, {}},
    };
    for (const Case& c : cases) {
        start();
        s->out.IMXVAL(2) = 6;  // a MAXTABLE keeps six positions
        feed("OU NOHEADER RANKFILE");
        feed("OU RANKFILE 24 " + std::to_string(c.count) + " " + in_dir("a.txt"));
        end_setup();
        for (std::size_t i = 0; i < c.dates.size(); ++i) {
            const int pos = static_cast<int>(i) + 1;
            // The value gives the position away: 99 is position 1 and 95 is position 5, so a line
            // shows which entry it came from.
            entry(pos, 100.0 - pos, c.dates[i], 1);
        }
        write_types();
        const V lines = written(102, "a.txt");
        ASSERT_EQ(lines.size(), c.written.size()) << c.name;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const int pos = c.written[k];
            // Ranks count the records written and have no gaps where a repeated period was passed
            // over.
            EXPECT_EQ(std::stoi(lines[k].substr(1, 6)), static_cast<int>(k) + 1) << c.name;
            EXPECT_EQ(std::stod(lines[k].substr(8, 13)), 100.0 - pos) << c.name;
        }
    }
}

TEST_F(OurankTest, RecordOfARank)
{
    start();
    feed("OU NOHEADER RANKFILE");
    feed("OU RANKFILE 24 12 " + in_dir("a.txt"));
    end_setup();
    // The eleven entries have different dates, so none is passed over and position 12 keeps rank
    // 12, which shows a two-digit rank.
    for (int i = 1; i <= 11; ++i) entry(i, 10.0 - 0.1 * i, 21072900 + i, 1);
    entry(12, 0.5, 21073106, 2);
    write_types();
    const V lines = written(102, "a.txt");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[11], "     12       0.50000 21073106   -1250.25000    3000.00000   12.50  100.00"
                         "    1.50  STACKS  ");
}

TEST_F(OurankTest, BlockOfEachTypeAndNoheader)
{
    for (bool noheader : {false, true}) {
        start("CONC DEPOS");
        if (noheader) feed("OU NOHEADER RANKFILE");
        feed("OU RANKFILE 24 3 " + in_dir("a.txt"));
        end_setup();
        entry(1, 5.0, 10010124, 1, 2, 1);
        entry(1, 7.0, 10010224, 1, 2, 2);
        write_types();
        const V lines = written(102, "a.txt");
        if (noheader) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].substr(8, 13), "      5.00000");
            EXPECT_EQ(lines[1].substr(8, 13), "      7.00000");
            continue;
        }
        // Both types go to the same file, each with eight header lines and one record. The second
        // block starts at index 9, so its label line is at 15 and its value at 17.
        ASSERT_EQ(lines.size(), 18u);
        EXPECT_EQ(lines[6].substr(0, 22), "*  RANK  AVERAGE CONC ");
        EXPECT_EQ(lines[8].substr(8, 13), "      5.00000");
        EXPECT_EQ(lines[9].substr(0, 10), "* PLUMEX (");
        EXPECT_EQ(lines[15].substr(0, 22), "*  RANK    TOTAL DEPO ");
        EXPECT_EQ(lines[17].substr(8, 13), "      7.00000");
    }
}

// A failed write ends the writer for the output type: the later periods'
// file is left; the next type tries again.
TEST_F(OurankTest, FailedWrite)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    start("CONC DEPOS");
    feed("OU RANKFILE 24 3 " + in_dir("b.txt"));
    end_setup();
    // The 1-hour period is set up by hand so that its unit can be opened on the full device. It
    // comes before the 24-hour period, whose file would be written next.
    s->out.IRNKFL(1) = 1;
    s->out.IRKUNT(1) = 101;
    open(101, dir / "full", platform::FileStatus::old_file, platform::Action::write);
    write_types();
    // One message for each of the two types: the failure ends one call of rankfl, and the next
    // call meets the same full device. RUNERR stays false.
    EXPECT_EQ(message_ids(), (V{"E520 RNKFL101", "E520 RNKFL101"}));
    EXPECT_EQ(message_records()[0].module, "RANKFL");
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(written(102, "b.txt"), V{});
}

}  // namespace
