// OU MAXDAILY, MXDYBYYR and MAXDCONT: the units of each group, the header
// block of the daily files, their continuation on a restarted run, and the
// ranks and threshold of the contribution file.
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

// Feeds OU MAXDAILY, MXDYBYYR and MAXDCONT records to a prepared state and compares the messages,
// the unit and rank tables and the files on disk with expected values. start() builds the state
// anew: it sizes the arrays from a complete small run, feeds the control records, then fills in
// group names, ranks and the receptor count directly. The table-driven tests call it before each
// case, because messages, counters and open units stay in the state they share. Tests that read a
// file back with read_lines close its unit first.
class OumaxdlyTest : public ResultFileTest {
protected:
    void SetUp() override
    {
        ResultFileTest::SetUp();
        start();
    }

    // A state sized for a 1-hour NO2 run with the output types of options
    // and twelve groups, NOX_ALL and G2 to G12, ranks up to 30.
    void start(const std::string& options = "CONC")
    {
        fresh();
        std::string groups;
        for (int g = 1; g <= 12; ++g) groups += "SO SRCGROUP G" + std::to_string(g) + " S1\n";
        // This text is only for sizing: it must name twelve groups so that the tables indexed by
        // group reach the entries filled in below. The records really processed are the two fed
        // after it.
        size("CO STARTING\nCO MODELOPT " + options + "\nCO AVERTIME 1 24\nSO STARTING\n"
             "SO LOCATION S1 POINT 0 0\n" + groups + "RE STARTING\nRE DISCCART 0 0\n"
             "OU STARTING\nOU RECTABLE ALLAVE 10\nOU FINISHED\n");
        feed(V{"CO MODELOPT " + options, "CO AVERTIME 1 24"});
        s->opt.NO2AVE = true;
        s->grp.NUMGRP = 12;
        // Starts at 2 because group 1 gets a name of its own. G1, the name used for sizing, is
        // therefore not a group of the finished state.
        for (int g = 2; g <= 12; ++g) s->grp.GRPID(g) = std::string("G").append(std::to_string(g));
        s->grp.GRPID(1) = "NOX_ALL";
        s->out.NHIVAL = 30;
        // Set directly, although the sizing text has a single receptor: the number is only shown
        // in the header line, where 144 fills the expected "FOR A TOTAL OF   144 RECEPTORS."
        s->rec.NUMREC = 144;
        s->opt.RUN = true;
        s->hdr.TITLE1 = "Title";
        // The tests compare the whole message list, so a message left over from the preparation
        // would be counted against the record under test.
        ASSERT_EQ(message_ids(), V{});
    }
};

// A data line of a daily file, its date (YYMMDDHH) in columns 101 to 108.
std::string daily_line(const std::string& date)
{
    std::string line = "     100.00000     200.00000      12.50000";
    // The padding puts the date where the MAXDAILY format with one output type has it: 3 x 14
    // columns of F13.5 fields, 3 x 9 of F8.2, then 8, 10, 6 and 5 for the average, group, day and
    // hour, and 2 blanks make 100, so the date starts in column 101.
    line.resize(100, ' ');
    return line + date + "  NET1";
}

// ---------------------------------------------------------------------
// The records and units.

TEST_F(OumaxdlyTest, UnitsOfTheGroupForEachKeyword)
{
    struct Case {
        std::string keyword, rest;  // rest: the fields after the group and the file
        int group;
        V messages;
        int unit;
    };
    // Without a unit on the record the unit is a base plus 2 x (group - 1), with bases 501, 601
    // and 703: group 4 gives 507, 607 and 709, group 12 gives 523, 623 and 725. W565 comes with
    // the units derived for group 12 and with a given unit of 101, but not with 45, 46 or 47, even
    // for group 12. It is a warning, so the file is opened all the same.
    const std::vector<Case> cases = {
        {"MAXDAILY", "", 4, {}, 507},
        {"MXDYBYYR", "", 4, {}, 607},
        {"MAXDCONT", "1 2 ", 4, {}, 709},
        {"MAXDAILY", "", 12, {"W565 MAXDAILY"}, 523},
        {"MXDYBYYR", "", 12, {"W565 MXDYBYYR"}, 623},
        {"MAXDCONT", "1 THRESH 50 ", 12, {"W565 MAXDCONT"}, 725},
        {"MAXDAILY", "", 1, {}, 501},
        {"MAXDCONT", "1 2 ", 1, {}, 703},
        // The unit of the record.
        {"MAXDAILY", "@ 45", 1, {}, 45},
        {"MXDYBYYR", "@ 101", 1, {"W565 MXDYBYYR"}, 101},
        {"MAXDCONT", "1 2 @ 46", 1, {}, 46},
        {"MAXDCONT", "1 THRESH 50 @ 47", 12, {}, 47},
        // Eight fields of the rank-range form: the last two are not read.
        {"MAXDCONT", "1 2 @ X Y", 4, {}, 709},
    };
    for (const Case& c : cases) {
        start();
        // The @ marks where the file name goes when a unit or other fields follow it. Without one
        // the name is appended, which is why the rank fields in the table end in a blank.
        std::string rest = c.rest;
        const std::size_t at = rest.find('@');
        const std::string file = in_dir("f.txt");
        if (at == std::string::npos) rest += file;
        else rest.replace(at, 1, file);
        // The group name is trimmed because it is stored with padding, and the blanks would
        // otherwise become part of the record.
        feed("OU " + c.keyword + " " + std::string(s->grp.GRPID(c.group).trimmed()) + " " + rest);
        const std::string label = c.keyword + " " + rest;
        EXPECT_EQ(message_ids(), c.messages) << label;
        const plumex::Output& u = s->out;
        const int g = c.group;
        // Each keyword has its own unit table, so the unit must be looked up in the one that
        // belongs to the record just fed.
        const int unit = c.keyword == "MAXDAILY"   ? u.IMDUNT(g)
                         : c.keyword == "MXDYBYYR" ? u.IMDUNT_BYYR(g)
                                                   : u.IMXDCUNT(g);
        EXPECT_EQ(unit, c.unit) << label;
        EXPECT_TRUE(s->io.units.is_open(c.unit)) << label;
        EXPECT_EQ(s->io.units.inquire_unit(c.unit).name, file) << label;
    }
}

TEST_F(OumaxdlyTest, FailedOpensNameTheTagAndUnit)
{
    const std::string bad = in_dir("no/such/folder/f.txt");
    feed("OU MAXDAILY G4 " + bad);
    feed("OU MXDYBYYR G4 " + bad);
    feed("OU MAXDCONT G4 1 2 " + bad);
    // The tag is a prefix followed by the unit that could not be opened. MAXDAILY and MXDYBYYR
    // share the prefix MXDLY, so it takes the unit, 507 or 607, or the module name to tell them
    // apart.
    EXPECT_EQ(message_ids(), (V{"E500 MXDLY507", "E500 MXDLY607", "E500 MXDCN709"}));
    const auto m = message_records();
    EXPECT_EQ(m[0].module, "OUMAXDLY");
    EXPECT_EQ(m[1].module, "OUMXDLY_BYYR");
    EXPECT_EQ(m[2].module, "OUMAXD_CONT");
    // The tables keep the entries.
    EXPECT_EQ(s->out.IMXDLY(4), 1);
    EXPECT_EQ(s->out.MAXDLY(4), bad);
}

TEST_F(OumaxdlyTest, DailyRecordErrors)
{
    struct Case {
        std::string fields;
        V messages;
        int count;  // of group 1 afterwards
    };
    // The count shows how far a record got. A wrong number of fields or an unknown group stops it
    // before the count, which stays 0. The unit is looked at after the count, so a unit that is
    // not a number (E208) or the refused unit 30 (E560) leaves 1.
    const std::vector<Case> cases = {
        {"", {"E200 MAXDAILY"}, 0},
        {"NOX_ALL", {"E201 MAXDAILY"}, 0},
        {"NOX_ALL f.txt 40 X", {"E202 MAXDAILY"}, 0},
        {"OTHERS f.txt", {"E203 GRPID"}, 0},
        {"NOX_ALL f.txt X", {"E208 MAXDAILY"}, 1},
        {"NOX_ALL f.txt 30", {"E560 MAXDAILY"}, 1},
    };
    for (const Case& c : cases) {
        start();
        feed("OU MAXDAILY " + c.fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        // The switch for the option is set even for a record with no fields, so it says that the
        // keyword was seen, not that a file exists.
        EXPECT_TRUE(s->out.MXDAILY) << c.fields;
        EXPECT_EQ(s->out.IMXDLY(1), c.count) << c.fields;
        EXPECT_FALSE(s->io.units.is_open(501)) << c.fields;
    }
    EXPECT_FALSE(fs::exists(dir / "f.txt"));
}

TEST_F(OumaxdlyTest, SecondRecordOfAGroupChangesNothing)
{
    feed("OU MAXDAILY G2 " + in_dir("a.txt"));
    feed("OU MAXDAILY G2 " + in_dir("b.txt") + " 50");
    feed("OU MXDYBYYR G2 " + in_dir("c.txt"));
    feed("OU MXDYBYYR G2 " + in_dir("c.txt"));
    EXPECT_EQ(message_ids(), (V{"E211 MAXDAILY", "E211 MXDYBYYR"}));
    const plumex::Output& u = s->out;
    // The second record raises the count to 2 but is then refused. The name and unit stay those of
    // the first, 501 + 2 x (2 - 1) = 503, and the second file is not created.
    EXPECT_EQ(u.IMXDLY(2), 2);
    EXPECT_EQ(u.MAXDLY(2), in_dir("a.txt"));
    EXPECT_EQ(u.IMDUNT(2), 503);
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    // The MXDYBYYR record of the same group met no duplicate from MAXDAILY: the two options count
    // separately, and its E211 comes from its own repetition.
    EXPECT_TRUE(u.MXDAILY_BYYR);
}

// ---------------------------------------------------------------------
// The header block.

// The two column-head lines of a daily file with the given labels (one
// per output type) and the heading of its sixth column.
V column_heads(const V& labels, const std::string& sixth)
{
    // Labels must be 12 characters long. With the two blanks before them they fill 14 columns, the
    // width of one 1X,F13.5 field.
    std::string heads = "*" + std::string(8, ' ') + "X" + std::string(13, ' ') + "Y    ";
    for (const std::string& l : labels) heads += "  " + l;
    heads += "    ZELEV    ZHILL    ZFLAG    " + sixth;
    // One blank fewer after RANK than after AVE makes up for the longer word, so GRP stays in the
    // same column: 3 + 5 and 4 + 4 are both 8.
    heads += sixth == "AVE" ? "     GRP" : "    GRP";
    heads += "     JDAY   HR    DATE     NET ID";
    std::string rule = "*";
    // Two more than the labels, for X and Y: one output type gives three long rules, two give
    // four.
    for (std::size_t i = 0; i < labels.size() + 2; ++i) rule += " ____________ ";
    rule += " ";
    for (int i = 0; i < 3; ++i) rule += " ______  ";
    rule += "______  ________  ____  ___  ________  ________";
    return {heads, rule};
}

TEST_F(OumaxdlyTest, MaxdailyHeader)
{
    feed("OU MAXDAILY NOX_ALL " + in_dir("a.txt"));
    ASSERT_EQ(message_ids(), V{});
    const V lines = file_lines(501, "a.txt");
    // Three general lines, three about this file and two column heads. The other header tests rely
    // on this length of 8, for instance to find the second block of a shared file.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 10), "* PLUMEX (");
    EXPECT_EQ(lines[2].substr(0, 24), "* MODELING OPTIONS USED:");
    EXPECT_EQ(lines[3], "*         MAXDAILY FILE OF DAILY MAXIMUM 1-HR VALUES BY DAY FOR SOURCE "
                        "GROUP: NOX_ALL ");
    EXPECT_EQ(lines[4], "*         FOR A TOTAL OF   144 RECEPTORS.");
    EXPECT_EQ(lines[5], "*         FORMAT: (3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,"
                        "I8.8, 2X,A8)");
    const V heads = column_heads({"AVERAGE CONC"}, "AVE");
    EXPECT_EQ(lines[6], heads[0]);
    EXPECT_EQ(lines[7], heads[1]);
}

TEST_F(OumaxdlyTest, MxdybyyrHeaderWithTwoOutputTypes)
{
    start("DEPOS DDEP");
    feed("OU MXDYBYYR NOX_ALL " + in_dir("a.txt"));
    ASSERT_EQ(message_ids(), V{});
    const V lines = file_lines(601, "a.txt");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "*         MXDYBYYR FILE OF RANKED DAILY MAXIMUM 1-HR  VALUES BY YEAR FOR "
                        "SOURCE GROUP: NOX_ALL ");
    // Compared with the format kept in the state instead of a literal, because the number of value
    // columns depends on the output types, here two.
    EXPECT_EQ(lines[5], "*         FORMAT: " + std::string(s->out.MXDFRM.trimmed()));
    const V heads = column_heads({"  TOTAL DEPO", "    DRY DEPO"}, "RANK");
    EXPECT_EQ(lines[6], heads[0]);
    EXPECT_EQ(lines[7], heads[1]);
}

TEST_F(OumaxdlyTest, TwoGroupsShareOneDailyFileWithAHeaderBlockEach)
{
    feed("OU MAXDAILY NOX_ALL " + in_dir("a.txt") + " 40");
    feed("OU MAXDAILY G2 " + in_dir("a.txt") + " 40");
    feed("OU MAXDAILY G3 " + in_dir("a.txt"));  // unit 505: E550
    EXPECT_EQ(message_ids(), (V{"E550 MAXDAILY"}));
    s->msg.FATAL = false;  // as if the setup had ended well
    const V lines = file_lines(40, "a.txt");
    // Both records name the same file and unit, so the second adds its own 8 lines to the open
    // file. The third gets the derived unit 505 for a file already on 40, which is refused and
    // writes nothing.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[3].substr(lines[3].size() - 8), "NOX_ALL ");
    EXPECT_EQ(lines[11].substr(lines[11].size() - 8), "G2      ");
}

TEST_F(OumaxdlyTest, NoheaderSwitchesOfTheDailyFiles)
{
    // Each option has its own switch: with only this one set, the MAXDAILY file stays empty while
    // the MXDYBYYR file still gets its 8 lines.
    s->out.L_NOHEADER[5] = true;  // MAXDAILY
    feed("OU MAXDAILY NOX_ALL " + in_dir("a.txt"));
    feed("OU MXDYBYYR NOX_ALL " + in_dir("b.txt"));
    end_setup_files();
    EXPECT_TRUE(platform::ok(s->io.units.close(501)));
    EXPECT_TRUE(platform::ok(s->io.units.close(601)));
    EXPECT_EQ(read_lines(dir / "a.txt"), V{});
    EXPECT_EQ(read_lines(dir / "b.txt").size(), 8u);
}

// ---------------------------------------------------------------------
// A restarted run.

TEST_F(OumaxdlyTest, RestartKeepsTheDailyLinesUpToTheRestartDate)
{
    struct Case {
        std::string keyword;
        std::string options;
        bool multyear;
        V dates;  // of the lines of the old file
        std::size_t kept;
        V messages;
    };
    const V days = {"21033107", "21033119", "21040102", "21040105"};
    const V ranks = {"21033123", "21033124", "21040101", "21040102"};
    // The restart date 2021033124 is compared as 21033124, and a line with exactly that date is
    // kept. With MULTYR a later line also gives E593 with the first later date; MAXDAILY shows it
    // with hour 00, so 21040102 becomes 21040100, while MXDYBYYR shows 21040101 unchanged. The
    // file is cut at the same place either way.
    const std::vector<Case> cases = {
        {"MAXDAILY", "CONC", false, days, 2, {}},
        {"MAXDAILY", "CONC", true, days, 2, {"E593 21040100"}},
        {"MXDYBYYR", "CONC", false, ranks, 2, {}},
        {"MXDYBYYR", "CONC", true, ranks, 2, {"E593 21040101"}},
        {"MXDYBYYR", "CONC DDEP", false, ranks, 2, {}},
        {"MAXDAILY", "CONC DDEP", false, {"21033101", "21033124"}, 2, {}},
    };
    for (const Case& c : cases) {
        start(c.options);
        restart_from(2021033124, 20, 10);
        s->ctl.MULTYR = c.multyear;
        V old = {"* header"};
        for (const std::string& d : c.dates) old.push_back(daily_line(d));
        std::string text;
        for (const std::string& l : old) text += l + "\n";
        write_file(dir / "a.txt", text);
        feed("OU " + c.keyword + " NOX_ALL " + in_dir("a.txt") + " 40");
        const std::string label = c.keyword + " " + c.options + (c.multyear ? " MULTYEAR" : "");
        EXPECT_EQ(message_ids(), c.messages) << label;
        // Writing a line shows where the unit was left: it must follow the last kept line and
        // replace the later ones, neither overwriting the kept lines nor landing after the old
        // end.
        ASSERT_EQ(s->io.units.write_line(40, "next"), platform::Status::ok);
        EXPECT_TRUE(platform::ok(s->io.units.close(40)));
        // The 1 is for the header line, which is kept from the old file; no new header block is
        // written on a restart.
        V expected(old.begin(), old.begin() + 1 + static_cast<long>(c.kept));
        expected.push_back("next");
        EXPECT_EQ(read_lines(dir / "a.txt"), expected) << label;
        EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.IRSUNT)));
    }
}

TEST_F(OumaxdlyTest, RestartNeedsTheOldFile)
{
    restart_from(2021033124);
    feed("OU MAXDAILY NOX_ALL " + in_dir("a.txt"));
    EXPECT_EQ(message_ids(), (V{"E585 MAXDAILY"}));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

// ---------------------------------------------------------------------
// MAXDCONT.

TEST_F(OumaxdlyTest, MaxdcontRefusesRunsThatSaveOrRestart)
{
    struct Case {
        bool multyear, save, init;
        std::string hint;
    };
    // Only one reason is reported, in the order MULTYEAR, SAVEFILE, INITFILE, although the first
    // case sets all three switches.
    const std::vector<Case> cases = {
        {true, true, true, "MULTYEAR"},
        {false, true, true, "SAVEFILE"},
        {false, false, true, "INITFILE"},
    };
    for (const Case& c : cases) {
        // The empty record gives the same E153 as the complete one, so the refusal comes before
        // the fields are counted and before the group is counted.
        for (const std::string fields : {"", " NOX_ALL 1 2 f.txt"}) {
            start();
            s->ctl.MULTYR = c.multyear;
            s->ctl.RSTSAV = c.save;
            s->ctl.RSTINP = c.init;
            feed("OU MAXDCONT" + fields);
            EXPECT_EQ(message_ids(), V{"E153 " + c.hint}) << c.hint << fields;
            EXPECT_TRUE(s->out.L_MAXDCONT);
            EXPECT_EQ(s->out.MAXDCONT(1), 0) << c.hint;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "f.txt"));
}

TEST_F(OumaxdlyTest, MaxdcontRecords)
{
    struct Case {
        std::string fields;  // after the group; @ is the file
        int nhival;
        char pollutant;      // N(O2), S(O2) or P(M2.5)
        V messages;
        bool counted;        // MAXDCONT of the group set
        bool opened;
        int upper, lower;    // the ranks stored
        double thresh;
    };
    // The stored ranks show where a record stopped. With NHIVAL 4, "5 8" fails on the upper rank
    // and leaves the lower at 0, while "2 11" with NHIVAL 10 stores both before it fails. "1 2"
    // lacks a file and is not even counted; "1 THRESH 75.5" has one field more, passes the first
    // check and is refused only once the upper rank is stored. W290 and the 273 messages still
    // leave the file open. For SO2, 8 ranks give E273, 9 to 24 give W273 and 25 give nothing.
    const std::vector<Case> cases = {
        {"1 2 @", 10, 'N', {}, true, true, 1, 2, 0.0},
        {"3 3 @", 10, 'N', {}, true, true, 3, 3, 0.0},
        {"7 2 @", 10, 'N', {"E272 U=  7  L=  2"}, true, false, 7, 2, 0.0},
        {"5 8 @", 4, 'N', {"E290 NVAL=      4"}, true, false, 5, 0, 0.0},
        {"5 THRESH 9 @", 4, 'N', {"E290 NVAL=      4"}, true, false, 5, 0, 0.0},
        {"2 11 @", 10, 'N', {"E290 NVAL=     10"}, true, false, 2, 11, 0.0},
        {"1 400 @", 400, 'N', {"W290 NVAL=   400"}, true, true, 1, 400, 0.0},
        {"1 366 @", 400, 'N', {}, true, true, 1, 366, 0.0},
        {"0 2 @", 10, 'N', {"E203 MXD_RANK"}, true, false, 0, 0, 0.0},
        {"-1 THRESH 5 @", 10, 'N', {"E203 MXD_RANK"}, true, false, -1, 0, 0.0},
        {"X 2 @", 10, 'N', {"E208 MAXDCONT"}, true, false, 0, 0, 0.0},
        {"1 X @", 10, 'N', {"E208 MAXDCONT"}, true, false, 1, 0, 0.0},
        {"1 2", 10, 'N', {"E201 MAXDCONT"}, false, false, 0, 0, 0.0},
        {"1 2 @ 40 X Y", 10, 'N', {"E202 MAXDCONT"}, false, false, 0, 0, 0.0},
        {"1 2 @ 30", 10, 'N', {"E560 MAXDCONT"}, true, false, 1, 2, 0.0},
        // THRESH form: the ranks from the upper one to NHIVAL.
        {"1 THRESH 75.5 @", 30, 'N', {}, true, true, 1, 30, 75.5},
        {"2 thresh 75.5 @", 30, 'N', {}, true, true, 2, 30, 75.5},
        {"1 THRESH 75.5", 30, 'N', {"E201 MAXDCONT"}, true, false, 1, 0, 0.0},
        {"1 THRESH X @", 30, 'N', {"E208 MAXDCONT"}, true, false, 1, 0, 0.0},
        {"1 THRESH 75.5 @ 30", 30, 'N', {"E560 MAXDCONT"}, true, false, 1, 30, 75.5},
        {"1 THRESH 75 @", 8, 'S', {"E273 Max Rank = 8"}, true, true, 1, 8, 75.0},
        {"1 THRESH 75 @", 9, 'S', {"W273 Max Rank = 9"}, true, true, 1, 9, 75.0},
        {"1 THRESH 75 @", 24, 'S', {"W273 Max Rank =24"}, true, true, 1, 24, 75.0},
        {"1 THRESH 75 @", 25, 'S', {}, true, true, 1, 25, 75.0},
        {"1 THRESH 35 @", 12, 'P', {"E273 Max Rank =12"}, true, true, 1, 12, 35.0},
        {"1 THRESH 35 @", 13, 'P', {"W273 Max Rank =13"}, true, true, 1, 13, 35.0},
        {"1 THRESH 35 @", 28, 'N', {"W273 Max Rank =28"}, true, true, 1, 28, 35.0},
        {"1 THRESH 35 @", 29, 'N', {}, true, true, 1, 29, 35.0},
        // The rank limit comes after the unit, before the comparisons.
        {"1 THRESH 35 @ 101", 12, 'P', {"W565 MAXDCONT", "E273 Max Rank =12"}, true, true, 1, 12,
         35.0},
    };
    for (const Case& c : cases) {
        start();
        // Set after start(), which puts 30 here for the other tests. In the THRESH form this
        // number also becomes the lower rank of the group.
        s->out.NHIVAL = c.nhival;
        // Exactly one of the three is true. NO2AVE must be cleared for the other pollutants
        // because start() sets it, and the rank limits depend on the pollutant.
        s->opt.NO2AVE = c.pollutant == 'N';
        s->opt.SO2AVE = c.pollutant == 'S';
        s->opt.PM25AVE = c.pollutant == 'P';
        std::string fields = c.fields;
        if (const std::size_t at = fields.find('@'); at != std::string::npos) {
            fields.replace(at, 1, in_dir("f.txt"));
        }
        feed("OU MAXDCONT NOX_ALL " + fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        const plumex::Output& u = s->out;
        EXPECT_EQ(u.MAXDCONT(1), c.counted ? 1 : 0) << c.fields;
        EXPECT_EQ(u.MXD_RANK(1, 1), c.upper) << c.fields;
        EXPECT_EQ(u.MXD_RANK(1, 2), c.lower) << c.fields;
        EXPECT_EQ(u.MAXD_THRESH(1), c.thresh) << c.fields;
        // 703 is the derived unit of group 1. Only the last case both names a unit and opens it,
        // so the other cases can be checked on 703.
        const int unit = c.fields.find("101") != std::string::npos ? 101 : 703;
        EXPECT_EQ(s->io.units.is_open(unit), c.opened) << c.fields;
    }
}

TEST_F(OumaxdlyTest, MaxdcontSecondRecordOfAGroup)
{
    feed("OU MAXDCONT G3 1 2 " + in_dir("a.txt"));
    feed("OU MAXDCONT G3 1 3 " + in_dir("b.txt"));
    // Unlike the daily files, a repeated group is reported as E161 with the group name, and the
    // lower rank stays 2 from the first record instead of becoming 3.
    EXPECT_EQ(message_ids(), (V{"E161 G3"}));
    EXPECT_EQ(s->out.MXD_RANK(3, 2), 2);
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
}

TEST_F(OumaxdlyTest, MaxdcontGroupsSharingOneFileLeaveItEmpty)
{
    write_file(dir / "a.txt", "old\n");
    feed("OU MAXDCONT NOX_ALL 1 2 " + in_dir("a.txt") + " 40");
    feed("OU MAXDCONT G2 1 THRESH 5 " + in_dir("a.txt") + " 40");
    feed("OU MAXDCONT G3 1 2 " + in_dir("a.txt"));  // unit 707: E550
    EXPECT_EQ(message_ids(), (V{"E550 MAXDCONT"}));
    EXPECT_EQ(held_outputs(), 1u);  // one open
    s->msg.FATAL = false;  // as if the setup had ended well
    // The old line is gone and no header block has been written: opening replaces the file, and a
    // second group on the same unit adds nothing to it.
    EXPECT_EQ(file_lines(40, "a.txt"), V{});
    EXPECT_FALSE(s->io.units.is_open(707));
}

}  // namespace
