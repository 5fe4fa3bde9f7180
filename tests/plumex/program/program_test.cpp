// The plumex executable from its command line to the exits that it can
// reach now: the usage stop, an unreadable argument, a runstream that
// cannot be opened, a runstream without any pathway, a report that cannot
// be opened, and a complete (empty) setup.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/common/child.hpp"
#include "tests/plumex/fixture.hpp"
#include "platform/system.hpp"

namespace {

using namespace plumex_test;
using V = std::vector<std::string>;

const V USAGE = {
    " usage: 0, 1, or 2 args",
    "",
    " Usage: PLUMEX  18081 takes either no or one or two parameters.",
    "        Either",
    "              PLUMEX",
    "        Or",
    "              PLUMEX plumetest.inp",
    "        Or",
    "              PLUMEX plumetest.inp plumetest.out",
    "",
    "        The first parameter  is the .INP file name,",
    "        The second parameter is the .OUT file name,",
};

using test_files::read_bytes;

const std::string ABORT = " All PLUMEX input pathways missing! Processing aborted!!!";

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { dir = scratch_dir(); }
    void TearDown() override { fs::remove_all(dir); }

    // Runs plumex in dir with the given arguments (words separated by
    // blanks) in a child process (tests/common/child.hpp), expecting it to
    // exit with status 0 (success) or another (failure); returns the
    // screen lines.
    V run(const std::string& args, bool success = false)
    {
        V words;
        for (std::size_t b = args.find_first_not_of(' '); b != std::string::npos; b = args.find_first_not_of(' ', b)) {
            const std::size_t e = std::min(args.find(' ', b), args.size());
            words.push_back(args.substr(b, e - b));
            b = e;
        }
        // No memory budget: the program's own allocation limits are cases
        // here (a budget would turn them into a sanitizer's death).
        const test_files::ChildRun r = test_files::run_program({.folder = dir, .memory = 0}, PLUMEX_EXE, words);
        EXPECT_TRUE(r.exited()) << args << ": " << r.status;
        if (success) EXPECT_EQ(r.status, 0) << args;
        else EXPECT_NE(r.status, 0) << args;
        V screen;
        for (std::size_t b = 0; b < r.screen.size();) {
            const std::size_t e = std::min(r.screen.find('\n', b), r.screen.size());
            screen.push_back(r.screen.substr(b, e - b));
            b = e + 1;
        }
        return screen;
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static V join(V a, const V& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // A run in process in dir on the command line args, its temporary
    // files kept to its end (the test hook): their names, and the messages,
    // read before the files are removed.
    struct Kept {
        std::string errmsg, event;
        V messages;
    };
    Kept kept_run(const std::vector<std::string>& args)
    {
        auto state = std::make_unique<plumex::State>();
        {
            const test_files::WorkingFolder here(dir);
            state->fil.KEEP_TEMP_FILES = true;
            ::testing::internal::CaptureStdout();
            plumex::main_program(*state, platform::CommandLine(args));
            state->io.units.close_all();
            ::testing::internal::GetCapturedStdout();
        }
        Kept k{std::string(state->fil.ERRMSG_TMP.trimmed()), std::string(state->fil.EVENT_TMP.trimmed()), {}};
        k.messages = read_lines(dir / k.errmsg);
        fs::remove(dir / k.errmsg);
        if (!k.event.empty()) fs::remove(dir / k.event);
        return k;
    }

    fs::path dir;
};

TEST_F(ProgramTest, MoreThanTwoArgumentsWriteTheUsageTextAndStop)
{
    EXPECT_EQ(run("a.inp b.out c"), USAGE);
    EXPECT_TRUE(files().empty());  // no files at all
    EXPECT_EQ(run("a b c"), USAGE);
    EXPECT_TRUE(files().empty());
}

TEST_F(ProgramTest, NamedRunstreamThatIsMissingStopsWithAFailureStatus)
{
    EXPECT_EQ(run("run1.inp"),
              join(USAGE, {"+Error Opening Runstream Input File!  Aborting."}));
    EXPECT_TRUE(files().empty());  // the message file made for the run is gone
}

TEST_F(ProgramTest, FatalSetupMessageEndsUnsuccessfullyWithAFailureStatus)
{
    // OU FINISHED is missing: E125 after the end of the file.
    write_file(dir / "run.inp",
               "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC\nCO AVERTIME 1\n"
               "CO POLLUTID OTHER\nCO RUNORNOT NOT\nCO FINISHED\n"
               "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
               "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\n"
               "RE FINISHED\nME STARTING\nME FINISHED\nOU STARTING\n");
    EXPECT_EQ(run("run.inp run.lst"), (V{"+Now Processing SETUP Information",
                                         "+Fatal Error Occurred During Setup Phase!"}));
    const V rep = read_lines(dir / "run.lst");
    EXPECT_EQ(std::count(rep.begin(), rep.end(), "    *** PLUMEX Finishes UN-successfully ***"),
              1);
    EXPECT_EQ(files(), (V{"run.inp", "run.lst"}));
}

TEST_F(ProgramTest, AnArgumentThatCannotBeReadStops)
{
    const V screen = run(std::string(301, 'a'));
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0].rfind(" get_command_argument failed: status = ", 0), 0u) << screen[0];
    EXPECT_NE(screen[0].find(" iargc = 1 arg = 1"), std::string::npos) << screen[0];
    EXPECT_TRUE(files().empty());
}

TEST_F(ProgramTest, RunstreamThatCannotBeOpenedStopsAndRemovesTheMessageFile)
{
    // A missing file, a directory, an empty name: nothing of the run stays
    // behind, and the user's files keep theirs.
    fs::create_directory(dir / "adir.inp");
    write_file(dir / "keep.txt", "mine\n");
    for (const char* args : {"", "nothere.inp out.txt", "adir.inp out.txt", "'' out.txt"}) {
        EXPECT_EQ(run(args), V{"+Error Opening Runstream Input File!  Aborting."}) << args;
        EXPECT_EQ(files(), (V{"adir.inp", "keep.txt"})) << args;
    }
    EXPECT_EQ(read_bytes(dir / "keep.txt"), "mine\n");
}

TEST_F(ProgramTest, RunstreamWithoutAnyPathwayStopsAfterTheMissingPathwaysLine)
{
    // Comments only, nothing at all, records ended by CR alone (one record
    // to the reader): the report tells why, and no temporary file is left
    // (the next run would take dated names, and they would pile up).
    struct Case {
        const char* what;
        std::string text;
        V report;
    } cases[] = {
        {"comments", "** nothing but a comment\n\n", {"** nothing but a comment", "", "", ABORT}},
        {"an empty file", "", {"", ABORT}},
        {"CR line ends", "CO STARTING\rCO FINISHED\r", {"CO STARTING\rCO FINISHED\r", "", ABORT}},
    };
    for (const Case& c : cases) {
        write_file(dir / "case1.inp", c.text);
        const V screen = run("case1.inp");
        EXPECT_EQ(screen, join(USAGE, {"+Now Processing SETUP Information", "", ABORT})) << c.what;
        EXPECT_EQ(read_lines(dir / "case1.out"), c.report) << c.what;
        EXPECT_EQ(files(), (V{"case1.inp", "case1.out"})) << c.what;
    }
    // The message list of the run.
    const Kept k = kept_run({"case1.inp"});
    ASSERT_EQ(k.messages.size(), 1u);
    EXPECT_EQ(k.messages[0].substr(2, 5), " E125");
    EXPECT_EQ(k.messages[0].substr(81), "       00000");
}

TEST_F(ProgramTest, DefaultNamesLeaveFilesOfTheUserAlone)
{
    // Files of the temporary names are the user's: the run takes the
    // date-stamped names instead, and removes them at its end.
    write_file(dir / "plumex.inp", "");
    write_file(dir / "ERRMSG.TMP", "old contents\n");
    write_file(dir / "EVENT.TMP", "old contents\n");
    const std::string date = platform::date_stamp(platform::read_clock());
    EXPECT_EQ(run(""), (V{"+Now Processing SETUP Information", "", ABORT}));
    EXPECT_EQ(read_lines(dir / "ERRMSG.TMP"), V{"old contents"});
    EXPECT_EQ(read_lines(dir / "EVENT.TMP"), V{"old contents"});
    EXPECT_EQ(files(), (V{"ERRMSG.TMP", "EVENT.TMP", "plumex.inp", "plumex.out"}));
    const Kept k = kept_run({});
    EXPECT_EQ(k.errmsg, date + "_ERRMSG.TMP");
    EXPECT_EQ(k.event, date + "_EVENT.TMP");
    ASSERT_EQ(k.messages.size(), 1u);
    EXPECT_EQ(k.messages[0].substr(81), "       00000");
}

TEST_F(ProgramTest, ExistingTemporaryNameGetsTheDateStampedName)
{
    write_file(dir / "case1", "");
    write_file(dir / "case1_ERRMSG.TMP", "someone else's\n");
    const std::string date = platform::date_stamp(platform::read_clock());
    run("case1");
    EXPECT_EQ(files(), (V{"case1", "case1.out", "case1_ERRMSG.TMP"}));
    EXPECT_EQ(read_lines(dir / "case1_ERRMSG.TMP"), V{"someone else's"});
    EXPECT_EQ(kept_run({"case1"}).errmsg, "case1_" + date + "_ERRMSG.TMP");
}

TEST_F(ProgramTest, ReportAndPrefixComeFromTheLastDotOfTheWholeArgument)
{
    fs::create_directory(dir / "dir.a");
    write_file(dir / "dir.a" / "run1", "");  // no pathway: the run stops
    write_file(dir / "dir_ERRMSG.TMP", "someone else's\n");
    const std::string date = platform::date_stamp(platform::read_clock());
    run("dir.a/run1");
    EXPECT_EQ(files(), (V{"dir.a", "dir.out", "dir_ERRMSG.TMP"}));
    EXPECT_EQ(read_lines(dir / "dir_ERRMSG.TMP"), V{"someone else's"});
    const Kept k = kept_run({"dir.a/run1"});
    EXPECT_EQ(k.errmsg, "dir_" + date + "_ERRMSG.TMP");
    EXPECT_EQ(k.event, "dir_EVENT.TMP");
    ASSERT_EQ(k.messages.size(), 1u);
    EXPECT_EQ(k.messages[0].substr(3, 4), "E125");
}

TEST_F(ProgramTest, CompleteSetupEndsWithBothSuccessBoxesAndDeletesTemporaryFiles)
{
    const std::string head =
        "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC\nCO AVERTIME 1\n"
        "CO POLLUTID OTHER\nCO RUNORNOT NOT\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
        "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100 0 0\nRE FINISHED\n";
    write_file(dir / "run.inp",
               head + me_pathway(dir) + "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED  rest\nCO never read\n");
    EXPECT_EQ(run("run.inp run.lst", true), V{"+Now Processing SETUP Information"});
    EXPECT_EQ(files(), (V{"met.pfl", "met.sfc", "run.inp", "run.lst"}));
    const V rep = read_lines(dir / "run.lst");
    // Echo, then (no run requested) the setup summary title, the setup box,
    // the closing title and the final box, in this order.
    const V expected = {"CO STARTING", "OU FINISHED",
                        "  *** Message Summary For PLUMEX Model Setup ***",
                        std::string(" ").append(35, '*'), " *** SETUP Finishes Successfully ***",
                        " *** Message Summary : PLUMEX Model Execution ***",
                        std::string("    ").append(36, '*'), "    *** PLUMEX Finishes Successfully ***"};
    auto at = rep.begin();
    for (const std::string& line : expected) {
        at = std::find(at, rep.end(), line);
        ASSERT_NE(at, rep.end()) << "missing or out of order: " << line;
    }
    EXPECT_EQ(std::count(rep.begin(), rep.end(), "CO never read"), 0);
}

TEST_F(ProgramTest, HugeVertexCountEndsWithTheAllocationFailureReport)
{
    // The pre-scan sizes the vertex arrays at 17 GB each: the allocations
    // that would pass the machine's memory fail, and the run ends with its
    // report instead of being killed.
    write_file(dir / "run.inp",
               "CO STARTING\nCO MODELOPT CONC\nCO AVERTIME 1\nCO POLLUTID OTHER\n"
               "CO RUNORNOT NOT\nCO FINISHED\n"
               "SO STARTING\nSO LOCATION A1 AREACIRC 0 0 0\n"
               "SO SRCPARAM A1 1 10 100 99999999999\nSO SRCGROUP ALL\nSO FINISHED\n"
               "RE STARTING\nRE FINISHED\nME STARTING\nME FINISHED\nOU STARTING\nOU FINISHED\n");
    const V screen = run("run.inp run.out");
    const std::string error = "  ERROR OCCURRED DURING ALLOCATION OF SETUP ARRAYS! ABORTING MODEL EXECUTION!";
    EXPECT_EQ(std::count(screen.begin(), screen.end(), error), 1);
    const V rep = read_lines(dir / "run.out");
    const V expected = {"  Error Occurred During Allocation of Area Source Arrays!", error,
                        "   ARRAY PARAMETER SETTINGS: ",
                        "         NVMAX  = ********",  // I8 cannot show 2147483647
                        "    *** PLUMEX Finishes UN-successfully ***"};
    auto at = rep.begin();
    for (const std::string& line : expected) {
        at = std::find(at, rep.end(), line);
        ASSERT_NE(at, rep.end()) << "missing or out of order: " << line;
    }
    EXPECT_EQ(files(), (V{"run.inp", "run.out"}));  // no temporary file left
}

// A runstream that sets up without a message and asks for no run, with
// small met files written into dir.
std::string complete(const fs::path& dir)
{
    return "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC\nCO AVERTIME 1\n"
           "CO POLLUTID OTHER\nCO RUNORNOT NOT\nCO FINISHED\n"
           "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
           "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100 0 0\nRE FINISHED\n" +
           plumex_test::me_pathway(dir) + "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n";
}

TEST_F(ProgramTest, AReportThatCannotBeWrittenFailsTheRun)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    write_file(dir / "run.inp", complete(dir));
    // The same runstream succeeds with a report on a file.
    run("run.inp run.lst", true);
    // The refused report is found before the closing box, so the screen
    // tells of the failure too.
    EXPECT_EQ(run("run.inp full"),
              (V{"+Now Processing SETUP Information", "+Fatal Error Occurred During Runtime Phase!",
                 "+Error Writing to File full (Unit 8)!  Output Is Incomplete."}));
    EXPECT_EQ(files(), (V{"full", "met.pfl", "met.sfc", "run.inp", "run.lst"}));
}


// The temporary files are the program's own: a link or a second name at
// ERRMSG.TMP or EVENT.TMP is a name in use, passed over for the next
// candidate; nothing is written through it and the deletion at the end
// removes the program's files, not the user's.
TEST_F(ProgramTest, LinkedTemporaryNamesLeaveTheUsersFilesAlone)
{
    fs::create_directory(dir / "mine");
    write_file(dir / "mine" / "a.txt", "first file\n");
    write_file(dir / "mine" / "b.txt", "second file\n");
    write_file(dir / "plumex.inp", complete(dir));
    fs::create_symlink(dir / "mine" / "a.txt", dir / "ERRMSG.TMP");
    fs::create_hard_link(dir / "mine" / "b.txt", dir / "EVENT.TMP");
    run("", true);
    EXPECT_EQ(read_bytes(dir / "mine" / "a.txt"), "first file\n");
    EXPECT_EQ(read_bytes(dir / "mine" / "b.txt"), "second file\n");
    EXPECT_TRUE(fs::is_symlink(dir / "ERRMSG.TMP"));
    EXPECT_EQ(read_bytes(dir / "EVENT.TMP"), "second file\n");
    EXPECT_EQ(files(), (V{"ERRMSG.TMP", "EVENT.TMP", "met.pfl", "met.sfc", "mine", "plumex.inp", "plumex.out"}));
}

// A dangling link counts as a name in use: the next candidate is taken and
// nothing is made at the link's target.
TEST_F(ProgramTest, DanglingLinkAtATemporaryNameIsPassedOver)
{
    fs::create_directory(dir / "mine");
    write_file(dir / "case1.inp", "");  // no pathway: the run stops
    fs::create_symlink(dir / "mine" / "x.txt", dir / "case1_ERRMSG.TMP");
    const std::string date = platform::date_stamp(platform::read_clock());
    run("case1.inp");
    EXPECT_FALSE(fs::exists(dir / "mine" / "x.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "case1_ERRMSG.TMP"));
    EXPECT_EQ(files(), (V{"case1.inp", "case1.out", "case1_ERRMSG.TMP", "mine"}));
    const Kept k = kept_run({"case1.inp"});
    EXPECT_EQ(k.errmsg, "case1_" + date + "_ERRMSG.TMP");
    EXPECT_EQ(k.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "mine" / "x.txt"));
}

// A report or an event file that is the runstream under another name (a
// hard or a symbolic link) is already open: E500, and the runstream keeps
// every byte.
TEST_F(ProgramTest, OutputNamedAfterTheRunstreamUnderAnotherNameIsRefused)
{
    const std::string with_event = "CO STARTING\nCO EVENTFIL same.inp\n" + complete(dir).substr(12);
    struct Case {
        const char* what;
        std::string runstream;
        bool hard;
        std::string link;
    } cases[] = {
        {"report, hard link", complete(dir), true, "run.lst"},
        {"report, symbolic link", complete(dir), false, "run.lst"},
        {"event file, hard link", with_event, true, "same.inp"},
        {"event file, symbolic link", with_event, false, "same.inp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir / "run.inp", c.runstream);
        if (c.hard) fs::create_hard_link(dir / "run.inp", dir / c.link);
        else fs::create_symlink(dir / "run.inp", dir / c.link);
        const V screen = run("run.inp run.lst");
        EXPECT_EQ(read_bytes(dir / "run.inp"), c.runstream);
        EXPECT_NE(std::find(screen.begin(), screen.end(), "+Fatal Error Occurred During Setup Phase!"),
                  screen.end());
        // The report (on the screen when it could not be opened) lists E500.
        const V out = c.link == "run.lst" ? screen : read_lines(dir / "run.lst");
        const std::string detail = c.link == "run.lst" ? "OUTPUT" : "EVENTFIL";
        EXPECT_NE(std::find_if(out.begin(), out.end(),
                               [&](const std::string& l) {
                                   return l.find("E500") != std::string::npos &&
                                          l.find(detail) != std::string::npos;
                               }),
                  out.end());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

// A runstream must be a regular file: a pipe (which would block the open)
// or a device (which never ends) cannot be opened as one.
TEST_F(ProgramTest, RunstreamThatIsNoRegularFileCannotBeOpened)
{
    ASSERT_TRUE(test_files::make_fifo(dir / "pipe.inp"));
    fs::create_symlink("/dev/zero", dir / "zero.inp");
    for (const char* name : {"pipe.inp", "zero.inp"}) {
        const V screen = run(std::string(name) + " run.out");
        EXPECT_EQ(screen, V{"+Error Opening Runstream Input File!  Aborting."}) << name;
        EXPECT_FALSE(fs::exists(dir / "run.out")) << name;
    }
}

TEST_F(ProgramTest, ReportThatCannotBeOpenedTakesTheSetupFailureExit)
{
    write_file(dir / "run.inp", "CO STARTING\n");
    const V screen = run("run.inp nodir/run.out");
    const V expected = {"+Fatal Error Occurred During Setup Phase!",
                        "    *** SETUP Finishes UN-successfully ***",
                        " *** Message Summary : PLUMEX Model Execution ***",
                        "    *** PLUMEX Finishes UN-successfully ***"};
    auto at = screen.begin();
    for (const std::string& line : expected) {
        at = std::find(at, screen.end(), line);
        ASSERT_NE(at, screen.end()) << "missing or out of order: " << line;
    }
    EXPECT_EQ(std::count(screen.begin(), screen.end(), "+Now Processing SETUP Information"), 0);
    EXPECT_EQ(files(), V{"run.inp"});  // temporary files deleted at the end
}

}  // namespace
