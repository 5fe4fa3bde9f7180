// skyvan's surface-characteristics files under hostile input: each input
// is the file that the LUCHAR record of a fixed METPREP runstream names
// (and, after a blank line in it, the one of LUCHAR2), read during setup
// in a whole run of the main program in the scratch folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skyvan_run.hpp"

namespace {

const std::string RUNSTREAM = std::string(fuzz::METPREP_HEAD) +
    "   LUCHAR site.chr\n"
    "   LUCHAR2 nws.chr\n"
    "   THRESH_1MIN 0.3\n";

// A merged file of one day of surface and upper-air data.
const char* const MERGED =
    "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n*@ LOCATION 13897 36.12N 86.68W 6\n***\n"
    "       8        2       29       60        0        0        0        0        0        0 \n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input up to its first empty line is the LUCHAR file, the rest
    // the LUCHAR2 file.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find("\n\n");
    fuzz::skyvan_run([&] {
        fuzz::write_scratch("site.chr", input.substr(0, cut));
        fuzz::write_scratch("nws.chr", cut == std::string::npos ? "" : input.substr(cut + 2));
        fuzz::write_scratch("merged.dat", MERGED);
        fuzz::write_scratch("run.inp", RUNSTREAM);
    });
    return 0;
}
