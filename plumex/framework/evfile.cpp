#include "plumex/framework/evfile.hpp"

#include <string>

#include "plumex/framework/filopn.hpp"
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
    const Text<200>& name = s.ctl.EVFILE;
    const std::string holder(holder_keyword(s, std::string(name.trimmed()), {name.view()}));
    refuse(s, modnam);
    name_other_file(s, s.rs.PATH.view(), modnam, holder);
    return false;
}

bool refuse_event_input(State& s, std::string_view modnam, std::string_view input, std::string_view keyword)
{
    const std::string name(common::trimr(input));
    if (!s.ctl.EVENTS || name.empty()) return false;
    const platform::Inquiry q = s.io.units.inquire_file(name);
    if (!q.opened || q.unit != s.fil.IEVUNT) return false;
    const std::string other(keyword.empty() ? run_file_keyword(s, name, {s.ctl.EVFILE.view()}) : keyword);
    refuse(s, modnam);
    name_other_file(s, s.rs.PATH.view(), modnam, other);
    return true;
}

std::vector<std::string_view> setup_input_names(const State& s)
{
    std::vector<std::string_view> names;
    for (const Text<200>* name : {&s.ctl.INIFIL, &s.met.METINP, &s.met.PROINP, &s.src.HRFILE}) {
        names.push_back(name->view());
    }
    for (std::size_t k = 0; k < NSECTS; ++k) {
        names.push_back(s.o3.OZONFL[k].view());
        names.push_back(s.bg.BKGRND_FILE[k].view());
    }
    return names;
}

void refuse_event_inputs(State& s, std::string_view modnam)
{
    // By name, whether the input could be opened or not (its open fails
    // when the event file holds the file).
    for (std::string_view name : setup_input_names(s)) refuse_event_input(s, modnam, name);
}

bool begin_event_file(State& s)
{
    s.io.units.close(s.fil.IEVUNT);
    if (open_as(s, platform::FileStatus::replace)) return true;
    refuse(s, "EVEFIL");
    return false;
}

}  // namespace plumex
