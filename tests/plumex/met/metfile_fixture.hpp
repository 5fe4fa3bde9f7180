// Met hours read from files: a surface hour and its profile levels as the
// met preprocessor writes them, a pair of small met files opened through
// the ME pathway as a run opens them (among the records of the other
// pathways), and a driver that plays the hour loop over them (the hour
// loop's own reading of the hours: KURDAT, KURPFL and FULLDATE 0 first,
// metext while FULLDATE <= IEDATE and the data have not ended, a stop on
// RUNERR, then the precipitation shift); and every hour of a year, for
// files of a year.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/met/metext.hpp"

namespace plumex_test {

// A number as a free-format field.
inline std::string field(double v)
{
    std::ostringstream o;
    o.precision(10);
    o << v;
    return o.str();
}

// One profile level; its date is that of its hour.
struct Level {
    double ht = 10.0;
    int top = 1;
    double wd = 250.0, ws = 3.1, t = -5.05, sa = 99.0, sw = 99.0;
};

// One hour of the surface file, in the order of its 25 values, with the
// flags that follow them and the hour's profile levels (one at 10 m
// unless given).
struct SurfaceHour {
    int year = 10, month = 1, day = 1, jday = 1, hour = 1;
    double sfchf = -12.4, ustar = 0.214, wstar = -9.0, vptgzi = -9.0, ziconv = -999.0;
    double zimech = 198.0, obulen = 72.5, z0 = 0.12, bowen = 0.8, albedo = 1.0;
    double uref = 3.1, wdref = 250.0, urefht = 10.0, ta = 268.1, trefht = 2.0;
    int ipcode = 0;
    double prate = 0.0, rh = 72.0, sfcp = 1002.0;
    int ncloud = 8;
    std::string flags = "NAD-SFC NoSubs";
    std::vector<Level> levels = {Level{}};

    // The reference wind and that of the (first) profile level.
    void wind(double wd, double ws)
    {
        wdref = levels[0].wd = wd;
        uref = levels[0].ws = ws;
    }

    // The first n values, then the flags.
    std::string text(int n = 25) const
    {
        const std::vector<std::string> v = {
            field(year), field(month), field(day), field(jday), field(hour), field(sfchf),
            field(ustar), field(wstar), field(vptgzi), field(ziconv), field(zimech), field(obulen),
            field(z0), field(bowen), field(albedo), field(uref), field(wdref), field(urefht),
            field(ta), field(trefht), field(ipcode), field(prate), field(rh), field(sfcp),
            field(ncloud)};
        std::string t;
        for (int i = 0; i < n && i < static_cast<int>(v.size()); ++i) t += "  " + v[static_cast<std::size_t>(i)];
        return t + "  " + flags;
    }
    // The profile records of the hour.
    std::string profile() const
    {
        std::string t;
        for (const Level& l : levels) {
            t += field(year % 100) + " " + field(month) + " " + field(day) + " " + field(hour) + " " +
                 field(l.ht) + " " + field(l.top) + " " + field(l.wd) + " " + field(l.ws) + " " +
                 field(l.t) + " " + field(l.sa) + " " + field(l.sw) + "\n";
        }
        return t;
    }
};

// The hour of a date (year as on file) with the other values as above.
inline SurfaceHour hour_of(int year, int month, int day, int jday, int hour)
{
    SurfaceHour h;
    h.year = year;
    h.month = month;
    h.day = day;
    h.jday = jday;
    h.hour = hour;
    return h;
}

// The text of a pair of met files (the header, then the hours added),
// written where a study wants them.
struct MetText {
    std::string sfc = met_header() + "\n", pfl;
    void add(const SurfaceHour& h)
    {
        sfc += h.text() + "\n";
        pfl += h.profile();
    }
    void write(const fs::path& surface, const fs::path& profile) const
    {
        write_file(surface, sfc);
        write_file(profile, pfl);
    }
};

// Calls each(month, day, jday, hour) for every hour of year, in order.
template <class Each>
void each_hour_of(int year, Each each)
{
    for (int m = 1; m <= 12; ++m) {
        const int days = m == 2 ? (plumex::leap_year(year) ? 29 : 28) : plumex::IDYMAX[static_cast<std::size_t>(m - 1)];
        for (int d = 1; d <= days; ++d) {
            const int jday = plumex::day_of_year(year, m, d);
            for (int h = 1; h <= 24; ++h) each(m, d, jday, h);
        }
    }
}

// The second hour of 1 January 2010: a convective hour with every value
// set apart from those of the first (the defaults above).
inline SurfaceHour convective_hour()
{
    SurfaceHour h = hour_of(10, 1, 1, 1, 2);
    h.sfchf = 35.5;
    h.ustar = 0.45;
    h.wstar = 1.2;
    h.vptgzi = 0.012;
    h.ziconv = 850.0;
    h.zimech = 620.0;
    h.obulen = -42.0;
    h.z0 = 0.3;
    h.bowen = 1.5;
    h.albedo = 0.2;
    h.uref = 4.2;
    h.wdref = 275.0;
    h.urefht = 9.5;
    h.ta = 281.4;
    h.trefht = 1.8;
    h.ipcode = 11;
    h.prate = 0.8;
    h.rh = 55.0;
    h.sfcp = 990.0;
    h.ncloud = 4;
    return h;
}

class MetFileTest : public StateTest {
protected:
    // Writes the met files (the header, that of fixture.hpp unless given,
    // then the records; a record of the surface list that is not an hour
    // is written as it is) and reads the runstream's ME pathway, which
    // opens them: SURFDATA and UAIRDATA for 2010 unless extra records
    // replace them. The records of the other pathways are handed to their
    // handlers in the runstream's order, those of OU after the ME pathway
    // and the others before it, and the runstream is sized with them.
    void open_files(const std::vector<std::string>& surface, const std::string& profile,
                    const std::vector<std::string>& extra = {}, const std::vector<std::string>& others = {},
                    const std::string& surfdata = "ME SURFDATA 14735 2010", const std::string& header = met_header())
    {
        std::string sfc = header + "\n";
        for (const std::string& r : surface) sfc += r + "\n";
        write_file(dir / "met.sfc", sfc);
        write_file(dir / "met.pfl", profile);
        std::vector<std::string> me = {"ME STARTING", "ME SURFFILE met.sfc",
                                       "ME PROFFILE met.pfl", surfdata,
                                       "ME UAIRDATA 54321 2010", "ME PROFBASE 0.0 METERS"};
        me.insert(me.end(), extra.begin(), extra.end());
        me.push_back("ME FINISHED");
        std::vector<std::string> before, after;
        for (const std::string& r : others) (r.rfind("OU", 0) == 0 ? after : before).push_back(r);
        before.insert(before.end(), me.begin(), me.end());
        size_and_feed(before, after);
        setup_messages = messages().size();
    }
    void open_hours(const std::vector<SurfaceHour>& hours, const std::vector<std::string>& extra = {},
                    const std::vector<std::string>& others = {},
                    const std::string& surfdata = "ME SURFDATA 14735 2010", const std::string& header = met_header())
    {
        std::vector<std::string> surface;
        std::string profile;
        for (const SurfaceHour& h : hours) {
            surface.push_back(h.text());
            profile += h.profile();
        }
        open_files(surface, profile, extra, others, surfdata, header);
    }

    // The hour loop's reading of the hours; after each hour that was read
    // (the data had not ended) each(), then the precipitation shift.
    // Returns the number of hours read.
    template <class Each>
    int play(Each each)
    {
        plumex::Met& m = s->met;
        m.KURDAT = m.KURPFL = m.FULLDATE = 0;
        m.ILINE = 0;
        m.END_OF_FILE = false;
        int hours = 0;
        while (m.FULLDATE <= m.IEDATE && !m.END_OF_FILE) {
            plumex::metext(*s);
            if (s->msg.RUNERR) break;
            if (m.END_OF_FILE) break;
            ++hours;
            each();
            m.PREC2 = m.PREC1;
            m.PREC1 = m.PRATE;
            m.ENDMON = false;
        }
        return hours;
    }
    int play()
    {
        return play([] {});
    }

    // The ids of the messages that the hours recorded.
    std::vector<std::string> hour_ids() { return message_ids(setup_messages); }

    // The next record of the surface file.
    std::string next_surface_record()
    {
        std::string rec;
        if (s->io.units.read_line(s->fil.MFUNIT, rec) != platform::Status::ok) return "(none)";
        return rec;
    }

    std::size_t setup_messages = 0;
};

}  // namespace plumex_test
