// The skyvan readers of text that a user supplies, on hostile input. The
// first byte of the input picks the reader (its value modulo the number of
// readers), the rest is the text:
//   0  the ASOS station list that the build turns into the built-in table;
//   1  the upper-air extract file, assessed by the upper-air QA (its QAOUT
//      file, messages and screen lines go to the scratch folder) with
//      every variable audited;
//   2  the surface extract file, shifted to local time by 5 hours, then
//      assessed by the surface QA with every variable audited.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scratch.hpp"
#include "skyvan/asos/stations.hpp"
#include "skyvan/extract/sfqasm.hpp"
#include "skyvan/extract/uaqasm.hpp"

namespace {

// A run state with the extract text on unit iext, a QAOUT file of one
// header record on iqa, and the messages, screen lines and runstream copy
// in the scratch folder; null when a file does not open.
std::unique_ptr<skyvan::State> stage_files(int iext, int iqa, std::string_view text)
{
    fuzz::clean();
    auto s = std::make_unique<skyvan::State>();
    auto open = [&](int unit, const char* name, std::string_view contents) {
        const auto path = fuzz::scratch() / name;
        std::ofstream(path, std::ios::binary) << contents;
        platform::OpenSpec o;
        o.file = path.string();
        return platform::ok(s->io.units.open(unit, o));
    };
    s->units.IPRT = 99;
    if (!open(iext, "extract", text) || !open(iqa, "qaout", "*  QAOUT\n") || !open(s->units.IMSG, "messages", "") ||
        !open(s->units.IPRT, "screen", "") || !open(s->units.DEV70, "dev70", "")) {
        return nullptr;
    }
    s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    return s;
}

void upperair_extract(std::string_view text)
{
    const skyvan::Units u;
    auto s = stage_files(u.UA_EXTRACT, u.UA_QAOUT, text);
    if (!s) return;
    for (int v = 1; v <= 10; ++v) s->qaaudit.ua_flag(v) = 1;  // every check and gradient runs
    int istat = 0;
    skyvan::uaqasm(*s, istat);
}

void surface_extract(std::string_view text)
{
    const skyvan::Units u;
    auto s = stage_files(u.SF_EXTRACT, u.SF_QAOUT, text);
    if (!s) return;
    s->run.PATHSTAT[skyvan::SURFACE - 1] = 3;
    skyvan::sfqatm(*s, 5);
    s->qaaudit.SFAUD.fill(1);  // every check runs
    int istat = 0;
    skyvan::sfqasm(*s, istat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 1:
        upperair_extract(text);
        break;
    case 2:
        surface_extract(text);
        break;
    default: {
        std::vector<skyvan::StationLine> lines;
        std::string error;
        skyvan::read_station_file(text, lines, error);
        break;
    }
    }
    return 0;
}
