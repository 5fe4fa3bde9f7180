// Whole runs of skyvan and the files they name: no output ever destroys an
// input or a previous run's file, a refused write fails the run, and a
// stop from outside leaves nothing behind.
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <thread>
#ifdef SUITE_SANITIZE
#include <sanitizer/common_interface_defs.h>
#endif

#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using Lines = std::vector<std::string>;
using Names = std::map<std::string, std::string>;  // role -> file name

std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

std::string job(const Names& n)
{
    return "JOB\n   REPORT " + n.at("REPORT") + "\n   MESSAGES " + n.at("MESSAGES") + "\n";
}

std::string stage1(const Names& n)
{
    return job(n) + "UPPERAIR\n   DATA " + n.at("UA DATA") + " FSL\n   EXTRACT " + n.at("UA EXTRACT") +
           "\n   QAOUT " + n.at("UA QAOUT") +
           "\n   XDATES 2016/7/1 TO 2016/7/3\n   LOCATION 99902 39.50N 96.25W 6\n"
           "SURFACE\n   DATA " + n.at("SF DATA") + " ISHD\n   EXTRACT " + n.at("SF EXTRACT") +
           "\n   QAOUT " + n.at("SF QAOUT") +
           "\n   XDATES 2016/7/1 TO 2016/7/4\n   LOCATION 99901 39.50N 96.25W 6 400\n"
           "ONSITE\n   DATA " + n.at("OS DATA") + "\n   QAOUT " + n.at("OS QAOUT") +
           "\n   LOCATION 12345 39.50N 96.25W 6\n   READ 1 OSYR OSMO OSDY OSHR WS01 TT01\n"
           "   FORMAT 1 (4I2,2F6.1)\n   OSHEIGHTS 10\n   THRESHOLD 0.5\n";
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
     {"REPORT", "MESSAGES", "UA EXTRACT", "UA QAOUT", "SF EXTRACT", "SF QAOUT", "OS QAOUT"},
     with_job({{"UA DATA", "example.fsl"}, {"SF DATA", "example.ish"}, {"OS DATA", "os.dat"},
               {"UA EXTRACT", "upperair.ext"}, {"UA QAOUT", "upperair.qa"}, {"SF EXTRACT", "surface.ext"},
               {"SF QAOUT", "surface.qa"}, {"OS QAOUT", "os.qa"}}),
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

// The inputs of every stage, made once by the example's own runs.
fs::path suite_dir;

class RunFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        suite_dir = fs::temp_directory_path() / ("skyvan_test_" + std::to_string(::getpid()) + "_RunFilesInputs");
        fs::remove_all(suite_dir);
        fs::create_directories(suite_dir);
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
    static void TearDownTestSuite() { fs::remove_all(suite_dir); }

    void SetUp() override
    {
        dir = test_files::scratch_dir("skyvan");
        // The inputs, and the stage files of an earlier run; not its report.
        for (const auto& e : fs::directory_iterator(suite_dir)) {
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

    // What run_child returns besides skyvan's own exit status (0, 1, 2 or
    // 128 + a signal it caught): every one of them fails a test that wants
    // 0 < status < 128.
    static constexpr int KILLED = 1000;          // + the signal that ended the child
    static constexpr int OUT_OF_MEMORY = 2000;   // a bad_alloc, or resident memory past the budget
    static constexpr int EXCEPTION = 2001;       // any other exception out of main_program
    static constexpr int SANITIZER_DIED = 2002;  // a sanitizer's report (ASan's out of memory too)
    static constexpr int NOT_STARTED = 2003;     // its folder or its limit could not be set
    // What the child may take beyond the test program it is forked from; a
    // run of the example takes a few megabytes, under ASan too.
    static constexpr std::size_t MEMORY_BUDGET = std::size_t{1} << 30;

    // The memory of process pid (0: this one), in bytes: its address space
    // and its resident set.
    static std::size_t address_space(pid_t pid = 0) { return statm(pid, 0); }
    static std::size_t resident(pid_t pid = 0) { return statm(pid, 1); }
    static std::size_t statm(pid_t pid, int field)
    {
        std::ifstream in(pid == 0 ? std::string("/proc/self/statm") : "/proc/" + std::to_string(pid) + "/statm");
        std::size_t pages[2] = {0, 0};
        in >> pages[0] >> pages[1];
        return pages[field] * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    }

    // Runs skyvan on runstream in dir in a child process, its temporary
    // folder dir/tmp, after limit() (a resource limit of the child's own);
    // a run that does not end within 60 s is killed. The child may grow by
    // MEMORY_BUDGET: its address space is limited to that much more than it
    // starts with (ASan reserves terabytes at start, so the limit counts from
    // there), and since ASan serves small blocks from space reserved at
    // start, which that limit never sees, its resident memory is watched as
    // well and the child killed past the budget. The exit status, or one of
    // the statuses above; the screen into screen. started, when given, is
    // called with the child's id once it runs.
    int run_child(const std::string& runstream, const std::function<void()>& limit = {},
                  const std::function<void(pid_t)>& started = {})
    {
        write_file(dir / "run.inp", runstream);
        fs::create_directories(dir / "tmp");
        int out[2];
        if (::pipe(out) != 0) return -1;
        std::fflush(nullptr);
        const std::size_t resident_at_start = resident();
        // The child's exit statuses for the cases above.
        enum : int { NOT_STARTED_EXIT = 120, OOM_EXIT = 121, EXCEPTION_EXIT = 122, SANITIZER_EXIT = 123 };
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            if (::dup2(out[1], STDOUT_FILENO) < 0 || ::chdir(dir.c_str()) != 0) ::_exit(NOT_STARTED_EXIT);
            ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
            ::alarm(60);
#ifdef SUITE_SANITIZE
            // A sanitizer ends the process with exit status 1 by default,
            // which would pass for a failed run of skyvan's own.
            __sanitizer_set_death_callback(+[] { ::_exit(SANITIZER_EXIT); });
#endif
            const rlim_t space = address_space() + MEMORY_BUDGET;
            const struct rlimit space_limit {space, space};
            if (::setrlimit(RLIMIT_AS, &space_limit) != 0) ::_exit(NOT_STARTED_EXIT);
            if (limit) limit();
            // Whatever happens, the child never returns into the test program.
            int status = 125;
            try {
                auto s = std::make_unique<skyvan::State>();
                status = skyvan::main_program(*s, platform::CommandLine(std::vector<std::string>{"run.inp"}));
                s->io.units.close_all();
            } catch (const std::bad_alloc&) {
                status = OOM_EXIT;
            } catch (...) {
                status = EXCEPTION_EXIT;
            }
            std::fflush(stdout);
            ::_exit(status);
        }
        ::close(out[1]);
        if (started) started(pid);
        screen.clear();
        bool too_big = false;
        char buf[4096];
        for (pollfd p{out[0], POLLIN, 0};;) {
            if (!too_big && resident(pid) > resident_at_start + MEMORY_BUDGET) {
                too_big = true;
                ::kill(pid, SIGKILL);
            }
            if (::poll(&p, 1, 50) <= 0) continue;  // nothing yet, or a signal
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            screen.append(buf, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        int ws = 0;
        ::waitpid(pid, &ws, 0);
        if (too_big) return OUT_OF_MEMORY;
        if (!WIFEXITED(ws)) return KILLED + WTERMSIG(ws);
        switch (WEXITSTATUS(ws)) {
        case OOM_EXIT: return OUT_OF_MEMORY;
        case EXCEPTION_EXIT: return EXCEPTION;
        case SANITIZER_EXIT: return SANITIZER_DIED;
        case NOT_STARTED_EXIT: return NOT_STARTED;
        default: return WEXITSTATUS(ws);
        }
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

// Each spelling of a file: the same name, the ./ form, an absolute path, a
// symbolic link and a hard link made beside it.
struct Spelling {
    const char* what;
    std::string (*make)(const fs::path& dir, const std::string& name);
};
const Spelling SPELLINGS[] = {
    {"same name", [](const fs::path&, const std::string& n) { return n; }},
    {"./ form", [](const fs::path&, const std::string& n) { return "./" + n; }},
    {"absolute path", [](const fs::path& d, const std::string& n) { return (d / n).string(); }},
    {"symbolic link",
     [](const fs::path& d, const std::string& n) {
         fs::create_symlink(n, d / ("sym_" + n));
         return "sym_" + n;
     }},
    {"hard link",
     [](const fs::path& d, const std::string& n) {
         fs::create_hard_link(d / n, d / ("hard_" + n));
         return "hard_" + n;
     }},
};

// Every output of every stage named as every input of that stage, under
// every spelling: the input keeps its bytes, the run fails, and a message
// names both files. Outputs named as one another are refused as well.
TEST_F(RunFilesTest, NoOutputIsEverAnInputOrAnotherOutput)
{
    for (const Stage& st : STAGES) {
        for (const std::string& out : st.outputs) {
            Lines others = st.inputs;
            if (out != "REPORT") others.push_back("REPORT");  // one pair of outputs of each stage
            for (const std::string& in : others) {
                for (const Spelling& sp : SPELLINGS) {
                    SCOPED_TRACE(std::string(st.name) + ": " + out + " named as " + in + ", " + sp.what);
                    TearDown();
                    SetUp();
                    Names n = st.names;
                    n.insert(st.extra.begin(), st.extra.end());
                    const std::string target = n.at(in);
                    const bool input = in != "REPORT";
                    // An output of the other role's name must exist to be compared with.
                    if (!input) write_file(dir / target, "the previous run's report\n");
                    const std::string before = bytes_of(dir / target);
                    n[out] = sp.make(dir, target);
                    const SkyvanRun r = run_skyvan(dir, st.runstream(n));
                    EXPECT_NE(r.status, 0);
                    if (input) {
                        EXPECT_EQ(bytes_of(dir / target), in == "RUNSTREAM" ? st.runstream(n) : before);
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
    const std::string ish = bytes_of(dir / "example.ish"), fsl = bytes_of(dir / "example.fsl");
    const SkyvanRun r = run_skyvan(dir, stage1(n));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(bytes_of(dir / "example.ish"), ish);
    EXPECT_EQ(bytes_of(dir / "example.fsl"), fsl);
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
            if (!test_files::make_device(dir / "full"))
                GTEST_SKIP() << "device nodes cannot be made here (mknod refused)";
            Names n = st.names;
            n[out] = "full";
            const int status = run_child(st.runstream(n));
            EXPECT_GT(status, 0);
            EXPECT_LT(status, 128) << "killed or aborted";
            const Lines all = child_lines();
            EXPECT_TRUE(holding(all, "Processing Finished Successfully").empty()) << screen;
            const bool read_back = out != "REPORT" && out != "OUTPUT" && out != "PROFILE";
            const std::string told = read_back ? " ERROR OPENING FILE: full" : " ERROR WRITING FILE: full";
            EXPECT_FALSE(holding(all, told).empty()) << screen;
            EXPECT_TRUE(test_files::is_device(dir / "full"));
        }
    }
}

// Each stage under a file-size limit (SIGXFSZ ignored, as under a shell's
// ulimit -f): the files cut short fail the run.
TEST_F(RunFilesTest, AFileSizeLimitFailsTheRun)
{
    for (const Stage& st : STAGES) {
        SCOPED_TRACE(st.name);
        TearDown();
        SetUp();
        const int status = run_child(st.runstream(st.names), [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit lim {4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        });
        EXPECT_GT(status, 0);
        EXPECT_LT(status, 128) << "killed or aborted";
        const Lines all = child_lines();
        EXPECT_TRUE(holding(all, "Processing Finished Successfully").empty()) << screen;
        EXPECT_FALSE(holding(all, " ERROR WRITING FILE: ").empty()) << screen;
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
            before[name] = bytes_of(dir / name);
        }
        ASSERT_FALSE(before.empty());
        const SkyvanRun r = run_skyvan(dir, c.refused(c.stage.runstream(c.stage.names)));
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(holding(r.report, "Setup Finished UN-successfully").empty());
        for (const auto& [name, bytes] : before) EXPECT_EQ(bytes_of(dir / name), bytes) << name;
    }
}

// SIGTERM in the middle of a run (here while it waits for the onsite
// observations from a pipe): the runstream copies and every scratch file
// are removed and the exit status is 128 + 15.
TEST_F(RunFilesTest, SigtermInTheMiddleOfARunLeavesNoTemporaryFile)
{
    fs::remove(dir / "os.dat");
    ASSERT_EQ(::mkfifo((dir / "os.dat").c_str(), 0600), 0);
    int writer = -1;
    bool waiting = false;
    const int status = run_child(stage1(STAGES[0].names), {}, [&](pid_t pid) {
        // The child opens the pipe for reading during setup; then it reads
        // the observations only when it comes to the onsite data, and waits.
        writer = ::open((dir / "os.dat").c_str(), O_WRONLY);
        const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
        for (int i = 0; i < 2000; ++i) {
            std::ifstream in(syscall);
            std::string call;
            in >> call;
            waiting = call == "0" && fs::exists(dir / "DEV70.TMP") && fs::exists(dir / "DEV75.TMP");
            if (waiting) break;  // blocked in read, its copies made
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGTERM);
    });
    if (writer >= 0) ::close(writer);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(status, 128 + SIGTERM);  // an exit of its own, not death by the signal
    EXPECT_FALSE(fs::exists(dir / "DEV70.TMP"));
    EXPECT_FALSE(fs::exists(dir / "DEV75.TMP"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".TMP"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace skyvan_test
