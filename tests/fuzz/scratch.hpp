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

inline const std::filesystem::path& scratch()
{
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::string templ = (std::filesystem::temp_directory_path(ec) / "fuzz_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(scratch(), e);
        });
        return std::filesystem::path(templ);
    }();
    return dir;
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
