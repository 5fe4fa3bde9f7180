// A private directory for the fuzz targets that need files, made once per
// process in the temporary directory and removed at exit. Inputs never name
// a path outside it: the targets work in it and keep '/' out of the texts
// they hand to the program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fuzz {

// The folder, removed with what it holds when the process ends: an object
// of static storage whose destructor removes it (a handler registered with
// atexit while the folder's name is being made would run after that name
// is gone, and remove nothing).
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code ec;
        std::string templ = (std::filesystem::temp_directory_path(ec) / "fuzz_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        dir_ = templ;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

inline const std::filesystem::path& scratch()
{
    static const ScratchFolder folder;
    return folder.path();
}

// Empties the directory: what one input made is gone before the next.
inline void clean()
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(scratch(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

// The caller's current folder, made current again when this goes, so that
// a fuzzer that works in the scratch folder finds its next input by a
// relative name.
struct Home {
    std::filesystem::path dir = std::filesystem::current_path();
    ~Home()
    {
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
    }
};

}  // namespace fuzz
