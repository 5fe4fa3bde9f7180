// skyvan's merge stage under hostile stage files: each input holds the
// upper-air QAOUT, surface QAOUT, onsite QAOUT and one-minute wind files,
// one after the other, each part ended by a line "%%". Its first byte
// chooses a fixed runstream (upper air, surface and one-minute winds; or
// onsite with upper air) and, for the onsite runs, the READ record's
// format (free, fixed, or malformed). A whole run of the main program
// merges them in the scratch folder; the onsite hours of the merged file
// are then read back with osread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "scratch.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/onsite/merged.hpp"
#include "skyvan/program/skyvan.hpp"

namespace {

const char* const RUNSTREAMS[] = {
    "JOB\n REPORT report.out\n MESSAGES messages.out\nUPPERAIR\n QAOUT ua.qa\nSURFACE\n QAOUT sf.qa\n"
    " LOCATION 03860 38.37N 82.55W 5\n ASOS1MIN min.dat\nMERGE\n OUTPUT m.out\n XDATES 2000/2/27 TO 2000/3/2\n",
    "JOB\n REPORT report.out\n MESSAGES messages.out\nUPPERAIR\n QAOUT ua.qa\nONSITE\n QAOUT os.qa\n"
    " LOCATION SITE1 40.00N 75.00W 5\nMERGE\n OUTPUT m.out\n",
};

const char* const FORMATS[] = {"*", "(4I3,3F8.2)", "(4I3,3F8.2", "(I2,1X,I2,1X,I2,1X,I2,F6.1,/,2F6.1)"};

void write(const std::string& name, const std::string& text)
{
    std::ofstream(fuzz::scratch() / name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The layout of one READ record: OSYR, OSMO, OSDY, OSHR and HFLX, MHGT,
// TT at level 1; free format or one of the fixed ones.
void layout(skyvan::State& s, int format)
{
    skyvan::Onsite& o = s.onsite;
    o.NREAD = 1;
    o.NDATE = 4;
    o.NLEV = 1;
    const int vars[] = {54, 53, 52, 55, 1, 3, 21};
    o.OSDNUM[0] = 7;
    for (int i = 1; i <= 7; ++i) {
        o.OSDVAR(1, i) = vars[i - 1];
        o.OSDLEV(1, i) = vars[i - 1] == 21 ? 1 : 0;
    }
    o.OSFRMT[0] = common::fit(FORMATS[format], 132);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Home home;
    if (size == 0) return 0;
    std::filesystem::current_path(fuzz::scratch());
    fuzz::clean();
    const int choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> parts(4);
    std::size_t at = 0;
    for (std::size_t k = 0; k < parts.size() && at <= text.size(); ++k) {
        const std::size_t end = text.find("%%\n", at);
        parts[k] = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() + 1 : end + 3;
    }
    write("ua.qa", parts[0]);
    write("sf.qa", parts[1]);
    write("os.qa", parts[2]);
    write("min.dat", parts[3]);
    const int rs = choice % 2;
    write("run.inp", RUNSTREAMS[rs]);

    auto s = std::make_unique<skyvan::State>();
    if (rs == 1) layout(*s, (choice / 2) % 4);
    skyvan::main_program(*s, platform::CommandLine(std::vector<std::string>{"run.inp"}));
    s->io.units.close_all();

    if (rs == 1) {
        // The onsite hours read back from the merged file, as the
        // boundary-layer stage reads them: from the first onsite group on.
        auto r = std::make_unique<skyvan::State>();
        layout(*r, (choice / 2) % 4);
        r->onsite.OSAVG = 1 + (choice / 8) % 2;
        platform::OpenSpec o;
        o.file = (fuzz::scratch() / "read.msg").string();
        o.status = platform::FileStatus::replace;
        if (platform::ok(r->io.units.open(r->units.IMSG, o))) r->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
        o.file = (fuzz::scratch() / "m.out").string();
        o.status = platform::FileStatus::old_file;
        o.regular_only = true;
        if (platform::ok(r->io.units.open(r->units.MERGED, o))) {
            std::string line;
            while (platform::ok(r->io.units.read_line(r->units.MERGED, line)) && !line.starts_with("***")) {
            }
            for (int k = 0; k < 200; ++k) {
                int hour = 0, istat = 0;
                skyvan::osread(*r, skyvan::ONSITE, k, hour, istat);
                if (istat == 3) break;
            }
        }
        r->io.units.close_all();
    }
    return 0;
}
