// A whole study set up from its runstream text as the main program sets up
// a run, up to its run phase, for the benchmarks that time a run phase:
// pre-scan, allocation, initial values, the setup pass (that of an
// event-only run for an event runstream), result arrays, cleared sums and
// the building-wake constants. The run's files are in dir.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "plumex/event/event.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/framework/preset.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/program/card.hpp"
#include "plumex/program/mainprog.hpp"
#include "plumex/results/sums.hpp"

namespace bench {

inline bool open_unit(plumex::State& s, int unit, const std::filesystem::path& p, platform::FileStatus st,
                      platform::Action a)
{
    platform::OpenSpec o;
    o.file = p.string();
    o.status = st;
    o.action = a;
    return platform::ok(s.io.units.open(unit, o));
}

// False when a file does not open, an allocation fails or setup records a
// fatal message.
inline bool set_up_study(plumex::State& s, const std::filesystem::path& dir, const std::string& text)
{
    using platform::Action;
    using platform::FileStatus;
    const std::filesystem::path inp = dir / "run.inp";
    std::ofstream(inp) << text;
    if (!open_unit(s, s.msg.IERUNT, dir / "ERRMSG.TMP", FileStatus::replace, Action::readwrite) ||
        !open_unit(s, s.fil.IOUNIT, dir / "run.out", FileStatus::replace, Action::write) ||
        !open_unit(s, s.fil.INUNIT, inp, FileStatus::old_file, Action::read))
        return false;
    plumex::preset(s);
    platform::ignore(s.io.units.close(s.fil.INUNIT), "an input: nothing to lose at its close");
    if (s.met.NYEARS == 0) s.met.NYEARS = 5;
    const bool event = s.sz.EVONLY;
    if (!event && !open_unit(s, s.fil.ITEVUT, dir / "EVENT.TMP", FileStatus::replace, Action::readwrite))
        return false;
    plumex::allsetup(s);
    if (s.sz.ALLOC_ERR) return false;
    plumex::varini(s);
    if (!open_unit(s, s.fil.INUNIT, inp, FileStatus::old_file, Action::read)) return false;
    if (event) plumex::ev_setup(s, plumex::CARDS);
    else plumex::setup(s, plumex::CARDS);
    if (s.msg.FATAL || s.ctl.STOP) return false;
    plumex::allresult(s);
    if (s.sz.ALLOC_ERR) return false;
    if (!event) plumex::resini(s);
    plumex::numpr1(s);
    plumex::prime1(s);
    return true;
}

}  // namespace bench
