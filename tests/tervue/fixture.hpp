// The shared fixture of the tervue tests: a scratch folder that removes
// itself, a whole run of the main program in process (exit status, report,
// screen), and the message records as the report's summary lists them, cut
// into their columns of tervue's 86-column layout.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/reader.hpp"
#include "common/text.hpp"
#include "tervue/framework/allsetup.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/setup.hpp"
#include "tervue/program/phases.hpp"
#include "tervue/program/tervue.hpp"
#include "tests/common/files.hpp"
#include "tests/tervue/tiff_builder.hpp"

namespace tervue_test {

namespace fs = std::filesystem;

// The empty folder tervue_test_<pid>_<name> in the temporary folder,
// removed with what it holds when the object goes.
inline test_files::ScratchDir scratch_dir(const std::string& name) { return test_files::ScratchDir("tervue", name); }

using test_files::read_lines;
using test_files::write_file;

// Opens the state's temporary message file on file, for the tests of the
// recorder and of routines that record messages outside a whole run.
inline bool open_messages(tervue::State& s, const fs::path& file)
{
    platform::OpenSpec o;
    o.file = file.string();
    o.status = platform::FileStatus::replace;
    return platform::ok(s.io.units.open(s.msg.IERUNT, o));
}

// Opens the state's report on file, for the tests of routines that write
// to it outside a whole run.
inline bool open_report(tervue::State& s, const fs::path& file)
{
    platform::OpenSpec o;
    o.file = file.string();
    o.status = platform::FileStatus::replace;
    return platform::ok(s.io.units.open(s.fil.IOUNIT, o));
}

// One runstream record handed to the handler of its pathway, as the setup
// pass hands it (for the tests of handlers outside a whole run).
inline void feed(tervue::State& s, const std::string& record)
{
    common::Runstream& r = s.rs;
    r.RUNST1 = record;
    r.RUNST = record;
    ++r.ILINE;
    common::lwrupr(s);
    common::define(s);
    common::getfld(s);
    if (!common::lookup_path(s, tervue::PATHWAYS, static_cast<int>(tervue::PATHWAYS.size()), "")) return;
    int status = 0;
    common::exkey(s, tervue::KEYWD, r.FIELD[1].view(), status);
    if (status == 0) tervue::card(s, tervue::CARDS);
    r.PKEYWD = r.KEYWRD;
}

// One message record in its columns (the record as written, 1-based:
// pathway 1-2, type 4, code 5-7, line 8-15, routine 17-22, text 24-73,
// detail 75-86).
struct Message {
    std::string record;
    std::string path() const { return record.substr(0, 2); }
    std::string id() const { return record.substr(3, 4); }
    std::string line() const { return record.substr(7, 8); }
    std::string routine() const { return record.substr(16, 6); }
    std::string detail() const { return record.substr(74, 12); }
};

struct TervueRun {
    int status = 0;
    std::vector<std::string> report;
    std::vector<std::string> screen;
    // The E and W records listed by the last message summary of the report.
    std::vector<Message> messages() const
    {
        std::vector<Message> out;
        std::size_t from = 0;
        for (std::size_t i = 0; i < report.size(); ++i) {
            if (report[i].find("Summary of Total Messages") != std::string::npos) from = i;
        }
        for (std::size_t i = from; i < report.size(); ++i) {
            const std::string& l = report[i];
            if (l.size() == 87 && l[0] == ' ' && (l[4] == 'E' || l[4] == 'W') && l[23] == ':') {
                out.push_back({l.substr(1)});
            }
        }
        return out;
    }
};

// Runs the main program in dir (the working folder of the run) on the
// command line args, with the program's phases or others in their place.
// The terrain file a.tif of CO_MANDATORY is there for the run (the
// stand-in NED file of tiff_builder.hpp, made when the folder has none and
// removed after the run).
// keep_stores leaves the terrain files' stores and their folder in place.
inline TervueRun run_tervue(const fs::path& dir, std::vector<std::string> args,
                            fs::path report = {}, const tervue::Phases& phases = tervue::PHASES,
                            bool keep_stores = false)
{
    TervueRun run;
    const fs::path terrain = dir / "a.tif";
    const bool stand_in = !fs::exists(terrain);
    if (stand_in) write_file(terrain, standin_tiff().bytes());
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    auto state = std::make_unique<tervue::State>();
    state->fil.KEEP_TEMP_FILES = keep_stores;
    const platform::CommandLine cl(std::move(args));
    ::testing::internal::CaptureStdout();
    run.status = tervue::main_program(*state, cl, phases);
    const std::string screen = ::testing::internal::GetCapturedStdout();
    fs::current_path(here);
    if (stand_in) fs::remove(terrain);
    for (std::size_t b = 0; b < screen.size();) {
        const std::size_t e = std::min(screen.find('\n', b), screen.size());
        run.screen.push_back(screen.substr(b, e - b));
        b = e + 1;
    }
    if (!report.empty()) run.report = read_lines(dir / report);
    return run;
}

// The runstream text as run.inp in dir, run as "run.inp run.out".
inline TervueRun run_text(const fs::path& dir, const std::string& runstream,
                          const tervue::Phases& phases = tervue::PHASES, bool keep_stores = false)
{
    write_file(dir / "run.inp", runstream);
    return run_tervue(dir, {"run.inp", "run.out"}, "run.out", phases, keep_stores);
}

// A state for the tests of handlers outside a whole run: its arrays sized
// as a pre-scan would size them, its message file and report in a scratch
// folder, records fed one by one (state << "SO STARTING") and the messages
// they recorded.
struct Handlers {
    std::unique_ptr<tervue::State> s = std::make_unique<tervue::State>();
    test_files::ScratchDir dir;
    explicit Handlers(const std::string& name, int ndem = 3, int nrec = 5, int nsrc = 3)
        : dir(scratch_dir(name))
    {
        tervue::Sizes& z = s->sz;
        z.NDEM = ndem;
        z.NREC = z.NARC = nrec;
        z.NSRC = nsrc;
        z.NNET = z.IXM = z.IYM = 1;
        EXPECT_EQ(tervue::allsetup(*s), tervue::Alloc::done);
        open_messages(*s, dir / "m.tmp");
        open_report(*s, dir / "report.out");
    }
    Handlers& operator<<(const std::string& record)
    {
        feed(*s, record);
        return *this;
    }
    // The messages recorded so far, as type and code and the detail:
    // "E203 [      TYPDAT]".
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const Message& m : records()) out.push_back(m.id() + " [" + m.detail() + "]");
        return out;
    }
    // The message records as written.
    std::vector<Message> records() const
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->msg.IERUNT)));
        std::vector<Message> out;
        for (std::string l : read_lines(dir / "m.tmp")) {
            l.resize(86, ' ');
            out.push_back({l});
        }
        return out;
    }
};

// The records of the CO keywords that every runstream must hold.
inline const std::string CO_MANDATORY =
    "CO TITLEONE A test run\nCO DATATYPE NED\nCO DATAFILE a.tif\n"
    "CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\nCO RUNORNOT NOT\n";

// RE and OU pathways that every runstream may end with: one receptor (at
// the anchor, inside the stand-in terrain file), the receptor output file
// run.rec.
inline const std::string RE_OU = "RE STARTING\nRE DISCCART 0.0 0.0\nRE FINISHED\n"
                                 "OU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n";

inline const std::string MINIMAL = "CO STARTING\n" + CO_MANDATORY + "CO FINISHED\n" + RE_OU;

// The runstream with the mandatory CO records after its first CO STARTING.
inline std::string with_co(std::string runstream)
{
    const std::size_t at = runstream.find("CO STARTING\n");
    if (at != std::string::npos) runstream.insert(at + 12, CO_MANDATORY);
    return runstream;
}

// The runstream as a run that goes on after setup (RUNORNOT RUN in place of
// CO_MANDATORY's NOT): a setup-only run writes no file but its report.
inline std::string processing(std::string runstream)
{
    const std::size_t at = runstream.find("CO RUNORNOT NOT\n");
    if (at != std::string::npos) runstream.replace(at, 16, "CO RUNORNOT RUN\n");
    return runstream;
}

}  // namespace tervue_test
