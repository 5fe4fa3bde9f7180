// The hour's ozone: the table values of a sector and the hourly ozone
// files, with the stable-hour floor from each sector's last 24 hours.
#include "plumex/hourloop/ozone.hpp"

#include <algorithm>
#include <array>

#include "plumex/framework/record.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/hourloop/hourly_record.hpp"

namespace plumex {

namespace {

constexpr double FLOOR_CAP = 78.4;   // micrograms per cubic metre
constexpr double NO_VALUE = -99.0;   // a record that leaves its value out: missing

}  // namespace

// Units other than PPB and PPM pass through unchanged, so 50 PPB and 0.05 PPM both give 98, while
// a value in any other unit comes back as it was.
double o3_to_ugm3(const Text<200>& units, double v)
{
    if (units == "PPB") return v * 1.96;
    return units == "PPM" ? v * 1960.0 : v;
}

double o3_stable_floor(const State& s, int isec, double obulen)
{
    const auto j = static_cast<std::size_t>(isec - 1);
    double m = 0.0;
    // The array is indexed by hour slot first and sector second, so this takes one sector's column
    // across the day.
    for (const auto& hour : s.hr.O3_MAX24HR) m = std::max(m, hour[j]);
    m = std::min(m, FLOOR_CAP);
    const double l = obulen;
    if (l > 0.0 && l <= 50.0) return m;
    if (l > 250.0) return 0.0;
    // Linear between 50 m and 250 m: at 150 m the factor is (250 - 150) / 200 = 0.5, and it meets
    // 1 at 50 m and 0 at 250 m without a jump.
    return m * (250.0 - l) / 200.0;
}

double ozonvals(const State& s, int isec)
{
    const auto j = static_cast<std::size_t>(isec - 1);
    const int k = scheme_index(decode_scheme(s.o3.O3FLAG[j].view()), s.met);
    // An index below 1 selects no table entry, and the value is then zero.
    if (k < 1) return 0.0;
    const double v = s.o3.O3VARY(k, isec);
    // The table's values are taken for PPB unless their units say otherwise.
    const Text<200>& units = s.o3.OZONEUNITS;
    // Unlike o3_to_ugm3, an unrecognised unit here is converted as PPB, so only the two named
    // units go through that function.
    return units == "UG/M3" || units == "PPM" ? o3_to_ugm3(units, v) : v * 1.96;
}

void o3ext(State& s, int& error, Text<5>& readerr, Text<5>& enderr)
{
    const Ozone& z = s.o3;
    HourLoop& h = s.hr;
    error = 0;
    readerr = Text<5>();
    enderr = Text<5>();
    h.O3MISS = false;
    s.rs.ILINE = h.IOLINE;
    h.O3CONC = 0.0;
    const Record rec(s, "O3EXT");
    const int isec = z.IO3SECT;
    std::array<double, NSECTS> substitute{};
    substitute.fill(-99.0);
    std::array<long long, NSECTS> date{};
    // Each sector's file is read every hour, not just the current sector's, so that the files
    // advance together and every sector's 24-hour history stays filled.
    for (int k = 1; k <= z.NUMO3SECTS; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        // The table takes precedence over the sector's single value when both are given.
        if (z.L_O3VALUES[j]) {
            substitute[j] = ozonvals(s, k);
        } else {
            substitute[j] = z.L_O3VAL[j] ? z.O3BACK[j] : 0.0;
        }
        if (!z.L_O3FILE[j]) continue;
        readerr = sector_label(k);
        int year = 0, month = 0, day = 0, hour = 0;
        double value = NO_VALUE;
        const std::array<platform::Target, 5> items = {year, month, day, hour, value};
        const platform::Status st = read_hourly_record(s, z.IO3UNT[j], z.O3FMT[j], items);
        if (st == platform::Status::end_of_file) {
            // The skipped sector keeps date 0, which the date check after the loop compares with
            // FULLDATE.
            h.O3_EOF = true;
            enderr = sector_label(k);
            continue;
        }
        if (!platform::ok(st)) {
            error = 1;
            rec.error("510", readerr.view());
            s.msg.RUNERR = true;
            return;
        }
        date[j] = record_date(s, year, month, day, hour);
        const bool valid = valid_ozone(value);
        // A missing value is stored as 0, so it can never raise the sector's 24-hour maximum.
        const double conc = valid ? o3_to_ugm3(z.O3FILUNITS[j], value) : 0.0;
        // A record hour outside 1-24 has no slot; the date check refuses it.
        double* slot = hour >= 1 && hour <= 24 ? &h.O3_MAX24HR[static_cast<std::size_t>(hour - 1)][j] : nullptr;
        if (k != isec) {
            if (slot) *slot = conc;
        } else if (valid) {
            h.O3CONC = conc;
            // The floor is taken before this hour's slot is overwritten, so the slot still counts
            // with its earlier value. The slot then gets the measured value, not the raised one,
            // so a floor never feeds later floors: with 20 measured, a maximum of 90 and a length
            // of 150 m, O3CONC becomes 39.2 but the slot holds 20.
            const double least = s.met.STABLE ? o3_stable_floor(s, k, s.met.OBULEN) : 0.0;
            if (slot) *slot = conc;
            h.O3CONC = std::max(h.O3CONC, least);
        } else {
            if (slot) *slot = 0.0;
            if (z.L_O3VALUES[j] || z.L_O3VAL[j]) {
                h.O3CONC = substitute[j];
            } else {
                h.O3MISS = true;
            }
        }
    }
    // The hour's sector has no file of its own: its table or single value,
    // else no ozone at all.
    if (isec >= 1 && isec <= z.NUMO3SECTS && !z.L_O3FILE[static_cast<std::size_t>(isec - 1)]) {
        const auto j = static_cast<std::size_t>(isec - 1);
        if (z.L_O3VALUES[j] || z.L_O3VAL[j]) {
            h.O3CONC = substitute[j];
        } else {
            h.O3MISS = true;
        }
    }
    if (h.O3MISS) {
        h.O3CONC = 0.0;
        if (!s.out.L_SKIPMESSAGES) rec.info("459", rec.detail("(I10.10)", {s.met.FULLDATE}));
    }
    for (int k = 1; k <= z.NUMO3SECTS; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        // A date mismatch in any sector's file is an error, even when that sector did not supply
        // the hour's value.
        if (z.L_O3FILE[j] && date[j] != s.met.FULLDATE) {
            rec.error("457", rec.detail("(I10.10,'S',I1)", {s.met.FULLDATE, k}));
            s.msg.RUNERR = true;
            return;
        }
    }
}

}  // namespace plumex
