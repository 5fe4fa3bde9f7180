// Formatted reads and writes on numbered units.
#include "platform/io.hpp"

#include <cstdio>

namespace platform {

namespace {

// Records of a unit, read one at a time as a statement needs them.
class UnitSource final : public RecordSource {
public:
    UnitSource(Units& u, int unit) : units_(u), unit_(unit) {}
    Status next(std::string_view& record) override
    {
        Status st = units_.read_line(unit_, line_);
        if (!ok(st)) return st;
        // The view points into line_, so it holds only until the next call overwrites that buffer,
        // and no longer than this source lives.
        record = line_;
        return Status::ok;
    }

private:
    Units& units_;
    int unit_;
    std::string line_;
};

}  // namespace

Status Io::write(int unit, const Format& fmt, std::span<const Value> items)
{
    // write_formatted appends to its output, so records left from the previous statement would be
    // written again without this.
    out_.clear();
    Status st = write_formatted(fmt, items, out_);
    Status wst = write_text(unit, out_);
    // Records made before a format or value error are still written; a failure of the unit
    // outranks that error in the result.
    return ok(wst) ? st : wst;
}

Status Io::write_text(int unit, std::string_view records)
{
    // Unit 6 reaches standard output only while no file is open on it.
    if (unit != screen_unit || units.is_open(unit)) return units.write_text(unit, records);
    if (std::fwrite(records.data(), 1, records.size(), stdout) == records.size()) return Status::ok;
    units.note_write_error(unit, "standard output");
    return Status::io_error;
}

Status Io::write(int unit, std::string_view fmt, std::initializer_list<Value> items)
{
    Status st = Status::ok;
    const Format* f = formats.get(fmt, &st);
    if (!f) return st;
    return write(unit, *f, std::span<const Value>(items.begin(), items.size()));
}

Status Io::read(int unit, const Format& fmt, std::span<const Target> items)
{
    // The line buffer lasts for one statement, so characters left unread in its last record are
    // not seen by the next read.
    UnitSource src(units, unit);
    return read_formatted(fmt, items, src);
}

Status Io::read(int unit, std::string_view fmt, std::initializer_list<Target> items)
{
    Status st = Status::ok;
    const Format* f = formats.get(fmt, &st);
    if (!f) return st;
    return read(unit, *f, std::span<const Target>(items.begin(), items.size()));
}

Status Io::read_list(int unit, std::initializer_list<Target> items)
{
    return read_list(unit, std::span<const Target>(items.begin(), items.size()));
}

Status Io::read_list(int unit, std::span<const Target> items)
{
    UnitSource src(units, unit);
    // Qualified because the member overloads hide the namespace function of the same name.
    return platform::read_list(items, src);
}

}  // namespace platform
