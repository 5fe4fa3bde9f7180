#include "platform/cleanup.hpp"
#include "platform/io.hpp"
#include "platform/runfiles.hpp"
#include "platform/units.hpp"
#include "tests/common/child.hpp"
#include "tests/common/files.hpp"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test_files::scratch_dir("platform"); }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static OpenSpec out(const std::string& file)
    {
        OpenSpec s;
        s.file = file;
        s.status = FileStatus::replace;
        s.action = Action::write;
        return s;
    }
    // Runs body in a child process in the test's folder
    // (tests/common/child.hpp) and returns its exit status (or 1000 + the
    // signal that ended it, which no exit status can be).
    int in_child(const std::function<int()>& body) const { return test_files::run_child({.folder = dir_}, body).status; }

    fs::path dir_;
    Io io;
};

TEST_F(RunFilesTest, HeldOutputKeepsItsBytesUntilReleasedThenHoldsWhatWasWritten)
{
    const std::string f = path("report.out");
    test_files::write_file(f, "last run\n");
    ASSERT_EQ(io.files.hold(20, out(f), "REPORT"), Status::ok);
    EXPECT_TRUE(io.units.is_held(20));
    ASSERT_EQ(io.units.write_line(20, "setup line"), Status::ok);
    ASSERT_EQ(io.units.flush(20), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "last run\n");  // nothing reaches the file while held

    ASSERT_EQ(io.files.release(), Status::ok);
    EXPECT_FALSE(io.units.is_held(20));
    EXPECT_EQ(test_files::read_bytes(f), "setup line\n");
    ASSERT_EQ(io.units.write_line(20, "after setup"), Status::ok);
    ASSERT_EQ(io.units.rewind(20), Status::ok);
    std::string rec;
    ASSERT_EQ(io.units.read_line(20, rec), Status::bad_request);  // write-only unit
    ASSERT_EQ(io.units.close(20), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "setup line\nafter setup\n");
}

TEST_F(RunFilesTest, DiscardLeavesEveryFileAsItWasAndRemovesOnlyWhatTheHoldMade)
{
    const std::string kept = path("kept.out"), made = path("made.out");
    test_files::write_file(kept, "previous run\n");
    ASSERT_EQ(io.files.hold(20, out(kept), "OUTPUT"), Status::ok);
    ASSERT_EQ(io.files.hold(21, out(made), "PROFILE"), Status::ok);
    EXPECT_TRUE(fs::exists(made));  // created held, so later names are checked against it
    ASSERT_EQ(io.units.write_line(20, "never seen"), Status::ok);
    ASSERT_EQ(io.units.write_line(21, "never seen"), Status::ok);
    io.files.discard();
    EXPECT_FALSE(io.units.is_open(20));
    EXPECT_FALSE(io.units.is_open(21));
    EXPECT_EQ(test_files::read_bytes(kept), "previous run\n");
    EXPECT_FALSE(fs::exists(made));

    // A held unit closed at the end of a run that never released it.
    ASSERT_EQ(io.files.hold(22, out(kept), "OUTPUT"), Status::ok);
    ASSERT_EQ(io.units.write_line(22, "never seen"), Status::ok);
    io.units.close_all();
    EXPECT_EQ(test_files::read_bytes(kept), "previous run\n");
}

// An output let go unwritten keeps its bytes (one the hold made is gone)
// while release() empties the others; the kept file is an input from then
// on, so a later output of its name is refused, and a unit that is not
// held is left alone.
TEST_F(RunFilesTest, AnOutputLetGoIsLeftAsItWasAndStaysAFileOfTheRun)
{
    const std::string kept = path("qa.out"), made = path("new.out"), written = path("report.out"),
                      read = path("data.in");
    test_files::write_file(kept, "previous run\n");
    test_files::write_file(written, "previous report\n");
    test_files::write_file(read, "data\n");
    ASSERT_EQ(io.files.hold(20, out(kept), "QAOUT"), Status::ok);
    ASSERT_EQ(io.files.hold(21, out(made), "EXTRACT"), Status::ok);
    ASSERT_EQ(io.files.hold(22, out(written), "REPORT"), Status::ok);
    OpenSpec in;
    in.file = read;
    in.status = FileStatus::old_file;
    in.action = Action::read;
    ASSERT_EQ(io.units.open(23, in), Status::ok);
    io.files.add_input(read, "DATA", 23);
    for (int unit : {20, 21, 22}) ASSERT_EQ(io.units.write_line(unit, "header"), Status::ok);

    for (int unit : {20, 21, 23}) io.files.leave_unit(unit);
    EXPECT_FALSE(io.units.is_open(20));
    EXPECT_FALSE(io.units.is_open(21));
    EXPECT_TRUE(io.units.is_open(23));
    ASSERT_EQ(io.files.release(), Status::ok);
    ASSERT_EQ(io.units.close(22), Status::ok);
    EXPECT_EQ(test_files::read_bytes(kept), "previous run\n");
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(test_files::read_bytes(written), "header\n");
    EXPECT_FALSE(io.files.check());

    for (const std::string& name : {kept, read}) {
        SCOPED_TRACE(name);
        RunFiles::Entry other;
        EXPECT_EQ(io.files.hold(30, out(name), "OUTPUT", RunFiles::Role::result, &other), Status::already_open);
        EXPECT_EQ(other.state, RunFiles::State::input);
    }
    EXPECT_EQ(test_files::read_bytes(kept), "previous run\n");
}

// Each entry has one state, which only the verbs change; its id stays
// valid through every verb, and a dropped entry is passed over by every
// look-up and check.
TEST_F(RunFilesTest, EachEntryHasOneStateAndItsIdOutlivesEveryVerb)
{
    using S = RunFiles::State;
    const std::string data = path("data.in"), report = path("report.out"), extra = path("extra.out");
    test_files::write_file(data, "data\n");
    test_files::write_file(report, "previous report\n");
    const int in = io.files.add_input(data, "DATA", 23);
    EXPECT_EQ(io.files.add_input(data + "  ", "DATA"), in);  // named again: nothing new
    EXPECT_EQ(io.files.add_input("  ", "DATA"), -1);
    const int msg = io.files.add_output(path("run.msg"), "MESSAGES", 24);
    ASSERT_EQ(io.files.hold(20, out(report), "REPORT", RunFiles::Role::report), Status::ok);
    ASSERT_EQ(io.files.hold(21, out(extra), "EXTRA"), Status::ok);
    const auto state = [this](int id) { return io.files.entry(id)->state; };
    const int rep = io.files.on_unit(20)->id, ext = io.files.on_unit(21)->id;
    EXPECT_EQ(state(in), S::input);
    EXPECT_EQ(state(msg), S::written);
    EXPECT_EQ(state(rep), S::held);
    EXPECT_EQ(io.files.entries().size(), 4u);

    // A clash's output dropped: its file as it was, and the next check
    // finds nothing.
    const int twin = io.files.add_input("./report.out", "INCLUDED");
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    const RunFiles::Clash k = io.files.check();
    ASSERT_TRUE(k);
    EXPECT_EQ(k.output.id, rep);
    EXPECT_EQ(k.other.id, twin);
    io.files.drop(k.output.id);
    fs::current_path(cwd);
    EXPECT_EQ(state(rep), S::dropped);
    EXPECT_FALSE(io.units.is_open(20));
    EXPECT_FALSE(io.files.check());
    EXPECT_EQ(test_files::read_bytes(report), "previous report\n");
    EXPECT_FALSE(io.files.on_unit(20));
    // Dropped, the file is no longer the run's: another output may take it.
    EXPECT_FALSE(io.files.same_as(report, [](const RunFiles::Entry& e) { return e.label == "REPORT"; }));

    ASSERT_EQ(io.files.release_unit(21), Status::ok);
    EXPECT_EQ(state(ext), S::written);
    EXPECT_TRUE(io.units.is_open(21));
    io.files.drop_unit(23);
    EXPECT_EQ(state(in), S::dropped);
    io.files.drop(msg);  // a written output stays open
    EXPECT_EQ(state(msg), S::dropped);
    EXPECT_EQ(io.files.entry(rep)->name, report);
    EXPECT_FALSE(io.files.entry(99));
}

// The end of setup by role: release_reports() writes only the files that
// tell about the run, and every other output keeps its bytes (one that
// the hold made is gone when the run ends); release() empties results and
// reports, lets an as_is output go as it stands, and leaves a writer's
// file held until its writer begins.
TEST_F(RunFilesTest, TheEndOfSetupReleasesEachHeldOutputByItsRole)
{
    using R = RunFiles::Role;
    const struct {
        const char* name;
        R role;
    } outputs[] = {{"report", R::report}, {"result", R::result}, {"events", R::writer}, {"save", R::as_is}};
    const auto hold_all = [&](Io& run) {
        int unit = 20;
        for (const auto& o : outputs) {
            test_files::write_file(path(std::string(o.name) + ".old"), "previous run\n");
            for (const char* kind : {".old", ".new"}) {
                OpenSpec spec = out(path(o.name + std::string(kind)));
                if (o.role == R::as_is) spec.form = Form::unformatted;
                ASSERT_EQ(run.files.hold(unit, spec, o.name, o.role), Status::ok);
                if (o.role != R::as_is) {
                    ASSERT_EQ(run.units.write_line(unit, "setup line"), Status::ok);
                }
                ++unit;
            }
        }
    };
    {
        SCOPED_TRACE("check only");
        Io run;
        hold_all(run);
        ASSERT_EQ(run.files.release_reports(), Status::ok);
        EXPECT_EQ(test_files::read_bytes(path("report.old")), "setup line\n");
        EXPECT_EQ(test_files::read_bytes(path("report.new")), "setup line\n");
        for (const char* name : {"result", "events", "save"}) {
            EXPECT_EQ(test_files::read_bytes(path(name + std::string(".old"))), "previous run\n") << name;
            EXPECT_TRUE(fs::exists(path(name + std::string(".new")))) << name;  // held, so checked
        }
        run.units.close_all();
        for (const char* name : {"result", "events", "save"}) {
            EXPECT_EQ(test_files::read_bytes(path(name + std::string(".old"))), "previous run\n") << name;
            EXPECT_FALSE(fs::exists(path(name + std::string(".new")))) << name;
        }
    }
    for (const char* kind : {".old", ".new"}) {
        for (const auto& o : outputs) fs::remove(path(o.name + std::string(kind)));
    }
    {
        SCOPED_TRACE("a run");
        Io run;
        hold_all(run);
        const int before = cleanup_count();
        ASSERT_EQ(run.files.release(), Status::ok);
        for (const char* name : {"report", "result"}) {
            EXPECT_EQ(test_files::read_bytes(path(name + std::string(".old"))), "setup line\n") << name;
            EXPECT_EQ(test_files::read_bytes(path(name + std::string(".new"))), "setup line\n") << name;
        }
        // The save files: off their units, as they stood, and no longer
        // removed by a stop.
        EXPECT_FALSE(run.units.is_open(26));
        EXPECT_FALSE(run.units.is_open(27));
        EXPECT_EQ(run.files.on_unit(26), std::nullopt);
        EXPECT_EQ(test_files::read_bytes(path("save.old")), "previous run\n");
        EXPECT_EQ(test_files::read_bytes(path("save.new")), "");
        EXPECT_EQ(cleanup_count(), before - 3);  // report, result and save made by the hold
        // The event files wait for their writer.
        EXPECT_TRUE(run.units.is_held(24));
        EXPECT_EQ(test_files::read_bytes(path("events.old")), "previous run\n");
        ASSERT_EQ(run.files.release_unit(24), Status::ok);
        EXPECT_EQ(test_files::read_bytes(path("events.old")), "setup line\n");
        run.units.close_all();
        EXPECT_FALSE(fs::exists(path("events.new")));  // its writer never began
        EXPECT_TRUE(fs::exists(path("save.new")));
    }
    EXPECT_EQ(io.units.close_as_is(20), Status::bad_request);  // nothing held there
}

// Every spelling of an input, as an output: refused at the hold (nothing
// touched, nothing made), and found by check() when the input is named
// after the output.
TEST_F(RunFilesTest, AnOutputThatIsAnInputUnderAnyNameIsAClash)
{
    const std::string input = path("data.ish");
    const std::string bytes = "archive bytes\n";
    test_files::write_file(input, bytes);
    fs::create_symlink(input, path("link.ish"));
    fs::create_hard_link(input, path("hard.ish"));
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {{"same name", "data.ish"},
                          {"./ form", "./data.ish"},
                          {"absolute path", input},
                          {"folder detour", "../" + dir_.filename().string() + "/data.ish"},
                          {"symbolic link", "link.ish"},
                          {"hard link", "hard.ish"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Io run;
            run.files.add_input("data.ish", "SURFACE DATA");
            RunFiles::Entry clash;
            EXPECT_EQ(run.files.hold(20, out(c.name), "REPORT", RunFiles::Role::report, &clash),
                      Status::already_open);
            EXPECT_EQ(clash.label, "SURFACE DATA");
            EXPECT_FALSE(run.units.is_open(20));
        }
        {
            // Output first, input later: the check at the end of setup.
            Io run;
            ASSERT_EQ(run.files.hold(20, out(c.name), "REPORT"), Status::ok);
            run.files.add_input("data.ish", "SURFACE DATA");
            const RunFiles::Clash k = run.files.check();
            ASSERT_TRUE(k);
            EXPECT_EQ(k.output.label, "REPORT");
            EXPECT_EQ(k.other.label, "SURFACE DATA");
            run.files.discard();
        }
        EXPECT_EQ(test_files::read_bytes(input), bytes);
    }
    fs::current_path(cwd);
    EXPECT_EQ(fs::hard_link_count(input), 2u);
}

TEST_F(RunFilesTest, SameFileByDeviceAndInodeAndALookUpAmongChosenEntries)
{
    const std::string file = path("met.sfc");
    test_files::write_file(file, "surface data\n");
    test_files::write_file(path("other.sfc"), "other data\n");
    fs::create_symlink(file, path("link.sfc"));
    fs::create_hard_link(file, path("hard.sfc"));
    fs::create_symlink(path("gone.sfc"), path("dangling.sfc"));
    struct Case {
        const char* what;
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"same name, trailing blanks", file, file + "   ", true},
        {"./ form", file, (dir_ / "." / "met.sfc").string(), true},
        {"symbolic link", path("link.sfc"), file, true},
        {"hard link", path("hard.sfc"), file, true},
        {"another file", path("other.sfc"), file, false},
        {"a name of no file, twice", path("gone.sfc"), path("gone.sfc"), false},
        {"a dangling link", path("dangling.sfc"), path("gone.sfc"), false},
        {"a blank name", "", file, false},
    };
    for (const Case& c : cases) EXPECT_EQ(same_file(c.a, c.b), c.same) << c.what;

    // A look-up among the entries chosen: those of one label passed over.
    io.files.add_input(file, "SURFFILE");
    io.files.add_output(path("hard.sfc"), "SAVEFILE", 30);
    const auto not_label = [](const char* label) {
        return [label](const RunFiles::Entry& e) { return e.label != label; };
    };
    std::optional<RunFiles::Entry> e = io.files.same_as(path("link.sfc"), not_label("SURFFILE"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->label, "SAVEFILE");
    EXPECT_EQ(e->unit, 30);
    e = io.files.same_as(path("link.sfc"), not_label("SAVEFILE"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->label, "SURFFILE");
    EXPECT_FALSE(io.files.same_as(path("other.sfc"), not_label("none")));
    // A name of no file is only an output of that very name.
    io.files.add_output(path("new.out"), "POSTFILE");
    EXPECT_TRUE(io.files.same_as(path("new.out"), not_label("none")));
    EXPECT_FALSE(io.files.same_as(path("new.out"), not_label("POSTFILE")));
}

TEST_F(RunFilesTest, TwoOutputsOfOneFileAndANewNameMadeByAnotherOutput)
{
    // Two outputs of one name: the second is refused before it is opened.
    ASSERT_EQ(io.files.hold(20, out(path("a.out")), "EXTRACT"), Status::ok);
    RunFiles::Entry clash;
    EXPECT_EQ(io.files.hold(21, out(path("a.out")), "QAOUT", RunFiles::Role::result, &clash),
              Status::already_open);
    EXPECT_EQ(clash.label, "EXTRACT");

    // An output not on a unit, named after a held one of the same file.
    io.files.add_output(path("./a.out"), "SAVEFILE");
    const RunFiles::Clash k = io.files.check();
    ASSERT_TRUE(k);
    EXPECT_EQ(k.output.label, "EXTRACT");
    EXPECT_EQ(k.other.label, "SAVEFILE");

    // Different files: no clash; a blank name records nothing.
    Io other;
    ASSERT_EQ(other.files.hold(20, out(path("b.out")), "EXTRACT"), Status::ok);
    other.files.add_input(path("c.dat"), "DATA");  // missing input: no clash with outputs
    other.files.add_input("   ", "DATA");
    EXPECT_FALSE(other.files.check());
    EXPECT_EQ(other.files.entries().size(), 2u);
}

TEST_F(RunFilesTest, ReadBackOutputsRefuseWhatIsNotARegularFile)
{
    ASSERT_TRUE(test_files::make_fifo(path("pipe")));
    OpenSpec spec = out(path("pipe"));
    spec.action = Action::readwrite;
    spec.regular_only = true;
    EXPECT_EQ(io.files.hold(20, spec, "MESSAGES"), Status::bad_request);
    EXPECT_FALSE(io.units.is_open(20));
    // A folder is never an output.
    EXPECT_EQ(io.files.hold(21, out(dir_.string()), "REPORT"), Status::io_error);
    // Nothing else is recorded by a failed hold.
    EXPECT_TRUE(io.files.entries().empty());

    const std::string dev = path("full");
    const bool device = test_files::make_device(dev);
    if (!device) {
        GTEST_LOG_(INFO) << "device nodes cannot be made here: device rows skipped";
    } else {
        OpenSpec d = out(dev);
        d.regular_only = true;
        EXPECT_EQ(io.files.hold(22, d, "MESSAGES"), Status::bad_request);
    }
    struct Case {
        const char* what;
        std::string name;
        bool ok, needs_device;
    };
    test_files::write_file(path("plain"), "x");
    fs::create_symlink(path("gone"), path("dangling"));
    const Case cases[] = {{"regular file", path("plain"), true, false},
                          {"missing name", path("missing"), true, false},
                          {"dangling link", path("dangling"), true, false},
                          {"pipe", path("pipe"), false, false},
                          {"folder", dir_.string(), false, false},
                          {"blank", "  ", false, false},
                          {"device", dev, false, true}};
    for (const Case& c : cases) {
        if (c.needs_device && !device) continue;
        EXPECT_EQ(renamable(c.name), c.ok) << c.what;
    }
}

// A write the operating system refuses (a full device, a file-size
// limit) fails the write or the close, names the file, and makes the unit
// refuse every later read and write.
TEST_F(RunFilesTest, RefusedWritesAreReportedAndSticky)
{
    const std::string dev = path("full");
    if (!test_files::make_device(dev)) {
        GTEST_LOG_(INFO) << "device nodes cannot be made here: full-device rows skipped";
    } else {
        ASSERT_EQ(io.files.hold(20, out(dev), "OUTPUT"), Status::ok);
        ASSERT_EQ(io.units.write_line(20, "hour 1"), Status::ok);  // kept aside while held
        EXPECT_EQ(io.files.release(), Status::io_error);
        EXPECT_EQ(io.units.first_write_error().file, dev);
        EXPECT_EQ(io.units.first_write_error().unit, 20);
        EXPECT_TRUE(io.units.write_failed(20));
        EXPECT_EQ(io.units.write_line(20, "hour 2"), Status::io_error);
        EXPECT_EQ(io.units.close(20), Status::io_error);
    }

    // Under a file-size limit, in a child process with SIGXFSZ ignored.
    const std::string big = path("big.out"), held = path("held.out");
    const int rc = in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 90;
        Io run;
        OpenSpec spec = out(big);
        spec.action = Action::readwrite;
        if (!ok(run.units.open(30, spec))) return 91;
        const std::string line(99, 'x');
        Status st = Status::ok;
        for (int i = 0; i < 200 && ok(st); ++i) st = run.units.write_line(30, line);
        if (ok(st)) st = run.units.flush(30);
        if (ok(st)) return 92;                                  // the failure is seen
        if (run.units.first_write_error().file != big) return 93;
        if (!ok(run.units.rewind(30))) return 94;
        std::string rec;
        if (run.units.read_line(30, rec) != Status::io_error) return 95;  // nothing read back
        if (run.units.close(30) != Status::io_error) return 96;

        Io later;
        if (!ok(later.files.hold(31, out(held), "PROFILE"))) return 97;
        for (int i = 0; i < 200; ++i)
            if (!ok(later.units.write_line(31, line))) return 98;  // aside: no limit met yet
        if (later.files.release() != Status::io_error) return 99;
        if (later.units.close(31) != Status::io_error) return 100;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_LE(fs::file_size(big), 4096u);
}

// A process whose main calls install_program_signals is not killed by a
// write past the file-size limit: the write is refused (the run's own
// failure), where SIGXFSZ at its default action would end the process.
TEST_F(RunFilesTest, AfterTheProgramSignalsAWritePastTheSizeLimitIsARefusedWrite)
{
    const std::string big = path("big.out");
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed" : "default action");
        fs::remove(big);
        const int rc = in_child([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            if (installed) install_program_signals();
            struct rlimit lim {4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 90;
            Units u;
            OpenSpec spec = out(big);
            if (!ok(u.open(30, spec))) return 91;
            const std::string line(99, 'x');
            Status st = Status::ok;
            for (int i = 0; i < 200 && ok(st); ++i) st = u.write_line(30, line);
            if (ok(st)) st = u.flush(30);
            return ok(st) ? 92 : 0;
        });
        EXPECT_EQ(rc, installed ? 0 : 1000 + SIGXFSZ);
    }
}

TEST_F(RunFilesTest, StopSignalsRemoveTheListedFilesAndFoldersAndExitWith128PlusTheSignal)
{
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        const std::string tmp = path("run_ERRMSG.TMP"), folder = path("scratch"), kept = path("kept.TMP");
        const int rc = in_child([&] {
            install_cleanup_handlers();
            test_files::write_file(tmp, "messages");
            test_files::write_file(kept, "taken off the list");
            fs::create_directories(folder + "/deeper/still");
            test_files::write_file(folder + "/a.bin", "a");
            test_files::write_file(folder + "/deeper/still/b.bin", "b");
            add_cleanup(tmp);
            add_cleanup(folder, CleanupKind::folder);
            drop_cleanup(add_cleanup(kept));
            Units u;
            OpenSpec sc;
            sc.status = FileStatus::scratch;
            if (!ok(u.open(40, sc))) return 80;
            OpenSpec own;
            own.file = path("DEV70.TMP");
            own.status = FileStatus::replace;
            own.temporary = true;
            if (!ok(u.open(41, own))) return 81;
            // A new output held and not yet released: made by the run, so
            // not left by it either.
            Io run;
            OpenSpec held;
            held.file = path("new.out");
            held.status = FileStatus::replace;
            if (!ok(run.files.hold(42, held, "OUTPUT"))) return 84;
            if (cleanup_count() != 5) return 82;
            // The scratch file's name, to be found gone by the parent.
            test_files::write_file(path("scratch_name"), u.inquire_unit(40).name);
            std::raise(sig);
            return 83;  // not reached
        });
        EXPECT_EQ(rc, 128 + sig);  // the handler's own exit, not death by the signal
        EXPECT_FALSE(fs::exists(tmp));
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_FALSE(fs::exists(path("DEV70.TMP")));
        EXPECT_FALSE(fs::exists(path("new.out")));
        const std::string scratch = test_files::read_bytes(path("scratch_name"));
        ASSERT_FALSE(scratch.empty());
        EXPECT_FALSE(fs::exists(scratch));
        EXPECT_EQ(test_files::read_bytes(kept), "taken off the list");
        fs::remove(kept);
    }
}

TEST_F(RunFilesTest, ClosingAListedFileTakesItOffTheList)
{
    const int before = cleanup_count();
    Units u;
    OpenSpec own;
    own.file = path("DEV75.TMP");
    own.status = FileStatus::replace;
    own.temporary = true;
    ASSERT_EQ(u.open(41, own), Status::ok);
    EXPECT_EQ(cleanup_count(), before + 1);
    ASSERT_EQ(u.close(41, Disposition::remove), Status::ok);
    EXPECT_EQ(cleanup_count(), before);
    EXPECT_FALSE(fs::exists(path("DEV75.TMP")));

    // A held output that the hold made: listed until released, then the
    // run's result, which a stop leaves.
    ASSERT_EQ(io.files.hold(42, out(path("new.out")), "OUTPUT"), Status::ok);
    EXPECT_EQ(cleanup_count(), before + 1);
    ASSERT_EQ(io.files.release(), Status::ok);
    EXPECT_EQ(cleanup_count(), before);
    ASSERT_EQ(io.units.close(42), Status::ok);
    EXPECT_TRUE(fs::exists(path("new.out")));
}

}  // namespace
