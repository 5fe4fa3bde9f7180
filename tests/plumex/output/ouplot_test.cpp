// OU PLOTFILE: the record's checks, the rank of the short-term form, the
// units of each combination and group, and the files shared or refused
// across the short-term and PERIOD/ANNUAL entries.
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/output/oufiles.hpp"
#include "plumex/output/output.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::StateTest;
using V = std::vector<std::string>;

// Feeds OU PLOTFILE records in both forms, the short-term one with a period, group and rank and
// the PERIOD or ANNUAL one with only a group, and checks messages, tables, units and files.
// start() prepares the periods, groups and RECTABLE ranks that the records are checked against,
// and is called again for each table case because counts and open units stay in the state. The two
// forms keep separate tables, but their files and units are compared with each other, which the
// tests of shared files rely on.
class OuplotTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        start();
    }

    // A state sized for a run with the periods 1 and 8 hours and averages
    // (PERIOD or ANNUAL), ten groups STACKS and G2 to G10, and the ranks
    // 1 to 3 of the 1-hour and 1 to 2 of the 8-hour tables.
    void start(const std::string& averages = "PERIOD")
    {
        fresh();
        std::string groups;
        for (int g = 1; g <= 10; ++g) groups += "SO SRCGROUP G" + std::to_string(g) + " S1\n";
        const std::string avertime = "CO AVERTIME 1 8 " + averages;
        size("CO STARTING\n" + avertime + "\nSO STARTING\nSO LOCATION S1 POINT 0 0\n" + groups +
             "RE STARTING\nRE DISCCART 0 0\nOU STARTING\nOU RECTABLE 1 1-3\nOU RECTABLE 8 1 2\n"
             "OU FINISHED\n");
        feed(V{"CO MODELOPT CONC", avertime});
        s->grp.NUMGRP = 10;
        for (int g = 2; g <= 10; ++g) s->grp.GRPID(g) = std::string("G").append(std::to_string(g));
        s->grp.GRPID(1) = "STACKS";
        s->opt.RUN = true;
        // Fed after the groups are in place, because a plot file may only use ranks asked for
        // here. The highest rank over both periods, 3, becomes NHIVAL.
        feed(V{"OU RECTABLE 1 1-3", "OU RECTABLE 8 1 2"});
        ASSERT_EQ(message_ids(), V{});
        ASSERT_EQ(s->out.NHIVAL, 3);
    }

};

TEST_F(OuplotTest, RecordErrors)
{
    struct Case {
        std::string fields;
        V messages;
    };
    // Rank 3 is within NHIVAL but was asked for only with the 1-hour period, so it is refused for
    // 8 hours: the check goes by period, not just by the highest rank. The rank must be a number
    // or a known word; SECONDS is not taken for SECOND. A bad rank gives E203, whereas a bad
    // period such as 8X gives E208.
    const std::vector<Case> cases = {
        {"", {"E200 PLOTFILE"}},
        {"8 STACKS", {"E201 PLOTFILE"}},
        {"8 STACKS 2", {"E201 PLOTFILE"}},  // no file name
        {"8 STACKS 2 a.txt 40 x", {"E202 PLOTFILE"}},
        {"PERIOD STACKS a.txt 40 x", {"E202 PLOTFILE"}},
        {"ANNUAL STACKS a.txt", {"E203 AVEPER"}},  // a PERIOD run
        {"8X STACKS 2 a.txt", {"E208 PLOTFILE"}},
        {"MONTH STACKS 2 a.txt", {"E208 PLOTFILE"}},  // no monthly averages
        {"3 STACKS 2 a.txt", {"E203 AVEPER"}},
        {"8 OTHERS 2 a.txt", {"E203 GRPID"}},
        {"PERIOD OTHERS a.txt", {"E203 GRPID"}},
        {"8 STACKS 3 a.txt", {"E203 HIVALU"}},  // not asked on RECTABLE for 8 hours
        {"1 STACKS 4 a.txt", {"E203 HIVALU"}},  // above NHIVAL
        {"8 STACKS 0 a.txt", {"E203 HIVALU"}},
        {"8 STACKS -1 a.txt", {"E203 HIVALU"}},
        {"8 STACKS 1E30 a.txt", {"E203 HIVALU"}},
        {"8 STACKS SECONDS a.txt", {"E203 HIVALU"}},
        {"8 STACKS 2 a.txt 30", {"E560 PLOTFILE"}},
        {"8 STACKS 2 a.txt 4X", {"E208 PLOTFILE"}},
        {"PERIOD STACKS a.txt 30", {"E560 PLOTFILE"}},
    };
    for (const Case& c : cases) {
        start();
        feed("OU PLOTFILE " + c.fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        EXPECT_TRUE(s->out.PLFILE) << c.fields;
        // True only for records that start with PERIOD, even if they fail later. ANNUAL in a
        // PERIOD run is refused before the switch is set.
        EXPECT_EQ(s->out.ANPLOT, c.fields.rfind("PERIOD", 0) == 0) << c.fields;
        EXPECT_EQ(s->io.units.is_open(511) || s->io.units.is_open(310), false) << c.fields;
    }
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

TEST_F(OuplotTest, RankOfTheShortTermRecord)
{
    struct Case {
        std::string rank, period;
        int n, p;
    };
    // A numeric rank is cut to a whole number, so 2.9 is rank 2 and 1.9 is rank 1, but a period is
    // rounded, so 7.5 finds the 8-hour period. Words and ordinals lead to the same table entries
    // as the numbers.
    const std::vector<Case> cases = {
        {"2.9", "8", 2, 2},   {"SECOND", "8", 2, 2}, {"2ND", "8", 2, 2},  {"FIRST", "7.5", 1, 2},
        {"1ST", "1", 1, 1},   {"1.9", "1", 1, 1},    {"THIRD", "1", 3, 1},
    };
    for (const Case& c : cases) {
        start();
        feed("OU PLOTFILE " + c.period + " G2 " + c.rank + " " + in_dir("a.txt"));
        EXPECT_EQ(message_ids(), V{}) << c.rank;
        EXPECT_EQ(s->out.IPLTFL(c.n, 2, c.p), 1) << c.rank;
        // The hundreds come from the rank, the tens from the group and the last digit from the
        // period: rank 2 of G2 for 8 hours gives (2 + 3) x 100 + 20 + 2 = 522.
        EXPECT_EQ(s->out.IPLUNT(c.n, 2, c.p), (c.n + 3) * 100 + 20 + c.p) << c.rank;
        EXPECT_EQ(s->out.PLTFIL(c.n, 2, c.p), in_dir("a.txt")) << c.rank;
    }
}

TEST_F(OuplotTest, UnitsOfEachCombinationAndGroup)
{
    feed("OU PLOTFILE 8 STACKS 2 " + in_dir("a.txt"));
    feed("OU PLOTFILE 1 G10 1 " + in_dir("b.txt"));
    feed("OU PLOTFILE PERIOD G3 " + in_dir("c.txt"));
    feed("OU PLOTFILE PERIOD G10 " + in_dir("d.txt"));
    feed("OU PLOTFILE 1 STACKS 3 " + in_dir("e.txt") + " 101");
    feed("OU PLOTFILE 1 STACKS 2 " + in_dir("f.txt") + " 31");
    // One warning each for the two records of group 10, with units 400 + 100 + 1 = 501 and 300 +
    // 100 = 400, and one for the given unit 101. Unit 31 passes without a message, while 30 is
    // refused in the record checks.
    EXPECT_EQ(message_ids(), (V{"W565 PLOTFILE", "W565 PLOTFILE", "W565 PLOTFILE"}));
    const plumex::Output& u = s->out;
    EXPECT_EQ(u.IPLUNT(2, 1, 2), 512);
    EXPECT_EQ(u.IPLUNT(1, 10, 1), 501);
    EXPECT_EQ(u.IPPUNT(3), 330);
    EXPECT_EQ(u.IPPUNT(10), 400);
    EXPECT_EQ(u.IANPLT(3), 1);
    EXPECT_EQ(u.ANNPLT(3), in_dir("c.txt"));
    EXPECT_EQ(u.IPLUNT(3, 1, 1), 101);
    EXPECT_EQ(u.IPLUNT(2, 1, 1), 31);
    for (int unit : {512, 501, 330, 400, 101, 31}) EXPECT_TRUE(s->io.units.is_open(unit)) << unit;
}

TEST_F(OuplotTest, FailedOpens)
{
    feed("OU PLOTFILE 8 STACKS 2 " + in_dir("no/such/folder/a.txt"));
    feed("OU PLOTFILE 8 STACKS 1 " + in_dir("no/such/folder/b.txt") + " 1234");
    feed("OU PLOTFILE PERIOD G2 " + in_dir("no/such/folder/c.txt"));
    // The tag has room for three digits, so unit 1234 shows as ***. The PERIOD form derives 300 +
    // 10 x 2 = 320 and reports under its own module name.
    EXPECT_EQ(message_ids(), (V{"E500 PLTFL512", "W565 PLOTFILE", "E500 PLTFL***", "E500 PLTFL320"}));
    const auto records = message_records();
    EXPECT_EQ(records[0].module, "OUPLOT");
    EXPECT_EQ(records[3].module, "PERPLT");
    // The entries stay filled for the checks across options.
    EXPECT_EQ(s->out.IPLUNT(1, 1, 2), 1234);
    EXPECT_EQ(s->out.ANNPLT(2), in_dir("no/such/folder/c.txt"));
}

TEST_F(OuplotTest, DuplicatesCountEvenWhenTheRecordFails)
{
    feed("OU PLOTFILE 8 STACKS 2 " + in_dir("a.txt") + " 20");  // E560 after the count
    feed("OU PLOTFILE 8 STACKS 2ND " + in_dir("a.txt"));
    feed("OU PLOTFILE PERIOD G2 " + in_dir("b.txt"));
    feed("OU PLOTFILE PERIOD G2 " + in_dir("c.txt"));
    // Unit 20 is refused only after the entry has been counted, so a corrected record for the same
    // rank, group and period is still a duplicate. 2ND and 2 are the same rank. The PERIOD form
    // counts per group in its own table and keeps the first name.
    EXPECT_EQ(message_ids(), (V{"E560 PLOTFILE", "E211 PLOTFILE", "E211 PLOTFILE"}));
    EXPECT_EQ(s->out.IPLTFL(2, 1, 2), 2);
    EXPECT_EQ(s->out.IANPLT(2), 2);
    EXPECT_EQ(s->out.ANNPLT(2), in_dir("b.txt"));
}

TEST_F(OuplotTest, SharedAndConflictingFiles)
{
    struct Case {
        V records;  // after "OU PLOTFILE ", with the file names in the scratch folder
        V messages;
        int opened;  // files of the scratch folder
    };
    // Entries may share a file when both name and unit agree, whichever form comes first. In the
    // first conflicting case the names agree but the derived units are 512 and 320, so the second
    // record is refused and one file remains.
    const std::vector<Case> cases = {
        // A short-term and a long-term entry of one name and unit share it.
        {{"8 STACKS 2 a.txt 40", "PERIOD G2 a.txt 40"}, {}, 1},
        {{"PERIOD G2 a.txt 40", "8 STACKS 2 a.txt 40"}, {}, 1},
        {{"1 STACKS 1 a.txt 40", "1 G2 1 a.txt 40", "8 G2 2 a.txt 40"}, {}, 1},
        // One name on two units, or two names on one unit.
        {{"8 STACKS 2 a.txt", "PERIOD G2 a.txt"}, {"E550 PLOTFILE"}, 1},
        {{"PERIOD G2 a.txt", "8 STACKS 2 a.txt"}, {"E550 PLOTFILE"}, 1},
        {{"PERIOD G2 a.txt 40", "PERIOD G3 b.txt 40"}, {"E550 PLOTFILE"}, 1},
        {{"1 STACKS 1 a.txt 40", "8 STACKS 1 b.txt 40"}, {"E550 PLOTFILE"}, 1},
    };
    for (const Case& c : cases) {
        start();
        for (const std::string& rec : c.records) {
            std::string line = "OU PLOTFILE " + rec;
            // The file names in the table are one letter plus .txt, so the 5 characters from one
            // before the dot are the whole name. A longer name would be replaced only in part.
            const std::size_t at = line.find(".txt");
            line.replace(at - 1, 5, in_dir(line.substr(at - 1, 5)));
            feed(line);
        }
        EXPECT_EQ(message_ids(), c.messages) << c.records[0];
        s->msg.FATAL = false;
        end_setup_files();
        int files = 0;
        // Only .txt files count, so other files that may lie in the scratch folder do not change
        // the number.
        for (const auto& e : fs::directory_iterator(dir)) files += e.path().extension() == ".txt";
        EXPECT_EQ(files, c.opened) << c.records[0];
    }
}

TEST_F(OuplotTest, TooLongANameLeavesItBlankAndConflicts)
{
    feed("OU PLOTFILE 8 STACKS 2 " + std::string(201, 'a'));
    // The name has 201 characters, one more than the 200 given in the message. It is not cut to
    // fit: the stored name is blank, and E550 follows from the comparison of files.
    EXPECT_EQ(message_ids(), (V{"E291 200", "E550 PLOTFILE"}));
    EXPECT_EQ(s->out.PLTFIL(2, 1, 2), "");
}

TEST_F(OuplotTest, AnnualRecordInAnAnnualRun)
{
    start("ANNUAL");
    feed("OU PLOTFILE ANNUAL G2 " + in_dir("a.txt"));
    feed("OU PLOTFILE PERIOD G3 " + in_dir("b.txt"));
    // The keyword must match the average of the run: in an ANNUAL run the PERIOD record is the one
    // refused. Both forms use the same unit table, so G2 gets 300 + 20 = 320 as it would in a
    // PERIOD run.
    EXPECT_EQ(message_ids(), (V{"E203 AVEPER"}));
    EXPECT_EQ(s->out.IPPUNT(2), 320);
    EXPECT_TRUE(s->out.ANPLOT);
}

TEST_F(OuplotTest, RestartedRunReplacesThePlotFile)
{
    plumex_test::write_file(dir / "a.txt", "old\n");
    s->ctl.RSTINP = true;  // no restart file is read for a plot file
    feed("OU PLOTFILE 8 STACKS 2 " + in_dir("a.txt"));
    EXPECT_EQ(message_ids(), V{});
    // The old line must be gone after the setup has ended. Unlike the threshold and daily files, a
    // plot file is not continued on a restart but starts empty.
    end_setup_files();
    EXPECT_TRUE(platform::ok(s->io.units.close(512)));
    EXPECT_EQ(plumex_test::read_lines(dir / "a.txt"), V{});
}

}  // namespace
