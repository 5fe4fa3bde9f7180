// File helpers of the program tests: a scratch folder of the current test
// (one that removes itself), the working folder changed for a block, a
// file's lines and bytes, a file written from a text, device nodes and
// FIFOs of a test's own in its folder.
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
#include <system_error>
#include <utility>
#include <vector>

namespace test_files {

namespace fs = std::filesystem;

// An empty folder of the current test in the temporary folder, named after
// the program, the process (two test runs at the same time, from two
// checkouts, keep out of each other's folders) and name, by default the
// suite and the test. The caller removes it; ScratchDir removes itself.
inline fs::path scratch_dir(std::string_view program, std::string_view name = {})
{
    std::string leaf(name);
    if (leaf.empty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        leaf = std::string(info->test_suite_name()) + "_" + info->name();
    }
    for (char& c : leaf) {
        if (c == '/') c = '_';
    }
    fs::path dir = fs::temp_directory_path() /
                   (std::string(program) + "_test_" + std::to_string(::getpid()) + "_" + leaf);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The folder of scratch_dir, removed with all it holds when the object
// goes (at the end of the test or the block that holds it, also after a
// failed assertion). It stands for its path wherever one is taken
// (dir / "run.inp", a const fs::path& argument); a temporary one does not,
// as its folder would be gone by the next statement.
class ScratchDir {
public:
    explicit ScratchDir(std::string_view program, std::string_view name = {}) : path_(scratch_dir(program, name)) {}
    ~ScratchDir() { remove(); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ScratchDir(ScratchDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    ScratchDir& operator=(ScratchDir&& other) noexcept
    {
        if (this != &other) {
            remove();
            path_ = std::exchange(other.path_, {});
        }
        return *this;
    }

    const fs::path& path() const& { return path_; }
    operator const fs::path&() const& { return path_; }
    operator const fs::path&() const&& = delete;
    fs::path operator/(const fs::path& p) const { return path_ / p; }
    std::string string() const { return path_.string(); }

private:
    void remove()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    fs::path path_;
};

// The working folder, dir while the object lives and the one before after
// it (also after a failed assertion): a run there names its files
// relative to it, short whatever the temporary folder's path.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingFolder()
    {
        std::error_code ec;
        fs::current_path(before_, ec);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path before_;
};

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

// A FIFO of the test's own at p (any user may make one).
inline bool make_fifo(const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }

// Whether p is still a FIFO.
inline bool is_fifo(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace test_files
