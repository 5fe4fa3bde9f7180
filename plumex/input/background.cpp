// SO BACKGRND, BACKUNIT and BGSECTOR: the background concentrations, by
// sector of flow direction: tables of values that vary with time and
// hourly files (opened here, read by the hour loop).
#include <string_view>

#include "plumex/framework/filelist.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/input/sectors.hpp"
#include "plumex/input/soset.hpp"

namespace plumex {

namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The hourly file of sector k: file name in field i, format in field i+1.
void bg_file(Record& r, int k, int i)
{
    Background& bg = r.s.bg;
    const std::size_t j = at(k);
    // A second file for the sector is reported, and its open then fails on
    // the sector's unit.
    if (bg.L_BGFILE[j]) r.error("168", r.detail("('BGSECT',I1)", {k}));
    bg.L_BGFILE[j] = true;
    bg.L_BGHOURLY = true;
    if (!r.input_name(i, bg.BKGRND_FILE[j])) return;
    bg.IBGUNT[j] = 2000 + k;
    const Text<12> failed = bg.L_BGSECTOR ? r.detail("('BGFILE SECT',I1)", {k}) : Text<12>("BG File");
    if (!r.open_input(bg.IBGUNT[j], bg.BKGRND_FILE[j], failed)) return;
    if (r.count() == i) {
        bg.BGFORM[j] = "FREE";
    } else if (r.count() > i + 1) {
        r.error("202");
    } else {
        read_format(r, i + 1, bg.BGFORM[j], bg.BGFMT[j], true, r.detail("('BGFORM SECT',I1)", {k}));
    }
}

// The values of a BACKGRND record for sector k under its qualifier BFLAG,
// from field from on.
void bgfill(State& s, int k, int from)
{
    Record r(s, "BGFILL");
    Background& bg = s.bg;
    const std::size_t j = at(k);
    const Scheme scheme = decode_scheme(bg.BFLAG[j].view());
    const int values = scheme_values(scheme);
    if (!r.require(values > 0, "203", "BFLAG")) return;
    bg.IBGMAX[j] = values;
    if (by_day_of_week(scheme)) s.out.L_DAYOFWEEKOPTS = true;
    const Text<12> too_many =
        bg.L_BGSECTOR ? r.detail("('BCKGRD SECT',I1)", {k}) : Text<12>("BACKGRND");
    fill_values(r, from, bg.BACKGRND, k, values, bg.IBKGRD[j], too_many);
}

}  // namespace

void bgsector(State& s)
{
    Record r(s, "BGSECTOR");
    sector_starts(r, s.bg.BGSECT, s.bg.NUMBGSECTS, s.bg.L_BGSECTOR, "BGSECT");
}

void back_unit(State& s)
{
    units_record(Record(s, "BACK_UNIT"), s.bg.BACKUNITS, "BackUnits");
}

void back_grnd(State& s)
{
    Record r(s, "BACK_GRND");
    Background& bg = s.bg;
    bg.L_BACKGRND = true;
    const SectorField f = sector_of(r, bg.L_BGSECTOR, bg.NUMBGSECTS, {2, IFMAX, true}, "BGSECTOR ID");
    if (f.k == 0) return;
    const std::size_t j = at(f.k);
    bg.IBGSECT = f.k;
    const std::string_view qualifier = r.field(f.first).view();
    // A file may join a sector's values, in either order.
    if (common::same(qualifier, "HOURLY")) {
        bg_file(r, f.k, f.first + 1);
        return;
    }
    if (bg.IBGMAX[j] > 0 && !common::same(qualifier.substr(0, 8), bg.BFLAG[j].view())) {
        // The values continue the sector's list under its first qualifier.
        r.error("165", qualifier_detail(bg.L_BGSECTOR, f.k, qualifier));
    } else {
        bg.BFLAG[j] = qualifier.substr(0, 8);
        bg.L_BGVALUES[j] = true;
    }
    bgfill(s, f.k, f.first + 1);
}

}  // namespace plumex
