// File helpers of the program tests: a scratch folder of the current test,
// a file's lines, a file written from a text.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace test_files {

namespace fs = std::filesystem;

// An empty folder of the current test in the temporary folder, named after
// the program, the process (two test runs at the same time, from two
// checkouts, keep out of each other's folders), the suite and the test.
inline fs::path scratch_dir(std::string_view program)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir = fs::temp_directory_path() /
                   (std::string(program) + "_test_" + std::to_string(::getpid()) + "_" + name);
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

}  // namespace test_files
