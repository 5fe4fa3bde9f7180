// Table values of the hourly background and their unit conversion, and the
// hourly background files.
#include "plumex/hourloop/background.hpp"

#include <array>

#include "plumex/framework/record.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/hourloop/hourly_record.hpp"

namespace plumex {

double bgval(const State& s, int isec)
{
    const int k = scheme_index(s.bg.BSCHEME[static_cast<std::size_t>(isec - 1)], s.met);
    if (k < 1) return 0.0;
    return bg_to_ugm3(s.bg, s.bg.BACKGRND(k, isec));
}

void bgext(State& s, int& error, Text<5>& readerr, Text<5>& enderr)
{
    const Background& bg = s.bg;
    HourLoop& h = s.hr;
    error = 0;
    readerr = Text<5>();
    enderr = Text<5>();
    s.rs.ILINE = h.IBLINE;
    const int isec = bg.IBGSECT;
    double value = -99.0;  // the current sector's record
    std::array<double, NSECTS> substitute{};
    std::array<long long, NSECTS> date{};
    std::array<bool, NSECTS> ended{};
    for (int k = 1; k <= bg.NUMBGSECTS; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        if (bg.L_BGVALUES[j]) substitute[j] = bgval(s, k);
        if (!bg.L_BGFILE[j]) continue;
        readerr = sector_label(k);
        int year = 0, month = 0, day = 0, hour = 0;
        const std::array<platform::Target, 5> items = {year, month, day, hour, value};
        // Another sector's record gives only its date.
        const auto wanted = std::span<const platform::Target>(items).first(k == isec ? 5 : 4);
        const platform::Status st = read_hourly_record(s, bg.IBGUNT[j], bg.BGFMT[j], wanted);
        if (st == platform::Status::end_of_file) {
            s.hr.BG_EOF = true;
            enderr = sector_label(k);
            ended[j] = true;
            continue;
        }
        if (!platform::ok(st)) {
            error = 1;
            return;
        }
        if (k == isec && value > 0.0) value = bg_to_ugm3(bg, value);
        date[j] = record_date(s, year, month, day, hour);
    }

    const Record rec(s, "BGEXT");
    const auto hint = [&](int k) { return rec.detail("(I10.10,'s',I1)", {s.met.FULLDATE, k}); };
    // A sector whose file has ended has no record to compare: its end of
    // file is reported by the caller.
    for (int k = 1; k <= bg.NUMBGSECTS; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        if (bg.L_BGFILE[j] && !ended[j] && date[j] != s.met.FULLDATE) {
            rec.error("454", hint(k));
            s.msg.RUNERR = true;
        }
    }
    if (s.msg.RUNERR) return;
    // Nor has the hour's own sector when its file has ended: the hour is
    // not missing from it, and no substitute stands in for the end.
    if (isec >= 1 && isec <= NSECTS && ended[static_cast<std::size_t>(isec - 1)]) return;
    if (value >= 0.0) {
        h.BGCONC = value;
        return;
    }
    if (isec < 1 || isec > NSECTS) {
        h.BGCONC = 0.0;
        return;
    }
    const auto j = static_cast<std::size_t>(isec - 1);
    if (bg.L_BGFILE[j] && bg.L_BGVALUES[j]) {
        h.BGCONC = substitute[j];
        rec.info("453", hint(isec));
        ++h.NSUBBGHOUR;
    } else if (bg.L_BGFILE[j]) {
        rec.error("452", hint(isec));
        s.msg.RUNERR = true;
    } else if (bg.L_BGVALUES[j]) {
        h.BGCONC = substitute[j];
    }
}

}  // namespace plumex
