/*
 * Converts surface hours between SurfaceRecord, the day arrays and the two-line text record.
 * Writing gathers the date, values and flag into one item list; reading fetches both lines as text
 * and then decodes them with the same format, so the item order must agree in the two directions.
 * What read_surface_record gives can go straight to put_hour.
 */
#include "skyvan/framework/sfcfile.hpp"

#include <vector>

namespace skyvan {

namespace {

// The layout of a record, written and read by one statement.
constexpr std::string_view RECORD = "(1X,4I2.2,4(1X,I5),6(1X,I5.5),/,8X,5(1X,I5.5),7(1X,I5),2X,A1)";
// The longer of the format's two lines ends in column 83, well within this.
constexpr std::size_t MAX_LINE = 200;

}  // namespace

platform::Status write_surface_record(State& s, int unit, const SurfaceRecord& r)
{
    // Cut to the two digits of I2.2: 1998 and 98 both write 98.
    std::vector<platform::Value> items = {r.yr % 100, r.mo, r.dy, r.hr};
    for (int x : r.v) items.emplace_back(x);
    const char flag[1] = {r.flag};
    items.emplace_back(std::string_view(flag, 1));
    return s.io.write(unit, *s.io.format(RECORD), items);
}

platform::Status write_surface_hour(State& s, int unit, int ihr, char flag)
{
    const Surface& c = s.surface;
    SurfaceRecord r;
    r.yr = c.IYEAR;
    r.mo = c.IMONTH;
    r.dy = c.IDAY;
    r.hr = c.IHOUR;
    for (int v = SF_FIRST; v <= SF_LAST; ++v) r.value(v) = s.mrday.SFOBS(ihr, v);
    r.flag = flag;
    return write_surface_record(s, unit, r);
}

platform::Status read_record_lines(State& s, int unit, std::string& line1, std::string& line2)
{
    platform::Status st = s.io.units.read_line(unit, line1, MAX_LINE);
    if (!platform::ok(st)) return st;
    st = s.io.units.read_line(unit, line2, MAX_LINE);
    return st == platform::Status::end_of_file ? platform::Status::bad_value : st;
}

platform::Status read_surface_record(State& s, int unit, SurfaceRecord& r)
{
    std::string line1, line2;
    platform::Status st = read_record_lines(s, unit, line1, line2);
    if (!platform::ok(st)) return st;
    // Decoded aside, so a field that fails leaves r unchanged.
    SurfaceRecord h;
    std::string flag = " ";
    std::vector<platform::Target> items = {h.yr, h.mo, h.dy, h.hr};
    for (int& x : h.v) items.emplace_back(x);
    items.emplace_back(flag, 1);
    platform::TextSource lines({std::string_view(line1), std::string_view(line2)});
    st = platform::read_formatted(*s.io.format(RECORD), items, lines);
    // Both lines are already in hand, so running out of text here means a malformed record, not
    // the end of the file.
    if (!platform::ok(st)) return st == platform::Status::end_of_file ? platform::Status::bad_value : st;
    h.flag = flag.empty() ? ' ' : flag[0];
    r = h;
    return platform::Status::ok;
}

// Leaves r.flag out: ASOSFLG keeps its value for the hour.
void put_hour(State& s, const SurfaceRecord& r, int ihr)
{
    Day& d = s.mrday;
    d.SFYR(ihr) = r.yr;
    d.SFMO(ihr) = r.mo;
    d.SFDY(ihr) = r.dy;
    d.SFHR(ihr) = r.hr;
    for (int v = SF_FIRST; v <= SF_LAST; ++v) d.SFOBS(ihr, v) = r.value(v);
}

}  // namespace skyvan
