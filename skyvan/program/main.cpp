// skyvan: meteorological preprocessor.
#include <memory>

#include "platform/cleanup.hpp"
#include "skyvan/program/skyvan.hpp"

int main(int argc, char** argv)
{
    // A run stopped by SIGTERM, SIGHUP or SIGINT leaves no runstream copy
    // or scratch file, and exits with 128 + the signal; a write past a
    // file-size limit fails the run instead of killing it.
    platform::install_program_signals();
    auto state = std::make_unique<skyvan::State>();
    const platform::CommandLine cl(argc, argv);
    const int status = skyvan::main_program(*state, cl);
    state->io.units.close_all();
    return status;
}
