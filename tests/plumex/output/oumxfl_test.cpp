// OU MAXIFILE: the record, the unit of each group and period, the header
// block of a new file, and the continued file of a restarted run.
#include <string>
#include <vector>

#include "plumex/output/oufiles.hpp"
#include "result_file_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::read_lines;
using plumex_test::ResultFileTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// Feeds OU MAXIFILE records to a prepared deposition state and checks the messages, the tables
// indexed by group and period, and the text written to the threshold files. start() sets up the
// state again for each test and each table case, and puts the data-line format below into it by
// hand, so that the header test can expect the same text. The restart test builds its old file in
// the columns of this format.
constexpr const char* THRFRM = "(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,F13.5)";

class OumxflTest : public ResultFileTest {
protected:
    void SetUp() override
    {
        ResultFileTest::SetUp();
        start();
    }

    // A state sized for a deposition run with the periods 1, 3 and 24
    // hours and ten groups, STACKS and G2 to G10.
    void start()
    {
        fresh();
        std::string groups;
        for (int g = 1; g <= 10; ++g) groups += "SO SRCGROUP G" + std::to_string(g) + " S1\n";
        size("CO STARTING\nCO MODELOPT DEPOS\nCO AVERTIME 1 3 24\nSO STARTING\n"
             "SO LOCATION S1 POINT 0 0\n" + groups + "RE STARTING\nRE DISCCART 0 0\n"
             "OU STARTING\nOU MAXIFILE 1 G1 1 a.txt\nOU FINISHED\n");
        feed(V{"CO MODELOPT DEPOS", "CO AVERTIME 1 3 24"});
        s->grp.NUMGRP = 10;
        for (int g = 2; g <= 10; ++g) s->grp.GRPID(g) = std::string("G").append(std::to_string(g));
        // Group 1 is renamed after sizing, so records must say STACKS. The default unit is 100 +
        // 10 x group + period index, which makes STACKS with the 3-hour period 112.
        s->grp.GRPID(1) = "STACKS";
        s->opt.RUN = true;
        s->hdr.TITLE1 = "Title";
        s->out.THRFRM = THRFRM;
        ASSERT_EQ(message_ids(), V{});
    }
};

TEST_F(OumxflTest, RecordErrors)
{
    struct Case {
        std::string fields;
        V messages;
    };
    // The field count is checked first, then the period, the group, the threshold and the unit. A
    // period must be a number and one of 1, 3 and 24: 3X is E208, while 8 is a number but not a
    // period of the run, so E203.
    const std::vector<Case> cases = {
        {"", {"E200 MAXIFILE"}},
        {"3 STACKS 0.5", {"E201 MAXIFILE"}},
        {"3 STACKS 0.5 a.txt 40 x", {"E202 MAXIFILE"}},
        {"3X STACKS 0.5 a.txt", {"E208 MAXIFILE"}},
        {"8 STACKS 0.5 a.txt", {"E203 AVEPER"}},
        {"MONTH STACKS 0.5 a.txt", {"E208 MAXIFILE"}},  // no monthly averages
        {"3 OTHERS 0.5 a.txt", {"E203 GRPID"}},
        {"3 STACKS 0.5Q a.txt", {"E208 MAXIFILE"}},
        {"3 STACKS 0.5 a.txt 30", {"E560 MAXIFILE"}},
    };
    for (const Case& c : cases) {
        start();
        feed("OU MAXIFILE " + c.fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        EXPECT_TRUE(s->out.MXFILE) << c.fields;
        EXPECT_FALSE(s->io.units.is_open(132)) << c.fields;
    }
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

TEST_F(OumxflTest, UnitsOfTheGroupAndPeriod)
{
    feed("OU MAXIFILE 3 G3 1 " + in_dir("a.txt"));
    // The period is rounded to the nearest hour, so 2.6 means 3 and this is a duplicate of the
    // record before it. Its count goes up to 2, but threshold, name and unit remain those of the
    // first.
    feed("OU MAXIFILE 2.6 G3 1 " + in_dir("b.txt"));  // the 3-hour period again
    feed("OU MAXIFILE 1 G10 7 " + in_dir("c.txt"));
    feed("OU MAXIFILE 24 STACKS 9 " + in_dir("no/such/folder/d.txt"));
    // W565 comes from group 10, whose unit is 100 + 10 x 10 + 1 = 201. The failed open is for
    // STACKS and the third period, 100 + 10 + 3 = 113.
    EXPECT_EQ(message_ids(), (V{"E211 MAXIFILE", "W565 MAXIFILE", "E500 MAXFL113"}));
    const plumex::Output& u = s->out;
    EXPECT_EQ(u.IMXUNT(3, 2), 132);
    EXPECT_EQ(u.MAXFLE(3, 2), 2);
    EXPECT_EQ(u.THRESH(3, 2), 1.0);  // the first record's
    EXPECT_EQ(u.THRFIL(3, 2), in_dir("a.txt"));
    EXPECT_EQ(u.IMXUNT(10, 1), 201);
    EXPECT_EQ(u.THRESH(10, 1), 7.0);
    EXPECT_TRUE(s->io.units.is_open(132));
    EXPECT_TRUE(s->io.units.is_open(201));
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
}

TEST_F(OumxflTest, FailedOpenOfTheDefaultUnit)
{
    feed("OU MAXIFILE 3 G3 1 " + in_dir("no/such/folder/a.txt"));
    EXPECT_EQ(message_ids(), (V{"E500 MAXFL132"}));
    EXPECT_EQ(message_records()[0].module, "OUMXFL");
}

TEST_F(OumxflTest, HeaderBlock)
{
    feed("OU MAXIFILE 3 STACKS 0.5 " + in_dir("a.txt"));
    ASSERT_EQ(message_ids(), V{});
    const V lines = file_lines(112, "a.txt");
    // The three general lines come first, so the lines about this file start at index 3. A second
    // block in a shared file therefore starts at index 8.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 10), "* PLUMEX (");
    EXPECT_EQ(lines[3], "*         MAXI-FILE FOR  3-HR VALUES >= A THRESHOLD OF   0.5000    ");
    EXPECT_EQ(lines[4], "*         FOR SOURCE GROUP: STACKS  ");
    EXPECT_EQ(lines[5], "*         FORMAT: " + std::string(THRFRM));
    // 3A4 of the first output type's label "  TOTAL DEPOSITION".
    EXPECT_EQ(lines[6], "*AVE   GRP     DATE           X             Y        ZELEV   ZHILL   "
                        "ZFLAG    TOTAL DEPO");
    const std::string rule = "*___ " + std::string(8, '_') + " " +
                             std::string(8, '_') + "  " + std::string(12, '_') + "  " +
                             std::string(12, '_') + "  " + std::string(6, '_') + "  " +
                             std::string(6, '_') + "  " + std::string(6, '_') + "  " +
                             std::string(12, '_');
    EXPECT_EQ(lines[7], rule);
    // Guards the literal above: 5 + 9 + 10 for the period, group and date, 2 x 14 for X and Y, 3 x
    // 8 for the heights and 12 for the value make 88.
    EXPECT_EQ(lines[7].size(), 88u);
}

TEST_F(OumxflTest, ThresholdInTheHeader)
{
    struct Case {
        std::string value, shown;
    };
    // The threshold is shown with four significant digits in 12 columns. 2500 still fits as a
    // plain number, but 12345.6 has five digits before the point and turns into 0.1235E+05,
    // rounded.
    const std::vector<Case> cases = {
        {"2500", "   2500.    "},
        {"12345.6", "  0.1235E+05"},
        {"100", "   100.0    "},
    };
    for (const Case& c : cases) {
        start();
        feed("OU MAXIFILE 24 G2 " + c.value + " " + in_dir("a.txt"));
        const V lines = file_lines(123, "a.txt");
        ASSERT_GE(lines.size(), 4u) << c.value;
        EXPECT_EQ(lines[3], "*         MAXI-FILE FOR 24-HR VALUES >= A THRESHOLD OF " + c.shown)
            << c.value;
    }
}

TEST_F(OumxflTest, TwoGroupsShareOneFileWithAHeaderBlockEach)
{
    feed("OU MAXIFILE 1 STACKS 5 " + in_dir("a.txt") + " 40");
    feed("OU MAXIFILE 1 G2 6 " + in_dir("a.txt") + " 40");
    feed("OU MAXIFILE 1 G3 6 " + in_dir("a.txt"));  // unit 131: E550
    // The third record leaves the unit out and gets 100 + 30 + 1 = 131, a second unit for a file
    // already open on 40. The first two agree on name and unit and may share it.
    EXPECT_EQ(message_ids(), (V{"E550 MAXIFILE"}));
    s->msg.FATAL = false;  // as if the setup had ended well
    const V lines = file_lines(40, "a.txt");
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[4], "*         FOR SOURCE GROUP: STACKS  ");
    EXPECT_EQ(lines[12], "*         FOR SOURCE GROUP: G2      ");
}

TEST_F(OumxflTest, NoheaderSwitchLeavesTheFileEmpty)
{
    s->out.L_NOHEADER[0] = true;
    feed("OU MAXIFILE 1 STACKS 5 " + in_dir("a.txt"));
    // Without its header block a new file is created but stays empty at the end of the setup.
    EXPECT_EQ(file_lines(111, "a.txt"), V{});
}

TEST_F(OumxflTest, RestartContinuesTheFileAfterTheRestartDate)
{
    // Follows the data-line format: 4 columns for the period, 9 for the blank and the group, and 1
    // blank put the date in columns 15 to 22.
    auto data = [](const std::string& date) {
        return "   3 STACKS   " + date + "       350.00000";
    };
    const V old = {"* header", data("16022923"), data("16022924"), data("16030101"),
                   data("16030102")};
    // Both runs must leave the same file: the line dated 16022924 equals the restart date and is
    // kept, the two later ones are dropped. MULTYR only adds E592 with the first later date,
    // 16030101.
    for (bool multyear : {false, true}) {
        start();
        restart_from(2016022924);
        s->ctl.MULTYR = multyear;
        std::string text;
        for (const std::string& l : old) text += l + "\n";
        write_file(dir / "a.txt", text);
        feed("OU MAXIFILE 3 STACKS 0.5 " + in_dir("a.txt"));
        EXPECT_EQ(message_ids(), multyear ? V{"E592 16030101"} : V{}) << multyear;
        // The line goes through the unit left open by the record, which shows that it stands right
        // after the last kept line.
        ASSERT_EQ(s->io.units.write_line(112, "next"), platform::Status::ok);
        EXPECT_TRUE(platform::ok(s->io.units.close(112)));
        EXPECT_EQ(read_lines(dir / "a.txt"), (V{old[0], old[1], old[2], "next"})) << multyear;
    }
}

}  // namespace
