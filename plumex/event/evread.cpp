// The day readers of an event-only run's hourly inputs: the 24 records of
// the day of each source of the hourly emission file, and of each hourly
// background and ozone file, into the day arrays. Every file of every
// sector advances one record an hour, whichever sector the hour takes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "plumex/event/event.hpp"
#include "common/date_key.hpp"
#include "plumex/framework/hrqread.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/hourloop/background.hpp"
#include "plumex/hourloop/hourly_record.hpp"
#include "plumex/hourloop/ozone.hpp"

namespace plumex {

namespace {

// An hour of the day without background yet; a record without its value.
constexpr double NO_VALUE = -99.0;

// YYYYMMDDHH of hour h of the day whose hour 24 is FULLDATE.
long long hour_date(const State& s, int h) { return common::hour_key(s.met.FULLDATE / 100, h); }

// The day of a date YYYYMMDDHH, at hour 00.
long long day_of(long long date) { return date / 100 * 100; }

std::size_t at(int h) { return static_cast<std::size_t>(h - 1); }

// The values of the record read last for source is into hour h of the day
// arrays, those that its type uses.
void store_hourly(State& s, int is, int h)
{
    Events& e = s.ev;
    const HourLoop& q = s.hr;
    const bool sigmas = s.src.L_HRLYSIG(is);
    e.EV_HRQS(is, h) = q.HRQS;
    switch (s.src.SRCKIND(is)) {
    case SourceKind::point:
    case SourceKind::pointcap:
    case SourceKind::pointhor:
        e.EV_HRTS(is, h) = q.HRTS;
        e.EV_HRVS(is, h) = q.HRVS;
        break;
    case SourceKind::volume:
        if (sigmas) {
            e.EV_HRHS(is, h) = q.HRHS;
            e.EV_HRSY(is, h) = q.HRSY;
            e.EV_HRSZ(is, h) = q.HRSZ;
        }
        break;
    case SourceKind::area:
    case SourceKind::areapoly:
    case SourceKind::areacirc:
    case SourceKind::line:
        if (sigmas) {
            e.EV_HRHS(is, h) = q.HRHS;
            e.EV_HRSZ(is, h) = q.HRSZ;
        }
        break;
    case SourceKind::buoyline: e.EV_HRFP(is, h) = q.HRFP; break;
    default: break;
    }
}

// How the read of one record of an hourly background or ozone file went.
enum class Read { ok, ended, failed };

// The next record of sector k's file on unit into items, whose fourth item
// is the record's hour: E510 after a read error or for an hour outside 1
// to 24, with the file kind and the sector ("BGFILE SECT1") as detail and
// RUNERR. At the end of the file, ended, with that detail and the line of
// the read in end the first time (later days meet the same end): the
// hours from there on have no record, and an event that needs one fails
// in the event loop.
Read sector_record(const Record& r, std::string_view kind, int k, int unit, const platform::Format* fmt,
                   std::span<const platform::Target> items, const int& hour, Events::FileEnd& end)
{
    State& s = r.s;
    const std::string hint = std::string(kind) + " " + std::string(sector_label(k).view());
    const platform::Status st = read_hourly_record(s, unit, fmt, items);
    if (st == platform::Status::end_of_file) {
        if (end.file.empty()) end = {hint, s.rs.ILINE};
        return Read::ended;
    }
    if (!platform::ok(st) || hour < 1 || hour > 24) {
        r.fatal("510", std::string_view(hint));
        return Read::failed;
    }
    return Read::ok;
}

// After the 24 hours: E454 or E457 for every sector whose file's last
// record of the call lies on another day; RUNERR.
void check_days(const Record& r, Code code, const std::array<long long, NSECTS>& last, int n)
{
    State& s = r.s;
    for (int k = 1; k <= n; ++k) {
        const long long d = last[at(k)];
        if (d > 0 && day_of(d) != day_of(s.met.FULLDATE)) {
            r.fatal(code, r.detail("(I10.10,'S',I1)", {d, k}));
        }
    }
}

}  // namespace

void ev_hrqread(State& s, bool first)
{
    HourLoop& q = s.hr;
    const Record r(s, "EV_HRQREAD");
    s.ev.EMIS_READ.fill(false);
    for (int h = 1; h <= 24; ++h) {
        ++q.IQLINE;
        for (int is = 1; is <= s.src.NUMSRC; ++is) {
            if (!(s.src.QFLAG(is) == "HOURLY")) continue;
            if (first) s.rs.ILINE = 1;
            // The end of the file ends the call only: the met data go on,
            // and an event that needs an hour past it fails there.
            q.HRQ_EOF = false;
            const bool dated = hrqread(s, is);
            if (q.HRQ_EOF) {
                if (s.ev.EMIS_END.file.empty()) s.ev.EMIS_END = {"HOUREMIS", s.rs.ILINE};
                return;
            }
            if (dated && q.FULLHRQ != hour_date(s, h)) {
                r.fatal("455", r.detail("(I10.10)", {hour_date(s, h)}));
                return;
            }
            // A record that hrqread refused gives the hour nothing.
            if (dated && !s.msg.RUNERR) store_hourly(s, is, h);
        }
        if (s.msg.RUNERR) return;
        s.ev.EMIS_READ[static_cast<std::size_t>(h - 1)] = true;
    }
}

void bgread(State& s)
{
    Background& bg = s.bg;
    Events& e = s.ev;
    HourLoop& q = s.hr;
    const Record r(s, "BGREAD");
    e.BG_READ.fill(false);
    std::array<long long, NSECTS> last{};  // FULLBGHR
    std::array<double, NSECTS> sub{};      // BGSUB
    for (int h = 1; h <= 24; ++h) {
        s.met.IHOUR = h;
        e.EV_BGCONC[at(h)] = NO_VALUE;
        const int isec = bg.IBGSECT = s.hs.ABGSECT[at(h)];
        s.rs.ILINE = ++q.IBLINE;
        for (int k = 1; k <= bg.NUMBGSECTS; ++k) {
            const std::size_t j = at(k);
            sub[j] = bg.L_BGVALUES[j] ? bgval(s, k) : 0.0;
            if (!bg.L_BGFILE[j]) continue;
            int year = 0, month = 0, day = 0, hour = 0;
            double value = NO_VALUE;
            const std::array<platform::Target, 5> items = {year, month, day, hour, value};
            // Another sector's record gives only its date.
            const auto wanted = std::span<const platform::Target>(items).first(k == isec ? 5 : 4);
            if (sector_record(r, "BGFILE", k, bg.IBGUNT[j], bg.BGFMT[j], wanted, hour, e.BG_END) != Read::ok) {
                return;
            }
            if (k == isec) e.EV_BGCONC[at(hour)] = value >= 0.0 ? bg_to_ugm3(bg, value) : value;
            last[j] = record_date(s, year, month, day, hour);
        }
        e.BG_READ[at(h)] = true;
        double& conc = e.EV_BGCONC[at(h)];
        if (conc >= 0.0) continue;
        if (isec < 1 || isec > NSECTS) {
            conc = 0.0;
            continue;
        }
        const std::size_t j = at(isec);
        const auto hint = [&](std::string_view fmt) { return r.detail(fmt, {hour_date(s, h), isec}); };
        if (bg.L_BGFILE[j] && bg.L_BGVALUES[j]) {
            conc = sub[j];
            r.info("453", hint("(I10.10,'S',I1)"));
            ++q.NSUBBGHOUR;
        } else if (bg.L_BGFILE[j]) {
            r.fatal("452", hint("(I10.10,'s',I1)"));
            return;
        } else if (bg.L_BGVALUES[j]) {
            conc = sub[j];
        }
    }
    check_days(r, "454", last, bg.NUMBGSECTS);
}

void o3read(State& s)
{
    Ozone& z = s.o3;
    Events& e = s.ev;
    HourLoop& q = s.hr;
    const HourStores& a = s.hs;
    const Record r(s, "O3READ");
    const bool say = !s.out.L_SKIPMESSAGES;
    std::array<long long, NSECTS> last{};  // FULLO3HR
    std::array<double, 24> other{};        // EV_O3TEMP: the values of the sectors not the hour's
    e.L_AO3MISS.fill(false);
    e.O3_READ.fill(false);
    for (int h = 1; h <= 24; ++h) {
        e.EV_O3CONC[at(h)] = 0.0;
        other[at(h)] = -99.0;
        s.met.IHOUR = h;
        const int isec = z.IO3SECT = a.AO3SECT[at(h)];
        s.rs.ILINE = ++q.IOLINE;
        for (int k = 1; k <= z.NUMO3SECTS; ++k) {
            const std::size_t j = at(k);
            const bool substitute = z.L_O3VALUES[j] || z.L_O3VAL[j];
            double sub = 0.0;  // O3SUB
            if (z.L_O3VALUES[j]) sub = ozonvals(s, k);
            else if (z.L_O3VAL[j]) sub = z.O3BACK[j];
            // The hour's sector without a file of its own takes its
            // substitute, as the hour loop's ozone does; without one the
            // hour has no ozone.
            if (!z.L_O3HOURLY || !z.L_O3FILE[j]) {
                if (k != isec) continue;
                if (substitute || !z.L_O3HOURLY) e.EV_O3CONC[at(h)] = sub;
                else e.L_AO3MISS[at(h)] = true;
                continue;
            }
            int year = 0, month = 0, day = 0, hour = 0;
            double value = NO_VALUE;
            const std::array<platform::Target, 5> items = {year, month, day, hour, value};
            if (sector_record(r, "O3FILE", k, z.IO3UNT[j], z.O3FMT[j], items, hour, e.O3_END) != Read::ok) {
                return;
            }
            const long long date = last[j] = record_date(s, year, month, day, hour);
            const std::size_t hr = at(hour);
            const bool valid = valid_ozone(value);
            const double conc = valid ? o3_to_ugm3(z.O3FILUNITS[j], value) : 0.0;
            double& max24 = q.O3_MAX24HR[hr][j];
            double& slot = k == isec ? e.EV_O3CONC[hr] : other[hr];
            if (valid) {
                double least = -9.0;
                if (k == isec && a.ASTABLE(hour, 1)) {
                    // The floor of the sector of the record's hour; an hour
                    // without a valid direction has none, and the file's
                    // sector stands in.
                    const int fs = a.AO3SECT[hr] >= 1 ? a.AO3SECT[hr] : isec;
                    least = o3_stable_floor(s, fs, a.AOBULEN(hour, 1));
                }
                max24 = conc;
                slot = std::max(conc, least);
                continue;
            }
            max24 = 0.0;
            const auto hint = r.detail("(I10.10,'S',I1)", {date, k});
            if (substitute) {
                slot = sub;
                if (say) r.info("458", hint);
            } else {
                if (k == isec) e.L_AO3MISS[hr] = true;
                if (say) r.info("459", hint);
            }
        }
        e.O3_READ[at(h)] = true;
        if (e.L_AO3MISS[at(h)]) {
            e.EV_O3CONC[at(h)] = 0.0;
            if (say) r.info("459", r.detail("(I10.10)", {hour_date(s, h)}));
        }
    }
    check_days(r, "457", last, z.NUMO3SECTS);
}

}  // namespace plumex
