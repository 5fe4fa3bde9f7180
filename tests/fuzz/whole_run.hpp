// A whole run of the main program in the private directory (scratch.hpp):
// the command line names run.inp and run.out there, and the run goes from
// the temporary files through the pre-scan, allocation, the setup pass, the
// hour loop and the summaries to the final box. Arrays are held to a size
// that cannot exhaust memory. The fuzzer's own files (the corpus, the
// inputs it keeps) stay where they were named: the working directory is
// the caller's again when the run ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/program/mainprog.hpp"
#include "scratch.hpp"

namespace fuzz {

// A file of the run, in the private directory.
inline void write_file(const char* name, std::string_view text)
{
    std::ofstream(name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Empties the directory, lets write_inputs write run.inp (and whatever
// else the run reads) there, and runs the program.
template <class WriteInputs>
void whole_run(WriteInputs write_inputs)
{
    clean();
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(scratch());
    write_inputs();
    auto s = std::make_unique<plumex::State>();
    s->sz.ALLOC_LIMIT = 200000;
    const platform::CommandLine cl(std::vector<std::string>{"run.inp", "run.out"});
    plumex::main_program(*s, cl);
    s->io.units.close_all();
    std::filesystem::current_path(home);
}

}  // namespace fuzz
