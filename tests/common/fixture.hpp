// The shared fixture of the framework tests: a program of the test's own,
// with its own message table, whose run holds what the framework works on
// (file units, the runstream record, the message recorder), its message
// file and report in a scratch folder (the working folder while the test
// runs, so that a record names a file there by its short name), and the
// record feeder and message reader that the tests use.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "common/reader.hpp"
#include "common/recorder.hpp"
#include "common/runstream.hpp"
#include "platform/io.hpp"
#include "tests/common/files.hpp"

namespace common_test {

namespace fs = std::filesystem;

// A message table with the codes that the framework records itself.
inline constexpr std::array<common::MessageEntry, 15> FRAMEWORK_TABLE = {{
    {"100", "Invalid Pathway Specified. The Troubled Pathway is"},
    {"105", "Invalid Keyword Specified. The Troubled Keyword is"},
    {"109", "Too many fields specified on runstream image; MAX="},
    {"110", "Keyword is Not Valid for This Pathway.  Keyword is"},
    {"135", "Nonrepeatable Keyword or Recursed INCLUDED: Keywrd"},
    {"140", "Invalid Order of Keyword. The Troubled Keyword is"},
    {"200", "Missing Parameter(s). No Options Specified For"},
    {"201", "Not Enough Parameters Specified For the Keyword of"},
    {"202", "Too Many Parameters Specified For the Keyword of"},
    {"207", "No Parameters Specified. Default Values Will Used."},
    {"208", "Illegal Numerical Field Encountered in"},
    {"291", "Filename specified is too long. Maximum length ="},
    {"500", "Fatal Error Occurs Opening the Data File of"},
    {"501", "Dup Filename! Fatal Error Opening the Data File of"},
    {"510", "Fatal Error Occurs During Reading of the File of"},
}};

// Units of the test programs: runstream 7, report 8, messages 10,
// INCLUDED files 20.
inline constexpr int INUNIT = 7, IOUNIT = 8, IERUNT = 10, INCUNT = 20;

// The run of a program whose message table is TABLE.
template <const auto& TABLE>
struct Program {
    platform::Io io;
    common::Runstream rs;
    common::Recorder msg{TABLE, IERUNT};

    operator common::Context() { return {io, rs, msg, IOUNIT, INCUNT}; }
};

// The run of a program with the framework's codes.
using FrameworkRun = Program<FRAMEWORK_TABLE>;

template <class Prog>
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test_files::scratch_dir("common");
        here.emplace(dir);
        s = std::make_unique<Prog>();
        open(IERUNT, dir / "messages.tmp", platform::FileStatus::replace);
        open(IOUNIT, dir / "report.out", platform::FileStatus::replace);
    }
    void TearDown() override
    {
        s.reset();
        here.reset();
        fs::remove_all(dir);
    }

    void open(int unit, const fs::path& p, platform::FileStatus st)
    {
        platform::OpenSpec o;
        o.file = p.string();
        o.status = st;
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
    // A file of the scratch folder holding text, by its name there.
    fs::path file(const std::string& name, const std::string& text)
    {
        test_files::write_file(dir / name, text);
        return name;
    }

    // The record rec, read as line line: upper-cased and cut into fields.
    void split(const std::string& rec, int line)
    {
        s->rs.ILINE = line;
        s->rs.RUNST1 = rec;
        s->rs.RUNST = rec;
        common::lwrupr(*s);
        common::define(*s);
        common::getfld(*s);
    }

    std::vector<std::string> lines(int unit, const fs::path& p)
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(unit)));
        std::vector<std::string> out;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::vector<std::string> messages() { return lines(IERUNT, dir / "messages.tmp"); }
    std::vector<std::string> report() { return lines(IOUNIT, dir / "report.out"); }

    fs::path dir;
    std::optional<test_files::WorkingFolder> here;  // dir while the test runs
    std::unique_ptr<Prog> s;
};

}  // namespace common_test
