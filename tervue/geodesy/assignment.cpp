// The assignment of receptors or sources to the terrain files: each
// location tested against each file in the file's datum and zone (first
// pass), the resolution order of the files that hold it, and for the
// locations in no file a second pass on their unshifted positions with a
// tolerance of half their shift; the report blocks and the assignment
// debug listing.
#include <cmath>
#include <string>
#include <vector>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/locations.hpp"
#include "tervue/geodesy/utmgeo.hpp"

namespace tervue {

namespace {

// A location's position in the frame of a file.
struct Position {
    double lon = 0, lat = 0;  // arc-seconds
    double x = 0, y = 0;      // metres, UTM in the file's zone
};

// Half-widths by which a file's boxes are widened.
struct Tolerance {
    double x = 0, y = 0, lon = 0, lat = 0;
};

struct Assigner {
    State& s;
    LocationSet& set;
    const LocationLabels& l;
    bool debug = false;
    int u = 0;
    std::string_view typ;  // TYPDAT, its first 3 characters

    // The shift flag of file j: its datum lies across the divide from the
    // anchor's.
    int nadflg(int j) const { return shift_between(s.anc.NADA, s.dem.NADD(j)) ? 1 : 0; }

    Position position(int i, int j, int f) const
    {
        Position p;
        p.lon = set.LON(i) + f * set.XDIFS(i);
        p.lat = set.LAT(i) + f * set.YDIFS(i);
        if (set.IZON(i) == s.cnr.IZOND(j)) {
            p.x = set.XU(i) + f * set.XDIFM(i);
            p.y = set.YU(i) + f * set.YDIFM(i);
            return p;
        }
        const int nad = s.dem.NADD(j);
        const int sph = nad != 0 ? datum_spheroid(nad) : (s.dem.IPLAN(j) == 0 ? GRS80 : CLARKE1866);
        double lon = p.lon, lat = p.lat;
        s.anc.IZDUM = 0;
        utmgeo(GEO_TO_UTM, s.cnr.IZOND(j), s.anc.IZDUM, p.x, p.y, lon, lat, sph);
        return p;
    }

    bool straight_utm(int j) const
    {
        const Corners& c = s.cnr;
        const double dx = s.dem.DXM(j);
        return s.dem.IPLAN(j) == 1 && std::abs(c.NWE_MTRS(j) - c.SWE_MTRS(j)) < 0.05 * dx &&
               std::abs(c.NEE_MTRS(j) - c.SEE_MTRS(j)) < 0.05 * dx;
    }

    bool inside(const Position& p, int j, const Tolerance& t) const
    {
        const Corners& c = s.cnr;
        if (!has_corners(s, j)) return false;
        if (straight_utm(j) && c.SWE_MTRS(j) - t.x <= p.x && p.x <= c.NEE_MTRS(j) + t.x &&
            c.SWN_MTRS(j) - t.y <= p.y && p.y <= c.NEN_MTRS(j) + t.y)
            return true;
        return c.SWLON_ARCS(j) - t.lon <= p.lon && p.lon <= c.NELON_ARCS(j) + t.lon &&
               c.SWLAT_ARCS(j) - t.lat <= p.lat && p.lat <= c.NELAT_ARCS(j) + t.lat;
    }

    // File b, later than file a that first held location i, is finer.
    bool lower_resolution_first(int a, int b) const
    {
        const Terrain& d = s.dem;
        const int pa = d.IPLAN(a), pb = d.IPLAN(b);
        if ((pa == 0 && pb == 0) || (pa == 1 && pb == 1)) return d.DYM(a) > d.DYM(b) + 0.001;
        if (pa == 0) {
            const double m = metres_of_arcs(d.DYM(a));
            return m > 0 && d.DYM(b) + 0.001 < m;
        }
        if (pa == 1) {
            const double arcs = arcs_of_metres(d.DYM(a));
            return arcs > 0 && d.DYM(b) + 0.001 < arcs;
        }
        return false;
    }

    void message(std::string_view type, std::string_view code, int i)
    {
        common::errhdl(s, s.rs.PATH.view(), l.asg_routine, type, code, location_detail(s, set, i));
    }

    // Lines on the report and, with debugging, on the debug file.
    void both(std::string_view text)
    {
        common::putline(s.io, s.fil.IOUNIT, text);
        if (debug) common::putline(s.io, u, text);
    }

    // --- debug listing ---
    void head(int i, bool looking)
    {
        if (!debug) return;
        if (looking) s.io.put(u, "(' LOOKING AT ',A3,A,I7)", {typ, l.for_label, i});
        s.io.put(u, "(1X,A,I7,A,2F20.8)",
                 {l.num_label, i, l.latlon_label, set.LAT(i) / 3600.0, set.LON(i) / 3600.0});
        s.io.put(u, "(13X,'SHIFTL/L(S):',2F20.8)", {set.YDIFS(i), set.XDIFS(i)});
        s.io.put(u, "(12X,'UTM(E/N/Zon):',2F20.3,1X,I4)", {set.XU(i), set.YU(i), set.IZON(i)});
        s.io.put(u, "(12X,' SHIFTX/Y(M):',2F20.8,3X,A,I3)",
                 {set.XDIFM(i), set.YDIFM(i), l.nad_label, s.anc.NADA});
    }

    void still_looking(int i)
    {
        if (debug) s.io.put(u, "(' STILL LOOKING AT ',A3,A,I7)", {typ, l.for_label, i});
    }

    void file_box(int j, const Position& p)
    {
        if (!debug) return;
        const Corners& c = s.cnr;
        common::putline(s.io, u, "");
        s.io.put(u, "(3X,A3,' No.:',I5,1X,A3,' Name: ',A40,1X,A3,' NAD:',I3)",
                 {typ, j, typ, c.MAPNAME(j).view(), typ, s.dem.NADD(j)});
        s.io.put(u, "(8X,A3,' Max. LAT/LON(D.D):',2F15.5)", {typ, c.NELAT_DEGS(j), c.NELON_DEGS(j)});
        s.io.put(u, "(8X,A,2F15.5)", {l.dd_label, p.lat / 3600.0, p.lon / 3600.0});
        s.io.put(u, "(8X,A3,' Min. LAT/LON(D.D):',2F15.5)", {typ, c.SWLAT_DEGS(j), c.SWLON_DEGS(j)});
        common::putline(s.io, u, "");
        if (straight_utm(j)) {
            s.io.put(u, "(8X,A3,' Max. UTME/UTMN(M):',2F15.3)", {typ, c.NEE_MTRS(j), c.NEN_MTRS(j)});
            s.io.put(u, "(8X,A,2F15.3)", {l.utm_label, p.x, p.y});
            s.io.put(u, "(8X,A3,' Min. UTME/UTMN(M):',2F15.3)", {typ, c.SWE_MTRS(j), c.SWN_MTRS(j)});
        } else {
            s.io.put(u, "(8X,A3,' Max. LAT/LON(Sec):',2F15.5)", {typ, c.NELAT_ARCS(j), c.NELON_ARCS(j)});
            s.io.put(u, "(8X,A,2F15.5)", {l.sec_label, p.lat, p.lon});
            s.io.put(u, "(8X,A3,' Min. LAT/LON(Sec):',2F15.5)", {typ, c.SWLAT_ARCS(j), c.SWLON_ARCS(j)});
        }
        common::putline(s.io, u, "");
    }

    void contains(int j, int i, bool also)
    {
        if (!debug) return;
        s.io.put(u, "(A3,' No.:',I5,A,I7)", {typ, j, also ? l.also_contains : l.contains, i});
        common::putline(s.io, u, "");
    }

    // The receptor line: on the debug file between the passes, on the
    // report after each unplaced location.
    void location_line(int unit, int i)
    {
        s.io.put(unit, "(A,I5,'  UTM(E/N/Z):',2F20.3,I4)", {l.line_label, i, set.XU(i), set.YU(i), set.IZON(i)});
        s.io.put(unit, "(16X,'Lat/Lon:',2F20.7,'  NAD: ',I2)",
                 {set.LAT(i) / 3600.0, set.LON(i) / 3600.0, s.anc.NADA});
    }

    // --- the passes ---
    void first_pass(std::vector<int>& found)
    {
        const int n = s.dem.NUMDEM;
        for (int i = 1; i <= set.count; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (j == 1) head(i, true);
                else if (set.JD(i) == 0) still_looking(i);
                const Position p = position(i, j, nadflg(j));
                const bool in = inside(p, j, {});
                if (set.JD(i) == 0 || in) file_box(j, p);
                if (!in) continue;
                set.IN(i, j) = 1;
                if (set.JD(i) == 0) {
                    set.JD(i) = j;
                    found[static_cast<std::size_t>(i)] = 1;
                    contains(j, i, false);
                } else {
                    ++found[static_cast<std::size_t>(i)];
                    contains(j, i, true);
                    if (lower_resolution_first(set.JD(i), j)) message("E", l.lower_res, i);
                }
            }
            if (found[static_cast<std::size_t>(i)] > 1) message("W", l.multiple, i);
        }
    }

    void second_pass()
    {
        const int n = s.dem.NUMDEM;
        for (int i = 1; i <= set.count; ++i) {
            if (set.JD(i) != 0) continue;
            bool counted = false;
            for (int j = 1; j <= n && set.JD(i) == 0; ++j) {
                const Position p = position(i, j, 0);
                if (!inside(p, j, {})) {
                    if (debug) {
                        file_box(j, p);
                        free_line(s, u, std::string(l.still_looking) + free_int(i));
                        head(i, false);
                    }
                    continue;
                }
                // Each location counts once, however many files its
                // unshifted position is found in.
                if (!counted) ++set.GAP2;
                counted = true;
                s.gap.GAPSFOUND = true;
                const Tolerance t{std::abs(0.5 * set.XDIFM(i)), std::abs(0.5 * set.YDIFM(i)),
                                  std::abs(0.5 * set.XDIFS(i)), std::abs(0.5 * set.YDIFS(i))};
                for (int k = 1; k <= n; ++k) {
                    const Position q = position(i, k, nadflg(k));
                    if (!inside(q, k, t)) continue;
                    set.IN(i, k) = 2;
                    set.JD(i) = k;
                    file_box(k, q);
                    contains(k, i, false);
                    head(i, false);
                }
            }
        }
    }

    void run()
    {
        // Files whose headers gave no corners (unit code neither metres nor
        // arc-seconds) hold no location; with none that has corners there
        // is nothing to assign against, and no location is condemned for it.
        bool any = false;
        for (int j = 1; j <= s.dem.NUMDEM; ++j) any = any || has_corners(s, j);
        if (!any) {
            exiting(s, l.asg_routine);
            return;
        }
        typ = s.opt.TYPDAT.view().substr(0, 3);
        u = l.asg_unit;
        debug = set.debug && open_debug(s, u, l.asg_file, l.asg_routine, l.debug_key);
        if (debug) debug_version(s, u);
        std::vector<int> found(static_cast<std::size_t>(set.count) + 1, 0);
        for (int i = 1; i <= set.count; ++i) set.JD(i) = 0;
        set.GAP = 0;
        set.GAP2 = 0;
        first_pass(found);

        for (int i = 1; i <= set.count; ++i) {
            if (set.JD(i) != 0) continue;
            if (set.GAP == 0 && debug) {
                free_line(s, u, " ");
                free_line(s, u, std::string(l.not_assigned) + "INITIAL PASS:");
                free_line(s, u, " ");
            }
            ++set.GAP;
            message("W", l.first_pass, i);
            if (debug) location_line(u, i);
        }
        if (set.GAP > 0) {
            char b[96];
            both("");
            both("******");
            std::snprintf(b, sizeof b, "%.6s:  Reprocessing %.3ss for %7d  \"Gap\" %.20s",
                          std::string(l.asg_routine).c_str(), std::string(typ).c_str(), set.GAP,
                          std::string(l.plural).c_str());
            both(b);
            both("******");
            both("");
            second_pass();
            both("");
            both("******");
            std::snprintf(b, sizeof b, "%.6s:  A total of %7d \"Gap\"%.20s", std::string(l.asg_routine).c_str(),
                          set.GAP2, std::string(l.were).c_str());
            both(b);
            both("         assigned to " + std::string(typ) + " files on the 2nd Pass.");
            both("         Depending on the size of the gap, these");
            both(l.may_be);
            both("         unless the \"FILLGAPS\" option on the DATATYPE");
            both("         keyword is specified.");
            both("         These gaps are due to NAD conversion issues,");
            both("         which should be resolved with the use of ");
            both("         standard NED elevation data.");
            both("******");
            both("");
            for (int i = 1; i <= set.count; ++i) {
                if (set.JD(i) != 0) continue;
                s.msg.RUNERR = true;
                message("E", l.second_pass, i);
                free_line(s, s.fil.IOUNIT, std::string(l.report_not_assigned) + "SECOND PASS:");
                location_line(s.fil.IOUNIT, i);
            }
        }
        if (debug) platform::ignore(s.io.units.close(u), "a failed close is recorded as a refused write");
        exiting(s, l.asg_routine);
    }
};

}  // namespace

void assign_locations(State& s, LocationSet& set, const LocationLabels& l)
{
    Assigner a{s, set, l, false, 0, {}};
    a.run();
}

}  // namespace tervue
