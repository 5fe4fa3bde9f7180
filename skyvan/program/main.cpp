// skyvan: meteorological preprocessor.
#include <memory>

#include "skyvan/program/skyvan.hpp"

int main(int argc, char** argv)
{
    auto state = std::make_unique<skyvan::State>();
    const platform::CommandLine cl(argc, argv);
    const int status = skyvan::main_program(*state, cl);
    state->io.units.close_all();
    return status;
}
