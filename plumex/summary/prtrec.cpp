// The receptor pages: per gridded network its summary page and its
// elevation, hill-height and flagpole pages laid out as the grid; then the
// discrete Cartesian and discrete polar receptors, two to a line. And the
// source-receptor proximity check: the pairs for which the source
// calculations may give no value.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plumex/framework/calendar.hpp"
#include "plumex/framework/header.hpp"
#include "plumex/summary/pages.hpp"

namespace plumex {

namespace {

using platform::Value;

constexpr std::string_view NETWORK_TITLE = "(/40X,'*** GRIDDED RECEPTOR NETWORK SUMMARY ***')";
constexpr std::string_view NETWORK_LINE =
    "(/34X,'*** NETWORK ID: ',A8,' ;  NETWORK TYPE: ',A8,' ***')";
constexpr std::string_view X_TITLE = "(/42X,'*** X-COORDINATES OF GRID ***'/52X,'(METERS)'/)";
constexpr std::string_view ORIGIN_LINE =
    "(/42X,'*** ORIGIN FOR POLAR NETWORK ***'/,"
    "32X,'X-ORIG =',F10.2,' ;   Y-ORIG = ',F10.2,'  (METERS)')";
constexpr std::string_view DIST_TITLE = "(/42X,'*** DISTANCE RANGES OF NETWORK ***'/52X,'(METERS)'/)";
constexpr std::string_view COORDS = "(100(5X,10(F10.1,',')/))";
constexpr std::string_view Y_TITLE = "(/42X,'*** Y-COORDINATES OF GRID *** ',/52X,'(METERS)'/)";
constexpr std::string_view DIR_TITLE =
    "(/42X,'*** DIRECTION RADIALS OF NETWORK *** ',/52X,'(DEGREES)'/)";

constexpr std::string_view CART_HEAD = "(3X,' Y-COORD  |',48X,'X-COORD (METERS)')";
constexpr std::string_view CART_UNITS = "(3X,' (METERS) |',1X,9(1X,F12.2,:))";
constexpr std::string_view POLAR_HEAD = "(3X,'DIRECTION |',48X,'DISTANCE (METERS)')";
constexpr std::string_view POLAR_UNITS = "(3X,'(DEGREES) |',1X,9(1X,F12.2,:))";
constexpr std::string_view GRID_RULE = "(66(' -')/)";
constexpr std::string_view GRID_ROW = "(2X,F10.2,1X,'|',1X,9(1X,F12.2,:))";

constexpr std::string_view CART_TITLE =
    "(/45X,'*** DISCRETE CARTESIAN RECEPTORS ***',"
    "/43X,'(X-COORD, Y-COORD, ZELEV, ZHILL, ZFLAG)',"
    "/45X,'              (METERS)'/)";
constexpr std::string_view CART_ENTRY = "(4X,' (',4(F9.1,', '),F9.1,'); ')";
constexpr std::string_view POLAR_TITLE =
    "(/43X,'      *** DISCRETE POLAR RECEPTORS ***',"
    "/43X,' ORIGIN:    (DIST, DIR, ZELEV, ZHILL, ZFLAG)',"
    "/43X,' SRCID:    (METERS,DEG,METERS,METERS,METERS)'/)";
constexpr std::string_view POLAR_ENTRY = "(1X,A12,': (',F9.1,', ',3(F7.1,', '),F7.1,'); ')";

constexpr std::string_view PAIR_TITLE =
    "(/22X,'* SOURCE-RECEPTOR COMBINATIONS FOR WHICH CALCULATIONS ',"
    "'MAY NOT BE PERFORMED *'/24X,'LESS THAN 1.0 METER;',"
    "' WITHIN OPENPIT; OR BEYOND 80KM FOR FASTAREA/FASTALL',//"
    "/30X,'SOURCE',10X,'- - RECEPTOR LOCATION - -',9X,'DISTANCE',"
    "/30X,'  ID  ',10X,'XR (METERS)   YR (METERS)',9X,'(METERS)',"
    "/28X,31('- ')/)";
constexpr std::string_view PAIR_LINE = "(29X,A12,3X,F13.1,1X,F13.1,5X,F12.2)";
constexpr std::string_view PIT_LINE = "(29X,A12,3X,F13.1,1X,F13.1,5X,'     OPENPIT')";

constexpr int NCPP = 9;                 // columns of a grid page
constexpr int NRPP = 40;                // rows of a grid page
constexpr int PER_PAGE = 90;            // discrete receptors of a page
constexpr int PAIRS_PAGE = 40;          // listed pairs of a page
constexpr int HALF = 65;                // columns of one discrete entry's half line
constexpr int LINE = 132;               // the discrete receptors' line
constexpr double NEAR = 0.99;           // closer than this is listed (m)
constexpr double VOLUME_RADIUS = 2.15;  // of the initial lateral dimension
constexpr double AREA_RADIUS = -1.0;

bool cartesian(const State& s, int n) { return s.rec.NTTYP(n).trimmed() == "GRIDCART"; }

// The summary page of network n: its id and type, then its coordinates.
void network_summary(State& s, int n)
{
    const Receptors& r = s.rec;
    const int unit = s.fil.IOUNIT;
    const bool cart = cartesian(s, n);
    header(s, unit);
    s.io.put(unit, NETWORK_TITLE);
    s.io.put(unit, NETWORK_LINE, {r.NTID(n).view(), r.NTTYP(n).view()});
    if (cart) {
        s.io.put(unit, X_TITLE);
    } else {
        s.io.put(unit, ORIGIN_LINE, {r.XORIG(n), r.YORIG(n)});
        s.io.put(unit, DIST_TITLE);
    }
    std::vector<Value> xs, ys;
    for (int j = 1; j <= r.NUMXPT(n); ++j) xs.emplace_back(r.XCOORD(j, n));
    for (int j = 1; j <= r.NUMYPT(n); ++j) ys.emplace_back(r.YCOORD(j, n));
    write_values(s, unit, COORDS, xs);
    s.io.put(unit, cart ? Y_TITLE : DIR_TITLE);
    write_values(s, unit, COORDS, ys);
}

// The pages of one table of network n (elevations, hill heights or
// flagpole heights): across-pages of 9 columns outer, down-pages of 40
// rows inner; a Cartesian grid with its largest y on top.
void grid_pages(State& s, int n, const Array<double>& values, std::string_view title)
{
    const Receptors& r = s.rec;
    const int unit = s.fil.IOUNIT;
    const bool cart = cartesian(s, n);
    const int nx = r.NUMXPT(n), ny = r.NUMYPT(n);
    const int nppx = 1 + (nx - 1) / NCPP, nppy = 1 + (ny - 1) / NRPP;
    for (int k = 1; k <= nppx; ++k) {
        const int i1 = NCPP * (k - 1) + 1, i2 = std::min(NCPP * k, nx);
        for (int l = 1; l <= nppy; ++l) {
            header(s, unit);
            s.io.put(unit, NETWORK_LINE, {r.NTID(n).view(), r.NTTYP(n).view()});
            s.io.put(unit, title);
            s.io.put(unit, cart ? CART_HEAD : POLAR_HEAD);
            std::vector<Value> row;
            for (int i = i1; i <= i2; ++i) row.emplace_back(r.XCOORD(i, n));
            write_values(s, unit, cart ? CART_UNITS : POLAR_UNITS, row);
            s.io.put(unit, GRID_RULE);
            for (int m = NRPP * (l - 1) + 1; m <= std::min(NRPP * l, ny); ++m) {
                const int start = cart ? r.NETEND(n) - m * nx + 1 : r.NETSTA(n) + (m - 1) * nx;
                row.clear();
                row.emplace_back(cart ? r.YCOORD(ny - m + 1, n) : r.YCOORD(m, n));
                for (int i = i1; i <= i2; ++i) row.emplace_back(values(start + i - 1));
                write_values(s, unit, GRID_ROW, row);
            }
        }
    }
}

// The discrete receptors, two entries to a 132-column line, 90 to a page
// each opened by the title.
class DiscreteLines {
public:
    DiscreteLines(State& s, std::string_view title) : s_(s), title_(title) {}

    void add(std::string_view entry_fmt, std::initializer_list<Value> values)
    {
        page_entry(s_, count_, PER_PAGE, title_);
        std::string entry;
        platform::ignore(platform::write_internal(s_.io.formats, entry, HALF, entry_fmt, values),
                         "a format of the program's own, fixed widths");
        line_.replace(count_ % 2 == 1 ? 0 : HALF, HALF, entry);
        if (count_ % 2 == 0) flush();
    }
    // The half-filled line of an odd count.
    void finish()
    {
        if (count_ % 2 == 1) flush();
    }

private:
    void flush()
    {
        s_.io.put(s_.fil.IOUNIT, "(A132)", {line_});
        line_.assign(LINE, ' ');
    }

    State& s_;
    std::string_view title_;
    std::string line_ = std::string(LINE, ' ');
    int count_ = 0;
};

}  // namespace

void prtrec(State& s)
{
    Receptors& r = s.rec;
    for (int n = 1; n <= r.INNET; ++n) {
        network_summary(s, n);
        if (s.opt.ELEV) {
            grid_pages(s, n, r.AZELEV, "(/48X,'* ELEVATION HEIGHTS IN METERS *'/)");
            grid_pages(s, n, r.AZHILL, "(/48X,'* HILL HEIGHT SCALES IN METERS *'/)");
        }
        if (s.ctl.FLGPOL) grid_pages(s, n, r.AZFLAG, "(/44X,'* RECEPTOR FLAGPOLE HEIGHTS IN METERS *'/)");
    }

    // Keyword counters: slot 4 DISCCART, 5 DISCPOLR, 8 EVALCART.
    const auto& irstat = s.kw.IRSTAT;
    if (irstat[3] != 0 || irstat[7] != 0) {
        DiscreteLines lines(s, CART_TITLE);
        for (int i = 1; i <= r.NUMREC; ++i) {
            if (r.RECTYP(i).view() != "DC") continue;
            lines.add(CART_ENTRY, {r.AXR(i), r.AYR(i), r.AZELEV(i), r.AZHILL(i), r.AZFLAG(i)});
        }
        lines.finish();
    }
    if (irstat[4] != 0) {
        DiscreteLines lines(s, POLAR_TITLE);
        for (int i = 1; i <= r.NUMREC; ++i) {
            if (r.RECTYP(i).view() != "DP") continue;
            const int o = r.IREF(i);
            const double x = r.AXR(i) - s.src.AXS(o), y = r.AYR(i) - s.src.AYS(o);
            const double dist = std::sqrt(x * x + y * y);
            double dir = std::atan2(x, y) * s.cst.RTODEG;
            if (dir <= 0.0) dir += 360.0;
            lines.add(POLAR_ENTRY, {s.src.SRCID(o).view(), dist, dir, r.AZELEV(i), r.AZHILL(i), r.AZFLAG(i)});
        }
        lines.finish();
    }
}

void chkrec(State& s)
{
    const Sources& src = s.src;
    const Receptors& r = s.rec;
    const int unit = s.fil.IOUNIT;
    int listed = 0;
    for (int k = 1; k <= src.NUMSRC; ++k) {
        const std::string_view type = src.SRCTYP(k).trimmed();
        double xc = src.AXS(k), yc = src.AYS(k), radius = 0.0;
        const bool pit = type == "OPENPIT";
        if (type.starts_with("POINT")) {
        } else if (type == "VOLUME") {
            radius = VOLUME_RADIUS * src.ASYINI(k);
        } else if (type.starts_with("AREA") || type == "LINE" || pit) {
            xc = src.AXCNTR(k);
            yc = src.AYCNTR(k);
            radius = AREA_RADIUS;
        } else {
            // A buoyant line has no single reference point: no pairs.
            continue;
        }
        for (int i = 1; i <= r.NUMREC; ++i) {
            const double dx = r.AXR(i) - xc, dy = r.AYR(i) - yc;
            const double d = std::sqrt(dx * dx + dy * dy) - radius;
            int inout = -1;
            if (!(d < NEAR) && !(d > s.calc.MAXDIST)) {
                if (!pit) continue;
                pnpoly(r.AXR(i), r.AYR(i), &src.AXVERT(1, k), &src.AYVERT(1, k), 4, inout);
                if (inout != 1) continue;
            }
            page_entry(s, listed, PAIRS_PAGE, PAIR_TITLE);
            if (inout == 1) {
                s.io.put(unit, PIT_LINE, {src.SRCID(k).view(), r.AXR(i), r.AYR(i)});
            } else {
                s.io.put(unit, PAIR_LINE, {src.SRCID(k).view(), r.AXR(i), r.AYR(i), d});
            }
        }
    }
}

}  // namespace plumex
