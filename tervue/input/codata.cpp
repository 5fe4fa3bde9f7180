// The CO terrain-data keywords: the type of the terrain files (DATATYPE),
// the catalog of terrain files with their options, units and store names
// (DATAFILE) and the folder of the datum-shift grids (NADGRIDS).
//
// The elevation and index stores of every terrain file live in one folder
// of the run, in the working folder, named from the runstream's file name
// (without its folder) and "TERVUE_SCRATCH" so that it never names an
// existing file. Each file slot has its own two names in it, whatever the
// terrain file is called. The folder is made by the first store opened (in
// one step: a name another run took meanwhile gives way to a new one) and
// removed with the stores at the end of the run.
#include "tervue/input/codata.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/datime.hpp"
#include "platform/cleanup.hpp"
#include "tervue/framework/record.hpp"

namespace tervue {

namespace {

// The characters of the runstream's name that the scratch folder's name
// keeps, so that the stores' names stay within a file name.
constexpr std::size_t SCRATCH_STEM = 100;
// The names tried for the scratch folder before the run gives up.
constexpr int SCRATCH_ATTEMPTS = 100;

// Names the run's scratch folder once, on the first terrain file.
void name_scratch(State& s)
{
    Files& f = s.fil;
    if (!f.SCRATCH_DIR.blank()) return;
    const std::string inp(f.INPFIL.trimmed());
    std::string stem = std::filesystem::path(inp).filename().string();
    if (stem.size() > SCRATCH_STEM) stem.resize(SCRATCH_STEM);
    int length = 0;
    common::uninam(stem, "TERVUE_SCRATCH", f.SCRATCH_DIR, length);
}

// The names of the elevation and index stores of slot i, in the scratch
// folder.
void name_stores(State& s, int i)
{
    Terrain& t = s.dem;
    const std::string store = std::string(s.fil.SCRATCH_DIR.trimmed()) + "/dem" + std::to_string(i);
    t.DIRFIL(i) = store + ".dir";
    t.IDXFIL(i) = store + ".idx";
}

// The detail of the terrain file of slot i: "DEM#" and the slot in 4
// columns.
Text<12> slot_detail(const Record& r, int i) { return r.detail("('DEM#',I4)", {std::min(i, 9999)}); }

struct UnitWord {
    std::string_view word;
    int units;     // 1 feet, 2 metres
    double scale;  // of the stored values
};
constexpr std::array<UnitWord, 10> UNIT_WORDS = {{
    {"FEET", 1, 1.0},
    {"DECI-FEET", 1, 0.1},
    {"DECIFEET", 1, 0.1},
    {"DECA-FEET", 1, 10.0},
    {"DECAFEET", 1, 10.0},
    {"METERS", 2, 1.0},
    {"DECI-METERS", 2, 0.1},
    {"DECIMETERS", 2, 0.1},
    {"DECA-METERS", 2, 10.0},
    {"DECAMETERS", 2, 10.0},
}};

// The elevation-unit word of NED file i (field 5).
void unit_word(const Record& r, Terrain& t, int i)
{
    for (const UnitWord& u : UNIT_WORDS) {
        if (!r.is(5, u.word)) continue;
        t.L_USERELEVUNITS(i) = true;
        t.CHR_USERELEVUNITS(i) = r.field(5).view();
        t.USERELEVUNITS(i) = u.units;
        t.USERDCI(i) = u.scale;
        return;
    }
    r.error("203", "ElevUnit");
}

// The options of file i; false when the file is not to be registered.
bool options(const Record& r, Terrain& t, const Text<4>& type, int i)
{
    t.L_DEMCHECK(i) = t.L_TIFFDEBUG(i) = t.L_USERELEVUNITS(i) = false;
    if (params(r) == 1) return true;
    if (type == "DEM") {
        if (!r.require(r.is(4, "CHECK"), "203", "CHECK")) return false;
        t.L_DEMCHECK(i) = true;
        return true;
    }
    if (!(type == "NED") || !r.is(4, "TIFFDEBUG")) {
        r.error("203", " TIFFDBG");
        return false;
    }
    t.L_TIFFDEBUG(i) = true;
    t.ITIFFDBG_UNT(i) = 5000 + i;
    std::string dbg;
    platform::ignore(platform::write_internal(r.s.io.formats, dbg, 200, "('TiffDebugFile_',I5.5,'.dbg')", {i}),
                     "a name of 24 characters");
    t.TIFFDBGFIL(i) = dbg;
    if (params(r) == 3) unit_word(r, t, i);
    return true;
}

}  // namespace

void dattyp(State& s)
{
    const Record r(s, "DATTYP");
    if (!param_count(r, 1, 2)) return;
    if (r.field(3).view().substr(0, 3) == "DEM") s.opt.TYPDAT = "DEM";
    else if (r.is(3, "NED")) s.opt.TYPDAT = "NED";
    else r.error("203", " TYPDAT ");
    if (params(r) == 2) {
        if (r.is(4, "FILLGAPS")) s.opt.FILLGAPS = true;
        else r.error("203", "FILLGAPS");
    }
}

void datfil(State& s)
{
    const Record r(s, "DATFIL");
    const Text<4>& type = s.opt.TYPDAT;
    const int n = params(r);
    if (n == 0) {
        r.error("200");
        return;
    }
    if ((type == "DEM" && n > 2) || (type == "NED" && n > 3)) {
        r.error("202");
        return;
    }
    Text<200> name;
    if (!file_name(r, 3, name)) return;
    Terrain& t = s.dem;
    // The pre-scan counted every DATAFILE record: a slot beyond them is
    // never reached.
    if (t.IDEM >= static_cast<int>(t.DEMFIL.size())) return;
    const int i = ++t.IDEM;
    t.DEMFIL(i) = name;
    name_scratch(s);
    name_stores(s, i);
    if (!options(r, t, type, i)) return;
    t.IDMUNT(i) = 3 * i + 98;
    t.IDRUNT(i) = 3 * i + 99;
    t.IDXUNT(i) = 3 * i + 100;
    for (int k = 1; k < i; ++k) {
        if (t.DEMFIL(k).view() == t.DEMFIL(i).view()) {
            r.error("550", slot_detail(r, i));
            return;
        }
    }
    platform::OpenSpec o;
    o.file = std::string(name.trimmed());
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.regular_only = true;  // read more than once
    s.io.files.add_input(o.file, "DATAFILE");
    if (!platform::ok(s.io.units.open(t.IDMUNT(i), o))) {
        r.error("500", slot_detail(r, i));
        return;
    }
    ++t.NUMDEM;
    platform::ignore(s.io.units.close(t.IDMUNT(i)), "an input: nothing to lose at its close");
}

void nadgrids(State& s)
{
    const Record r(s, "NADGRI");
    if (!param_count(r, 1, 2)) return;
    Text<200> path;
    if (!file_name(r, 3, path)) return;
    s.opt.NADGRID_PATH = path;
    s.opt.NADPATH = true;
}

bool make_scratch(State& s)
{
    Files& f = s.fil;
    if (f.SCRATCH_MADE) return true;
    if (f.SCRATCH_DIR.blank()) name_scratch(s);
    // The name was free when it was chosen; another run (of the same
    // runstream, in the same folder) may have taken it since. The folder
    // is made in one step, and a name taken meanwhile gives way to a new
    // one, with the stores' names in it.
    for (int attempt = 0; attempt < SCRATCH_ATTEMPTS; ++attempt) {
        const std::string dir(f.SCRATCH_DIR.trimmed());
        if (::mkdir(dir.c_str(), 0700) == 0) {
            f.SCRATCH_MADE = true;
            f.SCRATCH_CLEANUP = platform::add_cleanup(dir, platform::CleanupKind::folder);
            return true;
        }
        if (errno != EEXIST) return false;
        f.SCRATCH_DIR = Text<300>();
        name_scratch(s);
        const int n = std::min(s.dem.IDEM, static_cast<int>(s.dem.DIRFIL.size()));
        for (int i = 1; i <= n; ++i) name_stores(s, i);
    }
    return false;
}

}  // namespace tervue
