// The example study through the three programs, each run in its
// check-only form before and after its real run: skyvan's stages with JOB
// CHK_SYNTAX, tervue and plumex with RUNORNOT NOT. A check-only run writes
// its report and message files and touches no other file: every output of
// the real run keeps its bytes, and none is made by a check that comes
// first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system.hpp"
#include "plumex/program/mainprog.hpp"
#include "skyvan/program/skyvan.hpp"
#include "tervue/program/tervue.hpp"
#include "tests/common/files.hpp"

namespace chain_test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using test_files::read_bytes;
using test_files::read_lines;

enum class Program { skyvan, tervue, plumex };

// A whole run of program in the current folder, in process, on the command
// line args, with a state of its own; its exit status. The screen output
// is dropped.
int run(Program program, const std::vector<std::string>& args)
{
    const platform::CommandLine cl(args);
    ::testing::internal::CaptureStdout();
    int status = 0;
    switch (program) {
    case Program::skyvan: {
        auto s = std::make_unique<skyvan::State>();
        status = skyvan::main_program(*s, cl);
        s->io.units.close_all();
        break;
    }
    case Program::tervue: {
        auto s = std::make_unique<tervue::State>();
        status = tervue::main_program(*s, cl);
        s->io.units.close_all();
        break;
    }
    case Program::plumex: {
        auto s = std::make_unique<plumex::State>();
        status = plumex::main_program(*s, cl);
        s->io.units.close_all();
        break;
    }
    }
    ::testing::internal::GetCapturedStdout();
    return status;
}

// Every file of folder dir with its bytes.
Files files_of(const fs::path& dir)
{
    Files out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = read_bytes(e.path());
    return out;
}

// What became of the files of before in after, the files named in own
// aside: each file changed, made or gone, with its sizes ("example.mrg:
// 25438 -> 3944 bytes"); empty when every other file kept its bytes and
// none was made.
std::vector<std::string> changes(const Files& before, const Files& after, const std::vector<std::string>& own)
{
    const auto mine = [&own](const std::string& name) { return std::find(own.begin(), own.end(), name) != own.end(); };
    std::vector<std::string> out;
    for (const auto& [name, bytes] : before) {
        if (mine(name)) continue;
        const auto now = after.find(name);
        if (now == after.end()) {
            out.push_back(name + ": gone");
        } else if (now->second != bytes) {
            out.push_back(name + ": " + std::to_string(bytes.size()) + " -> " + std::to_string(now->second.size()) +
                          " bytes");
        }
    }
    for (const auto& [name, bytes] : after) {
        if (!mine(name) && !before.contains(name)) {
            out.push_back(name + ": made, " + std::to_string(bytes.size()) + " bytes");
        }
    }
    return out;
}

// The text with its first from replaced by to.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// plumex's runstream as the example has it, with result files of the OU
// pathway named (the example writes only its report), so that its check
// has results to keep.
std::string plumex_runstream()
{
    return replaced(read_bytes(fs::path(EXAMPLE_DIR) / "plumex.inp"), "OU FINISHED",
                    "   POSTFILE  1  ALL  PLOT  example.pst\n   PLOTFILE  24  ALL  FIRST  example.plt\n"
                    "   MAXIFILE  1  ALL  50.0  example.max\n   SUMMFILE  example.sum\nOU FINISHED");
}

TEST(CheckOnlyRunTest, EachProgramsCheckOfTheExampleTouchesNoFileButItsReports)
{
    struct Row {
        std::string name;
        Program program;
        std::string runstream;          // the real run's file, the example's
        std::string real;               // its text, when not the example's
        std::string from, to;           // its check-only form: from replaced by to
        std::string report;             // named on the command line (tervue, plumex) or by REPORT
        std::vector<std::string> own;   // the report and message files of the run
        std::vector<std::string> made;  // the outputs of the real run
        std::string untouched;          // the check-only report's line that says no output is touched
    };
    const std::string skyvan_line = "              No output file is touched but the report and messages.";
    const std::vector<Row> rows = {
        {"skyvan extract", Program::skyvan, "skyvan_extract.inp", "", "JOB\n", "JOB\n   CHK_SYNTAX\n",
         "skyvan_extract.out", {"skyvan_extract.out", "skyvan_extract.msg"},
         {"upperair.ext", "upperair.qa", "surface.ext", "surface.qa", "Discarded_ISHD_Records.dat"}, skyvan_line},
        {"skyvan merge", Program::skyvan, "skyvan_merge.inp", "", "JOB\n", "JOB\n   CHK_SYNTAX\n",
         "skyvan_merge.out", {"skyvan_merge.out", "skyvan_merge.msg"}, {"example.mrg"}, skyvan_line},
        {"skyvan metprep", Program::skyvan, "skyvan_metprep.inp", "", "JOB\n", "JOB\n   CHK_SYNTAX\n",
         "skyvan_metprep.out", {"skyvan_metprep.out", "skyvan_metprep.msg"}, {"example.sfc", "example.pfl"},
         skyvan_line},
        {"tervue", Program::tervue, "tervue.inp", "", "RUNORNOT  RUN", "RUNORNOT  NOT", "tervue.out",
         {"tervue.out"}, {"example.rec", "example.src", "MAPPARAMS.OUT", "MAPDETAIL.OUT"},
         " RUNORNOT NOT: a setup-only run; no output file was touched."},
        {"plumex", Program::plumex, "plumex.inp", plumex_runstream(), "RUNORNOT  RUN", "RUNORNOT  NOT",
         "plumex.out", {"plumex.out"}, {"example.pst", "example.plt", "example.max", "example.sum"},
         " **No Result, Debug, Event or Save File Is Touched by This Run."},
    };

    // The example's runstreams and raw inputs in a folder of their own:
    // each program finds there the files of the programs before it.
    const test_files::ScratchDir dir("chain");
    const test_files::WorkingFolder here(dir);
    for (const char* f : {"skyvan_extract.inp", "skyvan_merge.inp", "skyvan_metprep.inp", "tervue.inp",
                          "plumex.inp", "example.fsl", "example.ish", "example.dem"}) {
        fs::copy_file(fs::path(EXAMPLE_DIR) / f, dir / f);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.real.empty()) test_files::write_file(dir / row.runstream, row.real);
        const std::string check = "check_" + row.runstream;
        test_files::write_file(dir / check, replaced(read_bytes(dir / row.runstream), row.from, row.to));
        const auto command = [&row](const std::string& runstream) {
            std::vector<std::string> args = {runstream};
            if (row.program != Program::skyvan) args.push_back(row.report);
            return args;
        };

        // The check first, none of the outputs there yet: it makes none.
        const Files fresh = files_of(dir);
        EXPECT_EQ(run(row.program, command(check)), 0);
        EXPECT_EQ(changes(fresh, files_of(dir), row.own), std::vector<std::string>{});
        EXPECT_TRUE(has_line(read_lines(dir / row.report), row.untouched));

        // The real run makes its outputs and changes no other file.
        const Files before = files_of(dir);
        ASSERT_EQ(run(row.program, command(row.runstream)), 0);
        const Files after = files_of(dir);
        EXPECT_FALSE(has_line(read_lines(dir / row.report), row.untouched));
        std::vector<std::string> made;  // as changes() names them
        for (const std::string& f : row.made) {
            const auto it = after.find(f);
            ASSERT_NE(it, after.end()) << f << " not made";
            EXPECT_FALSE(it->second.empty()) << f;
            made.push_back(f + ": made, " + std::to_string(it->second.size()) + " bytes");
        }
        std::vector<std::string> got = changes(before, after, row.own);
        std::ranges::sort(got);
        std::ranges::sort(made);
        EXPECT_EQ(got, made);

        // Its check: every file as the real run left it but the run's own,
        // which are written again, none added.
        EXPECT_EQ(run(row.program, command(check)), 0);
        const Files checked = files_of(dir);
        EXPECT_EQ(changes(after, checked, row.own), std::vector<std::string>{});
        for (const std::string& f : row.own) EXPECT_TRUE(checked.contains(f)) << f;
        EXPECT_TRUE(has_line(read_lines(dir / row.report), row.untouched));
    }
}

}  // namespace
}  // namespace chain_test
