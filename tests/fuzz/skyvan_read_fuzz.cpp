// The skyvan readers of text that a user supplies, on hostile input. The
// first byte of the input picks the reader (its value modulo the number of
// readers), the rest is the text:
//   0  the ASOS station list that the build turns into the built-in table;
//   1  the upper-air extract file, assessed by the upper-air QA (its QAOUT
//      file, messages and screen lines go to the scratch folder) with
//      every variable audited.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scratch.hpp"
#include "skyvan/asos/stations.hpp"
#include "skyvan/extract/uaqasm.hpp"

namespace {

void upperair_extract(std::string_view text)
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
    if (!open(s->units.UA_EXTRACT, "extract", text) || !open(s->units.UA_QAOUT, "qaout", "*  UPPERAIR\n") ||
        !open(s->units.IMSG, "messages", "") || !open(s->units.IPRT, "screen", "") ||
        !open(s->units.DEV70, "dev70", "")) {
        return;
    }
    s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    for (int v = 1; v <= 10; ++v) s->qaaudit.ua_flag(v) = 1;  // every check and gradient runs
    int istat = 0;
    skyvan::uaqasm(*s, istat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 2) {
    case 1:
        upperair_extract(text);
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
