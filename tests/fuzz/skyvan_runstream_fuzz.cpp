// skyvan's runstream fields under hostile records: each input is a
// runstream, pre-scanned for its pathways, then read record by record:
// split, its pathway or keyword looked up, every field taken both ways and
// read as a number, and the record copied to the runstream copy file; then
// a whole run of the main program on it, in the scratch folder, with '/'
// kept out of the names it opens.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/parse.hpp"
#include "common/text.hpp"
#include "scratch.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/program/skyvan.hpp"
#include "skyvan/program/stage.hpp"

namespace {

bool open(skyvan::State& s, int unit, const std::string& name, platform::FileStatus st)
{
    platform::OpenSpec o;
    o.file = (fuzz::scratch() / name).string();
    o.status = st;
    o.regular_only = st == platform::FileStatus::old_file;
    return platform::ok(s.io.units.open(unit, o));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The copy files go to the scratch folder; the folder the fuzzer started
    // in is current again on every return, so that it can find its next
    // input by a relative name.
    const fuzz::Home home;
    std::filesystem::current_path(fuzz::scratch());
    fuzz::clean();
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text) {
        if (c == '/') c = '_';
    }
    std::ofstream(fuzz::scratch() / "run.inp", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    auto s = std::make_unique<skyvan::State>();
    if (open(*s, s->units.IMSG, "messages.out", platform::FileStatus::replace)) {
        s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    }
    if (!open(*s, s->units.INUNIT, "run.inp", platform::FileStatus::old_file)) return 0;
    int istage = 0;
    skyvan::preset(*s, istage);
    std::string line;
    for (int kount = 1; platform::ok(s->io.units.read_line(s->units.INUNIT, line, 500)); ++kount) {
        s->card.RUNST = common::fit(line, skyvan::IRECLN);
        s->card.RUNST1 = s->card.RUNST;
        skyvan::define(*s, skyvan::IRECLN, s->card.RUNST1);
        if (s->card.NFLD == 0) continue;
        int ipth = 0;
        skyvan::fdpath(*s, kount, s->card.RUNST1, ipth);
        if (ipth >= 1) s->pos.IPATH = ipth;
        if (ipth == 0) skyvan::fdkey(*s, kount, s->card.RUNST1, s->pos.IKEY);
        const int nfld = s->card.NFLD;
        for (int i = 1; i <= nfld; ++i) {
            std::string v;
            int st = 0;
            skyvan::getwrd(*s, i, kount, s->card.RUNST1, 0, 12, 1 + i % 2, "FIELD", v, st);
            float f = 0;
            skyvan::getwrd(*s, i, kount, s->card.RUNST1, 1, 40, 2, "NUMBER", v, st);
            common::stonum_met(v, 40, f, st);
        }
        skyvan::wrtcrd(*s, kount, "   ", s->card.RUNST, s->units.DEV75);
    }
    platform::ignore(s->io.units.close(s->units.DEV70, platform::Disposition::remove),
                     "a temporary file left behind loses nothing");
    platform::ignore(s->io.units.close(s->units.DEV75, platform::Disposition::remove),
                     "a temporary file left behind loses nothing");
    s->io.units.close_all();

    auto run = std::make_unique<skyvan::State>();
    skyvan::main_program(*run, platform::CommandLine(std::vector<std::string>{"run.inp"}));
    run->io.units.close_all();
    return 0;
}
