// Opening the NADCON grid areas: the default area list walked in order
// (dgrids), each area's two files opened and their headers compared
// (openfl), the areas listed on the report.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/units.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/nadcon.hpp"

namespace tervue {

namespace {

constexpr std::size_t HEADER_RECL = 256;
constexpr std::size_t HEADER_BYTES = 96;

// The used part of a grid file's header record.
struct GridHeader {
    std::string ident, pgm;
    std::int32_t NC = 0, NR = 0, NZ = 0;
    float XMIN = 0, DX = 0, YMIN = 0, DY = 0, ANGLE = 0;

    bool operator==(const GridHeader& o) const
    {
        return NC == o.NC && NR == o.NR && NZ == o.NZ && XMIN == o.XMIN && DX == o.DX &&
               YMIN == o.YMIN && DY == o.DY && ANGLE == o.ANGLE;
    }
};

// Whether the file holds all NR + 1 records of 4 (NC + 1) bytes.
bool holds_all_rows(const std::string& file, const GridHeader& h)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    const std::uint64_t cols = static_cast<std::uint64_t>(h.NC) + 1;
    const std::uint64_t rows = static_cast<std::uint64_t>(h.NR) + 1;
    return cols <= size / 4 / rows;
}

// Opens one grid file on unit: its header read through a 256-byte record,
// then the file reopened with its row length. False, with the unit closed,
// when the file cannot be opened or read, or its header does not size a
// grid of at least two rows and columns that the file holds whole.
bool open_grid_file(State& s, int unit, const std::string& file, GridHeader& h)
{
    platform::Units& u = s.io.units;
    platform::OpenSpec o;
    o.file = file;
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.form = platform::Form::unformatted;
    o.access = platform::Access::direct;
    o.recl = HEADER_RECL;
    o.regular_only = true;
    if (!platform::ok(u.open(unit, o))) return false;
    std::vector<std::uint8_t> rec;
    const bool read = platform::ok(u.read_direct(unit, 1, rec)) && rec.size() >= HEADER_BYTES;
    platform::ignore(u.close(unit), "an input: nothing to lose at its close");
    if (!read) return false;

    platform::RecordReader r(rec);
    r.text(h.ident, 56);
    r.text(h.pgm, 8);
    r.i4(h.NC);
    r.i4(h.NR);
    r.i4(h.NZ);
    r.r4(h.XMIN);
    r.r4(h.DX);
    r.r4(h.YMIN);
    r.r4(h.DY);
    r.r4(h.ANGLE);
    if (h.NC < 2 || h.NR < 2 || !holds_all_rows(file, h)) return false;

    o.recl = 4 * (static_cast<std::size_t>(h.NC) + 1);
    return platform::ok(u.open(unit, o));
}

// One area of the default list into slot k, when both its files open and
// their headers agree; listed on the report.
bool openfl(State& s, int k, const std::string& dir, const DefaultArea& def)
{
    platform::Units& u = s.io.units;
    const int las_unit = 2 * k + 9;
    const int los_unit = 2 * k + 10;
    const std::string las = dir + std::string(def.stem) + ".las";
    const std::string los = dir + std::string(def.stem) + ".los";

    const platform::Inquiry qa = u.inquire_file(las);
    if (!qa.exists || qa.opened) return false;
    GridHeader ha, ho;
    if (!open_grid_file(s, las_unit, las, ha)) return false;
    const platform::Inquiry qo = u.inquire_file(los);
    if (!qo.exists || qo.opened || !open_grid_file(s, los_unit, los, ho) || !(ha == ho)) {
        platform::ignore(u.close(las_unit), "an input: nothing to lose at its close");
        platform::ignore(u.close(los_unit), "an input: nothing to lose at its close");
        return false;
    }

    GridArea& a = s.nad.area[static_cast<std::size_t>(k - 1)];
    a.name = def.name;
    a.XMIN = ha.XMIN;
    a.YMIN = ha.YMIN;
    a.XMAX = static_cast<double>(ha.XMIN) + static_cast<double>(ha.DX) * (ha.NC - 1);
    a.YMAX = static_cast<double>(ha.YMIN) + static_cast<double>(ha.DY) * (ha.NR - 1);
    a.DX = std::fabs(static_cast<double>(ha.DX));
    a.DY = std::fabs(static_cast<double>(ha.DY));
    a.NC = ha.NC;
    a.NR = ha.NR;
    a.las_unit = las_unit;
    a.los_unit = los_unit;
    s.nad.NAREAS = k;

    const int rep = s.fil.IOUNIT;
    s.io.put(rep, "(1X,A56)", {ha.ident});
    s.io.put(rep, "(1X,A8)", {ha.pgm});
    s.io.put(rep, "(2I5)", {ha.NC, ha.NR});
    std::string line;
    const platform::Value items[] = {"DX,DY,NR,NC", ha.DX, ha.DY, ha.NR, ha.NC};
    platform::write_list(items, line);
    s.io.put_text(rep, line);
    s.io.put(rep, "(A,F10.4,A,F10.4)",
             {" MIN Longitude = ", -a.XMAX, " MAX Longitude = ", -a.XMIN});
    s.io.put(rep, "(A,F10.4,A,F10.4)",
             {" MIN Latitude  = ", a.YMIN, " MAX Latitude  = ", a.YMAX});
    s.io.put_text(rep, "\n");
    s.io.put(rep, "(2X,I2,2X,A15)", {k, a.name.view()});
    s.io.put_text(rep, "\n");
    return true;
}

// The default area list in order, each area into the next free slot.
void dgrids(State& s, const std::string& dir)
{
    const int rep = s.fil.IOUNIT;
    s.io.put_text(rep, "\n      Default Data Grids\n");
    s.io.put_text(rep, "      NADGRIDS Pathname: " + dir + "\n");
    s.io.put_text(rep, "   #  AREA NAME\n");
    s.io.put_text(rep, " " + std::string(79, '=') + "\n");
    for (const DefaultArea& def : DEFAULT_AREAS) openfl(s, s.nad.NAREAS + 1, dir, def);
}

}  // namespace

void note_grid_files(State& s)
{
    const Options& o = s.opt;
    const std::string dir = o.NADPATH ? std::string(o.NADGRID_PATH.trimmed()) : std::string();
    for (const DefaultArea& def : DEFAULT_AREAS) {
        for (const char* ext : {".las", ".los"}) {
            s.io.files.add_input(dir + std::string(def.stem) + ext, "NADGRIDS");
        }
    }
}

void ngrids(State& s, bool& nodata, int use_defaults, int path_len, std::string_view path)
{
    nodata = false;
    s.nad.NAREAS = 0;
    if (use_defaults != 0) {
        const std::size_t n = path_len > 0 ? std::min(path.size(), static_cast<std::size_t>(path_len)) : 0;
        dgrids(s, std::string(path.substr(0, n)));
    }
    if (s.nad.NAREAS == 0) {
        nodata = true;
        s.io.put_text(s.fil.IOUNIT,
                      "\n ******* ERROR *********\n No grid files were opened -- program ending!\n");
    }
}

}  // namespace tervue
