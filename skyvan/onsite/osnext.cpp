// The onsite hour assembly: observations read one at a time, checked for
// order, duplicates and gaps, kept to the XDATES window and gathered into
// hours; the observation that ends an hour opens the next one.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "common/text_io.hpp"
#include "common/date_key.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/qa.hpp"
#include "skyvan/onsite/buffer.hpp"
#include "skyvan/onsite/stage.hpp"

namespace skyvan {

namespace {

constexpr int OSHEIGHTS_KEY = 16;
constexpr std::array<int, 12> IDYMAX = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int code_of(const Onsite& o, int v) { return static_cast<int>(std::lround(o.OSQA(v, 2))); }

struct Assembly {
    State& s;
    Onsite& o;
    int& kount;
    int nhours;
    int& istat;

    // The observation just read, and its day of the year and chronological
    // day.
    int buf(int v) { return hour_date(o.buffer, v); }
    float& obs(int v, int l) { return hour_value(o.buffer, v, l); }
    int jday = 0, cday = 0;
    // The date (year, month, day, hour) of the first observation read with
    // a whole date and of the first inside the window, for the message when
    // no hour comes of the data; each empty until there is one.
    std::optional<std::array<int, 4>> first{}, first_inside{};
    std::array<int, 4> date_read() { return {buf(OSYR), buf(OSMO), buf(OSDY), buf(OSHR)}; }
    int nlev() const { return std::clamp(o.NLEV, 0, Onsite::MAXLEV); }
    long long date_key() const { return common::day_key(o.OSCYR, o.OSCMO, o.OSCDY); }

    void say(long long key, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> v)
    {
        errhdl(s, key, "ONSITE", code, "OSNEXT  ", common::write_text<120>(s.io.formats, fmt, v).view());
    }
    // A message that ends the stage.
    void stop(long long key, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> v)
    {
        say(key, code, fmt, v);
        istat = 1;
    }

    // The open hour cleared: missing values, no counts, no calms, no label.
    void clear()
    {
        for (int v = HFLX; v <= TSKC; v = next_scalar(v)) {
            hour_cell(s, v, 0) = o.missing(v);
            hour_count(s, v, 0) = 0;
        }
        for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
            for (int l = 1; l <= nlev(); ++l) {
                hour_cell(s, v, l) = o.OSQA(v, 2);
                hour_count(s, v, l) = 0;
            }
        }
        std::fill(o.NCALM.begin(), o.NCALM.end(), 0);
        o.OSCDY = code_of(o, OSDY);
        o.OSCMO = code_of(o, OSMO);
        o.OSCYR = code_of(o, OSYR);
        o.OSCHR = code_of(o, OSHR);
        o.OSCMN = code_of(o, OSMN);
    }

    bool hour_open() const { return o.OSCDY != code_of(o, OSDY); }

    // Every tower value of the hour and of the observation missing.
    void tower_missing()
    {
        for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
            for (int l = 1; l <= nlev(); ++l) {
                hour_cell(s, v, l) = obs(v, l) = o.OSQA(v, 2);
                hour_count(s, v, l) = 0;
            }
        }
    }

    // The hour opened with the observation in the read buffer.
    void open()
    {
        o.OSCDY = buf(OSDY);
        o.OSCMO = buf(OSMO);
        o.OSCYR = buf(OSYR);
        o.OSCHR = buf(OSHR);
        o.OSCMN = buf(OSMN);
        for (int v = HFLX; v <= TSKC; v = next_scalar(v)) {
            const float x = obs(v, 0);
            hour_cell(s, v, 0) = x;
            if (!is_missing(s, v, x)) hour_count(s, v, 0) = 1;
        }
        const bool heights_from_data = s.run.STATUS(ONSITE, OSHEIGHTS_KEY) != 2;
        const int ws_v = qa_number(WS);
        for (int l = 1; l <= nlev(); ++l) {
            const auto il = static_cast<std::size_t>(l - 1);
            const float ws = obs(ws_v, l);
            if (is_missing(s, ws_v, ws)) {
                hour_cell(s, ws_v, l) = ws;
            } else if (ws < o.OSCALM) {
                hour_cell(s, ws_v, l) = 0.5F * o.OSCALM;
                hour_count(s, ws_v, l) = 1;
                o.NCALM[il] = 1;
                for (int t : CALM_MISSING) hour_cell(s, qa_number(t), l) = obs(qa_number(t), l) = o.tower_missing(t);
            } else {
                hour_cell(s, ws_v, l) = ws;
                hour_count(s, ws_v, l) = 1;
            }
            for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
                const int t = tower_var(v);
                if (t == WS) continue;
                const float x = obs(v, l);
                float& c = hour_cell(s, v, l);
                if (is_missing(s, v, x)) {
                    c = x;
                    if (t == WD) reference_direction(s, l) = x;
                    continue;
                }
                if (is_sigma(t)) {
                    c = x * x;
                } else {
                    c = x;
                    if (t == WD) reference_direction(s, l) = x;
                }
                if (t == HT && heights_from_data) {
                    const float prev = o.OSHTPREV[il] = o.OSHT[il];
                    o.OSHT[il] = x;
                    if (std::fabs(x - prev) > 0.01F && prev > 0.0F) {
                        o.OSHTVARY = 1;
                        say(date_key(), "W50",
                            "(' ONSITE height level ',I2,' of ',F7.2,'m for hour ',I3.2,' differs from ','previous hour (',"
                            "F7.2,'m)')",
                            {l, x, o.OSCHR, prev});
                    }
                }
                // The level test is made where the hour reads a height: a
                // level whose height is missing this hour is no inversion,
                // whatever the other variables read there.
                if (t == HT && l > 1 && o.OSHT[il - 1] > o.OSHT[il]) {
                    say(date_key(), "W50", "(' ONSITE height level ',I2,' is lower ','than level ',I2,'; ',F7.2,' vs. ',F7.2)",
                        {l, l - 1, o.OSHT[il], o.OSHT[il - 1]});
                    say(date_key(), "W50", "('  All heights and data will be set to ','missing for hour ',I3.2,'!')",
                        {o.OSCHR});
                    tower_missing();
                    return;
                }
                hour_count(s, v, l) = 1;
            }
        }
    }

    // The label advanced by one hour (hours 1 to 24).
    void advance()
    {
        if (++o.OSCHR <= 24) return;
        o.OSCHR = 1;
        ++o.OSCDY;
        const int y = o.OSCYR;
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);  // 00 too
        const int mo = std::clamp(o.OSCMO, 1, 12);
        const int last = o.OSCMO == 2 ? (leap ? 29 : 28) : IDYMAX[static_cast<std::size_t>(mo - 1)];
        if (o.OSCDY <= last) return;
        o.OSCDY = 1;
        if (++o.OSCMO > 12) {
            o.OSCMO = 1;
            ++o.OSCYR;
        }
    }

    // The order of the observation after the one before; false when it
    // stops the stage.
    bool sequence(int d)
    {
        const int h = buf(OSHR), m = buf(OSMN), pd = o.IPREVDAY, ph = o.IPREVHOUR, pm = o.IPREVMIN;
        const bool sub = o.OSAVG > 1;
        const int step = static_cast<int>(std::lround(60.0F / static_cast<float>(o.OSAVG)));
        const int yr = buf(OSYR), mo = buf(OSMO), dy = buf(OSDY);
        auto out_of_sequence = [&] {
            if (sub) stop(kount, "E54", "(' ONSITE data is out-of-sequence at ','(Yr,Mn,Dy,Hr,Mn): ',5I3 )", {yr, mo, dy, h, m});
            else stop(kount, "E54", "(' ONSITE data is out-of-sequence at ','(Yr,Mn,Dy,Hr):',4I4 )", {yr, mo, dy, h});
            return false;
        };
        int days = -1, hours = 0, minutes = -1;
        if (d < pd) return out_of_sequence();
        if (d == pd) {
            if (h < ph) return out_of_sequence();
            if (h == ph) {
                if (!sub) {
                    stop(kount, "E57", "(' Duplicated date, with 1 OBS/HOUR, in ONSITE data ','at (Yr,Mn,Dy,Hr): ', 4I4 )",
                         {yr, mo, dy, h});
                    return false;
                }
                if (m < pm) return out_of_sequence();
                if (m == pm) {
                    stop(kount, "E57", "(' Duplicated date, with ',I2,' OBS/HOUR, in ','ONSITE data at (Yr,Mn,Dy,Hr,Mn): ', 5I3 )",
                         {o.OSAVG, yr, mo, dy, h, m});
                    return false;
                }
                if (m - pm > step) minutes = m - pm - step;
            } else if (h - ph > 1) {
                if (sub) {
                    minutes = 60 * (h - ph) + m - pm - step;
                } else {
                    days = 0;
                    hours = h - ph - 1;
                }
            } else if (sub && m + 60 - pm > step) {
                minutes = m - pm + 60 - step;
            }
        } else if (d == pd + 1) {
            const int r = h + 24 - ph;
            if (!sub && r > 1) {
                days = h > ph ? 1 : 0;
                hours = h > ph ? h - ph - 1 : r - 1;
            } else if (sub && r > 1) {
                minutes = 60 * r + m - pm - step;
            } else if (sub && h == ph - 23 && m + 60 - pm > step) {
                minutes = m - pm + 60 - step;
            }
        } else {
            days = ph < h ? d - pd : d - pd - 1;
            hours = ph < h ? h - ph - 1 : 23 - (ph - h);
        }
        if (days >= 0 || minutes >= 0) {
            const std::string_view code = d - pd > 366 ? "E59" : "W59";
            if (minutes >= 0) {
                say(kount, code,
                    "(' Data gap of ',I2,' hrs & ',I2,' mins ','with ',I2,' OBS/HOUR in ONSITE data at ','(Yr,Mn,Dy,Hr,Mn): ',"
                    "5I3 )",
                    {minutes / 60, minutes % 60, o.OSAVG, yr, mo, dy, h, m});
            } else {
                say(kount, code, "(' Data gap of ',I4,' days and ',I3,' hours ','in ONSITE data at (Yr,Mn,Dy,Hr):', 4I4 )",
                    {days, hours, yr, mo, dy, h});
            }
            if (code == "E59") {
                istat = 1;
                return false;
            }
            o.DATAGAP = 1;
        }
        remember(d);
        return true;
    }

    void remember(int d)
    {
        o.IPREVDAY = d;
        o.IPREVHOUR = buf(OSHR);
        if (o.OSAVG > 1) o.IPREVMIN = buf(OSMN);
    }

    // The range checks of an observation of sub-hourly data (of hourly
    // data only the wind direction); false when a date field is invalid.
    bool observation_qa()
    {
        const QaAudit& q = s.qaaudit;
        const bool sub = o.OSAVG > 1;
        const int yr = buf(OSYR), mo = buf(OSMO), dy = buf(OSDY), hr = buf(OSHR), mn = buf(OSMN);
        auto test = [&](int v, int l) {
            int itype = 6;
            realqa(s, ONSITE, static_cast<int>(std::lround(o.qa(v, 1))), o.qa(v, 2), o.qa(v, 3), o.qa(v, 4), obs(v, l),
                   vnames(v), yr, mo, dy, hr, mn, l, itype);
        };
        for (int v = HFLX; sub && v <= US03; ++v) {
            if (q.OSAUD[static_cast<std::size_t>(v - 1)] == 1) test(v, 0);
        }
        for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
            if (q.OSAUD[static_cast<std::size_t>(v - 1)] != 1 || (!sub && tower_var(v) != WD)) continue;
            for (int l = 1; l <= nlev(); ++l) {
                if (q.OSVAUD(l, tower_var(v)) == 1) test(v, l);
            }
        }
        for (int v = PRCP; sub && v <= TSKC; ++v) {
            if (q.OSAUD[static_cast<std::size_t>(v - 1)] == 1) test(v, 0);
        }
        if (!sub) return true;
        bool good = true;
        for (int v = OSDY; v <= OSMN; ++v) {
            auto col = [&](int k) { return static_cast<int>(std::lround(o.OSQA(v, k))); };
            int itype = 6;
            inteqa(s, ONSITE, col(1), col(2), col(3), col(4), buf(v), vnames(v), yr, mo, dy, hr, itype);
            good = good && itype == 0;
        }
        if (!good) {
            stop(kount, "E50", "(' Invalid date value for OSGYR, OSGMO,',' OSGDY, OSGHR, or OSGMN: ',5I4)",
                 {yr, mo, dy, hr, mn});
        }
        return good;
    }

    // The open hour made hourly values; istat 2, or 1 on an error.
    void close()
    {
        oshrav(s, nhours, istat);
        o.DATAGAP = 0;
        if (istat != 1) istat = 2;
        int hour_cday = 0;
        o.OSCJD = julian(o.OSCYR, o.OSCMO, o.OSCDY);
        chrond(s, "ONSITE", o.OSCYR, o.OSCJD, hour_cday);
        if (hour_cday < 0) {
            stop(0, "E50", "(' Invalid chronological day for OSGYR, OSGMO,',' OSGDY: ',3I4)", {o.OSCYR, o.OSCMO, o.OSCDY});
            return;
        }
        const long long label = 24LL * (hour_cday - 1) + o.OSCHR;
        const long long next = 24LL * (cday - 1) + buf(OSHR);
        if (label > next) {
            stop(kount, "E54", "(1X,'Observations are NOT sequenced in time at ','(YR/MN/DY/HR/MN): ',5I4 )",
                 {o.OSCYR, o.OSCMO, o.OSCDY, o.OSCHR, o.OSCMN});
        }
    }

    // The last hour: at the end of the data or of the window. With no
    // hour open (no observation, none in the window, or sub-hourly data
    // whose only observations fall on the hour) there is none: no hour
    // labelled with the missing codes goes to the QA and the QAOUT file,
    // and the stage fails, as the upper-air and surface extractions do
    // when they retrieve nothing.
    void last()
    {
        if (!hour_open()) return no_hour();
        if (o.OSAVG > 1) advance();
        oshrav(s, nhours, istat);
        if (istat != 1) istat = 3;
    }

    // Observations inside the window that open no hour are sub-hourly ones
    // all at minute 0, each the end of an hour that none begins.
    void no_hour()
    {
        if (!first) return stop(kount, "E56", "(' EOF encountered too soon with ONSITE data.')", {});
        if (!first_inside) {
            const std::array<int, 4>& f = *first;
            return stop(kount, "E56", "(' No ONSITE hour within the XDATES window; ','first observation at (Yr,Mn,Dy,Hr):',4I4)",
                        {f[0], f[1], f[2], f[3]});
        }
        const std::array<int, 4>& f = *first_inside;
        stop(kount, "E56",
             "(' No ONSITE hour: every observation has minute 0 with ',I2,' OBS/HOUR; ','first at (Yr,Mn,Dy,Hr):',4I4)",
             {o.OSAVG, f[0], f[1], f[2], f[3]});
    }

    // The window has ended at the observation in the read buffer, the
    // first after it. The next observation's date is read: one on or
    // before the window's last day shows this one out of sequence, E54
    // naming both, and the stage fails; any other (the end of the data, or
    // a line that does not read, included) makes the hour open the last,
    // as data in time order do.
    void past_window()
    {
        std::array<int, 4> next{};
        if (next_observation_date(s, s.units.OS_DATA, next)) {
            const int next_day = chronological_day(next[0], julian(next[0], next[1], next[2]));
            if (next_day >= 0 && next_day <= o.WINDOW_END) {
                const int first_line = kount - std::clamp(o.NREAD, 1, Onsite::MAXREAD) + 1;
                return stop(kount, "E54",
                            "(' ONSITE data is out-of-sequence at record ',I6,' (Yr,Mn,Dy,Hr):',4I4,'; the next record:',4I4)",
                            {first_line, buf(OSYR), buf(OSMO), buf(OSDY), buf(OSHR), next[0], next[1], next[2], next[3]});
            }
        }
        last();
    }

    void run()
    {
        clear();
        if (nhours > 0) open();
        for (;;) {
            int rst = 0;
            osfill(s, ONSITE, kount, s.units.OS_DATA, rst);
            if (rst >= 1 && rst <= 3) {
                istat = 1;
                return;
            }
            if (rst == 4) return last();
            bool incomplete = false;
            for (int v = OSDY; v <= OSHR; ++v) incomplete = incomplete || static_cast<float>(buf(v)) == o.OSQA(v, 2);
            if (incomplete) continue;
            jday = julian(buf(OSYR), buf(OSMO), buf(OSDY));
            chrond(s, "ONSITE", buf(OSYR), jday, cday);
            if (cday < 0) {
                return stop(kount, "E50", "(' Invalid chronological day for OSGYR, OSGMO,',' OSGDY: ',3I4)",
                            {buf(OSYR), buf(OSMO), buf(OSDY)});
            }
            if (!first) first = date_read();
            if (o.IPREVDAY == 0) remember(cday);
            else if (!sequence(cday)) return;
            if (o.OSXJD1 > 0 && o.OSXJD2 > 0) {
                if (cday < o.WINDOW_START) continue;
                if (cday > o.WINDOW_END) return past_window();
            }
            if (!first_inside) first_inside = date_read();
            if (!observation_qa()) return;
            // Which hour the observation belongs to.
            if (buf(OSDY) == o.OSCDY && buf(OSMO) == o.OSCMO && buf(OSYR) == o.OSCYR && buf(OSHR) == o.OSCHR) {
                ossums(s);
                continue;
            }
            if (o.OSAVG == 1) {
                if (!hour_open()) {
                    open();
                    continue;
                }
                return close();
            }
            if (buf(OSMN) == 0) {
                ossums(s);
                continue;
            }
            if (!hour_open()) {
                open();
                continue;
            }
            if (o.DATAGAP == 1) {
                advance();
            } else {
                o.OSCDY = buf(OSDY);
                o.OSCMN = buf(OSMN);
                o.OSCMO = buf(OSMO);
                o.OSCYR = buf(OSYR);
                o.OSCHR = buf(OSHR);
            }
            return close();
        }
    }
};

}  // namespace

void osnext(State& s, int& kount, int nhours, int& istat)
{
    Assembly{s, s.onsite, kount, nhours, istat}.run();
}

}  // namespace skyvan
