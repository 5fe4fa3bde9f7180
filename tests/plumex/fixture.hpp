// A fresh plumex state in a scratch folder of its own, with the temporary
// message file and the report open, and helpers to read files back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "plumex/framework/allocate.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"

namespace plumex_test {

namespace fs = std::filesystem;

inline fs::path scratch_dir()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    // The process id keeps two test runs at the same time (two checkouts)
    // out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("plumex_test_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::vector<std::string> read_lines(const fs::path& p)
{
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline void write_file(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = scratch_dir();
        s = std::make_unique<plumex::State>();
        open(s->fil.IERUNT, dir / "ERRMSG.TMP", platform::FileStatus::replace);
        open(s->fil.IOUNIT, dir / "report.out", platform::FileStatus::replace);
    }
    void TearDown() override
    {
        s.reset();
        fs::remove_all(dir);
    }

    void open(int unit, const fs::path& p, platform::FileStatus st,
              platform::Action act = platform::Action::readwrite)
    {
        platform::OpenSpec opts;
        opts.file = p.string();
        opts.status = st;
        opts.action = act;
        ASSERT_EQ(s->io.units.open(unit, opts), platform::Status::ok) << p;
    }

    // Makes rec the current record, numbered line, split into its fields.
    void split(const std::string& rec, int line)
    {
        s->rs.ILINE = line;
        s->rs.RUNST1 = rec;
        s->rs.RUNST = rec;
        plumex::lwrupr(*s);
        plumex::define(*s);
        plumex::getfld(*s);
    }

    // The setup arrays allocated for the counts in s->sz (as the pre-scan
    // sets them), then the initial values.
    void allocate_setup()
    {
        plumex::allsetup(*s);
        ASSERT_FALSE(s->sz.ALLOC_ERR);
        plumex::varini(*s);
    }

    std::vector<std::string> messages()
    {
        s->io.units.flush(s->fil.IERUNT);
        return read_lines(dir / "ERRMSG.TMP");
    }
    // Each message as "Tccc|module|detail": type and code, then the module
    // name and the detail without the blanks around them.
    std::vector<std::string> message_keys()
    {
        std::vector<std::string> out;
        for (const std::string& r : messages()) {
            const std::string_view v(r);
            out.push_back(r.substr(3, 4) + "|" + std::string(common::triml(v.substr(16, 12))) + "|" +
                          std::string(common::triml(common::trimr(v.size() > 81 ? v.substr(81) : ""))));
        }
        return out;
    }
    std::vector<std::string> report()
    {
        s->io.units.flush(s->fil.IOUNIT);
        return read_lines(dir / "report.out");
    }

    fs::path dir;
    std::unique_ptr<plumex::State> s;
};

}  // namespace plumex_test
