// The DEM file check and the store builder on a hostile DEM file: the input
// is written once as a file of the private directory (scratch.hpp) and
// checked twice, as file 1 without and file 2 with the CHECK option; when
// both pass, their stores are built there. Nothing may crash or hang, and
// the run must account for what it did: a file that fails, in the check or
// in the build, does so with one of the errors of a malformed file (E362,
// E445, E446, E448, E510) naming it; no other error or warning (beyond
// W447) is recorded; and no such error is recorded for a run that goes on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "scratch.hpp"
#include "terrain_state.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/program/phases.hpp"

namespace {

// Stops the fuzzer on a message or status that a malformed file must not
// give.
[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "dem_fuzz: %s\n", why.c_str());
    std::abort();
}

// Checks the temporary message file against the run's status.
void check_messages(const std::filesystem::path& file, bool failed)
{
    std::ifstream in(file);
    int errors = 0;
    for (std::string l; std::getline(in, l);) {
        l.resize(86, ' ');
        const char type = l[3];
        const std::string code = l.substr(4, 3);
        // The file named as "DEM#   1", by the coordinate-system checks by
        // its number alone.
        std::string detail = l.substr(74, 12);
        detail.erase(0, detail.find_first_not_of(' '));
        detail.erase(detail.find_last_not_of(' ') + 1);
        const bool system = code == "445" || code == "446" || code == "447" || code == "448";
        const bool names_file = system ? detail == "1" || detail == "2" : detail == "DEM#   1" || detail == "DEM#   2";
        if (type == 'E') {
            ++errors;
            if (code != "362" && code != "445" && code != "446" && code != "448" && code != "510")
                fail("unexpected error: " + l);
            if (!names_file) fail("error not naming the file: " + l);
        } else if (type == 'W') {
            // Values that are no elevation (W390, "file/count") and a
            // Record A whose spacing disagrees with its corners (W391) are
            // warnings of a file that is read all the same.
            const bool counted = detail.rfind("1/", 0) == 0 || detail.rfind("2/", 0) == 0;
            const bool known = (code == "447" && names_file) || (code == "390" && counted) ||
                               (code == "391" && (detail == "1" || detail == "2"));
            if (!known) fail("unexpected warning: " + l);
        }
    }
    if (failed && errors == 0) fail("the file failed without an error");
    if (!failed && errors > 0) fail("an error recorded, but the run goes on");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::clean();
    const std::filesystem::path& dir = fuzz::scratch();
    const std::filesystem::path dem = dir / "input.dem";
    std::ofstream(dem, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto s = fuzz::terrain_state(dir, "DEM");
    if (!s) return 0;
    const std::filesystem::path messages = dir / "messages.tmp";
    s->cnr.TYPDEM = "UTM";
    tervue::Terrain& d = s->dem;
    for (int i = 1; i <= 2; ++i) {
        d.DEMFIL(i) = dem.string();
        d.IDMUNT(i) = 100 + 3 * i;
        d.IDRUNT(i) = 101 + 3 * i;
        d.IDXUNT(i) = 102 + 3 * i;
        d.DIRFIL(i) = (dir / ("store" + std::to_string(i) + ".dir")).string();
        d.IDXFIL(i) = (dir / ("store" + std::to_string(i) + ".idx")).string();
        d.L_DEMCHECK(i) = i == 2;
    }
    tervue::demchk(*s);
    if (!s->ctl.DEMERR) tervue::initer_dem(*s);
    const bool failed = s->ctl.DEMERR || s->msg.RUNERR;
    s->io.units.close_all();
    check_messages(messages, failed);
    return 0;
}
