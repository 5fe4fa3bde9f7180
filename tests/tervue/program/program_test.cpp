// The main program, the setup pass, the messages and the report pages.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "common/errhdl.hpp"
#include "common/reader.hpp"
#include "tervue/framework/setup.hpp"

namespace tervue_test {
namespace {

// Turns each message of a run into its id and detail, such as "E109 40", so a test can compare the
// whole list in order. The detail is padded on the left in the message record, hence the trim; the
// blank between the two parts is added here.
std::vector<std::string> ids(const TervueRun& run)
{
    std::vector<std::string> out;
    for (const Message& m : run.messages()) out.push_back(m.id() + " " + std::string(common::triml(m.detail())));
    return out;
}

// The two usage lines are read from fixed places on the screen, so the size is asserted first. The
// empty folder at the end shows that the argument count is refused before a report or message file
// is created.
TEST(TervueCommandLine, ThreeArgumentsPrintUsageAndStopWithoutFiles)
{
    const auto d = scratch_dir("three");
    const TervueRun run = run_tervue(d, {"a", "b", "c"});
    ASSERT_GE(run.screen.size(), 3u);
    EXPECT_EQ(run.screen[0], " usage: 0, 1, or 2 args");
    EXPECT_EQ(run.screen[2], " Usage: TERVUE 18081 takes either no or one or two parameters.");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(fs::is_empty(d));
}

// Only the last extension gives way: "a.b.inp" leads to "a.b.out" and to a message file starting
// with "a.b", which must be gone after a good run.
TEST(TervueCommandLine, OneArgumentNamesTheReportAndLeavesNoMessageFile)
{
    const auto d = scratch_dir("one");
    write_file(d / "a.b.inp", MINIMAL);
    const TervueRun run = run_tervue(d, {"a.b.inp"}, "a.b.out");
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.report.empty());
    EXPECT_FALSE(fs::exists(d / "a.b_ERRMSG.TMP"));
    EXPECT_EQ(run.screen[0], " usage: 0, 1, or 2 args");
}

TEST(TervueFiles, UserFilesKeepTheirBytes)
{
    const auto d = scratch_dir("keep");
    // No arguments: a user's ERRMSG.TMP is left alone.
    write_file(d / "tervue.inp", MINIMAL);
    write_file(d / "ERRMSG.TMP", "mine\n");
    EXPECT_EQ(run_tervue(d, {}).status, 0);
    EXPECT_EQ(read_lines(d / "ERRMSG.TMP"), std::vector<std::string>{"mine"});
    // The runstream named as the report: refused, not emptied.
    write_file(d / "a.inp", MINIMAL);
    const TervueRun run = run_tervue(d, {"a.inp", "a.inp"});
    EXPECT_NE(run.status, 0);
    // One line for each newline of MINIMAL shows that the runstream was not emptied when it was
    // also named as the report. The check compares the number of lines, not their text.
    EXPECT_EQ(read_lines(d / "a.inp").size(), static_cast<std::size_t>(std::count(MINIMAL.begin(), MINIMAL.end(), '\n')));
    EXPECT_EQ(run.screen.back(), "+Error Opening Output File: a.inp   Aborting.");
}

// The screen line of a runstream or a report that cannot be opened names
// the file given: a runstream that is not there; a report in a folder that
// is not there; a report that is the terrain file, found when the setup
// has named it.
TEST(TervueFiles, OpeningFailuresNameTheFileGiven)
{
    const auto d = scratch_dir("names");
    write_file(d / "a.inp", MINIMAL);
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"no such.inp", "a.out"}, "+Error Opening Input File: no such.inp   Aborting."},
        {{"a.inp", "none/a.out"}, "+Error Opening Output File: none/a.out   Aborting."},
        {{"a.inp", "a.tif"}, "+Error Opening Output File: a.tif   Aborting."},
    };
    for (const Case& c : cases) {
        const TervueRun run = run_tervue(d, c.args);
        EXPECT_NE(run.status, 0) << c.line;
        ASSERT_FALSE(run.screen.empty()) << c.line;
        EXPECT_EQ(run.screen.back(), c.line);
    }
    // A report path through a folder that does not exist must fail without the program creating
    // that folder.
    EXPECT_FALSE(fs::exists(d / "none"));
}

// The detail of E125 holds one digit for each pathway, CO, SO, RE and OU in that order, counting
// its FINISHED records. In the first case OU is never finished, giving 1110; in the second CO is
// finished twice and SO is absent, giving 2011. The last case finishes each pathway once but puts
// SO before CO, so it expects E120 for both and no E125.
TEST(TervueSetup, PathwayOrderAndFinishedCounts)
{
    struct Case {
        std::string runstream;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"CO STARTING\nCO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0\nSO FINISHED\nRE STARTING\n"
         "RE DISCCART 0 0\nRE FINISHED\nOU STARTING\n",
         {"E125 1110"}},
        {"CO STARTING\nCO FINISHED\nCO FINISHED\n" + RE_OU, {"E115 CO", "E135 FINISHED", "E125 2011"}},
        {"CO STARTING\nCO FINISHED\nOU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n", {"E125 1001"}},
        {"SO STARTING\nSO LOCATION S1 POINT 0 0\nSO FINISHED\nCO STARTING\nCO FINISHED\nRE STARTING\n"
         "RE DISCCART 0 0\nRE FINISHED\nOU STARTING\nOU RECEPTOR run.rec\nOU SOURCLOC run.src\nOU FINISHED\n",
         {"E120 SO", "E120 CO"}},
    };
    for (const Case& c : cases) {
        const auto d = scratch_dir("order");
        const TervueRun run = run_text(d, with_co(c.runstream));
        EXPECT_EQ(ids(run), c.ids) << c.runstream;
        EXPECT_NE(run.status, 0);
    }
}

TEST(TervueSetup, RecordsAreCutAsTervueReadsThem)
{
    tervue::State s;
    const auto d = scratch_dir("define");
    write_file(d / "r.inp",
               "  CO STARTING\n"
               "  CO TITLEONE \"a b  c\" \"open to the end\n"
               "  NO ECHO\n"
               "  CO TITLETWO" + [] {
                   std::string t;
                   for (int i = 0; i < 45; ++i) t += " f" + std::to_string(i);
                   return t;
               }() + "\n");
    platform::OpenSpec o;
    o.file = (d / "r.inp").string();
    o.status = platform::FileStatus::old_file;
    ASSERT_TRUE(platform::ok(s.io.units.open(s.fil.INUNIT, o)));
    // Takes one record through the steps in the order they depend on: read it, raise it to upper
    // case, find where its fields begin and end, then copy the fields out. Each step leaves its
    // result in s for the next, so the checks below see only the latest record.
    auto next = [&] {
        EXPECT_TRUE(platform::ok(common::rdrec(s, s.fil.INUNIT)));
        common::lwrupr(s);
        common::define(s);
        common::getfld(s);
    };
    next();
    // Columns count from 1, so two leading blanks put the first field at column 3, although the
    // array index starts at 0.
    EXPECT_EQ(s.rs.LOCB[0], 3);
    next();
    // The four fields are CO, TITLEONE and the two quoted texts. A quoted text is one field and
    // keeps its inner blanks, and it too is raised to upper case.
    EXPECT_EQ(s.rs.IFC, 4);
    EXPECT_EQ(s.rs.FIELD[2].trimmed(), "A B  C");
    // A quote that is never closed runs to the end of the record, column 512, not to the last
    // character typed.
    EXPECT_EQ(s.rs.LOCE[3], 512);
    // This call passes over the NO ECHO record; the one after it reads TITLETWO.
    next();
    next();
    // The record has 47 fields: CO, TITLETWO and f0 to f44. Cutting stops at 40 and MORE_FIELDS
    // tells that some were left. With two fields ahead of f0, index 39 holds f37.
    EXPECT_EQ(s.rs.IFC, 40);
    EXPECT_TRUE(s.rs.MORE_FIELDS);
    EXPECT_EQ(s.rs.FIELD[39].trimmed(), "F37");
}

// A record of a keyword with more than 38 parameters is E109 under its own
// pathway and line, in the runstream or an INCLUDED file, and the setup
// fails; a title, taken whole, and a comment are not refused.
TEST(TervueSetup, ARecordOfMoreFieldsThanTervueTakesIsRefused)
{
    // Builds n further parameters, each with a blank in front, to be joined to a record. In the
    // source case S1, POINT, 0 and 0 plus 35 words make 39 parameters, one above the limit of 38.
    const auto words = [](int n) {
        std::string t;
        for (int k = 1; k <= n; ++k) t.append(" ").append(std::to_string(k));
        return t;
    };
    const std::string network = "RE GRIDCART G1 STA\nRE GRIDCART G1 XPNTS" + words(41) +
                                "\nRE GRIDCART G1 YPNTS 0\nRE GRIDCART G1 END\n";
    struct Case {
        std::string name, co, so, re, included;
        std::vector<std::string> ids;  // type, code and detail: "E109 40"
        std::string where;             // of E109: pathway, line, routine
    } cases[] = {
        {"a source record", "", "SO STARTING\nSO LOCATION S1 POINT 0 0" + words(35) + "\nSO FINISHED\n", "", "",
         {"E109 40", "E202 LOCATION"}, "SO 9 DEFINE"},
        {"a network record of the runstream", "", "", network, "", {"E109 40"}, "RE 11 DEFINE"},
        {"a network record of an INCLUDED file", "", "", "RE INCLUDED inc.re\n", "** points\n" + network,
         {"E109 40"}, "RE 3 DEFINE"},
        {"a title", "CO TITLETWO" + words(45) + "\n", "", "", "", {}, ""},
        {"a comment", "**" + words(45) + "\n", "", "", "", {}, ""},
    };
    for (const Case& c : cases) {
        const auto d = scratch_dir("fields");
        if (!c.included.empty()) write_file(d / "inc.re", c.included);
        // The tail of RE_OU is taken from its RE FINISHED record onward, so that the records of
        // the case fall inside the open RE pathway. The DISCCART record gives the cases without a
        // network a receptor.
        const TervueRun run = run_text(d, with_co("CO STARTING\n" + c.co + "CO FINISHED\n" + c.so +
                                                  "RE STARTING\nRE DISCCART 0.0 0.0\n" + c.re +
                                                  RE_OU.substr(RE_OU.find("RE FINISHED"))));
        EXPECT_EQ(ids(run), c.ids) << c.name;
        // A run must fail exactly when the case expects messages, so the title and comment cases
        // must also end with status zero.
        EXPECT_EQ(run.status != 0, !c.ids.empty()) << c.name;
        for (const Message& m : run.messages()) {
            if (m.id() != "E109") continue;
            EXPECT_EQ(m.path() + " " + std::string(common::triml(m.line())) + " " +
                          std::string(common::triml(m.routine())),
                      c.where)
                << c.name;
            // The message text fills 50 columns from offset 23, and this text takes all of them.
            // The limit itself, 40, comes in the detail that follows.
            EXPECT_EQ(m.record.substr(23, 50), "Too many fields specified on runstream image; MAX=") << c.name;
        }
    }
}

TEST(TervueSetup, NoEchoIsEchoedAndLaterRecordsAreNot)
{
    const auto d = scratch_dir("echo");
    // The first 12 characters of MINIMAL are "CO STARTING" and its newline. They are cut off
    // because the record is written anew here, with NO ECHO right after it.
    const TervueRun run = run_text(d, "CO STARTING\nNO ECHO\n" + MINIMAL.substr(12));
    ASSERT_GE(run.report.size(), 5u);
    EXPECT_EQ(run.report[3], "CO STARTING");
    EXPECT_EQ(run.report[4], "NO ECHO");
    EXPECT_EQ(run.report[5].find("CO FINISHED"), std::string::npos);
}

TEST(TervueMessages, LimitsAndLayout)
{
    std::string rs = "CO STARTING\n";
    // One more bad keyword than can be reported: the list stops at 999 messages, 998 of E105 and
    // then E999 from ERRHDL itself. The closing total counts that last one as well, so it is 999
    // and not 998.
    for (int i = 0; i < 1000; ++i) rs += "CO BADKEYWD\n";
    rs += MINIMAL.substr(12);
    const auto d = scratch_dir("limit");
    const TervueRun run = run_text(d, rs);
    const std::vector<Message> m = run.messages();
    ASSERT_EQ(m.size(), 999u);
    EXPECT_EQ(m[997].id(), "E105");
    EXPECT_EQ(m[998].id(), "E999");
    EXPECT_EQ(m[998].routine(), "ERRHDL");
    bool total = false;
    for (const std::string& l : run.report) {
        total = total || l == " A Total of        999 Fatal Error Message(s)";
    }
    EXPECT_TRUE(total);
    EXPECT_EQ(m[0].record.size(), 86u);
}

TEST(TervueMessages, WarningLimitAndRoutineColumns)
{
    tervue::State s;
    const auto d = scratch_dir("warn");
    ASSERT_TRUE(open_messages(s, d / "m.tmp"));
    // An error goes in before the warnings to show that they are counted apart: all 999 warning
    // lines still fit after it. The last of them is W888, the sign that the warning limit was
    // reached.
    common::errhdl(s, "CO", "MAIN", "E", "365", "NADGRIDS");
    for (int i = 0; i < 1000; ++i) common::errhdl(s, "CO", "MAIN", "W", "405", "1");
    // The message file is closed before it is read back, so that everything written has reached
    // the disk.
    EXPECT_TRUE(platform::ok(s.io.units.close(s.msg.IERUNT)));
    const std::vector<std::string> lines = read_lines(d / "m.tmp");
    ASSERT_EQ(lines.size(), 1u + 999u);
    // The routine stands right-justified in 6 columns and the detail in 12, so shorter names get
    // blanks in front.
    EXPECT_EQ(lines[0].substr(16, 6), "  MAIN");
    EXPECT_EQ(lines[0].substr(74, 12), "    NADGRIDS");
    EXPECT_EQ(lines[999].substr(3, 4), "W888");
}

TEST(TervueReport, BoxesHeaderAndStatus)
{
    const auto good_dir = scratch_dir("good");
    const TervueRun good = run_text(good_dir, MINIMAL);
    EXPECT_EQ(good.status, 0);
    int none = 0;
    bool box = false, ff = false;
    for (const std::string& l : good.report) {
        // The two texts differ only by one trailing blank; the report uses lines of this kind in
        // both widths, and four are expected in all.
        none += l == "               ***  NONE  ***         " || l == "               ***  NONE  ***        ";
        box = box || l == "    *** TERVUE Finishes Successfully ***";
        // A form feed in the first column marks the heading of a new page. Offsets here count it,
        // so the version text starts at 1 and the title, padded to 68 columns, at 40.
        if (!l.empty() && l[0] == '\f') {
            ff = true;
            EXPECT_EQ(l.substr(1, 31), " *** TERVUE - VERSION 18081 ***");
            EXPECT_EQ(l.size(), 128u);
            EXPECT_EQ(l.substr(40, 68), "A test run" + std::string(58, ' '));  // TITLE1, no page number
        }
    }
    EXPECT_EQ(none, 4);
    EXPECT_TRUE(box);
    EXPECT_TRUE(ff);
    EXPECT_EQ(good.report[0].substr(0, 25), "** TERVUE - VERSION 18081");

    const auto bad_dir = scratch_dir("bad");
    const TervueRun bad = run_text(bad_dir, "XX STARTING\n" + MINIMAL);
    EXPECT_NE(bad.status, 0);
    EXPECT_EQ(bad.screen[bad.screen.size() - 3], "    *** TERVUE Finishes UN-successfully ***");
}

// Stands in for an object whose elevation is looked up, with a scripted code and result for each
// file. Files are numbered from 1 and the vectors from 0, hence k - 1. Each call of elevation
// overwrites value, so its final content tells which file was used last; -9999.0 stands for no
// elevation found.
struct FakeItem : tervue::ElevItem {
    std::vector<int> codes;       // by file, from 1
    std::vector<double> values;   // what the elevation routine leaves
    double value = -9999.0;
    int code(int k) const override { return codes[static_cast<std::size_t>(k - 1)]; }
    void elevation(int k) override { value = values[static_cast<std::size_t>(k - 1)]; }
    double elev() const override { return value; }
    bool filled(int) const override { return false; }
};

TEST(TervueFileLoop, CountsAndMessages)
{
    struct Case {
        std::vector<int> codes;
        std::vector<double> values;
        double elev;
        std::vector<std::string> warnings;
        int miss, gap, subs;
    };
    // In the second case file 1 has code 3 and file 2 supplies 20, which counts one gap and one
    // substitution. In the third both files give -9999, yet the gap counts once and only the
    // missing elevation is warned of. In the last, 10 from file 1 settles it: reading file 2 as
    // well would leave 20.
    const std::vector<Case> cases = {
        {{2}, {-9999.0}, -9999.0, {"W410"}, 1, 0, 0},
        {{3, 1}, {10.0, 20.0}, 20.0, {"W405"}, 0, 1, 1},
        {{1, 1}, {-9999.0, -9999.0}, -9999.0, {"W410"}, 1, 1, 0},
        {{1, 1}, {10.0, 20.0}, 10.0, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        tervue::State s;
        const auto d = scratch_dir("loop");
        ASSERT_TRUE(open_messages(s, d / "m.tmp"));
        // The number of files must match the length of codes and values, which FakeItem indexes
        // without a check.
        s.dem.NUMDEM = static_cast<int>(c.codes.size());
        FakeItem item;
        item.codes = c.codes;
        item.values = c.values;
        tervue::Gaps& e = s.gap;
        // The tally is built on the counters of s.gap, which is why the results are checked
        // through e after the loop.
        const tervue::ElevTally t{e.NRSUBS, e.NRFILLED, e.NRMISS, e.NRGAP_IN, "405", "403", "402", "410"};
        tervue::file_loop(s, item, t, "       1");
        EXPECT_TRUE(platform::ok(s.io.units.close(s.msg.IERUNT)));
        std::vector<std::string> w;
        for (const std::string& l : read_lines(d / "m.tmp")) {
            w.push_back(l.substr(3, 4));
            EXPECT_EQ(l.substr(74, 12), "           1");
        }
        EXPECT_EQ(item.value, c.elev);
        EXPECT_EQ(w, c.warnings);
        EXPECT_EQ(e.NRMISS, c.miss);
        EXPECT_EQ(e.NRGAP_IN, c.gap);
        EXPECT_EQ(e.NRSUBS, c.subs);
    }
}

}  // namespace
}  // namespace tervue_test
