// The elevation of one receptor (recelv) or one source (srcelv) from one
// terrain file: the location moved into the file's datum and zone, the
// file's index loaded, the cell found, its corners read with the
// missing-node rule, the bilinear value, and the outcome (a value, an edge
// next to a datum-shift gap, a gap inside the file filled or left missing),
// with the elevation debug trace.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "tervue/terrain/terrain.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/utmgeo.hpp"
#include "tervue/terrain/find4.hpp"
#include "tervue/terrain/store.hpp"

namespace tervue {

namespace {

using FindCell = void (*)(State&, int, int, int&, double, double);

// A receptor or a source as the elevation routines see it: its arrays,
// routine, messages and the words of its debug trace.
struct Point {
    std::string_view routine;  // "RECELV"
    std::string_view some_missing, none_present;  // "415", "416"
    FindCell find;
    bool debug;
    int unit;
    const Text<200>& debug_file;
    std::string_view debug_key;  // detail of E500 for the debug file
    int count;
    const Array<double>&LON, &LAT, &XDIFS, &YDIFS, &XU, &YU, &XDIFM, &YDIFM;
    const Array<int>&IZON, &JD;
    Array<int>& IN;
    Array<double>& ELEV;
    Array<bool>& FILLED;
    // Debug words: "RECEPTOR", "Receptor", "receptor", "REC#", "IREC",
    // "Rec", the indent of the outcome lines, the columns before the
    // second and third location lines, the search routine and the message
    // that flags a point beyond the data.
    std::string_view noun, title, lower, number, label, short_name, indent, deg_col, utm_col, find_name,
        index_name, flag_code;
};

// The debug formats of one kind.
struct Trace {
    std::string d2, d3, d6, d7, d11, missing_nad, missing_gap, filled_nad, filled_gap, edge, value;

    explicit Trace(const Point& l)
    {
        const std::string n(l.noun), ind(l.indent), lab(l.label);
        d2 = "('From " + std::string(l.routine) + ": ',/'     " + std::string(l.title) +
             " elevation calculations for ',I7,' " + std::string(l.lower) +
             "s',/'     IERR =  0: normal (non-edge) case',/'     IERR = -1: edge " + std::string(l.lower) +
             ", no y-adjustment',/'     IERR = -2: edge " + std::string(l.lower) +
             ", w/ y-adjustment',/'     IERR = -3: " + std::string(l.lower) +
             " beyond range of data;',/'                possible gap within data file;',"
             "/'                flagged with warning message " +
             std::string(l.flag_code) + "',/)";
        d3 = "('" + n + " ELEVATION CALCS FOR " + std::string(l.number) + "',I7)";
        d6 = "(A3,' FILE ZONE: ',I3,' ;  " + n + " LOCATION ','(Lon, Lat, arc-seconds): ',2F15.4,/" +
             std::string(l.deg_col) + "X,'(Lon, Lat, dec-degrees): ',2F15.6,/" + std::string(l.utm_col) +
             "X,'(UTMx, UTMy, Zone): ',2F15.2,I4/)";
        d7 = "('      CALLING " + std::string(l.find_name) + " w/ " + std::string(l.index_name) +
             ", JDEM: ',I7,I4)";
        d11 = "(7X,'RECELV:              X-" + std::string(l.short_name) + "       Y-" +
              std::string(l.short_name) +
              "'/,24X,2F12.2,//9X,'IP    JREC  DEM      XDM         YDM         ELEV')";
        const std::string nad = "(/'" + n + " ',I7,' IS LOCATED WITHIN A NAD GAP',' ADJACENT TO ',A3,' FILE ',I7,';',";
        const std::string gap = "(/'" + n + " ',I7,' IS LOCATED WITHIN A GAP',' INSIDE ',A3,' FILE ',I7,';',";
        const std::string missing = "/" + ind + ",'ELEVATION ASSIGNED MISSING VALUE = -9999.0 (M)',/" + ind +
                                    ",'SUBSEQUENT ',A3,' FILES MAY PROVIDE ',/" + ind +
                                    ",'A NON-MISSING VALUE.',//'ELEVATION (M) FOR " + lab +
                                    " ',I7,' = ',F12.2,//'---------'/)";
        const std::string filled = "/" + ind + ",'FILLGAPS OPTION HAS BEEN SELECTED AND A PRELIMINARY',/" + ind +
                                   ",'ELEVATION HAS BEEN ASSIGNED BASED ON CLOSEST NODES.',/" + ind +
                                   ",'SUBSEQUENT ',A3,' FILES MAY PROVIDE A NON-GAP VALUE.',"
                                   "//'PRELIMINARY ELEVATION (M) FOR " +
                                   lab + " ',I7,' = ',F12.2,//'---------'/)";
        missing_nad = nad + missing;
        missing_gap = gap + missing;
        filled_nad = nad + filled;
        filled_gap = gap + filled;
        edge = nad + "/" + ind + ",'HOWEVER, " + n + " IS WITHIN ONE \"GRID\" SPACING OF',/" + ind +
               ",'CLOSEST NODE AND IS TREATED AS AN EDGE " + n + ".',//'ELEVATION (M) FOR " + lab +
               " ',I7,' = ',F12.2,//'---------'/)";
        value = "(/'ELEVATION (M) FOR " + lab + " ',I7,' = ',F12.2,//'---------'/)";
    }
};

// 1.0 when the location moves from the anchor datum into the file's.
double datum_factor(int nada, int nadd) { return shift_between(nada, nadd) ? 1.0 : 0.0; }

void elevation(State& s, const Point& l, int i, int idem, std::string_view detail)
{
    const Terrain& d = s.dem;
    Profiles& p = s.prf;
    const std::string_view path = s.rs.PATH.view();

    // The debug file, made for the first location.
    const Trace t(l);
    const int u = l.unit;
    if (l.debug && i == 1 && !s.io.units.is_open(u)) {
        if (!open_debug(s, u, l.debug_file, l.routine, l.debug_key)) {
            s.msg.RUNERR = true;
            return;
        }
        s.io.put(u, "('** TERVUE - VERSION ',A5,T72,A8,/'**',T72,A8/)",
                 {s.hdr.VERSN.str(), s.hdr.RUNDAT.str(), s.hdr.RUNTIM.str()});
        s.io.put(u, t.d2, {l.count});
    }
    const bool debug = l.debug && s.io.units.is_open(u);
    if (debug) {
        const std::string typ = s.opt.TYPDAT.str();
        s.io.put(u, t.d3, {i});
        s.io.put(u, "(/'LOCATED IN ',A3,' FILE: ',I5,' ;  ',A)", {typ, idem, d.DEMFIL(idem).trimmed()});
        s.io.put(u, "(/A3,' FILE NAD:  ',I3,' ;  ANCHOR POINT NAD: ',I3/)", {typ, d.NADD(idem), s.anc.NADA});
    }

    // The location in the file's datum and zone.
    const double nadflg = datum_factor(s.anc.NADA, d.NADD(idem));
    const double lons = l.LON(i) + nadflg * l.XDIFS(i), lats = l.LAT(i) + nadflg * l.YDIFS(i);
    double xm = l.XU(i) + nadflg * l.XDIFM(i), ym = l.YU(i) + nadflg * l.YDIFM(i);
    int zone = l.IZON(i);
    if (d.IPLAN(idem) == 1 && l.IZON(i) != s.cnr.IZOND(idem)) {
        const int n = d.NADD(idem);
        const int sph = (n == 0 || n == 1 || n == 5 || n == 6) ? CLARKE1866 : GRS80;
        double lon = lons, lat = lats;
        utmgeo(GEO_TO_UTM, s.cnr.IZOND(idem), zone, xm, ym, lon, lat, sph);
    }
    // The search point in the file's units.
    const bool utm = d.IPLAN(idem) == 1;
    const double x = utm ? xm : lons, y = utm ? ym : lats;
    if (debug)
        s.io.put(u, t.d6, {s.opt.TYPDAT.str(), s.cnr.IZOND(idem), lons, lats, lons / 3600, lats / 3600, xm, ym, zone});

    // The file's store.
    p.JREC = {};
    if (!load_store(s, idem, l.routine)) return;

    // The cell.
    if (debug) s.io.put(u, t.d7, {i, idem});
    int ierr = 0;
    l.find(s, idem, i, ierr, x, y);
    recnum(s);

    // The corners, missing ones replaced by the mean of those present.
    std::array<double, 4> z{};
    double sum = 0;
    int present = 0;
    for (int k = 0; k < 4; ++k) {
        z[k] = readz(s, idem, p.JREC[k]);
        if (z[k] > -9000.0) {
            sum += z[k];
            ++present;
        }
    }
    if (present == 0) {
        ierr = -3;
        common::errhdl(s, path, l.routine, "W", l.none_present, detail);
        z.fill(MISSING_ELEV);
    } else if (present < 4) {
        common::errhdl(s, path, l.routine, "W", l.some_missing, detail);
        for (double& v : z)
            if (v <= -9000.0) v = sum / present;
    }

    // The cell in the trace.
    if (debug) {
        s.io.put(u, "(7X,'DEM RECNUM:',/11X,'IERR =',I3,/12X,'IP    JREC   NX   NY')", {ierr});
        s.io.put(u, "(12X,' 1',I8,2I5)", {p.JREC[0], p.NX[0], p.NY1[0]});
        s.io.put(u, "(12X,' 2',I8,2I5)", {p.JREC[1], p.NX[1], p.NY1[1]});
        s.io.put(u, "(12X,' 3',I8,2I5)", {p.JREC[2], p.NX[1], p.NY2[1]});
        s.io.put(u, "(12X,' 4',I8,2I5)", {p.JREC[3], p.NX[0], p.NY2[0]});
        s.io.put(u,
                 "(/11X,'Based on the DEM Coding of:'//11X,'  IP= 2----3'/11X,'      |    |'/"
                 "11X,'  IP= 1----4'/)");
        s.io.put(u, t.d11, {x, y});
        // The corners in the legend's order: 1, 4, 3, 2.
        constexpr int order[4] = {0, 3, 2, 1};
        for (int ip = 0; ip < 4; ++ip) {
            const int k = order[ip];
            s.io.put(u, "(9X,I2,I8,I5,2F12.2,F10.2)", {ip + 1, p.JREC[k], idem, p.X[k], p.Y[k], z[k]});
        }
    }

    // The value (the store stays open for the next location).
    const double zval = int2d(z, p.X, p.Y, x, y);

    // The outcome.
    const bool nad_gap = l.IN(i, idem) == 2;
    if (ierr == -3 && !nad_gap) l.IN(i, idem) = 3;
    const std::string typ = s.opt.TYPDAT.str();
    const int jdm = l.JD(i);
    if ((ierr == -3 && !s.opt.FILLGAPS) || zval == MISSING_ELEV) {
        l.ELEV(i) = MISSING_ELEV;
        if (debug) s.io.put(u, nad_gap ? t.missing_nad : t.missing_gap, {i, typ, jdm, typ, i, l.ELEV(i)});
    } else if (ierr == -3) {
        l.FILLED(i, idem) = true;
        l.ELEV(i) = zval;
        if (debug) s.io.put(u, nad_gap ? t.filled_nad : t.filled_gap, {i, typ, jdm, typ, i, zval});
    } else if (nad_gap && ierr < 0) {
        l.ELEV(i) = zval;
        if (debug) s.io.put(u, t.edge, {i, typ, jdm, i, zval});
    } else {
        l.ELEV(i) = zval;
        if (debug) s.io.put(u, t.value, {i, zval});
    }
}

}  // namespace

void recelv(State& s, int irec, int idem)
{
    Receptors& r = s.rec;
    const Point l{"RECELV", "415", "416", find4, s.opt.RECDBG, s.fil.RELVK, s.fil.RECELV_FILE, "DEBUGREC",
                    r.NUMREC, r.RLON, r.RLAT, r.XRDIFS, r.YRDIFS, r.XRECU, r.YRECU, r.XRDIFM, r.YRDIFM,
                    r.IZONR, r.JDM, r.IRIN, r.AZELEV, r.LREC_FILLED, "RECEPTOR", "Receptor", "receptor",
                    "REC#", "IREC", "Rec", "17X", "40", "45", "FIND4", "IREC", "400"};
    s.rs.DUMMY = detail_i8(irec);
    elevation(s, l, irec, idem, s.rs.DUMMY.view());
}

void srcelv(State& s, int isrc, int idem)
{
    Sources& r = s.src;
    const Point l{"SRCELV", "435", "436", find4s, s.opt.SRCDBG, s.fil.SELVK, s.fil.SRCELV_FILE, "DEBUGSRC",
                    r.NUMSRC, r.SLON, r.SLAT, r.XSDIFS, r.YSDIFS, r.XSRCU, r.YSRCU, r.XSDIFM, r.YSDIFM,
                    r.IZONS, r.JDMS, r.ISIN, r.AZS, r.LSRC_FILLED, "SOURCE", "Source", "source",
                    "SRC#", "ISRC", "Src", "15X", "38", "43", "FIND4S", "ISRC", "420"};
    const std::string id = r.SRCID(isrc).str();
    elevation(s, l, isrc, idem, id);
}

}  // namespace tervue
