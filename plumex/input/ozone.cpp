// CO OZONEVAL, O3VALUES, OZONEFIL, OZONUNIT and O3SECTOR: the ozone inputs
// of the OLM and PVMRM methods, by sector of flow direction. The hourly
// files are opened here and read by the hour loop.
#include <string_view>

#include "plumex/framework/filelist.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/input/coset.hpp"
#include "plumex/input/sectors.hpp"

namespace plumex {

namespace {

constexpr std::string_view SECTOR_ID = "O3SECTOR ID";

std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The values of an O3VALUES record for sector k, from field from on.
void o3fill(State& s, int k, int from)
{
    Record r(s, "O3FILL");
    Ozone& z = s.o3;
    const Text<12> too_many =
        z.L_O3SECTOR ? r.detail("('O3VALs SECT',I1)", {k}) : Text<12>("O3VALUES");
    fill_values(r, from, z.O3VARY, k, z.IO3MAX[at(k)], z.IO3SET[at(k)], too_many);
}

}  // namespace

void o3sector(State& s)
{
    Record r(s, "O3SECTOR");
    sector_starts(r, s.o3.O3SECT, s.o3.NUMO3SECTS, s.o3.L_O3SECTOR, "O3SECT");
}

void ozon_unit(State& s)
{
    units_record(Record(s, "OZON_UNIT"), s.o3.OZONEUNITS, "OzoneUnits");
}

void o3file(State& s)
{
    Record r(s, "O3FILE");
    Ozone& z = s.o3;
    const SectorField f = sector_of(r, z.L_O3SECTOR, z.NUMO3SECTS, {1, 3, false}, SECTOR_ID);
    if (f.k == 0) return;
    const std::size_t k = at(f.k);
    z.L_O3HOURLY = true;
    z.L_O3FILE[k] = true;
    if (!r.input_name(f.first, z.OZONFL[k])) return;
    z.IO3UNT[k] = 1000 + f.k;
    if (!r.open_input(z.IO3UNT[k], z.OZONFL[k], r.detail("('O3FILE SECT',I1)", {f.k}))) return;

    // Each file keeps the units of its own record.
    const int units = f.first + 1, format = f.first + 2;
    if (r.count() < units) {
        z.O3FILUNITS[k] = "UG/M3";
        z.O3FORM[k] = "FREE";
        return;
    }
    if (r.require(units_word(r.field(units).view()), "203", " O3UNITS")) z.O3FILUNITS[k] = r.field(units);
    if (r.count() < format) {
        z.O3FORM[k] = "FREE";
        return;
    }
    read_format(r, format, z.O3FORM[k], z.O3FMT[k], false, r.detail("('O3FORM SECT',I1)", {f.k}));
}

void o3vals(State& s)
{
    Record r(s, "O3VALS");
    Ozone& z = s.o3;
    const SectorField f = sector_of(r, z.L_O3SECTOR, z.NUMO3SECTS, {2, IFMAX, true}, SECTOR_ID);
    if (f.k == 0) return;
    const std::size_t k = at(f.k);
    z.IO3SECT = f.k;
    z.L_O3VALUES[k] = true;
    const std::string_view qualifier = r.field(f.first).view().substr(0, 8);
    if (z.IO3MAX[k] > 0 && !common::same(qualifier, z.O3FLAG[k].view())) {
        // The values continue the sector's list under its first qualifier.
        r.error("167", qualifier_detail(z.L_O3SECTOR, f.k, r.field(f.first).view()));
    } else {
        z.O3FLAG[k] = qualifier;
    }
    const Scheme scheme = decode_scheme(z.O3FLAG[k].view());
    const int values = scheme_values(scheme);
    if (!r.require(values > 0, "203", "O3FLAG")) return;
    z.IO3MAX[k] = values;
    if (by_day_of_week(scheme)) s.out.L_DAYOFWEEKOPTS = true;
    o3fill(s, f.k, f.first + 1);
}

void o3val(State& s)
{
    Record r(s, "O3VAL");
    Ozone& z = s.o3;
    const SectorField f = sector_of(r, z.L_O3SECTOR, z.NUMO3SECTS, {1, 2, true}, SECTOR_ID);
    if (f.k == 0) return;
    const std::size_t k = at(f.k);
    z.L_O3VAL[k] = true;
    double value = 0.0;
    if (!r.real(f.first, value)) return;
    z.O3BACK[k] = value;
    const int units = f.first + 1;
    if (r.count() >= units &&
        r.require(units_word(r.field(units).view()), "203", " O3UNITS")) {
        z.O3VALUNITS = r.field(units);
    }
    // A record without units takes those of the latest record that gave
    // them; before any, the value is in micrograms per cubic metre.
    if (z.O3VALUNITS == "PPB") z.O3BACK[k] = value * 1.96;
    else if (z.O3VALUNITS == "PPM") z.O3BACK[k] = value * 1960.0;
    if (z.O3BACK[k] <= 0.0 || z.O3BACK[k] > 500.0) r.warning("320", " O3BACK");
}

}  // namespace plumex
