// Whole runs of skyvan and the files they name: no output ever destroys an
// input or a previous run's file, a refused write fails the run, and a
// stop from outside leaves nothing behind.
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "tests/common/child.hpp"
#include "tests/common/spellings.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using Lines = std::vector<std::string>;
using Names = std::map<std::string, std::string>;  // role -> file name

using test_files::read_bytes;
using test_files::ChildRun;

// The three stages of the bundled example (an onsite station added to the
// first), each with the files it reads and writes by role. The runstream
// is itself an input (role RUNSTREAM, named run.inp by the fixture).
struct Stage {
    const char* name;
    Lines inputs, outputs;
    Names names;  // every role's usual name
    std::string (*runstream)(const Names&);
    Names extra;  // inputs named only in the clash table
};

const std::string ONSITE_DATA = "16070108   2.0  21.5\n16070109   3.0  22.5\n";

// The file the ISHD reader writes the reports it replaces to: the program
// gives it this name in the folder of the run (no keyword names it).
const std::string DISCARD = "Discarded_ISHD_Records.dat";
bool fixed_name(const std::string& role) { return role == "ISHD DISCARD"; }

std::string job(const Names& n)
{
    return "JOB\n   REPORT " + n.at("REPORT") + "\n   MESSAGES " + n.at("MESSAGES") + "\n";
}

std::string onsite(const Names& n)
{
    return "ONSITE\n   DATA " + n.at("OS DATA") + "\n   QAOUT " + n.at("OS QAOUT") +
           "\n   LOCATION 12345 39.50N 96.25W 6\n   READ 1 OSYR OSMO OSDY OSHR WS01 TT01\n"
           "   FORMAT 1 (4I2,2F6.1)\n   OSHEIGHTS 10\n   THRESHOLD 0.5\n";
}

std::string stage1(const Names& n)
{
    return job(n) + "UPPERAIR\n   DATA " + n.at("UA DATA") + " FSL\n   EXTRACT " + n.at("UA EXTRACT") +
           "\n   QAOUT " + n.at("UA QAOUT") +
           "\n   XDATES 2016/7/1 TO 2016/7/3\n   LOCATION 99902 39.50N 96.25W 6\n"
           "SURFACE\n   DATA " + n.at("SF DATA") + " ISHD\n   EXTRACT " + n.at("SF EXTRACT") +
           "\n   QAOUT " + n.at("SF QAOUT") +
           "\n   XDATES 2016/7/1 TO 2016/7/4\n   LOCATION 99901 39.50N 96.25W 6 400\n" + onsite(n);
}

std::string stage2(const Names& n)
{
    const std::string onsite = n.contains("OS QAOUT") ? "ONSITE\n   QAOUT " + n.at("OS QAOUT") + "\n" : "";
    const std::string asos = n.contains("ASOS1MIN") ? "   ASOS1MIN " + n.at("ASOS1MIN") + "\n" : "";
    return job(n) + "UPPERAIR\n   QAOUT " + n.at("UA QAOUT") + "\nSURFACE\n   QAOUT " + n.at("SF QAOUT") + "\n" + asos +
           onsite + "MERGE\n   OUTPUT " + n.at("MERGE OUTPUT") + "\n   XDATES 2016/7/1 TO 2016/7/3\n";
}

std::string stage3(const Names& n)
{
    return job(n) + "METPREP\n   DATA " + n.at("METPREP DATA") + "\n   OUTPUT " + n.at("OUTPUT") +
           "\n   PROFILE " + n.at("PROFILE") +
           "\n   XDATES 2016/7/1 TO 2016/7/3\n   MODEL PLUMEX\n   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n"
           "   FREQ_SECT ANNUAL 2\n   SECTOR 1 0 180\n   SECTOR 2 180 360\n"
           "   SITE_CHAR 1 1 0.18 0.70 0.12\n   SITE_CHAR 1 2 0.18 0.70 0.05\n" +
           (n.contains("LUCHAR") ? "   LUCHAR " + n.at("LUCHAR") + "\n" : "");
}

const Names JOB_NAMES = {{"RUNSTREAM", "run.inp"}, {"REPORT", "report.out"}, {"MESSAGES", "messages.out"}};

Names with_job(Names n)
{
    n.insert(JOB_NAMES.begin(), JOB_NAMES.end());
    return n;
}

const Stage STAGES[] = {
    {"stage 1",
     {"RUNSTREAM", "UA DATA", "SF DATA", "OS DATA"},
     {"REPORT", "MESSAGES", "UA EXTRACT", "UA QAOUT", "SF EXTRACT", "SF QAOUT", "OS QAOUT", "ISHD DISCARD"},
     with_job({{"UA DATA", "example.fsl"}, {"SF DATA", "example.ish"}, {"OS DATA", "os.dat"},
               {"UA EXTRACT", "upperair.ext"}, {"UA QAOUT", "upperair.qa"}, {"SF EXTRACT", "surface.ext"},
               {"SF QAOUT", "surface.qa"}, {"OS QAOUT", "os.qa"}, {"ISHD DISCARD", DISCARD}}),
     stage1,
     {}},
    {"stage 2",
     {"RUNSTREAM", "UA QAOUT", "SF QAOUT", "OS QAOUT", "ASOS1MIN"},
     {"REPORT", "MESSAGES", "MERGE OUTPUT"},
     with_job({{"UA QAOUT", "upperair.qa"}, {"SF QAOUT", "surface.qa"}, {"OS QAOUT", "os.qa"},
               {"MERGE OUTPUT", "example.mrg"}}),
     stage2,
     {{"ASOS1MIN", "asos1.dat"}}},
    {"stage 3",
     {"RUNSTREAM", "METPREP DATA", "LUCHAR"},
     {"REPORT", "MESSAGES", "OUTPUT", "PROFILE"},
     with_job({{"METPREP DATA", "example.mrg"}, {"OUTPUT", "example.sfc"}, {"PROFILE", "example.pfl"}}),
     stage3,
     {{"LUCHAR", "site.chr"}}},
};

// The pathway whose keyword names the file of a role.
std::string pathway_of(const std::string& role)
{
    if (role.starts_with("UA ")) return "UPPERAIR";
    if (role.starts_with("SF ") || role == "ISHD DISCARD" || role == "ASOS1MIN") return "SURFACE";
    if (role.starts_with("OS ")) return "ONSITE";
    if (role == "MERGE OUTPUT") return "MERGE";
    if (role == "METPREP DATA" || role == "OUTPUT" || role == "PROFILE" || role == "LUCHAR") return "METPREP";
    return "JOB";
}

// A message line from its pathway column to the colon after the routine.
std::string message_columns(const std::string& pathway, const std::string& code, const std::string& routine)
{
    return " " + common::fit(pathway, 10) + " " + code + " " + common::fit(routine, 8) + ":";
}

// The runstream with CHK_SYNTAX on its JOB pathway.
std::string syntax_check(const std::string& runstream)
{
    const std::size_t at = runstream.find("JOB\n") + 4;
    return runstream.substr(0, at) + "   CHK_SYNTAX\n" + runstream.substr(at);
}

// A QA-only stage 1: the earlier extracts assessed, nothing extracted.
std::string qa_only(const Names& n)
{
    return job(n) + "UPPERAIR\n   EXTRACT " + n.at("UA EXTRACT") + "\n   QAOUT " + n.at("UA QAOUT") +
           "\nSURFACE\n   EXTRACT " + n.at("SF EXTRACT") + "\n   QAOUT " + n.at("SF QAOUT") + "\n";
}

// Stage 3 with its site characteristics from a LUCHAR file.
std::string stage3_luchar(const Names& n)
{
    return job(n) + "METPREP\n   DATA " + n.at("METPREP DATA") + "\n   OUTPUT " + n.at("OUTPUT") + "\n   PROFILE " +
           n.at("PROFILE") + "\n   XDATES 2016/7/1 TO 2016/7/3\n   MODEL PLUMEX\n   METHOD REFLEVEL SUBNWS\n"
           "   NWS_HGT WIND 10\n   LUCHAR " + n.at("LUCHAR") + "\n";
}

// The inputs of every stage, made once by the example's own runs.
std::unique_ptr<test_files::ScratchDir> suite;

class RunFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        suite = std::make_unique<test_files::ScratchDir>("skyvan", "RunFilesInputs");
        const fs::path& suite_dir = *suite;
        for (const char* f : {"example.fsl", "example.ish"}) fs::copy_file(fs::path(EXAMPLE_DIR) / f, suite_dir / f);
        write_file(suite_dir / "os.dat", ONSITE_DATA);
        // Named only where an output clashes with them: their contents are
        // never taken.
        write_file(suite_dir / "asos1.dat", "one-minute winds\n");
        write_file(suite_dir / "site.chr", "** the site\nFREQ_SECT ANNUAL 1\nSECTOR 1 0 360\nSITE_CHAR 1 1 0.18 0.70 0.12\n");
        // The merged file of the upper-air and surface data alone, as the
        // boundary-layer stage of the example takes it.
        for (const Stage& st : STAGES) {
            Names n = st.names;
            if (&st == &STAGES[1]) n.erase("OS QAOUT");
            const SkyvanRun r = run_skyvan(suite_dir, st.runstream(n));
            ASSERT_EQ(r.status, 0) << st.name << "\n" << joined(r.messages);
        }
    }
    static void TearDownTestSuite() { suite.reset(); }

    void SetUp() override
    {
        dir = test_files::scratch_dir("skyvan");
        // The inputs, and the stage files of an earlier run; not its report.
        for (const auto& e : fs::directory_iterator(suite->path())) {
            const fs::path name = e.path().filename();
            if (name != "report.out" && name != "messages.out") fs::copy_file(e.path(), dir / name);
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every line the run showed: screen, report and messages.
    static Lines all_lines(const SkyvanRun& r)
    {
        Lines all = r.screen;
        all.insert(all.end(), r.report.begin(), r.report.end());
        all.insert(all.end(), r.messages.begin(), r.messages.end());
        return all;
    }
    static std::string joined(const Lines& lines)
    {
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    }

    // Runs skyvan on runstream in dir in a child process
    // (tests/common/child.hpp: a minute at most, a gigabyte more memory
    // than the test program has), its temporary folder dir/tmp, after
    // limit() (a resource limit of the child's own): its exit status, or
    // one of ChildRun's codes, none of them 0 < status < 128; the screen
    // into screen. started, when given, is called with the child's id once
    // it runs, before the screen is read.
    int run_child(const std::string& runstream, const std::function<void()>& limit = {},
                  const std::function<void(pid_t)>& started = {})
    {
        write_file(dir / "run.inp", runstream);
        fs::create_directories(dir / "tmp");
        test_files::Child child({.folder = dir, .tmpdir = dir / "tmp", .prepare = limit}, [] {
            auto s = std::make_unique<skyvan::State>();
            const int status = skyvan::main_program(*s, platform::CommandLine(std::vector<std::string>{"run.inp"}));
            s->io.units.close_all();
            return status;
        });
        if (started) started(child.pid());
        const ChildRun r = child.wait();
        screen = r.screen;
        return r.status;
    }
    // The screen, report and messages of the last child run (the report and
    // messages under their usual names).
    Lines child_lines() const
    {
        Lines all = split_lines(screen);
        for (const char* f : {"report.out", "messages.out"}) {
            const Lines l = read_lines(dir / f);
            all.insert(all.end(), l.begin(), l.end());
        }
        return all;
    }

    std::string screen;
    fs::path dir;
};

// A file name of a runstream holds up to 96 characters.
constexpr std::size_t NAME_WIDTH = 96;

// Every output of every stage named as every input of that stage, under
// every spelling: the input keeps its bytes, the run fails, and a message
// names both files. Outputs named as one another are refused as well. An
// output whose name the program fixes (the ISHD discard file) is met by
// the other file taking that name under each spelling.
TEST_F(RunFilesTest, NoOutputIsEverAnInputOrAnotherOutput)
{
    for (const Stage& st : STAGES) {
        for (const std::string& out : st.outputs) {
            Lines others = st.inputs;
            if (out != "REPORT") others.push_back("REPORT");  // one pair of outputs of each stage
            for (const std::string& in : others) {
                for (const test_files::Spelling sp : test_files::SPELLINGS) {
                    SCOPED_TRACE(std::string(st.name) + ": " + out + " named as " + in + ", by " + test_files::what(sp));
                    TearDown();
                    SetUp();
                    Names n = st.names;
                    n.insert(st.extra.begin(), st.extra.end());
                    const bool input = in != "REPORT";
                    std::vector<std::string> args = {"run.inp"};
                    std::string target = n.at(in), before;
                    if (!fixed_name(out)) {
                        // An output of the other role's name must exist to be compared with.
                        if (!input) write_file(dir / target, "the previous run's report\n");
                        before = read_bytes(dir / target);
                        n[out] = test_files::spell(sp, dir, target, NAME_WIDTH);
                    } else {
                        // A REPORT through a link of its own is a file of its own:
                        // no clash to find under a link's spelling.
                        if (!input && test_files::is_link(sp)) continue;
                        target = n.at(out);
                        if (in == "RUNSTREAM") {
                            write_file(dir / target, st.runstream(n));
                        } else if (input) {
                            fs::rename(dir / n.at(in), dir / target);
                        } else {
                            write_file(dir / target, "the previous run's report\n");
                        }
                        before = read_bytes(dir / target);
                        (in == "RUNSTREAM" ? args[0] : n[in]) = test_files::spell(sp, dir, target, NAME_WIDTH);
                    }
                    const SkyvanRun r = run_skyvan(dir, st.runstream(n), args);
                    EXPECT_NE(r.status, 0);
                    if (input) {
                        EXPECT_EQ(read_bytes(dir / target), in == "RUNSTREAM" ? st.runstream(n) : before);
                    }
                    const Lines all = all_lines(r);
                    EXPECT_FALSE(holding(all, " FILE ALREADY IN USE: ").empty()) << joined(all);
                    EXPECT_FALSE(holding(all, " SAME FILE AS ").empty()) << joined(all);
                    EXPECT_TRUE(holding(all, "Processing Finished Successfully").empty());
                }
            }
        }
    }
}

// REPORT and MESSAGES both named as archives that come later: each clash
// is seen, and neither archive is written over.
TEST_F(RunFilesTest, TwoOutputsNamedAsTwoLaterInputsAreBothDropped)
{
    Names n = STAGES[0].names;
    n["REPORT"] = "example.ish";
    n["MESSAGES"] = "./example.fsl";
    const std::string ish = read_bytes(dir / "example.ish"), fsl = read_bytes(dir / "example.fsl");
    const SkyvanRun r = run_skyvan(dir, stage1(n));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(read_bytes(dir / "example.ish"), ish);
    EXPECT_EQ(read_bytes(dir / "example.fsl"), fsl);
    EXPECT_FALSE(holding(r.screen, " SAME FILE AS SURFACE DATA: example.ish").empty()) << joined(r.screen);
    EXPECT_FALSE(holding(r.screen, " SAME FILE AS UPPERAIR DATA: example.fsl").empty()) << joined(r.screen);
}

// Every output of every stage on a full device: the run ends (within the
// child's time limit, without running out of memory) with a non-zero exit
// status and no success box; an output that the run reads back is refused
// at setup, the others fail at their first write. The node stays a node.
TEST_F(RunFilesTest, AFullDeviceFailsTheRunWhateverOutputItIs)
{
    for (const Stage& st : STAGES) {
        for (const std::string& out : st.outputs) {
            SCOPED_TRACE(std::string(st.name) + ": " + out + " on a full device");
            TearDown();
            SetUp();
            Names n = st.names;
            // An output of a name of the program's own is the node under that name.
            const std::string node = fixed_name(out) ? n.at(out) : "full";
            fs::remove(dir / node);
            if (!test_files::make_device(dir / node))
                GTEST_SKIP() << "device nodes cannot be made here (mknod refused)";
            n[out] = node;
            const int status = run_child(st.runstream(n));
            EXPECT_GT(status, 0);
            EXPECT_LT(status, 128) << "killed or aborted";
            const Lines all = child_lines();
            EXPECT_TRUE(holding(all, "Processing Finished Successfully").empty()) << screen;
            const bool read_back = out != "REPORT" && out != "OUTPUT" && out != "PROFILE" && !fixed_name(out);
            const std::string told = (read_back ? " ERROR OPENING FILE: " : " ERROR WRITING FILE: ") + node;
            EXPECT_FALSE(holding(all, told).empty()) << screen;
            EXPECT_TRUE(test_files::is_device(dir / node));
        }
    }
}

// Onsite hours of days 1 to last of July 2016, each "wind temperature".
std::string onsite_hours(int last, const char* values)
{
    std::string text;
    for (int d = 1; d <= last; ++d) {
        for (int h = 1; h <= 24; ++h) {
            char rec[32];
            std::snprintf(rec, sizeof rec, "1607%02d%02d%s\n", d, h, values);
            text += rec;
        }
    }
    return text;
}

// The stage-3 run on the merged file with only its pathway and re-read
// header records (the same hours): the run's copy of the headers, a
// scratch file, stays small.
std::string short_headers(const fs::path& dir, const Names& n)
{
    std::string text;
    for (const std::string& l : read_lines(dir / n.at("METPREP DATA"))) {
        if (!l.starts_with("*") || l.starts_with("*@") || l.starts_with("*%") || l.starts_with("***")) text += l + "\n";
    }
    write_file(dir / n.at("METPREP DATA"), text);
    return stage3(n);
}

// The rows of the file-size table: one output of a stage cut short by a
// limit on the size of every file the run writes. The row's run makes
// that output outgrow every other regular file of the run (the runstream
// copies included) while it stays under the limit; the outputs that are
// never read back and are not the row's own are null devices. out ""
// is the stage's usual run, where any file may be the first to fail.
struct LimitRow {
    int stage;
    const char* out;
    long limit;
    std::string (*runstream)(const fs::path& dir, const Names& n);  // the stage's own when null
};

const LimitRow LIMIT_ROWS[] = {
    {0, "", 4096, nullptr},
    {1, "", 4096, nullptr},
    {2, "", 4096, nullptr},
    // A day of soundings: its files are small beside the report.
    {0, "REPORT", 3072,
     [](const fs::path&, const Names& n) {
         return job(n) + "UPPERAIR\n   DATA " + n.at("UA DATA") + " FSL\n   EXTRACT " + n.at("UA EXTRACT") +
                "\n   QAOUT " + n.at("UA QAOUT") + "\n   XDATES 2016/7/1 TO 2016/7/1\n   LOCATION 99902 39.50N 96.25W 6\n";
     }},
    // Wind and temperature above their upper bounds (50 m/s, 40 C) every
    // hour: two messages an hour beside one short QA record.
    {0, "MESSAGES", 6144,
     [](const fs::path& dir, const Names& n) {
         write_file(dir / n.at("OS DATA"), onsite_hours(3, "  60.0  70.0"));
         return job(n) + onsite(n);
     }},
    {0, "UA EXTRACT", 2048,
     [](const fs::path&, const Names& n) {
         return job(n) + "UPPERAIR\n   DATA " + n.at("UA DATA") + " FSL\n   EXTRACT " + n.at("UA EXTRACT") +
                "\n   XDATES 2016/7/1 TO 2016/7/3\n   LOCATION 99902 39.50N 96.25W 6\n";
     }},
    // The QA of the earlier run's extract.
    {0, "UA QAOUT", 2048,
     [](const fs::path&, const Names& n) {
         return job(n) + "UPPERAIR\n   EXTRACT " + n.at("UA EXTRACT") + "\n   QAOUT " + n.at("UA QAOUT") + "\n";
     }},
    {0, "SF EXTRACT", 4096,
     [](const fs::path&, const Names& n) {
         return job(n) + "SURFACE\n   DATA " + n.at("SF DATA") + " ISHD\n   EXTRACT " + n.at("SF EXTRACT") +
                "\n   XDATES 2016/7/1 TO 2016/7/4\n   LOCATION 99901 39.50N 96.25W 6 400\n";
     }},
    // The QA of the earlier run's extract.
    {0, "SF QAOUT", 4096,
     [](const fs::path&, const Names& n) {
         return job(n) + "SURFACE\n   EXTRACT " + n.at("SF EXTRACT") + "\n   QAOUT " + n.at("SF QAOUT") + "\n";
     }},
    // Ten days of hours in range: the QA records outgrow the messages.
    {0, "OS QAOUT", 4096,
     [](const fs::path& dir, const Names& n) {
         write_file(dir / n.at("OS DATA"), onsite_hours(10, "   2.0  21.5"));
         return job(n) + onsite(n);
     }},
    // Every report three times: two of each hour replaced, each written
    // to the discard file with its hour line.
    {0, "ISHD DISCARD", 7168,
     [](const fs::path& dir, const Names& n) {
         std::string text;
         for (const std::string& l : read_lines(dir / n.at("SF DATA"))) text += l + "\n" + l + "\n" + l + "\n";
         write_file(dir / "thrice.ish", text);
         return job(n) + "SURFACE\n   DATA thrice.ish ISHD\n   EXTRACT " + n.at("SF EXTRACT") +
                "\n   XDATES 2016/7/1 TO 2016/7/4\n   LOCATION 99901 39.50N 96.25W 6 400\n";
     }},
    {1, "MERGE OUTPUT", 8192,
     [](const fs::path&, const Names& n) {
         Names m = n;
         m.erase("OS QAOUT");
         return stage2(m);
     }},
    // A day of the two onsite hours: the merged file stays small.
    {1, "REPORT", 3584,
     [](const fs::path&, const Names& n) {
         return job(n) + "ONSITE\n   QAOUT " + n.at("OS QAOUT") + "\nMERGE\n   OUTPUT " + n.at("MERGE OUTPUT") +
                "\n   XDATES 2016/7/1 TO 2016/7/1\n";
     }},
    {2, "OUTPUT", 4096, short_headers},
    {2, "PROFILE", 3584, short_headers},
    {2, "REPORT", 4096, short_headers},
};

// Each output under a file-size limit (SIGXFSZ ignored, as under a shell's
// ulimit -f) that cuts it short: the run fails naming that file.
TEST_F(RunFilesTest, AFileSizeLimitFailsTheRun)
{
    for (const LimitRow& row : LIMIT_ROWS) {
        const Stage& st = STAGES[row.stage];
        const std::string out = row.out;
        SCOPED_TRACE(std::string(st.name) + ": " + (out.empty() ? "its usual run" : out) + " under " +
                     std::to_string(row.limit) + " bytes");
        TearDown();
        SetUp();
        Names n = st.names;
        if (!out.empty()) {
            for (const char* other : {"REPORT", "OUTPUT", "PROFILE"}) {
                if (other == out || !n.contains(other)) continue;
                n[other] = std::string("null_") + other;
                if (!test_files::make_device(dir / n[other], 1, 3))
                    GTEST_SKIP() << "device nodes cannot be made here (mknod refused)";
            }
        }
        const std::string runstream = row.runstream ? row.runstream(dir, n) : st.runstream(n);
        const long limit = row.limit;
        const int status = run_child(runstream, [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit lim {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        });
        EXPECT_GT(status, 0);
        EXPECT_LT(status, 128) << "killed or aborted";
        const Lines all = child_lines();
        // A report cut short may hold a box written before it was refused;
        // the screen and the messages tell how the run ended.
        Lines told_end = split_lines(screen);
        for (const std::string& l : read_lines(dir / n.at("MESSAGES"))) told_end.push_back(l);
        EXPECT_TRUE(holding(out == "REPORT" ? told_end : all, "Processing Finished Successfully").empty()) << screen;
        const std::string told = " ERROR WRITING FILE: " + (out.empty() ? "" : n.at(out));
        EXPECT_FALSE(holding(all, told).empty()) << screen;
        // The E09 names the pathway of the file, whatever pathway the run
        // was on.
        if (out.empty()) continue;
        for (const std::string& l : holding(all, told)) {
            EXPECT_EQ(l.substr(8, 16), message_columns(pathway_of(out), "E09", "").substr(0, 16)) << l;
        }
    }
}

// The records of a stage file before its end-of-header record, and those
// after it.
struct StageFile {
    Lines header, data;
};
StageFile stage_file(const fs::path& p)
{
    StageFile f;
    bool in_header = true;
    for (const std::string& l : read_lines(p)) {
        if (in_header && l.starts_with("***")) {
            in_header = false;
            continue;
        }
        (in_header ? f.header : f.data).push_back(std::string(common::trimr(l)));
    }
    return f;
}

// A QA-only run (EXTRACT and QAOUT, no DATA) of each extract of the earlier
// run, with the window and the station or without them: the extract's
// header records are applied again, its DATA record (marked to be applied
// again on SURFACE, and in an edited upper-air extract) among them, yet
// nothing is extracted. The extract keeps its bytes, QAOUT holds its data
// records as they are, and QAOUT's header carries the extract's DATA record
// one generation on, its marker that of DATA on the pathway.
TEST_F(RunFilesTest, AQaOnlyRunReadsTheExtractAndNeverReplacesIt)
{
    struct Row {
        const char* pathway;
        const char* window;   // XDATES and LOCATION records, or ""
        bool mark_data;       // the extract's DATA header record edited to "*@"
        char data_marker;     // the marker of the DATA record in QAOUT's header
    };
    const std::string ua_window = "   XDATES 2016/7/1 TO 2016/7/3\n   LOCATION 99902 39.50N 96.25W 6\n";
    const std::string sf_window = "   XDATES 2016/7/1 TO 2016/7/4\n   LOCATION 99901 39.50N 96.25W 6 400\n";
    const Row rows[] = {
        {"SURFACE", "", false, '@'},
        {"SURFACE", sf_window.c_str(), false, '@'},
        {"UPPERAIR", "", false, ' '},
        {"UPPERAIR", ua_window.c_str(), true, ' '},
        {"UPPERAIR", "", true, ' '},
    };
    for (const Row& row : rows) {
        const std::string path = row.pathway;
        const std::string id = path == "SURFACE" ? "SF" : "UA";
        SCOPED_TRACE(path + (*row.window ? " with" : " without") + " XDATES and LOCATION" +
                     (row.mark_data ? ", its DATA header record marked" : ""));
        TearDown();
        SetUp();
        const Names& n = STAGES[0].names;
        const fs::path extract = dir / n.at(id + " EXTRACT"), qaout = dir / n.at(id + " QAOUT");
        fs::remove(qaout);
        std::string data_record;
        std::string text;
        for (const std::string& l : read_lines(extract)) {
            std::string line = l;
            if (line.starts_with("*") && line.find(" DATA ") == 5) {
                if (row.mark_data) line[1] = '@';
                data_record = line;
            }
            text += line + "\n";
        }
        ASSERT_FALSE(data_record.empty());
        write_file(extract, text);
        const std::string before = read_bytes(extract);
        const SkyvanRun r = run_skyvan(dir, job(n) + path + "\n   EXTRACT " + n.at(id + " EXTRACT") + "\n   QAOUT " +
                                                n.at(id + " QAOUT") + "\n" + row.window);
        EXPECT_EQ(r.status, 0) << joined(r.messages);
        EXPECT_EQ(read_bytes(extract), before);
        EXPECT_FALSE(holding(r.messages, " SUMMARY: NO DATA EXTRACTION FOR " + path).empty()) << joined(r.messages);
        EXPECT_TRUE(holding(r.messages, "EXTRACTION *").empty()) << joined(r.messages);
        const StageFile in = stage_file(extract), out = stage_file(qaout);
        EXPECT_FALSE(in.data.empty());
        EXPECT_EQ(out.data, in.data);
        const std::string copied =
            std::string(common::trimr(std::string{'*', row.data_marker, 'A'} + data_record.substr(3)));
        EXPECT_TRUE(has_line(out.header, copied)) << copied;
    }
}

// A stage-1 pathway that names a QAOUT with nothing to assess (ONSITE
// without DATA, UPPERAIR or SURFACE without EXTRACT) writes no QAOUT: the
// earlier run's file keeps its bytes, the run notes each pathway it
// leaves out and ends well, and a pathway beside it that does assess
// still writes its own QAOUT.
TEST_F(RunFilesTest, AQaoutWithNothingToAssessKeepsItsBytes)
{
    struct Row {
        const char* what;
        std::string pathways;     // after the JOB pathway
        const char* kept;         // the QAOUT that keeps its bytes
        Lines notes;              // code and text of each information line
        bool ua_qa;               // UPPERAIR assesses its extract beside it
    };
    const Names& n = STAGES[0].names;
    const std::string ua_qa = "UPPERAIR\n   EXTRACT " + n.at("UA EXTRACT") + "\n   QAOUT " + n.at("UA QAOUT") + "\n";
    const Row rows[] = {
        {"ONSITE QAOUT without DATA", "ONSITE\n   QAOUT " + n.at("OS QAOUT") + "\n", "OS QAOUT",
         {"I27: SUMMARY: NO DATA QA FOR ONSITE"}, false},
        {"UPPERAIR QAOUT without EXTRACT", "UPPERAIR\n   QAOUT " + n.at("UA QAOUT") + "\n", "UA QAOUT",
         {"I25: SUMMARY: NO DATA EXTRACTION FOR UPPERAIR", "I25: SUMMARY: NO DATA QA FOR UPPERAIR"}, false},
        {"SURFACE QAOUT without EXTRACT", "SURFACE\n   QAOUT " + n.at("SF QAOUT") + "\n", "SF QAOUT",
         {"I26: SUMMARY: NO DATA EXTRACTION FOR SURFACE", "I26: SUMMARY: NO DATA QA FOR SURFACE"}, false},
        {"SURFACE QAOUT without EXTRACT beside an UPPERAIR QA",
         ua_qa + "SURFACE\n   QAOUT " + n.at("SF QAOUT") + "\n", "SF QAOUT",
         {"I25: SUMMARY: NO DATA EXTRACTION FOR UPPERAIR", "I26: SUMMARY: NO DATA EXTRACTION FOR SURFACE",
          "I26: SUMMARY: NO DATA QA FOR SURFACE"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        const fs::path kept = dir / n.at(row.kept), ua_qaout = dir / n.at("UA QAOUT");
        const std::string before = read_bytes(kept);
        ASSERT_FALSE(before.empty());
        if (row.ua_qa) fs::remove(ua_qaout);
        const SkyvanRun r = run_skyvan(dir, job(n) + row.pathways);
        EXPECT_EQ(r.status, 0) << joined(r.messages);
        EXPECT_FALSE(holding(r.report, "Processing Finished Successfully").empty()) << joined(r.report);
        const std::string after = read_bytes(kept);
        EXPECT_TRUE(after == before) << n.at(row.kept) << ": " << before.size() << " bytes became " << after.size();
        // Each note as the message line lays it out: no key, the JOB
        // pathway, the code, the routine TEST.
        for (const std::string& note : row.notes) {
            const std::string line = std::string(8, ' ') + " JOB        " + note.substr(0, 3) + "   TEST  :" +
                                     note.substr(4);
            EXPECT_FALSE(holding(r.messages, line).empty()) << line << "\n" << joined(r.messages);
        }
        if (row.ua_qa) {
            const StageFile in = stage_file(dir / n.at("UA EXTRACT")), out = stage_file(ua_qaout);
            EXPECT_FALSE(in.data.empty());
            EXPECT_EQ(out.data, in.data);
        }
    }
}

// The first refused write ends the stage at the next day: the stage's
// day loop does no more work (one day's line on the screen of the three
// days), the files that still take writes get nothing of a later day, and
// nothing of the stage after it is done. A full device, or a file-size
// limit for an output the run reads back (refused on a device at setup).
TEST_F(RunFilesTest, AFailedWriteEndsTheStageAtTheNextDay)
{
    struct Row {
        int stage;
        const char* out;
        long limit;  // 0: a full device
        const char* day_line;  // the stage's line of a day on the screen, once
        const char* never;     // a line of later work that never comes ("" none)
        const char* role;      // an output of the run that takes writes ("" none) ...
        const char* later;     // ... and holds no line beginning with this
    };
    const Row rows[] = {
        {2, "OUTPUT", 0, "Stage 3: Now processing", "", "PROFILE", "16  7  2"},
        {2, "PROFILE", 0, "Stage 3: Now processing", "", "OUTPUT", "16  7  2"},
        {1, "MERGE OUTPUT", 4096, "Stage 2: Merging", "", "MESSAGES", "  160702"},
        {0, "SF EXTRACT", 4096, "Stage 1: Extracting surface data", "Stage 1: QA'ing surface data", "", ""},
    };
    for (const Row& row : rows) {
        const Stage& st = STAGES[row.stage];
        SCOPED_TRACE(std::string(st.name) + ": " + row.out + (row.limit == 0 ? " on a full device" : " under a limit"));
        TearDown();
        SetUp();
        Names n = st.names;
        if (row.stage == 1) n.erase("OS QAOUT");
        if (row.limit == 0) {
            n[row.out] = "full";
            if (!test_files::make_device(dir / "full"))
                GTEST_SKIP() << "device nodes cannot be made here (mknod refused)";
        } else {
            // The report takes writes without end.
            n["REPORT"] = "null_REPORT";
            if (!test_files::make_device(dir / "null_REPORT", 1, 3))
                GTEST_SKIP() << "device nodes cannot be made here (mknod refused)";
        }
        const long limit = row.limit;
        const int status = run_child(st.runstream(n), [limit] {
            if (limit == 0) return;
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit lim {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        });
        EXPECT_GT(status, 0);
        EXPECT_LT(status, 128) << "killed or aborted";
        const Lines shown = split_lines(screen);
        EXPECT_EQ(holding(shown, row.day_line).size(), 1U) << screen;
        if (*row.never) {
            EXPECT_TRUE(holding(shown, row.never).empty()) << screen;
        }
        EXPECT_FALSE(holding(child_lines(), " ERROR WRITING FILE: " + n.at(row.out)).empty()) << screen;
        if (*row.role) {
            for (const std::string& l : read_lines(dir / n.at(row.role))) EXPECT_FALSE(l.starts_with(row.later)) << l;
        }
    }
}

// A setup error in each stage: every stage file of the names the run was
// given keeps the bytes the previous run wrote (only REPORT and MESSAGES,
// which tell of the error, are written).
TEST_F(RunFilesTest, ASetupErrorLeavesThePreviousRunsFilesAsTheyWere)
{
    struct Case {
        const Stage& stage;
        const char* what;
        std::string (*refused)(const std::string& runstream);
    };
    const Case cases[] = {
        {STAGES[0], "AUDIT TMPX on SURFACE",
         [](const std::string& r) { return r + "SURFACE\n   AUDIT TMPX\n"; }},
        {STAGES[0], "a second DATA on ONSITE", [](const std::string& r) { return r + "ONSITE\n   DATA os.dat\n"; }},
        {STAGES[1], "an unknown MERGE keyword", [](const std::string& r) { return r + "   FOO 1\n"; }},
        {STAGES[2], "MODEL FOO", [](const std::string& r) { return r + "   MODEL FOO\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stage.name) + ": " + c.what);
        TearDown();
        SetUp();
        std::map<std::string, std::string> before;
        for (const std::string& out : c.stage.outputs) {
            if (out == "REPORT" || out == "MESSAGES") continue;
            const std::string name = c.stage.names.at(out);
            if (!fs::exists(dir / name)) write_file(dir / name, "an earlier run's " + out + "\n");
            before[name] = read_bytes(dir / name);
        }
        ASSERT_FALSE(before.empty());
        const SkyvanRun r = run_skyvan(dir, c.refused(c.stage.runstream(c.stage.names)));
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(holding(r.report, "Setup Finished UN-successfully").empty());
        for (const auto& [name, bytes] : before) EXPECT_EQ(read_bytes(dir / name), bytes) << name;
    }
}

// Each stage run again with CHK_SYNTAX after a real run of it, and in a
// folder without its outputs: the run checks and reports (REPORT and
// MESSAGES are written, the report saying that no other output is
// touched), every stage file keeps the bytes of the real run, and none is
// made where there was none.
TEST_F(RunFilesTest, ASyntaxCheckTouchesNoOutputButTheReportAndMessages)
{
    for (const Stage& st : STAGES) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(st.name) + (earlier ? " after a real run" : " without earlier outputs"));
            TearDown();
            SetUp();
            Names n = st.names;
            if (&st == &STAGES[1]) n.erase("OS QAOUT");  // as the real run was
            std::map<std::string, std::string> before;
            for (const std::string& out : st.outputs) {
                if (out == "REPORT" || out == "MESSAGES") continue;
                const fs::path file = dir / n.at(out);
                if (earlier) {
                    ASSERT_TRUE(fs::exists(file)) << file;
                    before[n.at(out)] = read_bytes(file);
                } else {
                    fs::remove(file);
                }
            }
            const SkyvanRun r = run_skyvan(dir, syntax_check(st.runstream(n)));
            EXPECT_EQ(r.status, 0) << joined(r.messages);
            for (const std::string& out : st.outputs) {
                if (out == "REPORT" || out == "MESSAGES") continue;
                const std::string& name = n.at(out);
                if (earlier) {
                    EXPECT_TRUE(read_bytes(dir / name) == before[name]) << name << " changed";
                } else {
                    EXPECT_FALSE(fs::exists(dir / name)) << name << " made";
                }
            }
            EXPECT_TRUE(has_line(r.report, "              ***    THIS RUN ONLY CHECKS THE RUNSTREAM SETUP      ***"))
                << joined(r.report);
            EXPECT_TRUE(has_line(r.report, "              No output file is touched but the report and messages."))
                << joined(r.report);
            EXPECT_FALSE(r.messages.empty());
        }
    }
}

// The runs that read each input of each stage, its extra inputs and the
// extracts of a QA-only run among them: the files that skyvan opens for
// reading are opened without write access. The kernel tells each close of
// a watched file, and whether it had been opened for writing.
TEST_F(RunFilesTest, EveryInputIsOpenedForReadingOnly)
{
    struct Row {
        const char* what;
        int stage;
        Lines inputs;
        std::string (*runstream)(const Names&);
    };
    const Row rows[] = {
        {"stage 1", 0, {"UA DATA", "SF DATA", "OS DATA"}, stage1},
        {"a QA-only stage 1", 0, {"UA EXTRACT", "SF EXTRACT"}, qa_only},
        {"stage 2", 1, {"UA QAOUT", "SF QAOUT", "OS QAOUT", "ASOS1MIN"}, stage2},
        {"stage 3", 2, {"METPREP DATA"}, stage3},
        {"stage 3 with LUCHAR", 2, {"METPREP DATA", "LUCHAR"}, stage3_luchar},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        const Stage& st = STAGES[row.stage];
        Names n = st.names;
        for (const auto& [role, name] : st.extra) {
            if (std::find(row.inputs.begin(), row.inputs.end(), role) != row.inputs.end()) n[role] = name;
        }
        // One-minute winds of the surface station that the merge can read.
        write_file(dir / "asos1.dat", "MINUTEAVG Version 15272 WBAN: 99901 Call ID: KXYZ\n2016 7 1 1 2.5 270.0\n");
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        std::map<int, std::string> roles;  // watch descriptor -> role
        for (const std::string& in : row.inputs) {
            const int wd = ::inotify_add_watch(watch, (dir / n.at(in)).c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
            ASSERT_GE(wd, 0) << in;
            roles[wd] = in;
        }
        const SkyvanRun r = run_skyvan(dir, row.runstream(n));
        EXPECT_EQ(r.status, 0) << joined(r.messages);
        std::map<std::string, std::uint32_t> closes;  // role -> the kinds of close seen
        alignas(inotify_event) char buf[4096];
        for (ssize_t len; (len = ::read(watch, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + len;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (roles.contains(e->wd)) closes[roles[e->wd]] |= e->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
                p += sizeof(inotify_event) + e->len;
            }
        }
        ::close(watch);
        for (const std::string& in : row.inputs) {
            EXPECT_EQ(closes[in], std::uint32_t{IN_CLOSE_NOWRITE}) << in << ": opened for writing, or never opened";
        }
    }
}

// A pipe named as each input of each stage, with nobody writing to it and
// with a writer that has sent a line: the run refuses it at setup with the
// open message of the input's pathway naming it, fails (within the
// child's time limit of a second: it neither waits for a writer nor
// reads), and the pipe is left as it was, the writer's line unread.
TEST_F(RunFilesTest, APipeAsAnInputIsRefusedAtSetup)
{
    struct Row {
        int stage;
        std::string (*runstream)(const Names&);
        Lines inputs;
    };
    const Row rows[] = {
        {0, stage1, {"UA DATA", "SF DATA", "OS DATA"}},
        {0, qa_only, {"UA EXTRACT", "SF EXTRACT"}},
        {1, stage2, {"UA QAOUT", "SF QAOUT", "OS QAOUT", "ASOS1MIN"}},
        {2, stage3, {"METPREP DATA"}},
        {2, stage3_luchar, {"LUCHAR"}},
    };
    const std::string line = "16070101\n";
    for (const Row& row : rows) {
        const Stage& st = STAGES[row.stage];
        for (const std::string& in : row.inputs) {
            for (const bool writer : {false, true}) {
                SCOPED_TRACE(std::string(st.name) + ": " + in + " a pipe" + (writer ? " with a writer" : ""));
                TearDown();
                SetUp();
                Names n = st.names;
                n[in] = "pipe";
                ASSERT_TRUE(test_files::make_fifo(dir / "pipe"));
                // Read and write: the open waits for no reader.
                const int fd = writer ? ::open((dir / "pipe").c_str(), O_RDWR | O_NONBLOCK) : -1;
                if (writer) {
                    ASSERT_GE(fd, 0);
                    ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
                }
                const int status = run_child(row.runstream(n), [] { ::alarm(1); });
                EXPECT_EQ(status, 1) << "(" << ChildRun::KILLED + SIGALRM << ": still running after a second)\n" << screen;
                const Lines all = child_lines();
                EXPECT_FALSE(holding(all, message_columns(pathway_of(in), "E08", "FLOPEN") + " ERROR OPENING FILE: pipe").empty())
                    << joined(all);
                EXPECT_FALSE(holding(all, "Setup Finished UN-successfully").empty()) << joined(all);
                EXPECT_EQ(fs::status(dir / "pipe").type(), fs::file_type::fifo);
                if (writer) {
                    char got[64] = {};
                    EXPECT_EQ(::read(fd, got, sizeof got), static_cast<ssize_t>(line.size()));
                    EXPECT_EQ(std::string(got), line);
                    ::close(fd);
                }
            }
        }
    }
}

// Onsite hours of the first days of 2016, each "wind temperature".
std::string onsite_days(int days, const char* values)
{
    static constexpr int LENGTH[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string text;
    for (int m = 1, d = 1, n = 0; n < days; ++n) {
        for (int h = 1; h <= 24; ++h) {
            char date[16];
            std::snprintf(date, sizeof date, "16%02d%02d%02d", m % 100, d % 100, h % 100);
            text += std::string(date) + values + "\n";
        }
        if (++d > LENGTH[m - 1]) {
            d = 1;
            ++m;
        }
    }
    return text;
}

// SIGTERM in the middle of a run (here while it waits to write its
// screen lines of the onsite QA to a pipe of a page that nobody reads):
// the runstream copies and every scratch file are removed and the exit
// status is 128 + 15.
TEST_F(RunFilesTest, SigtermInTheMiddleOfARunLeavesNoTemporaryFile)
{
    // A line on the screen for each of 200 days: far more than a page.
    write_file(dir / "os.dat", onsite_days(200, "   2.0  21.5"));
    bool waiting = false;
    const int status = run_child(
        stage1(STAGES[0].names), [] { ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 4096); },
        [&](pid_t pid) {
            // The screen is read only once this returns.
            const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
            for (int i = 0; i < 2000; ++i) {
                std::ifstream in(syscall);
                std::string call;
                in >> call;
                waiting = call == "1" && fs::exists(dir / "DEV70.TMP") && fs::exists(dir / "DEV75.TMP");
                if (waiting) break;  // blocked in write, its copies made
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::kill(pid, SIGTERM);
        });
    EXPECT_TRUE(waiting);
    EXPECT_EQ(status, 128 + SIGTERM);  // an exit of its own, not death by the signal
    EXPECT_FALSE(fs::exists(dir / "DEV70.TMP"));
    EXPECT_FALSE(fs::exists(dir / "DEV75.TMP"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".TMP"), std::string::npos) << e.path();
}

// The example's first stage under a file-size limit with SIGXFSZ at its
// default action (a shell's ulimit -f): the write past the limit is
// refused, not fatal. The run fails its own way, names the file it could
// not write, exits non-zero (not 128 + SIGXFSZ) and leaves no runstream
// copy.
TEST_F(RunFilesTest, AFileSizeLimitFailsTheStageInsteadOfEndingIt)
{
    for (const char* f : {"skyvan_extract.inp", "example.fsl", "example.ish"})
        fs::copy_file(fs::path(EXAMPLE_DIR) / f, dir / f, fs::copy_options::overwrite_existing);
    const auto run = [this](rlim_t limit) {
        return test_files::run_program({.folder = dir, .file_size = limit}, SKYVAN_EXE, {"skyvan_extract.inp"});
    };
    ASSERT_EQ(run(RLIM_INFINITY).status, 0);
    const auto r = run(4096);  // below the extracted surface file
    EXPECT_TRUE(r.exited()) << r.status;
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 128 + SIGXFSZ);
    Lines told = split_lines(r.screen);
    for (const std::string& l : read_lines(dir / "skyvan_extract.msg")) told.push_back(l);
    // The write refused is named: the file it names is the one that
    // reached the limit.
    std::string named;
    for (const std::string& l : told) {
        const auto at = l.find(" ERROR WRITING FILE: ");
        if (at != std::string::npos && named.empty()) named = std::string(common::trimr(l.substr(at + 21)));
    }
    ASSERT_FALSE(named.empty()) << r.screen;
    ASSERT_TRUE(fs::exists(dir / named)) << named;
    EXPECT_EQ(fs::file_size(dir / named), 4096u) << named;
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".TMP"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace skyvan_test
