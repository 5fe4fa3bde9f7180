// The skyvan readers of text that a user supplies, on hostile input. The
// first byte of the input picks the reader (its value modulo the number of
// readers), the rest is the text:
//   0  the ASOS station list that the build turns into the built-in table;
//   1  the upper-air extract file, assessed by the upper-air QA (its QAOUT
//      file, messages and screen lines go to the scratch folder) with
//      every variable audited;
//   2  an onsite DATA file read by osfill: its first two lines are the
//      FORMAT texts of READ records 1 (OSYR OSMO OSDY OSHR WS01 TT01) and
//      2 (WD01 HT01), "FREE" for the free form, the rest the data.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scratch.hpp"
#include "skyvan/asos/stations.hpp"
#include "common/text.hpp"
#include "skyvan/extract/uaqasm.hpp"
#include "skyvan/onsite/stage.hpp"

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

void onsite_data(std::string_view text)
{
    fuzz::clean();
    auto s = std::make_unique<skyvan::State>();
    std::array<std::string, 2> formats;
    for (std::string& f : formats) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        f = std::string(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    skyvan::Onsite& o = s->onsite;
    o.NREAD = 2;
    o.NDATE = 4;
    o.NLEV = 1;
    o.OSDNUM[0] = 6;
    o.OSDNUM[1] = 2;
    const std::array<int, 6> first = {54, 53, 52, 55, 23, 21};
    for (int j = 1; j <= 6; ++j) {
        o.OSDVAR(1, j) = first[static_cast<std::size_t>(j - 1)];
        o.OSDLEV(1, j) = j > 4 ? 1 : 0;
    }
    o.OSDVAR(2, 1) = 22;
    o.OSDVAR(2, 2) = 15;
    o.OSDLEV(2, 1) = o.OSDLEV(2, 2) = 1;
    for (std::size_t i = 0; i < 2; ++i) {
        o.OSFRMT[i] = common::fit(common::same(formats[i], "FREE") ? std::string_view("*") : std::string_view(formats[i]), 132);
    }
    const auto path = fuzz::scratch() / "os.dat";
    std::ofstream(path, std::ios::binary) << text;
    platform::OpenSpec spec;
    spec.file = path.string();
    platform::OpenSpec msg;
    msg.file = (fuzz::scratch() / "messages").string();
    if (!platform::ok(s->io.units.open(s->units.OS_DATA, spec)) || !platform::ok(s->io.units.open(s->units.IMSG, msg))) return;
    s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    int kount = 0, istat = 0;
    for (int n = 0; n < 100000 && istat == 0; ++n) skyvan::osfill(*s, skyvan::ONSITE, kount, s->units.OS_DATA, istat);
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
        onsite_data(text);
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
