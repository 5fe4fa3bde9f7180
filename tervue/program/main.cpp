// tervue: terrain preprocessor.
#include <memory>

#include "tervue/program/tervue.hpp"

int main(int argc, char** argv)
{
    auto state = std::make_unique<tervue::State>();
    const platform::CommandLine cl(argc, argv);
    return tervue::main_program(*state, cl);
}
