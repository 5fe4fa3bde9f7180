// plumex: steady-state plume dispersion model.
#include <memory>

#include "platform/cleanup.hpp"
#include "plumex/program/mainprog.hpp"

int main(int argc, char** argv)
{
    // A run stopped by SIGTERM, SIGHUP or SIGINT leaves no temporary file
    // or scratch folder, and exits with 128 + the signal; a write past a
    // file-size limit fails the run instead of killing it.
    platform::install_program_signals();
    auto state = std::make_unique<plumex::State>();
    const platform::CommandLine cl(argc, argv);
    const int status = plumex::main_program(*state, cl);
    state->io.units.close_all();
    return status;
}
