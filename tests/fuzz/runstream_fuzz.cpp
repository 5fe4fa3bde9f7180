// The runstream record reader and field splitter under hostile records:
// each input is a runstream file, read record by record as the setup pass
// reads it (upper-casing, the column offset of the first record, field
// splitting and copy, the echo), and as an INCLUDED file is read; every
// field then goes through the number readers and the range split.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "common/parse.hpp"
#include "plumex/framework/includ.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/state.hpp"
#include "scratch.hpp"

namespace {

bool open(plumex::State& s, int unit, const std::string& name, platform::FileStatus st,
          platform::Action act)
{
    platform::OpenSpec o;
    o.file = (fuzz::scratch() / name).string();
    o.status = st;
    o.action = act;
    o.regular_only = st == platform::FileStatus::old_file;
    return platform::ok(s.io.units.open(unit, o));
}

// Reads every record of unit; included: split as a record of an INCLUDED
// file.
void read_all(plumex::State& s, int unit, bool included)
{
    plumex::Runstream& r = s.rs;
    r.ILINE = 0;
    while (platform::ok(plumex::rdrec(s, unit))) {
        if (r.RUNST1.blank()) continue;
        if (included) {
            plumex::split_included(s);
        } else {
            plumex::lwrupr(s);
            plumex::define(s);
            plumex::getfld(s);
            plumex::echorec(s);
            if (plumex::noecho(s)) r.ECHO = false;
        }
        for (int i = 0; i < r.IFC && i < plumex::IFMAX; ++i) {
            const std::string_view f = r.FIELD[static_cast<std::size_t>(i)].view();
            float v = 0;
            double d = 0;
            int st = 0;
            common::stonum(f, plumex::ILEN_FLD, v, st);
            common::stodbl(f, plumex::ILEN_FLD, d, st);
            bool found = false;
            std::string lo, hi;
            common::fsplit(f, plumex::ILEN_FLD, '-', found, lo, hi, [](std::string_view) {});
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream(fuzz::scratch() / "run.inp", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto s = std::make_unique<plumex::State>();
    if (!open(*s, s->msg.IERUNT, "ERRMSG.TMP", platform::FileStatus::replace, platform::Action::readwrite) ||
        !open(*s, s->fil.IOUNIT, "run.out", platform::FileStatus::replace, platform::Action::write) ||
        !open(*s, s->fil.INUNIT, "run.inp", platform::FileStatus::old_file, platform::Action::read))
        return 0;
    read_all(*s, s->fil.INUNIT, false);
    platform::ignore(s->io.units.rewind(s->fil.INUNIT),
                     "fails only on a refused write (recorded) or a closed unit");
    read_all(*s, s->fil.INUNIT, true);
    s->io.units.close_all();
    return 0;
}
