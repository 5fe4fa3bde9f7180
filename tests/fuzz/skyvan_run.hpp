// A whole run of skyvan in the private directory (scratch.hpp) on the
// runstream run.inp: the directory is emptied, write_inputs writes the
// run's files there (write_scratch), the main program runs, and the
// caller's folder is current again afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.hpp"
#include "scratch.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/program/skyvan.hpp"

namespace fuzz {

// The JOB files and a METPREP pathway on the merged file merged.dat with
// NWS winds and temperatures, up to its surface characteristics.
inline constexpr const char* METPREP_HEAD =
    "JOB\n"
    "   REPORT report.out\n"
    "   MESSAGES messages.out\n"
    "METPREP\n"
    "   DATA merged.dat\n"
    "   OUTPUT surface.out\n"
    "   PROFILE profile.out\n"
    "   METHOD REFLEVEL SUBNWS\n"
    "   NWS_HGT WIND 10\n";

inline void write_scratch(const std::string& name, std::string_view text)
{
    std::ofstream(scratch() / name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

template <class WriteInputs>
void skyvan_run(WriteInputs write_inputs)
{
    const Home home;
    std::filesystem::current_path(scratch());
    clean();
    write_inputs();
    auto s = std::make_unique<skyvan::State>();
    skyvan::main_program(*s, platform::CommandLine(std::vector<std::string>{"run.inp"}));
    s->io.units.close_all();
}

}  // namespace fuzz
