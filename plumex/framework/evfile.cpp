#include "plumex/framework/evfile.hpp"

#include <string>

#include "plumex/framework/filelist.hpp"
#include "plumex/framework/record.hpp"

namespace plumex {

namespace {

// E500 "EVENTFIL": no event file is written.
void refuse(State& s, std::string_view modnam)
{
    Record(s, modnam).error("500", "EVENTFIL");
    s.ctl.EVENTS = false;
    s.io.files.drop_unit(s.fil.IEVUNT);
}

// EVFILE held on IEVUNT, to be emptied when its writer begins; *clash takes
// the file of the run it is.
bool hold(State& s, FileEntry* clash = nullptr)
{
    platform::OpenSpec opts;
    opts.file = std::string(s.ctl.EVFILE.trimmed());
    opts.status = platform::FileStatus::replace;
    opts.action = platform::Action::readwrite;
    return platform::ok(s.io.files.hold(s.fil.IEVUNT, opts, EVENT_FILE, platform::RunFiles::Role::writer, clash));
}

}  // namespace

bool open_event_file(State& s, std::string_view modnam)
{
    FileEntry clash;
    if (hold(s, &clash)) return true;
    // A file that another file of the run holds open, but is not on the
    // list, is named too.
    const std::string holder = clash_keyword(s, clash, s.ctl.EVFILE.view());
    refuse(s, modnam);
    name_other_file(s, s.rs.PATH.view(), modnam, holder);
    return false;
}

bool begin_event_file(State& s)
{
    const int unit = s.fil.IEVUNT;
    if ((s.io.units.is_open(unit) || hold(s)) && platform::ok(s.io.files.release_unit(unit))) return true;
    refuse(s, "EVEFIL");
    return false;
}

}  // namespace plumex
