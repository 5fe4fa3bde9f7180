// The outside tools the tervue tests check against (PROJ's cs2cs and cct,
// GDAL's gdal_translate, libtiff's tools): whether a tool is on the path,
// and one run of it on a file of input lines. tools/test installs them
// where it can; a test whose tool is absent skips with a note.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tervue_test {

inline bool have_tool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of command (a fixed text of the test's own) with
// input on its standard input, through a file of dir.
inline std::string run_tool(const std::string& command, const std::string& input,
                            const std::filesystem::path& dir)
{
    const std::filesystem::path in = dir / "oracle_input.txt";
    std::ofstream(in) << input;
    std::string out;
    if (FILE* p = ::popen((command + " < '" + in.string() + "'").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace tervue_test

#define TERVUE_NEEDS_TOOL(name)                                                              \
    do {                                                                                     \
        if (!tervue_test::have_tool(name))                                                   \
            GTEST_SKIP() << "note: " name " is not installed (tools/test installs it where " \
                            "apt-get can run); this check against it is skipped";            \
    } while (0)
