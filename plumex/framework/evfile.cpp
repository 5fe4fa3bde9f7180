#include "plumex/framework/evfile.hpp"

#include <string>

#include "plumex/framework/record.hpp"

namespace plumex {

namespace {

bool open_as(State& s, platform::FileStatus status)
{
    platform::OpenSpec opts;
    opts.file = std::string(s.ctl.EVFILE.trimmed());
    opts.status = status;
    opts.action = platform::Action::readwrite;
    return platform::ok(s.io.units.open(s.fil.IEVUNT, opts));
}

// E500 "EVENTFIL": no event file is written.
void refuse(State& s, std::string_view modnam)
{
    Record(s, modnam).error("500", "EVENTFIL");
    s.ctl.EVENTS = false;
    s.io.units.close(s.fil.IEVUNT);
}

}  // namespace

bool open_event_file(State& s, std::string_view modnam)
{
    if (open_as(s, platform::FileStatus::unknown)) return true;
    refuse(s, modnam);
    return false;
}

bool refuse_event_input(State& s, std::string_view modnam, std::string_view input)
{
    const std::string name(common::trimr(input));
    if (!s.ctl.EVENTS || name.empty()) return false;
    const platform::Inquiry q = s.io.units.inquire_file(name);
    if (!q.opened || q.unit != s.fil.IEVUNT) return false;
    refuse(s, modnam);
    return true;
}

void refuse_event_inputs(State& s, std::string_view modnam)
{
    auto input = [&](bool named, const Text<200>& name) {
        if (named) refuse_event_input(s, modnam, name.view());
    };
    input(s.ctl.RSTINP, s.ctl.INIFIL);
    input(true, s.met.METINP);
    input(true, s.met.PROINP);
    input(s.src.HOURLY, s.src.HRFILE);
    for (std::size_t k = 0; k < NSECTS; ++k) {
        input(s.o3.L_O3FILE[k], s.o3.OZONFL[k]);
        input(s.bg.L_BGFILE[k], s.bg.BKGRND_FILE[k]);
    }
}

bool begin_event_file(State& s)
{
    s.io.units.close(s.fil.IEVUNT);
    if (open_as(s, platform::FileStatus::replace)) return true;
    refuse(s, "EVEFIL");
    return false;
}

}  // namespace plumex
