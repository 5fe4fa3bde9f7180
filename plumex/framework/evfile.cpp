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
    s.io.files.forget_unit(s.fil.IEVUNT);
}

}  // namespace

bool open_event_file(State& s, std::string_view modnam)
{
    if (open_as(s, platform::FileStatus::unknown)) {
        s.io.files.add_output(s.ctl.EVFILE.view(), "EVENTFIL", s.fil.IEVUNT);
        return true;
    }
    const std::string holder(holder_keyword(s, std::string(s.ctl.EVFILE.trimmed())));
    refuse(s, modnam);
    name_other_file(s, s.rs.PATH.view(), modnam, holder);
    return false;
}

bool refuse_event_input(State& s, std::string_view modnam, std::string_view input, std::string_view keyword)
{
    if (!s.ctl.EVENTS || common::trimr(input).empty()) return false;
    const int unit = s.fil.IEVUNT;
    const auto event_file = [unit](const platform::RunFiles::Entry& e) { return e.unit == unit; };
    if (s.io.files.same_as(input, event_file) == nullptr) return false;
    refuse(s, modnam);
    name_other_file(s, s.rs.PATH.view(), modnam, keyword);
    return true;
}

const platform::RunFiles::Entry* setup_input(const State& s, std::string_view name, int skip_unit)
{
    return s.io.files.same_as(name, [skip_unit](const platform::RunFiles::Entry& e) {
        return !e.output && e.label != RUNSTREAM_FILE && !prescan_entry(e) &&
               e.label != INCLUDED_FILE &&
               (skip_unit < 0 || e.unit != skip_unit);
    });
}

void refuse_event_inputs(State& s, std::string_view modnam)
{
    // Whether the input could be opened or not (its open fails when the
    // event file holds the file).
    if (!s.ctl.EVENTS || !s.io.units.is_open(s.fil.IEVUNT)) return;
    if (const platform::RunFiles::Entry* input = setup_input(s, s.ctl.EVFILE.view())) {
        const std::string keyword(file_keyword(s, *input));  // the list changes below
        refuse(s, modnam);
        name_other_file(s, s.rs.PATH.view(), modnam, keyword);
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
