// A whole run on a hostile runstream, in process: the command line names
// run.inp and run.out in a private directory, and the main program runs
// from the temporary files through the pre-scan, allocation, the setup pass
// and the summaries to the final box. Every '/' of the input becomes '_',
// so that no file name in it can reach outside the directory; arrays are
// held to a size that cannot exhaust memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/system.hpp"
#include "plumex/framework/mainprog.hpp"
#include "plumex/framework/state.hpp"
#include "scratch.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The screen lines of the runs are of no interest.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The run works in the private directory; the fuzzer's own files (the
    // corpus, the inputs it keeps) stay where they were named.
    fuzz::clean();
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(fuzz::scratch());
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text) {
        if (c == '/') c = '_';
    }
    std::ofstream("run.inp", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    auto s = std::make_unique<plumex::State>();
    s->sz.ALLOC_LIMIT = 200000;
    const platform::CommandLine cl(std::vector<std::string>{"run.inp", "run.out"});
    plumex::main_program(*s, cl);
    s->io.units.close_all();
    std::filesystem::current_path(home);
    return 0;
}
