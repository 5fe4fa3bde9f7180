// The sub-hourly observations of an hour summed (ossums) and made hourly
// values (oshrav): means, root-mean-squares of the standard deviations,
// totals of the amounts, and the calm rules of wind speed and direction.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/onsite/buffer.hpp"
#include "skyvan/onsite/stage.hpp"

namespace skyvan {

namespace {

// The amounts, which an hour totals.
bool total(int v) { return v == SAMT || v == PAMT || v == PRCP; }
bool sigma(int v) { return is_tower(v) && is_sigma(tower_var(v)); }

// Adds a valid value x of variable v to the open hour's cell at level l.
void add(State& s, int v, int l, float x)
{
    // A cell that still holds the missing code starts from zero on its first value. Once two
    // values are counted the cell is a sum, and a sum that happens to come within 0.01 of the code
    // is kept.
    float& c = hour_cell(s, v, l);
    int& n = hour_count(s, v, l);
    if (is_missing(s, v, c) && n <= 1) c = 0.0F;
    // Deviations are summed as squares for the root mean square in oshrav: 3 and 4 give 25 here,
    // and there the root of 25/2, about 3.54.
    c += sigma(v) ? x * x : x;
    ++n;
}

}  // namespace

// Adds the observation in the read buffer to the open hour's cells and counts, building on what
// earlier calls left there. At a tower level, wind speed has to come first, because a calm blanks
// the direction and deviations that the later steps read.
void ossums(State& s)
{
    Onsite& o = s.onsite;
    auto buffer = [&](int v, int l) -> float& { return hour_value(o.buffer, v, l); };
    for (int v = HFLX; v <= TSKC; v = next_scalar(v)) {
        const float x = buffer(v, 0);
        // A negative PAMT or PRCP is skipped, so it can neither lower the hour's total nor count
        // towards OSMIN.
        if (is_missing(s, v, x) || ((v == PAMT || v == PRCP) && x < 0.0F)) continue;
        add(s, v, 0, x);
    }
    const int nlev = std::clamp(o.NLEV, 0, Onsite::MAXLEV);
    const int ws = qa_number(WS), wd = qa_number(WD);
    for (int l = 1; l <= nlev; ++l) {
        if (const float x = buffer(ws, l); !is_missing(s, ws, x)) {
            // A speed under the threshold enters the sum as half of it, so a threshold of 1.0 adds
            // 0.5. NCALM counts it for the calm rules in oshrav.
            if (x < o.OSCALM) {
                add(s, ws, l, 0.5F * o.OSCALM);
                ++o.NCALM[static_cast<std::size_t>(l - 1)];
                // This changes the read buffer itself; the direction and deviation steps below
                // then skip these values as missing.
                for (int t : CALM_MISSING) buffer(qa_number(t), l) = o.tower_missing(t);
            } else {
                add(s, ws, l, x);
            }
        }
        if (const float x = buffer(wd, l); !is_missing(s, wd, x)) {
            float& c = hour_cell(s, wd, l);
            int& n = hour_count(s, wd, l);
            float& r = reference_direction(s, l);
            if (is_missing(s, wd, c) && n <= 1) c = 0.0F;
            if (n == 0) {
                n = 1;
                r = x;
                c = x;
            } else {
                // Directions are unwrapped against the previous one so that a mean across north
                // works. After 350, a reading of 10 gives d = -340, turned to 20, and u = 370; the
                // sum is 720 and the mean 360, not 180.
                float d = x - r;
                if (d < -180.0F) d += 360.0F;
                else if (d > 180.0F) d -= 360.0F;
                const float u = r + d;
                c += u;
                ++n;
                // The reference is the unwrapped value, which may lie outside 0 to 360, so the
                // next reading joins the same run of angles.
                r = u;
            }
        }
        for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
            if (v == wd || v == ws) continue;
            if (const float x = buffer(v, l); !is_missing(s, v, x)) add(s, v, l, x);
        }
    }
}

// Turns the sums and counts of ossums into hourly values in the same cells, so it must run once,
// after the hour's last observation. istat becomes 1 when a variable has more than OSAVG values,
// and is otherwise left as the caller set it.
void oshrav(State& s, int key, int& istat)
{
    Onsite& o = s.onsite;
    const int yr = hour_date(o.buffer, OSYR), mo = hour_date(o.buffer, OSMO);
    const int dy = hour_date(o.buffer, OSDY), hr = hour_date(o.buffer, OSHR);
    auto say = [&](std::string_view code, std::string_view fmt, int n, std::string_view name, bool out_of) {
        const auto text = out_of ? common::write_text<120>(s.io.formats, fmt, {n, o.OSAVG, name, yr, mo, dy, hr})
                                 : common::write_text<120>(s.io.formats, fmt, {n, name, yr, mo, dy, hr});
        errhdl(s, key, "ONSITE", code, "OSHRAV  ", text.view());
    };
    constexpr std::string_view CALM = "(' Only ',I3,' values (less than OSMIN) for ',A4,' at (Yr,Mn,Dy,Hr) ', 4I4,"
                                      "'; hrly ave miss or calm.')";
    constexpr std::string_view FEW = "(' Only ',I3,' values (less than OSMIN) for ',A4,' at (Yr,Mn,Dy,Hr) ', 4I4,"
                                     "'; hourly average missing.')";
    // Set while direction is averaged and read while speed is, so at a level the direction must be
    // handled first. Slot 0 is unused.
    std::array<bool, Onsite::MAXLEV + 1> calm_wd{};
    auto average = [&](int v, int l) {
        float& c = hour_cell(s, v, l);
        const int n = hour_count(s, v, l);
        const float miss = o.missing(v);
        // With nothing summed, the cell keeps what it held and no message is given.
        if (n == 0 || (n == 1 && is_missing(s, v, c))) return;
        const std::string_view name = vnames(v);
        const int ncalm = l > 0 ? o.NCALM[static_cast<std::size_t>(l - 1)] : 0;
        const auto nf = static_cast<float>(n);
        if (n >= o.OSMIN) {
            if (n > o.OSAVG) {
                c = miss;
                say("E55", "(' Found ',I4,' values for variable ',A4,' at (Yr,Mn,Dy,Hr): ', 4I4 )", n, name, false);
                istat = 1;
            } else if (total(v)) {
            } else if (sigma(v)) {
                c = std::sqrt(c / nf);
            } else if (v == qa_number(WD)) {
                // Unwrapped means can be negative: 5 and 345 are summed as 5 and -15, the mean is
                // -5, and the result 355.
                float a = std::fmod(c / nf, 360.0F);
                if (a < 0.0F) a += 360.0F;
                // North is stored as 360, which leaves 0 to mark a calm.
                c = a <= 0.05F ? 360.0F : a;
            } else if (v == qa_number(WS) && ncalm >= o.OSMIN && calm_wd[static_cast<std::size_t>(l)]) {
                // With OSMIN 2, three calms and one wind leave one direction, so direction and
                // speed both become 0. With two calms and two winds the direction is averaged, and
                // the speed is a mean that includes the half thresholds.
                c = 0.0F;
            } else {
                c = c / nf;  // HT too: the mean of the hour's heights
            }
            return;
        }
        if (total(v)) {
            // A total from too few values keeps its partial sum and gets a warning, where a mean
            // would be set missing.
            say("W55", "(' Only ',I3,' values out of ',I3,' for total ',A4,' at (Yr,Mn,Dy,Hr): ', 4I4)", n, name, true);
        } else if (v == qa_number(WD) && ncalm >= o.OSMIN) {
            c = 0.0F;
            calm_wd[static_cast<std::size_t>(l)] = true;
        } else {
            c = miss;
            say("I55", v == qa_number(WD) || v == qa_number(WS) ? CALM : FEW, n, name, false);
        }
    };
    // An hourly value that single precision cannot hold (a sum or a square
    // beyond its range) would reach the QAOUT file as a text the merge
    // cannot read: the hour's value is missing, with a warning.
    auto finish = [&](int v, int l) {
        average(v, l);
        float& c = hour_cell(s, v, l);
        if (std::isfinite(c)) return;
        c = o.missing(v);
        const std::string name = item_name(v, l);
        errhdl(s, key, "ONSITE", "W55", "OSHRAV  ",
               common::write_text<120>(s.io.formats,
                                       "(' Hourly value of ',A,' at (Yr,Mn,Dy,Hr) ',4I4,"
                                       "' beyond single precision; set missing.')",
                                       {std::string_view(name), o.OSCYR, o.OSCMO, o.OSCDY, o.OSCHR})
                   .view());
    };
    for (int v = HFLX; v <= TSKC; v = next_scalar(v)) finish(v, 0);
    const int nlev = std::clamp(o.NLEV, 0, Onsite::MAXLEV);
    for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
        for (int l = 1; l <= nlev; ++l) finish(v, l);
    }
}

}  // namespace skyvan
