// Failure messages and the append reopen of the hour loop's result files.
#include "plumex/framework/resfile.hpp"

#include <string>

#include "common/text.hpp"

namespace plumex {

Text<12> unit_hint(const Record& r, std::string_view tag, int unit)
{
    // The format text is put together for each call, so the tag becomes a quoted literal in it and
    // must hold no apostrophe. Tag MAXFL with unit 25 gives MAXFL025.
    std::string fmt = "('";
    fmt.append(tag).append("',I3.3)");
    return r.detail(fmt, {unit});
}

void write_failed(const Record& r, std::string_view tag, int unit)
{
    r.fatal("520", unit_hint(r, tag, unit));
}

bool reopen_append(const Record& r, int unit, std::string_view file, platform::Form form,
                   std::string_view tag)
{
    platform::Units& u = r.s.io.units;
    // The close comes first because the same unit is opened again below; when it fails, the unit
    // is not reopened.
    if (!platform::ok(u.close(unit))) {
        write_failed(r, tag, unit);
        return false;
    }
    platform::OpenSpec opts;
    opts.file = std::string(common::trimr(file));
    // With the old status a file that has gone missing ends in E500 instead of starting again
    // empty.
    opts.status = platform::FileStatus::old_file;
    opts.action = platform::Action::readwrite;
    opts.form = form;
    opts.position = platform::Position::append;
    if (platform::ok(u.open(unit, opts))) return true;
    r.fatal("500", unit_hint(r, tag, unit));
    return false;
}

}  // namespace plumex
