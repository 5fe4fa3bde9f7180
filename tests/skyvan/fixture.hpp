// The fixture of the skyvan tests:
//   - SkyvanTest: a fresh run state whose MESSAGES file sits in a scratch
//     folder of the test; feed() splits a record;
//   - InFolderTest: the same in the scratch folder as the current folder
//     (the runstream copy files are made there); take() hands one record
//     to setup as the setup pass does (a pathway record or a keyword for
//     its card routine);
//   - run_skyvan: a whole run of the main program in process, in the
//     scratch folder, with its exit status, screen, report and messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/sfcfile.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/program/setup.hpp"
#include "skyvan/program/skyvan.hpp"
#include "tests/common/files.hpp"

namespace skyvan_test {

namespace fs = std::filesystem;
using test_files::read_lines;
using test_files::write_file;

// Lines of a text written to the screen.
inline std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t b = 0; b < text.size();) {
        const std::size_t e = std::min(text.find('\n', b), text.size());
        out.push_back(text.substr(b, e - b));
        b = e + 1;
    }
    return out;
}

// The lines of lines that hold part.
inline std::vector<std::string> holding(const std::vector<std::string>& lines, const std::string& part)
{
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.find(part) != std::string::npos) out.push_back(l);
    }
    return out;
}

// Whether lines hold the line line.
inline bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SkyvanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test_files::scratch_dir("skyvan");
        fresh_state();
    }
    // A new run state whose MESSAGES file is emptied.
    void fresh_state()
    {
        s = std::make_unique<skyvan::State>();
        open_new(s->units.IMSG, "messages.out");
        s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    }
    // Opens unit on the file name in the scratch folder, emptied.
    void open_new(int unit, const std::string& name) { open_file(unit, name, platform::FileStatus::replace); }
    // Opens unit on the file name in the scratch folder (or on name itself
    // when it is an absolute path) with status st.
    void open_file(int unit, const fs::path& name, platform::FileStatus st,
                   platform::Action action = platform::Action::readwrite)
    {
        platform::OpenSpec o;
        o.file = (dir / name).string();
        o.status = st;
        o.action = action;
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
    void TearDown() override
    {
        s.reset();
        fs::remove_all(dir);
    }

    // The record rec fed as the current record: upper-cased and split.
    void feed(const std::string& rec)
    {
        s->card.RUNST = common::fit(rec, skyvan::IRECLN);
        s->card.RUNST1 = s->card.RUNST;
        skyvan::define(*s, skyvan::IRECLN, s->card.RUNST1);
    }
    // Field i of the current record.
    std::string field(int i) const
    {
        const auto& c = s->card;
        return c.RUNST1.substr(static_cast<std::size_t>(c.IC1[i - 1] - 1),
                               static_cast<std::size_t>(c.IC2[i - 1] - c.IC1[i - 1] + 1));
    }

    std::vector<std::string> messages()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.IMSG)));
        return read_lines(dir / "messages.out");
    }
    // The onsite READ layout: one record that declares the mixing height.
    void read_mixing_height()
    {
        s->onsite.NREAD = 1;
        s->onsite.OSDNUM[0] = 1;
        s->onsite.OSDVAR(1, 1) = 3;  // MHGT
    }

    // The SURFACE station id (fitted to 8 columns), adjustment 0, archive
    // format fmt.
    void surface_station(const std::string& id, const std::string& fmt)
    {
        skyvan::PathSetup& p = s->path(skyvan::SURFACE);
        p.SITEID = common::fit(id, 8);
        p.TADJ = 0;
        s->archives.SF_FORMAT = fmt;
    }
    // The SURFACE station's elevation z, given.
    void surface_elevation(float z)
    {
        s->stations.elevation[skyvan::SURFACE - 1] = z;
        s->stations.elevation_given[skyvan::SURFACE - 1] = true;
    }
    // The SURFACE window from day j1 of year y1 to day j2 of year y2.
    void surface_window(int y1, int j1, int y2, int j2)
    {
        skyvan::chrond(*s, "SURFACE", y1, j1, s->surface.WINDOW_START);
        skyvan::chrond(*s, "SURFACE", y2, j2, s->surface.WINDOW_END);
    }
    // The units of an extraction: the archive at path (read), extract.dat
    // and the screen unit 98 on screen.out (both emptied).
    void open_extraction(const fs::path& archive,
                         platform::Action action = platform::Action::readwrite)
    {
        ASSERT_NO_FATAL_FAILURE(open_file(s->archives.SF_UNIT, archive, platform::FileStatus::old_file, action));
        ASSERT_NO_FATAL_FAILURE(open_file(s->units.SF_EXTRACT, "extract.dat", platform::FileStatus::replace));
        s->units.IPRT = 98;
        open_file(98, "screen.out", platform::FileStatus::replace);
    }
    // The hours written to the extract file, which is rewound, read through
    // and closed.
    std::vector<skyvan::SurfaceRecord> extracted_hours()
    {
        EXPECT_TRUE(platform::ok(s->io.units.rewind(s->units.SF_EXTRACT)));
        std::vector<skyvan::SurfaceRecord> out;
        skyvan::SurfaceRecord r;
        while (platform::ok(skyvan::read_surface_record(*s, s->units.SF_EXTRACT, r))) out.push_back(r);
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.SF_EXTRACT)));
        return out;
    }

    fs::path dir;
    std::unique_ptr<skyvan::State> s;
};

// The same, run in the scratch folder, where the runstream copy files are
// made.
class InFolderTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        home = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(home);
        SkyvanTest::TearDown();
    }
    // The record rec, numbered kount, handed to setup as the setup pass
    // hands it (nothing for a record without fields).
    void take(const std::string& rec, int kount, int istage = 0)
    {
        feed(rec);
        if (s->card.NFLD > 0) skyvan::setup_record(*s, kount, istage);
    }
    fs::path home;
};

// A whole run of skyvan in process.
struct SkyvanRun {
    std::unique_ptr<skyvan::State> state;  // as the run left it
    int status = 0;
    std::vector<std::string> screen;
    std::vector<std::string> report;    // the REPORT file named "report.out", when there is one
    std::vector<std::string> messages;  // the MESSAGES file named "messages.out", when there is one
};

// Runs the main program in folder dir (its current folder for the run)
// on the runstream text, written as run.inp and named on the command line,
// or with args as the command line when given; prepare sees the fresh
// state first.
inline SkyvanRun run_skyvan(const fs::path& dir, const std::string& runstream,
                            const std::vector<std::string>& args = {"run.inp"},
                            const std::function<void(skyvan::State&)>& prepare = {})
{
    write_file(dir / "run.inp", runstream);
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    SkyvanRun run;
    run.state = std::make_unique<skyvan::State>();
    if (prepare) prepare(*run.state);
    ::testing::internal::CaptureStdout();
    run.status = skyvan::main_program(*run.state, platform::CommandLine(args));
    run.state->io.units.close_all();
    run.screen = split_lines(::testing::internal::GetCapturedStdout());
    fs::current_path(home);
    run.report = read_lines(dir / "report.out");
    run.messages = read_lines(dir / "messages.out");
    return run;
}

// Stage 3's reader on the merged file at path, with the settings of state
// s: the file opened on the merged-file unit and read past its header,
// then its first day fetched into the day arrays; the status of fetch.
inline int fetch_first_day(skyvan::State& s, const fs::path& path)
{
    platform::OpenSpec o;
    o.file = path.string();
    if (!platform::ok(s.io.units.open(s.units.MERGED, o))) return -1;
    std::string line;
    while (platform::ok(s.io.units.read_line(s.units.MERGED, line)) && !line.starts_with("***")) {}
    int st = 0;
    skyvan::fetch(s, st);
    return st;
}

}  // namespace skyvan_test
