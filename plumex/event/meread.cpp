// The day reader of an event-only run: one day of the surface and profile
// files into the day arrays, one surface record and one set of profile
// levels an hour. A record read ahead of its hour is held for the next
// read (hold_met_record).
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/date_key.hpp"
#include "common/text.hpp"
#include "platform/format.hpp"
#include "plumex/event/event.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/met/dates.hpp"
#include "plumex/met/meopen.hpp"
#include "plumex/met/meset.hpp"
#include "plumex/met/metdata.hpp"
#include "plumex/met/metrec.hpp"
#include "plumex/met/pflcnv.hpp"
#include "plumex/met/tempgrid.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "MEREAD";
constexpr std::size_t HEADER_LENGTH = 256;  // what the header searches look at

// How the reading of a day goes on.
enum class Step { on, day_ends, end_of_file, failed };

// The status of a read: on, or how the day ends.
Step after(const Record& r, platform::Status st, std::string_view file)
{
    if (platform::ok(st)) return Step::on;
    if (st == platform::Status::end_of_file) return Step::end_of_file;
    r.fatal("510", file);
    return Step::failed;
}

// The surface record read last was 31 December hour 24.
bool year_end(const State& s)
{
    const Met& m = s.met;
    return (m.IMONTH == 12 && m.IDAY == 31 && m.IHOUR == 24) || s.hs.LAST_SFCDATE % 1000000 == 123124;
}

// A further year's header, where one may stand: its version, latitude and
// longitude texts and station ids are taken; a data record is held.
Step header(const Record& r)
{
    State& s = r.s;
    Met& m = s.met;
    const int unit = s.fil.MFUNIT;
    const platform::Status st = read_met_record(s, unit);
    if (st == platform::Status::end_of_file) return Step::end_of_file;
    if (!platform::ok(st)) return Step::on;  // read again as the data record
    if (!is_header_record(m.METREC)) {
        hold_met_record(s, unit);
        return Step::on;
    }
    const std::string header = common::fit(m.METREC, HEADER_LENGTH);
    const std::size_t at = header.find("VERSION:");
    if (at != std::string::npos) {
        s.hdr.C_METVER = header.substr(at + 8, 6);
    } else if (!common::is_blank(header.substr(92, 6))) {
        s.hdr.C_METVER = header.substr(92, 6);
    } else {
        r.error("395", "No Version");
    }
    m.ALAT = header.substr(0, 10);
    m.ALON = header.substr(10, 10);
    if (header_station(header, "SF_ID:").id != m.IDSURF) r.warning("530", "SURFDATA");
    if (header_station(header, "UA_ID:").id != m.IDUAIR) r.warning("530", "UAIRDATA");
    return Step::on;
}

// The surface record of hour h's values into the day arrays.
void store_surface(State& s, int h)
{
    const Met& m = s.met;
    HourStores& a = s.hs;
    a.ASFCHF(h, 1) = m.SFCHF;
    a.AUSTAR(h, 1) = m.USTAR;
    a.AWSTAR(h, 1) = m.WSTAR;
    a.AVPTGZI(h, 1) = m.VPTGZI;
    a.AZICONV(h, 1) = m.ZICONV;
    a.AZIMECH(h, 1) = m.ZIMECH;
    a.AOBULEN(h, 1) = m.OBULEN;
    a.ASFCZ0(h, 1) = m.SFCZ0;
    a.ABOWEN(h, 1) = m.BOWEN;
    a.AALBEDO(h, 1) = m.ALBEDO;
    a.AUREF(h, 1) = m.UREF;
    a.AWDREF(h, 1) = m.WDREF;
    a.AUREFHT(h, 1) = m.UREFHT;
    a.ATA(h, 1) = m.TA;
    a.ATREFHT(h, 1) = m.TREFHT;
    a.IAPCODE(h, 1) = m.IPCODE;
    a.APRATE(h, 1) = m.PRATE;
    a.ARH(h, 1) = m.RH;
    a.ASFCP(h, 1) = m.SFCP;
    a.NACLOUD(h, 1) = m.NCLOUD;
}

// The solar radiation, the precipitation of the two hours before and, for
// dry deposition, the soil water of hour h.
void deposition(State& s, int h)
{
    Met& m = s.met;
    HourStores& a = s.hs;
    const double t = a.ATA(h, 1), bowen = a.ABOWEN(h, 1), albedo = a.AALBEDO(h, 1);
    const double lmo = a.AOBULEN(h, 1);
    if (lmo > 0.0 || lmo < -99990.0 || t < 0.0 || albedo == 1.0 || bowen <= 0.0) {
        a.AQSW(h, 1) = 0.0;
    } else {
        const double rn = (1.0 + 1.0 / bowen) * a.ASFCHF(h, 1) / 0.9;
        a.AQSW(h, 1) = (2.12 * rn - 5.31e-13 * std::pow(t, 6) + 5.67e-8 * std::pow(t, 4) -
                        6.0 * a.NACLOUD(h, 1)) /
                       (1.0 - albedo);
    }
    // Hours 1 and 2 take the hours of the day before, still in place.
    a.APREC2(h, 1) = a.APRATE(h > 2 ? h - 2 : h + 22, 1);
    a.APREC1(h, 1) = a.APRATE(h > 1 ? h - 1 : 24, 1);
    if (!s.dep.LDPART && !s.dep.LDGAS) return;
    if (t < 0.0 || a.APRATE(h, 1) < 0.0) {
        a.AWNEW(h, 1) = m.WOLD;
        return;
    }
    a.AESTA(h, 1) = 0.6112 * std::exp(19.83 - 5417.4 / t);
    a.AWNEW(h, 1) = (a.APREC1(h, 1) + m.WOLD) - a.AESTA(h, 1) * (0.5 * m.F2) / 3.167;
    m.WOLD = a.AWNEW(h, 1);
    double f2 = a.AWNEW(h, 1) / 200.0;
    if (f2 <= 0.01) f2 = 0.01;
    else if (f2 > 1.0) f2 = 1.0;
    a.AF2(h, 1) = f2;
    m.F2 = f2;
}

// Stability and the background and ozone sectors of hour h.
void stability_and_sectors(State& s, int h)
{
    Met& m = s.met;
    HourStores& a = s.hs;
    m.STABLE = a.AOBULEN(h, 1) > 0.0;
    m.UNSTAB = !m.STABLE;
    a.ASTABLE(h, 1) = m.STABLE;
    a.AUNSTAB(h, 1) = m.UNSTAB;
    const double wd = a.AWDREF(h, 1);
    const bool valid = wd > 0.0 && wd <= 360.0;
    const double fv = wd + 180.0 > 360.0 ? wd - 180.0 : wd + 180.0;
    const auto i = static_cast<std::size_t>(h - 1);
    const Background& bg = s.bg;
    const Ozone& o3 = s.o3;
    if (bg.L_BACKGRND) a.ABGSECT[i] = valid ? sector(fv, bg.L_BGSECTOR, bg.NUMBGSECTS, bg.BGSECT) : 0;
    if (!o3.L_O3SECTOR) a.AO3SECT[i] = 1;
    else a.AO3SECT[i] = valid ? sector(fv, true, o3.NUMO3SECTS, o3.O3SECT) : 0;
}

// The surface record of hour h. read is set when the record is the hour's.
Step surface(const Record& r, int h, bool& read)
{
    State& s = r.s;
    Met& m = s.met;
    const int unit = s.fil.MFUNIT;
    if (const Step st = after(r, read_value_record(s, unit), "SURFFILE"); st != Step::on) return st;
    int jday = 0;
    const std::array<platform::Target, 5> date = {m.IYEAR, m.IMONTH, m.IDAY, jday, m.IHOUR};
    if (!platform::ok(read_record_values(m.METREC, date))) return after(r, platform::Status::bad_value, "SURFFILE");
    m.IYR = full_year(s, m.IYEAR);
    m.IYEAR %= 100;
    s.hs.LAST_SFCDATE = common::date_key(m.IYR, m.IMONTH, m.IDAY, m.IHOUR);
    // An hour past 24 can never be the expected one: held back, it would
    // come again at every hour of every later day and the event loop would
    // never end. Its date is the date problem that ends the day.
    if (m.IHOUR < h || m.IHOUR > 24) {
        r.error("490", r.detail("(2X,3I2)", {m.IMONTH, m.IDAY, m.IHOUR}));
        return Step::day_ends;
    }
    if (m.IHOUR > h) {
        r.warning("489", r.detail("(2X,3I2)", {m.IMONTH, m.IDAY, h}));
        hold_met_record(s, unit);
        return Step::on;
    }
    // The whole record: one of fewer values than the run needs does not read.
    if (read_surface_values(s, jday) != SurfaceValues::ok) {
        return after(r, platform::Status::bad_value, "SURFFILE");
    }
    m.IYEAR %= 100;
    store_surface(s, h);
    if (deposition_run(s)) deposition(s, h);
    stability_and_sectors(s, h);
    read = true;
    return Step::on;
}

// The profile levels of hour h. read is set when they are the hour's.
Step profile(const Record& r, int h, bool& read)
{
    State& s = r.s;
    Met& m = s.met;
    HourStores& a = s.hs;
    const int unit = s.fil.MPUNIT;
    pflini(s);
    if (const Step st = after(r, read_value_record(s, unit), "PROFFILE"); st != Step::on) return st;
    const std::array<platform::Target, 4> date = {m.KYEAR, m.KMONTH, m.KDAY, m.KHOUR};
    if (!platform::ok(read_record_values(m.METREC, date))) return after(r, platform::Status::bad_value, "PROFFILE");
    if (m.KHOUR < h) {
        r.error("489", r.detail("(2X,3I2)", {m.IMONTH, m.IDAY, m.IHOUR}));
        return Step::day_ends;
    }
    hold_met_record(s, unit);
    if (m.KHOUR > h) return Step::on;
    for (int n = 1;;) {
        int top = 0;
        if (const Step st = after(r, read_profile_level(s, unit, n, top), "PROFFILE"); st != Step::on) return st;
        pflcnv(s, n);
        const auto i = static_cast<std::size_t>(n - 1);
        m.NPLVLS = n;
        a.ANPLVLS(h, 1) = n;
        a.AIFLAG(h, n, 1) = top;
        a.APFLHT(h, n, 1) = m.PFLHT[i];
        a.APFLWD(h, n, 1) = m.PFLWD[i];
        a.APFLWS(h, n, 1) = m.PFLWS[i];
        a.APFLTA(h, n, 1) = m.PFLTA[i];
        a.APFLSA(h, n, 1) = m.PFLSA[i];
        a.APFLSV(h, n, 1) = m.PFLSV[i];
        a.APFLSW(h, n, 1) = m.PFLSW[i];
        if (top != 0) break;
        // Beyond the last level the levels of the hour replace it.
        if (++n > MXPLVL) {
            if (!m.PFLERR) r.fatal("465", r.detail("(I8)", {MXPLVL}));
            m.PFLERR = true;
            n = MXPLVL;
        }
    }
    if (s.msg.RUNERR) return Step::on;
    m.NTGLVL = 0;
    comptg(s);
    a.ANTGLVL(h, 1) = m.NTGLVL;
    for (int l = 1; l <= m.NTGLVL; ++l) {
        a.APFLTG(h, l, 1) = m.PFLTG[static_cast<std::size_t>(l - 1)];
        a.APFLTGZ(h, l, 1) = m.PFLTGZ[static_cast<std::size_t>(l - 1)];
    }
    read = true;
    return Step::on;
}

// How reading the day ended in one file, st. At its end W461 when the
// other file, other, holds hours still: the surface file's end, when the
// profile file holds another record; the profile file's end, always, as
// the surface file has given this hour.
Step ended_apart(const Record& r, Step st, std::string_view other)
{
    State& s = r.s;
    if (st != Step::end_of_file) return st;
    if (other == "SURFFILE" || holds_another_record(s, s.fil.MPUNIT)) r.warning("461", other);
    return st;
}

// The hours of the day, until one ends it.
Step day(const Record& r)
{
    State& s = r.s;
    if (year_end(s)) {
        if (const Step st = header(r); st != Step::on) return ended_apart(r, st, "PROFFILE");
    }
    for (int h = 1; h <= 24; ++h) {
        if (h > 1 && !deposition_run(s) && year_end(s)) {
            if (const Step st = header(r); st != Step::on) return ended_apart(r, st, "PROFFILE");
        }
        bool sfc = false, pfl = false;
        if (const Step st = surface(r, h, sfc); st != Step::on) return ended_apart(r, st, "PROFFILE");
        if (const Step st = profile(r, h, pfl); st != Step::on) return ended_apart(r, st, "SURFFILE");
        s.hs.HOUR_READ[static_cast<std::size_t>(h - 1)] = sfc && pfl;
    }
    return Step::on;
}

}  // namespace

void meread(State& s)
{
    s.rs.PATH = "MX";
    const Record r(s, MODNAM);
    s.hs.HOUR_READ.fill(false);
    const Step st = day(r);
    if (st == Step::failed) return;
    if (st == Step::end_of_file) s.met.END_OF_FILE = true;
    s.met.IHOUR = 24;
    set_dates(s);
}

}  // namespace plumex
