// The skyvan readers of text that a user supplies, on hostile input. The
// first byte of the input picks the reader (its value modulo the number of
// readers), the rest is the text:
//   0  the ASOS station list that the build turns into the built-in table;
//   1  the upper-air extract file, assessed by the upper-air QA (its QAOUT
//      file, messages and screen lines go to the scratch folder) with
//      every variable audited;
//   2  an ISHD surface archive, read by the ISHD reader in the scratch
//      folder (its extract, discard file, messages and screen lines).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scratch.hpp"
#include "skyvan/asos/stations.hpp"
#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/extract/uaqasm.hpp"
#include "skyvan/framework/dates.hpp"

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

void ishd_archive(std::string_view text)
{
    const fuzz::Home home;
    std::filesystem::current_path(fuzz::scratch());
    fuzz::clean();
    auto s = std::make_unique<skyvan::State>();
    auto open = [&](int unit, const char* name, std::string_view contents) {
        std::ofstream(name, std::ios::binary) << contents;
        platform::OpenSpec o;
        o.file = name;
        return platform::ok(s->io.units.open(unit, o));
    };
    s->units.IPRT = 99;
    if (!open(s->archives.SF_UNIT, "archive", text) || !open(s->units.SF_EXTRACT, "extract", "") ||
        !open(s->units.IMSG, "messages", "") || !open(s->units.IPRT, "screen", "")) {
        return;
    }
    s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    s->path(skyvan::SURFACE).SITEID = "00164   ";
    skyvan::chrond(*s, "SURFACE", 2021, 1, s->surface.WINDOW_START);
    skyvan::chrond(*s, "SURFACE", 2021, 365, s->surface.WINDOW_END);
    int nrec = 0, istat = 0;
    skyvan::rdishd(*s, nrec, istat);
    s->io.units.close_all();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 2:
        ishd_archive(text);
        break;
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
