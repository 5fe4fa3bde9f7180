// skyvan's boundary-layer stage under hostile merged files: each input is
// the merged file of a fixed METPREP runstream, whose DATA keyword reads
// its header block during setup and whose stage then reads it day by day,
// in a whole run of the main program in the scratch folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "scratch.hpp"
#include "skyvan/framework/skyvan.hpp"
#include "skyvan/framework/state.hpp"

namespace {

const char* const RUNSTREAM =
    "JOB\n"
    "   REPORT report.out\n"
    "   MESSAGES messages.out\n"
    "METPREP\n"
    "   DATA merged.dat\n"
    "   OUTPUT surface.out\n"
    "   PROFILE profile.out\n"
    "   METHOD REFLEVEL SUBNWS\n"
    "   NWS_HGT WIND 10\n"
    "   FREQ_SECT ANNUAL 1\n"
    "   SECTOR 1 0 360\n"
    "   SITE_CHAR 1 1 0.18 1.0 0.1\n";

void write(const std::string& name, const char* data, std::size_t size)
{
    std::ofstream(fuzz::scratch() / name, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The run's files go to the scratch folder; the folder the fuzzer
    // started in is current again on every return.
    struct Home {
        std::filesystem::path dir = std::filesystem::current_path();
        ~Home()
        {
            std::error_code ec;
            std::filesystem::current_path(dir, ec);
        }
    } home;
    std::filesystem::current_path(fuzz::scratch());
    fuzz::clean();
    write("merged.dat", reinterpret_cast<const char*>(data), size);
    const std::string runstream(RUNSTREAM);
    write("run.inp", runstream.data(), runstream.size());
    auto s = std::make_unique<skyvan::State>();
    skyvan::main_program(*s, platform::CommandLine(std::vector<std::string>{"run.inp"}));
    s->io.units.close_all();
    return 0;
}
