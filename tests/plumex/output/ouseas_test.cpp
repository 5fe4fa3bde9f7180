// OU SEASONHR: the record and the unit of each group, the averages of the
// season-by-hour sums, and the files the end of the run writes.
#include <cmath>
#include <string>
#include <vector>

#include "plumex/output/oufiles.hpp"
#include "plumex/output/output.hpp"
#include "plumex/output/reports.hpp"
#include "../met/metfile_fixture.hpp"
#include "tables_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::blanks;
using plumex_test::disccart_records;
using plumex_test::read_lines;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// A test feeds its SEASONHR records after start, calls end_setup and then stores sums and hour
// counts in the result arrays. shave turns the sums into averages and shout writes what the arrays
// hold, so a test that leaves out shave sees its stored values unchanged.
class OuseasTest : public TablesTest {
protected:
    // A run of the output types and groups G1 to G<groups> (the first
    // named STACKS), sized for receptors discrete receptors.
    void start(const std::string& types = "CONC", int groups = 10, int receptors = 1)
    {
        fresh();
        TableRun run;
        run.options = types + " FLAT";
        run.groups = groups;
        // The number given here has to cover the number later passed to end_setup, which places
        // the receptors.
        run.receptors = disccart_records(receptors);
        TablesTest::start(run);
        s->grp.GRPID(1) = "STACKS";
        s->rs.PATH = "OU";
        ASSERT_EQ(message_ids(), V{});
    }


    // After the handlers: setup ends well and the result arrays are
    // allocated, with receptors at (100.5, -200) and on.
    void end_setup(int receptors = 1)
    {
        end_setup_files();
        for (int i = 0; i < receptors; ++i) {
            // The x values run 100.5, 110.5, 120.5, so the order of the receptors can be read from
            // the records.
            const int r = disccart(100.5 + 10.0 * i, -200.0);
            s->rec.AZELEV(r) = 10.0;
            s->rec.AZFLAG(r) = 1.5;
        }
        results(0);
    }

    V written(int unit, const std::string& name)
    {
        // The unit is closed first so that buffered lines reach the file before it is read.
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        return read_lines(dir / name);
    }
};

TEST_F(OuseasTest, RecordAndUnit)
{
    struct Case {
        std::string fields;
        V messages;
        int group, unit;  // unit 0: not opened
    };
    // The default unit is 302 + 10 * group: 342 for G4, and 402 for G10, which brings W565 as the
    // chosen unit 101 does. Group 1 would get 312.
    const std::vector<Case> cases = {
        {"G4 a.txt", {}, 4, 342},
        {"G10 a.txt", {"W565 SEASONHR"}, 10, 402},
        {"STACKS a.txt 101", {"W565 SEASONHR"}, 1, 101},
        {"STACKS a.txt 31", {}, 1, 31},
        {"", {"E200 SEASONHR"}, 1, 0},
        {"G4", {"E201 SEASONHR"}, 4, 0},
        {"G4 a.txt 40 x", {"E202 SEASONHR"}, 4, 0},
        {"OTHERS a.txt", {"E203 GRPID"}, 1, 0},
        {"G4 a.txt 4X", {"E208 SEASONHR"}, 4, 0},
        {"G4 a.txt 30", {"E560 SEASONHR"}, 4, 0},
        {"G4 no/such/folder/a.txt", {"E500 SEAHR342"}, 4, 0},
    };
    for (const Case& c : cases) {
        start();
        std::string fields = c.fields;
        // The missing-folder case matches as well, but the path still begins with no/such/folder/,
        // so opening it fails as intended.
        if (const auto at = fields.find("a.txt"); at != std::string::npos)
            fields.replace(at, 5, in_dir("a.txt"));
        feed("OU SEASONHR " + fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        // The flag is set by the keyword itself, even when the record has no fields or is refused.
        EXPECT_TRUE(s->out.SEASONHR) << c.fields;
        if (c.unit > 0) {
            EXPECT_EQ(s->out.ISHUNT(c.group), c.unit) << c.fields;
            EXPECT_TRUE(s->io.units.is_open(c.unit)) << c.fields;
        }
    }
    EXPECT_EQ(message_records().back().module, "OUSEAS");
}

TEST_F(OuseasTest, SecondRecordAndOtherGroupsFiles)
{
    start();
    feed("OU SEASONHR STACKS " + in_dir("a.txt") + " 40");
    feed("OU SEASONHR STACKS " + in_dir("b.txt"));  // the group again
    feed("OU SEASONHR G2 " + in_dir("a.txt") + " 40");  // shares the file
    feed("OU SEASONHR G3 " + in_dir("c.txt") + " 40");  // another name on unit 40
    // The repeat for STACKS is refused but still counted, so ISEAHR(1) is 2 while unit 40 stays.
    // G2 may share the file because both name and unit agree; G3 has another name for the same
    // unit.
    EXPECT_EQ(message_ids(), (V{"E211 SEASONHR", "E550 SEASONHR"}));
    const plumex::Output& u = s->out;
    EXPECT_EQ(u.ISEAHR(1), 2);
    EXPECT_EQ(u.ISHUNT(1), 40);
    EXPECT_EQ(u.ISEAHR(2), 1);
    EXPECT_EQ(held_outputs(), 1u);  // opened once
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
}

// A restarted run writes its season-by-hour file anew, header included.
TEST_F(OuseasTest, NewFileOnARestart)
{
    start();
    write_file(dir / "a.txt", "old line\n");
    s->ctl.RSTINP = true;
    feed("OU SEASONHR STACKS " + in_dir("a.txt"));
    EXPECT_EQ(message_ids(), V{});
    end_setup();
    plumex::shout(*s);
    const V lines = written(312, "a.txt");
    // Four seasons of 24 hours for one receptor make 96 records after the eight header lines.
    // Cells without data are written too, so the count does not depend on the values.
    ASSERT_EQ(lines.size(), 8u + 96u);
    EXPECT_EQ(lines[0].substr(0, 10), "* PLUMEX (");
}

TEST_F(OuseasTest, AveragesOfTheFirstType)
{
    start("CONC DEPOS", 1);
    feed("OU SEASONHR STACKS " + in_dir("a.txt"));
    end_setup();
    // The hour counts are plain arrays indexed from 0, while SHVALS is indexed from 1 by receptor,
    // group, season, hour and type. Season 2 and hour 5 are therefore [1][4] in the counts.
    plumex::Results& r = s->res;
    // Season 2, hour 5: 31 hours, 8 calm; season 3, hour 1: all calm;
    // season 4, hour 2: no hour at all.
    r.NSEAHR[1][4] = 31;
    r.NSEACM[1][4] = 8;
    r.NSEAHR[2][0] = 31;
    r.NSEACM[2][0] = 31;
    r.SHVALS(1, 1, 2, 5, 1) = 46.0;
    r.SHVALS(1, 1, 2, 5, 2) = 46.0;
    plumex::shave(*s);
    // Calm hours do not count in the divisor: 46 / (31 - 8) = 2. The sum of the second type stays
    // at 46.
    EXPECT_DOUBLE_EQ(r.SHVALS(1, 1, 2, 5, 1), 2.0);
    EXPECT_DOUBLE_EQ(r.SHVALS(1, 1, 2, 5, 2), 46.0);
    // With 31 calm hours out of 31 the divisor would be 0; the cell is 0 instead of the result of
    // a division by zero. The same holds for a cell without hours.
    EXPECT_EQ(r.SHVALS(1, 1, 3, 1, 1), 0.0);
    EXPECT_EQ(r.SHVALS(1, 1, 4, 2, 1), 0.0);
}

TEST_F(OuseasTest, RecordsOfTwoFixedTypes)
{
    start("CONC DEPOS", 1);
    feed("OU SEASONHR STACKS " + in_dir("a.txt"));
    end_setup();
    s->rec.NETID(1) = "GRID1";
    plumex::Results& r = s->res;
    r.NSEAHR[1][23] = 31;
    r.SHVALS(1, 1, 2, 24, 1) = 1.23456789;
    // In F13.8 this value needs 14 characters, 10000.00000000, one more than the field has, so the
    // record shows 13 asterisks.
    r.SHVALS(1, 1, 2, 24, 2) = 10000.0;
    plumex::shout(*s);
    EXPECT_EQ(message_ids(), V{});
    const V lines = written(312, "a.txt");
    ASSERT_EQ(lines.size(), 8u + 96u);
    const std::string seafrm = "(2(1X,F13.5),2(1X,F13.8),3(1X,F7.2),2X,A8,2X,3(I4,2X),A8)";
    EXPECT_EQ(lines[3], "*         FILE OF SEASON/HOUR VALUES FOR SOURCE GROUP: STACKS  ");
    EXPECT_EQ(lines[4], "*         FOR A TOTAL OF     1 RECEPTORS.");
    // The format text is padded to 80 characters here, not to 200 as in the POSTFILE and RANKFILE
    // headers. With the 18 characters before it the line is 98 long.
    EXPECT_EQ(lines[5], "*         FORMAT: " + seafrm + blanks(80 - static_cast<int>(seafrm.size())));
    EXPECT_EQ(lines[5].size(), 98u);
    // The first twelve characters of each label: "AVERAGE CONC", "  TOTAL DEPO".
    EXPECT_EQ(lines[6], "*        X             Y      AVERAGE CONC    TOTAL DEPO   ZELEV   ZHILL"
                        "   ZFLAG    GRP     NHRS  SEAS  HOUR   NET ID");
    EXPECT_EQ(lines[7], "*" + [] {
        // Four wide columns: x, y and the two output types.
        std::string t;
        for (int i = 0; i < 4; ++i) t += " ____________ ";
        return t;
    }() + " ______  ______  ______  ________  ____  ____  ____  ________");
    // After the header, season 2 begins 24 records on, and hour 24 is the last of its day: 8 + 24
    // + 23. This simple index holds because there is one receptor.
    EXPECT_EQ(lines[8 + 24 + 23],
              "     100.50000    -200.00000    1.23456789 *************   10.00    0.00    1.50"
              "  STACKS      31     2    24  GRID1   ");
}

TEST_F(OuseasTest, ExponentialValuesAndAnAllCalmCell)
{
    struct Case {
        std::string format;
        int seas, hour, hours, calm;
        double sum;
        std::string record;
    };
    const std::vector<Case> cases = {
        {"EXP", 3, 1, 92, 0, 12345.7 * 92,
         "     100.50000    -200.00000  0.123457E+05   10.00    0.00    1.50  STACKS      92     3"
         "     1          "},
        {"FIX", 2, 5, 31, 31, 0.0,
         "     100.50000    -200.00000    0.00000000   10.00    0.00    1.50  STACKS       0     2"
         "     5          "},
    };
    for (const Case& c : cases) {
        start("CONC", 1);
        feed("OU FILEFORM " + c.format);
        feed("OU SEASONHR STACKS " + in_dir("a.txt"));
        end_setup();
        plumex::Results& r = s->res;
        r.NSEAHR[c.seas - 1][c.hour - 1] = c.hours;
        r.NSEACM[c.seas - 1][c.hour - 1] = c.calm;
        r.SHVALS(1, 1, c.seas, c.hour, 1) = c.sum;
        // shave has to run before shout; otherwise the first case would write the sum, 1135804.4,
        // in place of its average.
        plumex::shave(*s);
        plumex::shout(*s);
        const V lines = written(312, "a.txt");
        ASSERT_EQ(lines.size(), 8u + 96u) << c.format;
        EXPECT_EQ(lines[8 + 24 * (c.seas - 1) + c.hour - 1], c.record) << c.format;
    }
}

TEST_F(OuseasTest, OrderOfTheRecordsAndNoheader)
{
    for (bool noheader : {false, true}) {
        start("CONC", 1, 3);
        if (noheader) feed("OU NOHEADER SEASONHR");
        feed("OU SEASONHR STACKS " + in_dir("a.txt"));
        end_setup(3);
        plumex::shout(*s);
        const V lines = written(312, "a.txt");
        const std::size_t head = noheader ? 0 : 8;
        // Four seasons, 24 hours and three receptors give 288 records.
        ASSERT_EQ(lines.size(), head + 288u) << noheader;
        for (std::size_t i = 0; i < head; ++i) EXPECT_EQ(lines[i][0], '*') << i;
        // Season, hour, receptor x of records 1, 3, 4 and 73.
        auto key = [&](std::size_t n) {
            const std::string& l = lines[head + n - 1];
            return l.substr(84, 10) + "|" + l.substr(1, 13);
        };
        // Receptors run fastest, then hours, then seasons. Record 4 is thus the first receptor
        // again in hour 2, and record 73 = 24 * 3 + 1 opens season 2.
        EXPECT_EQ(key(1), "   1     1|    100.50000");
        EXPECT_EQ(key(3), "   1     1|    120.50000");
        EXPECT_EQ(key(4), "   1     2|    100.50000");
        EXPECT_EQ(key(73), "   2     1|    100.50000");
        EXPECT_EQ(key(288), "   4    24|    120.50000");
    }
}

// A failed write ends the writer: the later groups' files stay empty.
TEST_F(OuseasTest, FailedWrite)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    start("CONC", 2);
    feed("OU SEASONHR G2 " + in_dir("b.txt"));
    end_setup();
    // Group 1 is set up by hand so that its unit can be opened on the full device, ahead of group
    // 2 with its ordinary file.
    s->out.ISEAHR(1) = 1;
    s->out.ISHUNT(1) = 312;
    open(312, dir / "full", platform::FileStatus::old_file, platform::Action::write);
    plumex::shout(*s);
    // A single message for the whole call: shout stops at the first failed write and does not go
    // on to unit 322 of G2. RUNERR stays false.
    EXPECT_EQ(message_ids(), V{"E520 SHFIL312"});
    EXPECT_EQ(message_records()[0].module, "SHOUT");
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(written(322, "b.txt"), V{});
}

// A study of one day (1 March 2021, hours 4 to 6 calm) whose group ALL is
// a background of 10 in hours 1-12 and 20 in hours 13-24 at one receptor:
// the season-by-hour file and the 3-hour ranked-value file at the end.
TEST(SeasonAndRankFilesOfAStudy, AveragesAndRanksOfTheRun)
{
    const fs::path dir = plumex_test::scratch_dir();
    std::string sfc = plumex_test::met_header() + "\n", pfl;
    for (int h = 1; h <= 24; ++h) {
        plumex_test::SurfaceHour hr = plumex_test::hour_of(21, 3, 1, 60, h);
        // The wind is set to zero in both the surface record and the profile level, so the two
        // files agree that the hour is calm.
        if (h >= 4 && h <= 6) hr.uref = hr.levels[0].ws = 0.0;
        sfc += hr.text() + "\n";
        pfl += hr.profile();
    }
    write_file(dir / "met.sfc", sfc);
    write_file(dir / "met.pfl", pfl);
    const std::string sea = (dir / "sea.txt").string(), rank = (dir / "rank.txt").string();
    const std::string runstream =
        "CO STARTING\nCO TITLEONE Files study\nCO MODELOPT CONC FLAT\nCO AVERTIME 3\n"
        "CO POLLUTID OTHER\nCO RUNORNOT RUN\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 0.0 35 420 12 2.5\n"
        "SO BACKGRND HROFDY 12*10 12*20\nSO BACKUNIT UG/M3\nSO SRCGROUP ALL BACKGROUND\n"
        "SO FINISHED\nRE STARTING\nRE DISCCART 100 0\nRE FINISHED\n"
        "ME STARTING\nME SURFFILE met.sfc\nME PROFFILE met.pfl\nME SURFDATA 14735 2021\nME UAIRDATA 54321 2021\nME PROFBASE 0.0 METERS\n"
        "ME FINISHED\nOU STARTING\nOU MAXTABLE 3 2\nOU SEASONHR ALL " + sea +
        "\nOU RANKFILE 3 5 " + rank + "\nOU FINISHED\n";
    const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, runstream);
    EXPECT_EQ(run.status, 0);
    // Warnings are let through; an error message fails the test and is printed with its fields.
    for (const plumex_test::Message& m : run.messages) EXPECT_NE(m.type, "E") << m.fields();

    // Value, hours, season and hour of the cells of March's hours 1, 5, 13.
    const V seas = read_lines(dir / "sea.txt");
    ASSERT_EQ(seas.size(), 8u + 96u);
    auto cell = [&](int season, int hour) {
        const std::string& l = seas[static_cast<std::size_t>(8 + 24 * (season - 1) + hour - 1)];
        // With one output type the value is in columns 29 to 42, and the hours, season and hour
        // are in columns 79 to 94.
        return l.substr(28, 14) + "|" + l.substr(78, 16);
    };
    // March falls in season 2. A single day gives one hour for each hour of the day, so an average
    // equals that hour's background, 10 or 20. Hour 5 is calm and has 0 hours, and season 1 had no
    // data at all.
    EXPECT_EQ(cell(2, 1), "   10.00000000|   1     2     1");
    EXPECT_EQ(cell(2, 5), "    0.00000000|   0     2     5");
    EXPECT_EQ(cell(2, 13), "   20.00000000|   1     2    13");
    EXPECT_EQ(cell(1, 13), "    0.00000000|   0     1    13");

    // The 3-hour values 10 (hours 1-3, 7-12) and 20 (13-24), each period
    // once: the four 20s, then the first 10.
    const V ranks = read_lines(dir / "rank.txt");
    ASSERT_EQ(ranks.size(), 8u + 5u);
    V got;
    for (std::size_t i = 8; i < ranks.size(); ++i) got.push_back(ranks[i].substr(0, 30));
    // Equal values keep the order of time: the 20s end at hours 15, 18, 21 and 24. The fifth place
    // goes to the earliest 10, the period ending at hour 3, ahead of those ending at 9 and 12.
    EXPECT_EQ(got, (V{"      1      20.00000 21030115", "      2      20.00000 21030118",
                      "      3      20.00000 21030121", "      4      20.00000 21030124",
                      "      5      10.00000 21030103"}));
    // A failed ASSERT returns before this line, so the directory is then left in place with its
    // files.
    fs::remove_all(dir);
}

}  // namespace
