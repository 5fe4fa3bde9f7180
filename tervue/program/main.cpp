// tervue: terrain preprocessor.
#include <memory>

#include "platform/cleanup.hpp"
#include "tervue/program/tervue.hpp"

int main(int argc, char** argv)
{
    // A run stopped by SIGTERM, SIGHUP or SIGINT leaves no temporary file
    // or scratch folder, and exits with 128 + the signal; a write past a
    // file-size limit fails the run instead of killing it.
    platform::install_program_signals();
    auto state = std::make_unique<tervue::State>();
    const platform::CommandLine cl(argc, argv);
    return tervue::main_program(*state, cl);
}
