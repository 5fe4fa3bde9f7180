#include "plumex/met/metext.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/format.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/met/meopen.hpp"
#include "plumex/met/meset.hpp"
#include "plumex/met/metdat.hpp"
#include "plumex/met/metdata.hpp"
#include "plumex/met/metrec.hpp"
#include "plumex/met/pflcnv.hpp"
#include "plumex/met/tempgrid.hpp"

namespace plumex {

namespace {

constexpr std::size_t HEADER_LENGTH = 256;  // what the text searches look at
constexpr int HOURS_PER_YEAR = 8784;         // rows of the per-hour stores

// The wind flags of a surface record: "KOVA-OS" is the flag that the met
// preprocessor writes for prognostic data, "KVOA-Mod" the one of older
// files.
constexpr std::array<std::string_view, 4> WIND_FLAGS = {"NAD", "ADJ", "KVOA-Mod", "KOVA-OS"};

std::string_view head(std::string_view record) { return record.substr(0, HEADER_LENGTH); }

bool has_wind_flag(std::string_view text)
{
    return std::any_of(WIND_FLAGS.begin(), WIND_FLAGS.end(),
                       [&](std::string_view f) { return text.find(f) != std::string_view::npos; });
}

// The end of the met data: E580 with the file's name at the first hour.
// Later only the surface file's end comes here (a profile file that ends
// first is an error); its hours end the data, and W461 says so when the
// profile file goes on.
void end_of_data(const Record& r, bool first)
{
    State& s = r.s;
    if (first) {
        r.fatal("580", s.rs.DUMMY);
    } else if (holds_another_record(s, s.fil.MPUNIT)) {
        r.warning("461", "PROFFILE");
    }
    s.met.END_OF_FILE = true;
}

void read_error(const Record& r)
{
    r.fatal("510", r.s.rs.DUMMY);
}

// Whether a read went well; else the end of the data or a read error.
bool read_ok(const Record& r, platform::Status st, bool first)
{
    if (st == platform::Status::end_of_file) {
        end_of_data(r, first);
        return false;
    }
    if (!platform::ok(st)) read_error(r);
    return platform::ok(st);
}

// A header repeated where one year of data ends and the next begins: its
// version and station ids against those of the first header.
void repeated_header(const Record& r, std::string_view header)
{
    State& s = r.s;
    Met& m = s.met;
    const std::size_t at = header.find("VERSION:");
    if (at == std::string_view::npos) {
        r.error("395", "No Version");
    } else {
        m.TEMP_METVER = header.substr(at + 8, 6);
    }
    if (!(m.TEMP_METVER == s.hdr.C_METVER)) r.error("395", m.TEMP_METVER);
    if (header_station(header, "SF_ID:").id != m.IDSURF) r.warning("530", "SURFDATA");
    if (header_station(header, "UA_ID:").id != m.IDUAIR) r.warning("530", "UAIRDATA");
}

// The surface record of the hour into its values; jday takes the file's
// day of the year. False when the hour cannot be read.
bool surface_record(const Record& r, bool first, int& jday)
{
    State& s = r.s;
    Met& m = s.met;
    const int unit = s.fil.MFUNIT;
    bool held = false;  // METREC holds the hour's record already
    if (m.IMONTH == 12 && m.IDAY == 31 && m.IHOUR == 24) {
        const platform::Status st = read_met_record(s, unit);
        if (st == platform::Status::end_of_file) {
            end_of_data(r, first);
            return false;
        }
        // A record that does not read is read again as the data record.
        if (platform::ok(st)) {
            if (!is_header_record(m.METREC)) {
                held = true;
            } else {
                repeated_header(r, head(m.METREC));
            }
        }
    }
    if (!held && !read_ok(r, read_met_record(s, unit), first)) return false;
    // A blank record holds no value: after the first hour it is passed over.
    if (!first && count_fields(m.METREC) == 0 && !read_ok(r, read_value_record(s, unit), first)) {
        return false;
    }

    const std::string_view rec = m.METREC;
    const bool flag = has_wind_flag(head(rec));
    m.L_NAD_ADJ_FLAGS = first ? m.L_NAD_ADJ_FLAGS || flag : flag;
    // The values are read from this record only: one that holds fewer than
    // the run needs does not read (the next record is never taken in).
    const SurfaceValues got = read_surface_values(s, jday);
    if (got == SurfaceValues::too_few && first) {
        r.error("495", deposition_run(s) ? "with DEP" : "Non-DEP");
        m.END_OF_FILE = true;
    }
    if (got != SurfaceValues::ok) {
        read_error(r);
        return false;
    }
    return true;
}

// The solar radiation and the water budget that dry deposition uses.
void deposition_inputs(State& s)
{
    Met& m = s.met;
    if (m.OBULEN > 0.0 || m.OBULEN < -99990.0 || m.TA < 0.0 || m.ALBEDO == 1.0 || m.BOWEN == 0.0) {
        m.QSW = 0.0;
    } else {
        const double ta4 = std::pow(m.TA, 4);
        const double ta6 = std::pow(m.TA, 6);
        m.QSW = ((1.0 + 1.0 / m.BOWEN) * m.SFCHF / 0.9 * 2.12 - 5.31e-13 * ta6 + 5.67e-8 * ta4 -
                 6.0 * m.NCLOUD) /
                (1.0 - m.ALBEDO);
    }
    if (!s.dep.LDPART && !s.dep.LDGAS) return;
    if (m.TA < 0.0 || m.PRATE < 0.0) {
        m.WNEW = m.WOLD;
        return;
    }
    m.ESTA = 0.6112 * std::exp(19.83 - 5417.4 / m.TA);
    m.WNEW = (m.WOLD + m.PREC1) - m.ESTA * (0.5 * m.F2) / 3.167;
    m.WOLD = m.WNEW;
    m.F2 = m.WNEW / 200.0;
    if (m.F2 <= 0.01) {
        m.F2 = 0.01;
    } else if (m.F2 > 1.0) {
        m.F2 = 1.0;
    }
}

bool has_data(double v) { return v > 0.0 && v < 99.0; }

// The hour's levels of the profile file, each converted as read. False
// when the hour cannot be read.
bool profile_levels(const Record& r)
{
    State& s = r.s;
    Met& m = s.met;
    pflini(s);
    s.rs.DUMMY = "PROFFILE";
    m.L_TURBDATA = false;
    int n = 1;
    for (;;) {
        int top = 0;
        // The surface file has this hour: a profile file that ends first
        // is always an error, never the end of the data.
        if (!read_ok(r, read_profile_level(s, s.fil.MPUNIT, n, top), true)) return false;
        pflcnv(s, n);
        const auto i = static_cast<std::size_t>(n - 1);
        if (has_data(m.PFLSA[i]) || has_data(m.PFLSW[i])) m.L_TURBDATA = true;
        m.NPLVLS = n;
        m.IFLAG[i] = top;
        bool held = false;  // the level limit is reached: further levels replace level 50
        if (top == 0 && ++n > MXPLVL) {
            if (!m.PFLERR) {
                r.error("465", r.detail("(I8)", {MXPLVL}));
                m.PFLERR = true;
                s.msg.RUNERR = true;
            }
            n = MXPLVL;
            held = true;
        }
        if (top != 0 || held) {
            if (has_data(m.PFLSA[i])) m.L_TURBDATA = m.L_GOT_SIGA = true;
            if (has_data(m.PFLSW[i])) m.L_TURBDATA = m.L_GOT_SIGW = true;
        }
        if (top != 0) return true;
    }
}

// Turbulence data with ADJ_U* under the regulatory default.
void turbulence_under_default(const Record& r)
{
    State& s = r.s;
    const Met& m = s.met;
    if (!s.opt.DFAULT || !m.L_TURBDATA || !m.L_ADJUSTAR) return;
    if (m.L_GOT_SIGA && m.L_GOT_SIGW) {
        r.error("401", "SigA & SigW");
    } else if (m.L_GOT_SIGA) {
        r.error("401", "SigA");
    } else if (m.L_GOT_SIGW) {
        r.error("401", "SigW");
    } else {
        r.error("401", s.rs.DUMMY);
    }
    s.msg.RUNERR = true;
}

// The processing window from the first hour: it starts there, and each
// modelled year ends with the hour before.
void window_from_data(State& s)
{
    Met& m = s.met;
    m.ISYR = full_year(s, m.IYEAR);
    m.ISMN = m.IMONTH;
    m.ISDY = m.IDAY;
    m.ISHR = m.IHOUR;
    julian(s, m.ISYR, m.ISMN, m.ISDY, m.ISJDAY);
    if (m.IHOUR > 1) {
        m.IENDHOUR = m.IHOUR - 1;
        m.IENDDY = m.IDAY;
        m.IENDMN = m.IMONTH;
    } else if (m.IDAY > 1) {
        m.IENDHOUR = 24;
        m.IENDDY = m.IDAY - 1;
        m.IENDMN = m.IMONTH;
    } else {
        // The last day of the month before (February always 29: the year
        // end takes 28 in a common year).
        m.IENDHOUR = 24;
        m.IENDMN = m.IMONTH >= 2 && m.IMONTH <= 12 ? m.IMONTH - 1 : 12;
        m.IENDDY = IDYMAX[static_cast<std::size_t>(m.IENDMN - 1)];
    }
    if (!s.ctl.RSTINP) m.ISDATE = m.FULLDATE;
}

void first_hour_checks(const Record& r)
{
    State& s = r.s;
    Met& m = s.met;
    const Options& o = s.opt;
    const bool design_option = o.PM25AVE || o.NO2AVE || o.SO2AVE;

    if (m.IHOUR > 1) {
        const Text<12> hour = r.detail("('First Hr= ',I2.2)", {m.IHOUR});
        if (design_option && s.out.L_MAXDCONT) {
            r.fatal("491", hour);
        } else if (o.NO2AVE || o.SO2AVE) {
            r.warning("488", hour);
        } else if (o.PM25AVE) {
            r.warning("488", "for 1st Day");
        } else if (o.NUMAVE > 1 || (o.NUMAVE == 1 && o.KAVE.allocated() && o.KAVE(1) != 1)) {
            r.warning("488", "for 1st Day");
        }
    }

    if (m.IYR != m.ISYEAR) {
        const Text<12> year = r.detail("('StartYR ',I4)", {m.IYR});
        if (given(s, MeSlot::DAYRANGE)) {
            r.fatal("493", year);
        } else {
            r.warning("492", year);
        }
        m.ISYEAR = m.IYR;
    }

    const bool dated = given(s, MeSlot::STARTEND);
    if (!dated && (design_option || o.ANNUAL || s.ctl.MULTYR)) window_from_data(s);
    const auto start = [&] { return r.detail("(I10.10)", {m.ISDATE % 100000000}); };
    if (!s.ctl.MULTYR) {
        if (counter(s, MeSlot::STARTEND) == 1) {
            if (m.ISDATE < m.FULLDATE) {
                r.fatal("483", r.detail("(I10.10)", {m.FULLDATE}));
            }
        } else if (!dated && s.ctl.RSTINP && m.ISDATE < m.FULLDATE) {
            r.fatal("484", start());
        }
    } else if (s.ctl.RSTINP) {
        // Hours are missing when the first hour comes after the first hour
        // the run is to model: the hour after the restart date (the hours up
        // to it were modelled by the run that saved the file), or a later
        // STARTEND start. The detail is the first hour missing.
        const long long missing =
            dated ? std::max<long long>(m.ISDATE, hour_after(s.hr.IRSDATE)) : hour_after(m.ISDATE);
        if (missing < m.FULLDATE) {
            r.warning("485", r.detail("(I10.10)", {missing % 100000000}));
        } else if (!dated && m.FULLDATE < m.ISDATE) {
            r.fatal("487", start());
        }
    }
}

// Level values of a grid into a per-hour store at (hour, level, year) or
// (hour, level, year, area).
template <class... Area>
void store_grid(Array<double>& a, int i, int y, std::span<const double> g, Area... u)
{
    for (std::size_t l = 0; l < g.size(); ++l) a(i, static_cast<int>(l) + 1, y, u...) = g[l];
}

// The completed hour into the per-hour stores of the MAXDCONT pass: its
// MetHour, and the profiles and urban values of the runs that form them.
void store_hour(State& s, int i, int y)
{
    const Met& m = s.met;
    HourStores& h = s.hs;
    h.AMETHOUR(i, y) = m.hour();
    if (s.sz.NSEC > 0) store_grid(h.AGRIDRHO, i, y, m.GRIDRHO);
    if (s.opt.PVMRM) store_grid(h.AGRIDEPS, i, y, m.GRIDEPS);
    if (s.sz.NURB > 0) {
        const Urban& u = s.urb;
        store_grid(h.AGRDSWR, i, y, m.GRDSWR);
        store_grid(h.AGRDSVR, i, y, m.GRDSVR);
        store_grid(h.AGRDTGR, i, y, m.GRDTGR);
        store_grid(h.AGRDPTR, i, y, m.GRDPTR);
        for (int k = 1; k <= std::min(u.NUMURB, s.sz.NURB); ++k) {
            store_grid(h.AGRDSWU, i, y, u.GRDSWU.column(k), k);
            store_grid(h.AGRDSVU, i, y, u.GRDSVU.column(k), k);
            store_grid(h.AGRDTGU, i, y, u.GRDTGU.column(k), k);
            store_grid(h.AGRDPTU, i, y, u.GRDPTU.column(k), k);
            h.AZIURB(i, y, k) = u.ZIURB(k);
            h.AURBWSTR(i, y, k) = u.URBWSTR(k);
            h.AURBUSTR(i, y, k) = u.URBUSTR(k);
            h.AURBOBULEN(i, y, k) = u.URBOBULEN(k);
            h.AL_MORNINGTRANS(i, y, k) = u.L_MORNINGTRANS(k);
        }
    }
}

// The hour's row of the per-hour stores, and the hour stored there.
void maxdcont_store(const Record& r)
{
    State& s = r.s;
    Met& m = s.met;
    ++m.IHR_NDX;
    m.IYR_NDX = s.hr.NUMYRS + 1;
    if (m.IYR_NDX > m.NYEARS) {
        r.fatal("482", r.detail("('NYEARS=',I4)", {m.NYEARS}));
        return;
    }
    // Repeated hours (with the date checks off or warning only) can make a
    // year longer than its rows.
    if (m.IHR_NDX > HOURS_PER_YEAR) {
        r.fatal("481", r.detail("(I8)", {m.IHR_NDX}));
        return;
    }
    if (s.ctl.RSTINP) return;
    store_hour(s, m.IHR_NDX, m.IYR_NDX);
}

}  // namespace

void metext(State& s)
{
    Met& m = s.met;
    Runstream& rs = s.rs;
    rs.PATH = "MX";
    const Record r(s, "METEXT");
    m.IPDATE = m.KURDAT;
    m.IPYEAR = m.IYR;
    m.IPHOUR = m.IHOUR;
    m.USTAR = m.OBULEN = m.SFCZ0 = m.QSW = m.PRATE = 0.0;
    m.IPCODE = 0;
    // The met reader is reading: its count is the line of the hour's messages.
    rs.ILINE = ++m.ILINE;
    const bool first = m.ILINE == 1;
    rs.DUMMY = "SURFFILE";

    int jday = 0;
    if (!surface_record(r, first, jday)) return;
    if (deposition_run(s)) deposition_inputs(s);
    if (!m.L_OLDMETVER && !s.opt.SCREEN && !m.L_NAD_ADJ_FLAGS && m.IMETMSG == 0) {
        r.warning("394", "No NAD/ADJ");
        m.L_OLDMETVER = true;
        ++m.IMETMSG;
    }
    m.STABLE = m.OBULEN > 0.0;
    m.UNSTAB = !m.STABLE;

    if (!profile_levels(r)) return;
    turbulence_under_default(r);
    if (!s.msg.RUNERR) {
        m.NTGLVL = 0;
        comptg(s);
    }

    if (first) {
        m.JDAY = jday;
        if (!s.out.L_SKIPMESSAGES) {
            const bool stopping = s.msg.RUNERR;
            metdat(s, s.fil.IOUNIT);
            // After a read error of the listing the file stands where the
            // error left it: a second listing would show other hours.
            if (s.out.SUMMFILE && (stopping || !s.msg.RUNERR)) metdat(s, s.fil.ISUMUNT);
        }
    }
    set_metdata(s);
    if (first) first_hour_checks(r);
    if (m.FULLDATE < m.ISDATE) return;
    if (s.out.L_MAXDCONT) maxdcont_store(r);
}

}  // namespace plumex
