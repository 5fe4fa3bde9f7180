#include "plumex/met/pflcnv.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/met/metrec.hpp"

namespace plumex {

namespace {

constexpr double MISSING = -99.0;
constexpr double MISSING_ANGLE = -999.0;  // directions and temperatures

// Sigma-v (m/s) from the speed ws (m/s) and sigma-theta sa (degrees).
double sigma_v(const State& s, double ws, double sa)
{
    const double a = sa * s.cst.DTORAD;
    const double k = std::sin(a) * (1.0 - 0.073864 * a);
    return std::max(s.opt.SVMIN, ws * a * std::sqrt(1.0 - k * k));
}

// The kind of turbulence data met in the run so far, with its message
// detail and option label, and whether its message is due (its counts
// stand at 1).
struct Kind {
    std::string_view detail, label;
    bool due;
};

std::optional<Kind> data_kind(const Met& m)
{
    if (m.L_GOT_SIGA && m.L_GOT_SIGW)
        return Kind{"SigA & SigW", "SigA&SigW", m.N_GOT_SIGA == 1 && m.N_GOT_SIGW == 1};
    if (m.L_GOT_SIGA) return Kind{"SigA Data", "SigA Data", m.N_GOT_SIGA == 1};
    if (m.L_GOT_SIGW) return Kind{"SigW Data", "SigW Data", m.N_GOT_SIGW == 1};
    return std::nullopt;
}

void turbulence_messages(State& s)
{
    Met& m = s.met;
    const Record r(s, "PFLCNV");
    const std::optional<Kind> k = data_kind(m);
    if (!k) return;
    if (m.L_ADJUSTAR && s.opt.DFAULT) {
        if (k->due) r.error("401", k->detail);
    } else if (m.L_ADJUSTAR) {
        if (k->due) {
            r.warning("401", k->detail);
            modops(s, 1) = "NonDFAULT";
            modops(s, 26) = k->label;
        }
        if (!m.L_TURB_WARN) {
            m.L_TURB_WARN = true;
            r.warning("402", "Option");
        }
    } else if (k->due) {
        r.warning("403", k->detail);
        modops(s, 26) = k->label;
    }
}

}  // namespace

void pflini(State& s)
{
    Met& m = s.met;
    s.rs.PATH = "MX";
    m.IFLAG.fill(0);
    for (auto* a : {&m.PFLHT, &m.PFLWS, &m.PFLWD, &m.PFLTA, &m.PFLSA, &m.PFLSW, &m.PFLSV, &m.PFLTG,
                    &m.PFLTGZ}) {
        a->fill(MISSING);
    }
}

platform::Status read_profile_level(State& s, int unit, int n, int& top)
{
    Met& m = s.met;
    const auto i = static_cast<std::size_t>(n - 1);
    const platform::Status st = read_value_record(s, unit);
    if (!platform::ok(st)) return st;
    const std::array<platform::Target, 11> items = {
        m.KYEAR, m.KMONTH, m.KDAY, m.KHOUR, m.PFLHT[i], top,
        m.PFLWD[i], m.PFLWS[i], m.PFLTA[i], m.PFLSA[i], m.PFLSW[i]};
    // A level is one record: a short one does not read.
    const platform::Status vst = read_record_values(m.METREC, items);
    return vst == platform::Status::end_of_record ? platform::Status::bad_value : vst;
}

void pflcnv(State& s, int n)
{
    Met& m = s.met;
    const auto i = static_cast<std::size_t>(n - 1);
    // The level as read.
    const double ws = m.PFLWS[i], wd = m.PFLWD[i], sa = m.PFLSA[i], sw = m.PFLSW[i];
    const double t = m.PFLTA[i];
    const bool speed_valid = ws > 0.0 && ws <= 90.0;

    if (ws < 0.0 || ws > 90.0) m.PFLWS[i] = MISSING;

    bool calm = false;
    if (speed_valid && wd == 0.0) {
        m.PFLWD[i] = 360.0;
    } else if (wd > 900.0 || wd < 0.0) {
        m.PFLWD[i] = MISSING_ANGLE;
    } else if (ws == 0.0 && wd == 0.0) {
        calm = true;
        m.PFLWS[i] = MISSING;
        m.PFLWD[i] = MISSING_ANGLE;
        m.PFLSV[i] = MISSING;
    }

    if (!calm) {
        if (m.PFLWS[i] > 0.0 && sa >= 0.0 && sa < 99.0) {
            m.PFLSV[i] = sigma_v(s, ws, sa);
            ++m.N_GOT_SIGA;
            m.L_GOT_SIGA = true;
        } else {
            m.PFLSV[i] = MISSING;
        }
    }
    if (sw > 0.0 && sw < 90.0) {
        ++m.N_GOT_SIGW;
        m.L_GOT_SIGW = true;
    }

    turbulence_messages(s);

    // Without ADJ_U* sigma-theta gives sigma-v whatever the speed: a level
    // without a valid speed gets SVMIN.
    if (!m.L_ADJUSTAR && sa > 0.0 && sa < 99.0) m.PFLSV[i] = sigma_v(s, m.PFLWS[i], sa);

    m.PFLTA[i] = (t > -90.0 && t < 90.0) ? t + 273.16 : MISSING_ANGLE;
    m.PFLSW[i] = (sw >= 0.0 && sw <= 90.0) ? std::max(sw, 0.02) : MISSING;
}

}  // namespace plumex
