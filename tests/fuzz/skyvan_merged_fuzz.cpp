// skyvan's boundary-layer stage under hostile merged files: each input is
// the merged file of a fixed METPREP runstream, whose DATA keyword reads
// its header block during setup and whose stage then reads it day by day,
// in a whole run of the main program in the scratch folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "skyvan_run.hpp"

namespace {

const std::string RUNSTREAM = std::string(fuzz::METPREP_HEAD) +
    "   FREQ_SECT ANNUAL 1\n"
    "   SECTOR 1 0 360\n"
    "   SITE_CHAR 1 1 0.18 1.0 0.1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::skyvan_run([&] {
        fuzz::write_scratch("merged.dat", std::string_view(reinterpret_cast<const char*>(data), size));
        fuzz::write_scratch("run.inp", RUNSTREAM);
    });
    return 0;
}
