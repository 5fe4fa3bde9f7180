#include "plumex/framework/hrqread.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "common/date_key.hpp"
#include "common/nint.hpp"
#include "common/parse.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/record.hpp"

namespace plumex {

namespace {

// The record forms of the source types.
enum class Form : std::uint8_t { point, volume, area, openpit, buoyline, other };

Form form_of(SourceKind k)
{
    switch (k) {
    case SourceKind::point:
    case SourceKind::pointcap:
    case SourceKind::pointhor: return Form::point;
    case SourceKind::volume: return Form::volume;
    case SourceKind::area:
    case SourceKind::areapoly:
    case SourceKind::areacirc:
    case SourceKind::line: return Form::area;
    case SourceKind::openpit: return Form::openpit;
    case SourceKind::buoyline: return Form::buoyline;
    default: return Form::other;
    }
}

using Holder = double HourLoop::*;

// The fields a record of each form may have, pathway and keyword included:
// the rate alone (field 8), or the rate and the release values (fields 9
// on, into the holders named). Where both exist, L_HRLYSIG of the source
// says which one it uses.
struct Fields {
    int rate_only;  // 0: no such record
    int full;       // 0: no such record
    std::array<Holder, 3> values;  // the holders of fields 9 .. full
};

constexpr std::array<Fields, 5> FIELDS{{
    {0, 10, {&HourLoop::HRTS, &HourLoop::HRVS, nullptr}},                  // POINT-type
    {8, 11, {&HourLoop::HRHS, &HourLoop::HRSY, &HourLoop::HRSZ}},          // VOLUME
    {8, 10, {&HourLoop::HRHS, &HourLoop::HRSZ, nullptr}},                  // AREA-type, LINE
    {8, 0, {nullptr, nullptr, nullptr}},                                   // OPENPIT
    {0, 9, {&HourLoop::HRFP, nullptr, nullptr}},                           // BUOYLINE
}};

// The date fields 3 to 6 as integers (nearest, halves away from zero).
// False after E208.
bool date_fields(const Record& r, std::array<int, 4>& date)
{
    for (int k = 0; k < 4; ++k) {
        float value = 0.0f;
        int status = 0;
        common::stonum(r.field(3 + k).view(), ILEN_FLD, value, status);
        if (status != 1) {
            r.error("208", "HOUREMIS");
            return false;
        }
        date[static_cast<std::size_t>(k)] = common::nint(value);
    }
    return true;
}

// YYYYMMDDHH of the date fields, a 2-digit year widened by the window; a
// date beyond the integer range is held at its end (it matches no hour).
int full_date(const State& s, const std::array<int, 4>& date)
{
    long long year = date[0];
    if (year <= 99) year += year >= s.met.ISTRT_WIND ? s.met.ISTRT_CENT * 100LL : (s.met.ISTRT_CENT + 1) * 100LL;
    return common::date_key(year, date[1], date[2], date[3]);
}

// Steps after the source check: the record's values by the source's form.
void values(State& s, const Record& r, int is, int entry_line)
{
    HourLoop& h = s.hr;
    const int ifc = r.count();
    const Text<12> hint = r.detail("(I10.10)", {h.FULLHRQ});
    if (ifc == 7) {
        if (!s.out.L_SKIPMESSAGES) r.warning("344", hint);
        h.HRQS = h.HRTS = h.HRVS = h.HRHS = h.HRSY = h.HRSZ = h.HRFP = 0.0;
        return;
    }
    const Form form = form_of(s.src.SRCKIND(is));
    const auto fail = [&](Code code) {
        r.error(code, hint);
        s.msg.RUNERR = true;
    };
    if (form == Form::other) {
        fail("345");
        h.HRQS = 0.0;
        return;
    }
    const Fields& f = FIELDS[static_cast<std::size_t>(form)];
    const bool per_source = f.rate_only != 0 && f.full != 0;
    bool& hourly_sigmas = s.src.L_HRLYSIG(is);
    if (ifc == f.full) {
        if (per_source && entry_line == 1) {
            hourly_sigmas = true;
        } else if (per_source && entry_line > 1 && !hourly_sigmas) {
            fail("345");
            h.HRQS = 0.0;
            return;
        }
    } else if (ifc == f.rate_only) {
        if (per_source && hourly_sigmas) {
            fail("345");
            h.HRQS = 0.0;
            return;
        }
    } else {
        // Fewer fields than the source's form takes are E384, more E346.
        const int most = f.full != 0 && (!per_source || hourly_sigmas) ? f.full : f.rate_only;
        if (ifc < most) {
            fail("384");
        } else {
            fail("346");
        }
        h.HRQS = 0.0;
        for (const Holder v : f.values) {
            if (v) h.*v = 0.0;
        }
        return;
    }

    if (!r.real(8, h.HRQS, ILEN_FLD, "HOUREMIS")) {
        s.msg.RUNERR = true;
        return;
    }
    if (h.HRQS <= -90.0) {  // a missing rate; also while messages are skipped
        h.HRQS = 0.0;
        r.warning("341", hint);
    }
    for (int i = 9; i <= ifc; ++i) {
        if (!r.real(i, h.*f.values[static_cast<std::size_t>(i - 9)], ILEN_FLD, "HOUREMIS")) {
            s.msg.RUNERR = true;
            return;
        }
    }
}

}  // namespace

bool hrqread(State& s, int is)
{
    Runstream& rs = s.rs;
    const int entry_line = rs.ILINE;
    rs.ILINE = s.hr.IQLINE;
    Record r(s, "HRQREAD");
    std::string line;
    const platform::Status st = s.io.units.read_line(s.fil.IHREMI, line);
    if (st == platform::Status::end_of_file) {
        s.hr.HRQ_EOF = true;
        return false;
    }
    if (!platform::ok(st)) {
        r.fatal("510", "HOUREMIS");
        return false;
    }
    rs.RUNST1 = line;  // its first 512 characters
    rs.RUNST = rs.RUNST1;
    lwrupr(s);
    define(s);
    getfld(s);

    if (rs.IFC < 7) {
        r.fatal("384", r.detail("(I8)", {s.met.KURDAT}));
        return false;
    }
    std::array<int, 4> date{};
    if (!date_fields(r, date)) {
        s.msg.RUNERR = true;
        return false;
    }
    s.hr.FULLHRQ = full_date(s, date);
    if (!(s.src.SRCID(is) == r.field(7).view().substr(0, 12))) {
        r.fatal("342", s.src.SRCID(is));
        return true;
    }
    values(s, r, is, entry_line);
    return true;
}

void hrqext(State& s, int is)
{
    Sources& c = s.src;
    const HourLoop& h = s.hr;
    double qs = h.HRQS, ts = h.HRTS, vs = h.HRVS, hs = h.HRHS, sy = h.HRSY, sz = h.HRSZ, fp = h.HRFP;
    if (s.sz.EVONLY) {
        const Events& e = s.ev;
        const int hr = s.met.IHOUR;
        qs = e.EV_HRQS(is, hr);
        ts = e.EV_HRTS(is, hr);
        vs = e.EV_HRVS(is, hr);
        hs = e.EV_HRHS(is, hr);
        sy = e.EV_HRSY(is, hr);
        sz = e.EV_HRSZ(is, hr);
        fp = e.EV_HRFP(is, hr);
    }
    const Form form = form_of(c.SRCKIND(is));
    const bool sigmas = c.L_HRLYSIG(is);
    c.AQS(is) = qs;
    switch (form) {
    case Form::point:
        c.ATS(is) = ts;
        c.AVS(is) = vs;
        break;
    case Form::volume:
        if (sigmas) {
            c.AHS(is) = hs;
            c.ASYINI(is) = sy;
            c.ASZINI(is) = sz;
        }
        break;
    case Form::area:
        if (sigmas) {
            c.AHS(is) = hs;
            c.ASZINI(is) = sz;
        }
        break;
    case Form::buoyline: c.AFP(is) = fp; break;
    default: break;
    }

    // The checks of the hour's values; a message marked "say" is not
    // written while the MAXDCONT pass replays the hour.
    const Record r(s, "HRQEXT");
    const bool say = !s.out.L_SKIPMESSAGES;
    const auto dimension = [&](double& v, const char* hint) {
        if (v < 0.0) {
            r.error("209", hint);
            v = 1.0e-5;
        } else if (v < 1.0e-5) {
            if (say) r.warning("320", hint);
            v = 1.0e-5;
        } else if (v > 200.0) {
            if (say) r.warning("320", hint);
        }
    };
    switch (form) {
    case Form::point: {
        double& t = c.ATS(is);
        double& v = c.AVS(is);
        const bool emits = c.AQS(is) != 0.0;
        if (t == 0.0) {
            t = -1.0e-5;
        } else if (t > 2000.0) {
            if (say) r.warning("320", "HRTS");
        } else if (emits && t > 0.0 && t < 200.0 && v > 200.0) {
            if (say) {
                r.fatal("320", "HRTS");
            }
        } else if (emits && t > 0.0 && t < 200.0) {
            if (say) r.warning("320", "HRTS");
        }
        if (v < 0.0) {
            if (say) r.warning("325", c.SRCID(is));
            v = 1.0e-5;
        } else if (v < 1.0e-5) {
            v = 1.0e-5;
        } else if (v > 50.0) {
            if (say) r.info("320", "HRVS");
        }
        break;
    }
    case Form::volume:
    case Form::area: {
        const double height = c.AHS(is);
        if (height < 0.0) {
            r.error("209", "HRHS");
        } else if (height > 3000.0) {
            r.fatal("324", c.SRCID(is));
        } else if (height > 100.0) {
            if (say) r.warning("320", "HRHS");
        }
        if (form == Form::volume) dimension(c.ASYINI(is), "HRSY");
        dimension(c.ASZINI(is), "HRSZ");
        break;
    }
    case Form::buoyline:
        // A negative buoyancy would reach the line-plume rise as the root
        // of a negative number: the hour is not modelled.
        if (c.AFP(is) < 0.0) {
            r.fatal("209", "HRFP");
        }
        break;
    default: break;
    }
}

}  // namespace plumex
