// File helpers of the program tests: a scratch folder of the current test,
// a file's lines, a file written from a text, device nodes of a test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The file's bytes, line ends and all.
inline std::string read_bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// A character device node of the test's own at p: a "full" device (1, 7)
// refuses every write as a full disk would. False when this user may not
// make device nodes: the test then skips with a note.
inline bool make_device(const fs::path& p, unsigned major = 1, unsigned minor = 7)
{
    return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(major, minor)) == 0;
}

// Whether p is still the character device (major, minor) that make_device
// made.
inline bool is_device(const fs::path& p, unsigned major = 1, unsigned minor = 7)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && ::major(st.st_rdev) == major &&
           ::minor(st.st_rdev) == minor;
}

}  // namespace test_files
