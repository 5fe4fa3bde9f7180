// The onsite QAOUT file's hours: the open hour written as one record group
// in the declared layout (oswrte), and the read buffer printed the same
// way on the standard error stream (osprnt).
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/onsite/buffer.hpp"
#include "skyvan/onsite/stage.hpp"

namespace skyvan {

namespace {

int items(const Onsite& o, int irec) { return std::clamp(o.OSDNUM[static_cast<std::size_t>(irec - 1)], 0, Onsite::MAXITEM); }

// The items of READ record irec from region r: the date items of READ
// record 1 as integers, the rest as reals.
std::vector<platform::Value> line_values(State& s, HourRegion r, int irec)
{
    const Onsite& o = s.onsite;
    const int n = items(o, irec), ndate = irec == 1 ? std::clamp(o.NDATE, 0, n) : 0;
    std::vector<platform::Value> values;
    for (int k = 1; k <= n; ++k) {
        const int v = o.OSDVAR(irec, k), l = o.OSDLEV(irec, k);
        const bool placed = v >= 1 && v <= 56 && (!is_tower(v) || (l >= 1 && l <= Onsite::MAXLEV));
        const float x = !placed ? 0.0F : is_date(v) ? static_cast<float>(hour_date(s, r, v)) : hour_value(s, r, v, is_tower(v) ? l : 0);
        if (k <= ndate) values.emplace_back(placed && is_date(v) ? hour_date(s, r, v) : static_cast<int>(std::lround(x)));
        else values.emplace_back(x);
    }
    return values;
}

// The records of one line under the layout of READ record irec; false when
// the layout cannot be applied. overflowed tells whether a field was
// written as asterisks.
bool format_line(State& s, int irec, const std::vector<platform::Value>& values, std::string& out, bool& overflowed)
{
    overflowed = false;
    const std::string_view fmt = common::trimr(s.onsite.OSFRMT[static_cast<std::size_t>(irec - 1)]);
    if (common::triml(fmt) == "*") return platform::ok(platform::write_list(values, out));
    platform::Status st = platform::Status::ok;
    const platform::Format* parsed = s.io.format(fmt, &st);
    return parsed && platform::ok(platform::write_formatted(*parsed, values, out, &overflowed));
}

}  // namespace

void oswrte(State& s, int kount, int& istat)
{
    Onsite& o = s.onsite;
    if (o.WRITE_FAILED) {
        istat = 1;
        return;
    }
    const HourRegion r = WRITE_REGION;
    hour_date(s, r, 52) = o.OSCDY;
    hour_date(s, r, 53) = o.OSCMO;
    hour_date(s, r, 54) = o.OSCYR;
    hour_date(s, r, 55) = o.OSCHR;
    hour_date(s, r, 56) = static_cast<int>(std::lround(o.OSQA(56, 2)));
    for (int v = 1; v <= 34; v = v == 14 ? 30 : v + 1) hour_value(s, r, v, 0) = hour_cell(s, v, 0);
    for (int v = 15; v <= 29; ++v) {
        for (int l = 1; l <= std::clamp(o.NLEV, 0, Onsite::MAXLEV); ++l) hour_value(s, r, v, l) = hour_cell(s, v, l);
    }
    for (int irec = 1; irec <= std::clamp(o.NREAD, 0, Onsite::MAXREAD); ++irec) {
        // A value too wide for its field would go out as asterisks that the
        // merge cannot read: a failed write.
        std::string out;
        bool overflowed = false;
        const bool formatted = format_line(s, irec, line_values(s, r, irec), out, overflowed) && !overflowed;
        if (!formatted || !platform::ok(s.io.write_text(s.units.OS_QAOUT, out))) {
            errhdl(s, kount, "ONSITE", "E53", "OSWRTE  ",
                   common::write_text<120>(s.io.formats, "(' ERROR WRITING ONSITE DATA RECORD #',I5 )", {kount}).view());
            o.WRITE_FAILED = true;
            istat = 1;
            return;
        }
    }
}

void osprnt(State& s, int key)
{
    Onsite& o = s.onsite;
    if (o.PRINT_FAILED) return;
    for (int irec = 1; irec <= std::clamp(o.NREAD, 0, Onsite::MAXREAD); ++irec) {
        std::string out;
        bool overflowed = false;
        if (format_line(s, irec, line_values(s, READ_REGION, irec), out, overflowed) && (std::cerr << out).good()) continue;
        const auto text = irec == 1 ? common::write_text<120>(s.io.formats, "(' ERROR WRITING FIRST ONSITE DATA RECORD')", {})
                                    : common::write_text<120>(s.io.formats, "(' ERROR WRITING ONSITE DATA RECORD #',I3.2)", {irec});
        errhdl(s, key, "ONSITE", "E53", "OSPRNT  ", text.view());
        o.PRINT_FAILED = true;
        return;
    }
}

}  // namespace skyvan
