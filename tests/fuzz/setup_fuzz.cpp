// A whole run on a hostile runstream, in process: the command line names
// run.inp and run.out in a private directory, and the main program runs
// from the temporary files through the pre-scan, allocation, the setup pass
// and the summaries to the final box. Every '/' of the input becomes '_',
// so that no file name in it can reach outside the directory; arrays are
// held to a size that cannot exhaust memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "whole_run.hpp"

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
    fuzz::whole_run([&] { fuzz::write_file("run.inp", text); });
    return 0;
}
