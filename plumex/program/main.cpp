// plumex: steady-state plume dispersion model.
#include <memory>

#include "plumex/program/mainprog.hpp"

int main(int argc, char** argv)
{
    auto state = std::make_unique<plumex::State>();
    const platform::CommandLine cl(argc, argv);
    const int status = plumex::main_program(*state, cl);
    state->io.units.close_all();
    return status;
}
