// A whole tervue run on a hostile runstream, in process: the command line
// names run.inp and run.out in the private directory (scratch.hpp), and the
// main program runs from the temporary message file through the setup pass
// and the summaries to the final box. Every '/' of the input becomes '_',
// so that no file name in it can reach outside the directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/system.hpp"
#include "scratch.hpp"
#include "tervue/program/tervue.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The screen lines of the runs are of no interest.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text) {
        if (c == '/') c = '_';
    }
    fuzz::clean();
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(fuzz::scratch());
    std::ofstream("run.inp", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    auto s = std::make_unique<tervue::State>();
    const platform::CommandLine cl(std::vector<std::string>{"run.inp", "run.out"});
    tervue::main_program(*s, cl);
    std::filesystem::current_path(home);
    return 0;
}
