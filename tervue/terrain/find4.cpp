// The node search of the twins find4 and find4s: the profile walk over the
// file's columns from an estimate of the point's profile, then on each
// column the node walk from an estimate of its node, with the edge, slanted
// edge and gap codes; and the bilinear value of a cell (int2d).
#include "tervue/terrain/find4.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "tervue/geodesy/listing.hpp"

namespace tervue {

namespace {

// What differs between the receptor's and the source's search.
struct SearchKind {
    std::string_view routine;  // "FIND4"
    std::string_view code;     // "400"
    bool debug;
    int unit;
    std::string_view entry_format;
    std::string_view coding_format;
    std::string_view table_format;
};

constexpr std::string_view RECEPTOR_ENTRY =
    "(/7X,'FIND4:'/'        DEM  REC        XRR             YRR',/8X,I3,I5,2F16.4/)";
constexpr std::string_view SOURCE_ENTRY =
    "(/7X,'FIND4S:'/'        DEM  SRC        XSS             YSS',/8X,I3,I5,2F16.4/)";
constexpr std::string_view RECEPTOR_CODING =
    "(11X,'Based on the Find4 Coding of:'//11X,'  IP= 4----3'/11X,'      |    |'/11X,'  IP= 1----2'/)";
constexpr std::string_view SOURCE_CODING =
    "(11X,'Based on the Find4S Coding of:'//11X,'  IP= 4----3'/11X,'      |    |'/11X,'  IP= 1----2'/)";
constexpr std::string_view RECEPTOR_TABLE =
    "(9X,'IP    xbase      nx       xx     X-Receptor','       ybase      ny       yy     Y-Receptor')";
constexpr std::string_view SOURCE_TABLE =
    "(9X,'IP    xbase      nx       xx       X-Source','       ybase      ny       yy       Y-Source')";
// The rows differ only in the printed corner number; entry n belongs to corner n + 1.
constexpr std::string_view ROW_FORMATS[4] = {
    "(9X,' 1',F12.2,I5,2F12.2,3X,F12.2,I5,2F12.2)", "(9X,' 2',F12.2,I5,2F12.2,3X,F12.2,I5,2F12.2)",
    "(9X,' 3',F12.2,I5,2F12.2,3X,F12.2,I5,2F12.2)", "(9X,' 4',F12.2,I5,2F12.2,3X,F12.2,I5,2F12.2)"};

void debug_entry(State& s, const SearchKind& k, int idem, int loc, double x, double y)
{
    const int u = k.unit;
    const Corners& c = s.cnr;
    s.io.put(u, k.entry_format, {idem, loc, x, y});
    s.io.put(u, "(11X,A40)", {c.MAPNAME(idem).str()});
    s.io.put(u,
             "(25X,'  SW Corner   ','  NW Corner   ','  NE Corner   ','  SE Corner',"
             "/13X,'Easting: ',4F14.3/13X,'Northing:',4F14.3)",
             {c.SWE_MTRS(idem), c.NWE_MTRS(idem), c.NEE_MTRS(idem), c.SEE_MTRS(idem), c.SWN_MTRS(idem),
              c.NWN_MTRS(idem), c.NEN_MTRS(idem), c.SEN_MTRS(idem)});
    s.io.put(u, "(13X,'Latitude: ',2X,4(F11.4,3X)/13X,'Longitude:',2X,4(F11.4,3X)/)",
             {c.SWLAT_DEGS(idem), c.NWLAT_DEGS(idem), c.NELAT_DEGS(idem), c.SELAT_DEGS(idem),
              c.SWLON_DEGS(idem), c.NWLON_DEGS(idem), c.NELON_DEGS(idem), c.SELON_DEGS(idem)});
}

// Lists the cell that the search left in the profile arrays, so it must run after Search::run.
void debug_cell(State& s, const SearchKind& k, double x, double y)
{
    const int u = k.unit;
    const Profiles& p = s.prf;
    s.io.put(u, k.coding_format);
    s.io.put(u, k.table_format);
    for (int n = 0; n < 4; ++n) {
        // Corners run counterclockwise from the lower west: n = 0 and 3 lie on the west column, 1
        // and 2 on the east one, and the first two take the lower node.
        const int c = (n == 0 || n == 3) ? 0 : 1;
        const int node = n < 2 ? p.NY1[c] : p.NY2[c];
        s.io.put(u, ROW_FORMATS[n], {p.XBASE(1), p.NX[c], p.X[c], x, p.YBASE(p.NX[c]), node, p.Y[n], y});
    }
    common::putline(s.io, u, "");
}

// The search of one point, as both twins run it.
class Search {
public:
    // The object keeps references and a view of detail, so the caller's string and ierr must
    // outlive it.
    Search(State& s, const SearchKind& k, int idem, std::string_view detail, int& ierr, double x, double y)
        : s_(s), p_(s.prf), c_(s.cnr), k_(k), detail_(detail), ierr_(ierr), x_(x), y_(y),
          dxm_(s.dem.DXM(idem)), dym_(s.dem.DYM(idem)), idem_(idem)
    {
    }

    void run()
    {
        // The walks take an index below 1 in NX and NY1 as "not found yet", so what an earlier
        // point left must be cleared first.
        p_.X = {};
        p_.NX = {};
        p_.NY1 = {};
        p_.NY2 = {};
        ierr_ = 0;
        walk_profiles();
        // The node walk runs along a profile, so the upper corners share the x of the lower ones.
        p_.X[3] = p_.X[0];
        p_.X[2] = p_.X[1];
        double yy1 = 0, yy2 = 0;
        for (int ip = 0; ip < 2; ++ip) {
            walk_nodes(ip, yy1, yy2);
            p_.Y[ip] = yy1;           // Y(1) on column 1, Y(2) on column 2
            p_.Y[ip == 0 ? 3 : 2] = yy2;  // Y(4), Y(3)
        }
    }

private:
    // The index from which a walk starts: the integer part of q, at least 1
    // and at most last (q as a double, so that no conversion overflows).
    static int start_index(double q, int last)
    {
        // The negated test also sends a NaN to 1. A point 3.7 spacings from the first profile
        // starts at index 3, which lies at 2 spacings, so the walk still meets the neighbour on
        // the west side, index 4, before the one on the east.
        if (!(q >= 1.0)) return 1;
        if (q >= static_cast<double>(last)) return last;
        return static_cast<int>(q);
    }

    // The y of the last node: a base of 1000 with 5 nodes 30 apart gives 1120.
    double top(int j) const { return p_.YBASE(j) + (p_.NODES(j) - 1) * dym_; }
    // The profile covers y with one spacing to spare at each end: from 1000 to 1120 with spacing
    // 30, it reaches points from 970 to 1150.
    bool reaches(int j) const { return p_.YBASE(j) <= y_ + dym_ && top(j) >= y_ - dym_; }
    // A slanted east edge runs between the x of the south-east and north-east corners. A profile
    // between them may start too far north of the point, or end too far south of it, depending on
    // which way the edge leans.
    bool cut_east(int j) const
    {
        const double xb = p_.XBASE(j), se = c_.SEE_MTRS(idem_), ne = c_.NEE_MTRS(idem_);
        return (se < xb && xb <= ne && p_.YBASE(j) > y_ + dym_) || (ne < xb && xb <= se && top(j) < y_ - dym_);
    }
    bool cut_west(int j) const
    {
        const double xb = p_.XBASE(j), sw = c_.SWE_MTRS(idem_), nw = c_.NWE_MTRS(idem_);
        return (nw < xb && xb <= sw && p_.YBASE(j) > y_ + dym_) || (sw < xb && xb <= nw && top(j) < y_ - dym_);
    }

    // Uses one profile for both columns, a cell of no width, for which int2d gives the whole
    // weight to the west column.
    void both(int j, double x)
    {
        p_.NX = {j, j};
        p_.X[0] = p_.X[1] = x;
    }
    void west(int j, double x)
    {
        p_.NX[0] = j;
        p_.X[0] = x;
    }
    void east(int j, double x)
    {
        p_.NX[1] = j;
        p_.X[1] = x;
    }
    // Lower codes are the more serious ones, so this call cannot lift a -3 back to -1 or -2.
    void at_most(int code) { ierr_ = std::min(ierr_, code); }
    void flag()
    {
        // The warning is given only if the code is not yet -3, so two flags in a row for one point
        // yield one message.
        if (ierr_ >= -2) common::errhdl(s_, s_.rs.PATH.view(), k_.routine, "W", k_.code, detail_);
        ierr_ = -3;
    }

    // A profile cut short by the east edge: the cell moves west by one
    // profile, or by two (not before the walk's start) and is flagged.
    void east_cut(int jx, double x1, int ibegin)
    {
        // The bound is tested first, so reaches is not asked about a profile before the walk's
        // start.
        if (jx - 1 < ibegin || reaches(jx - 1)) {
            both(std::max(jx - 1, ibegin), x1 - dxm_);
            at_most(-2);
        } else {
            both(std::max(jx - 2, ibegin), x1 - 2 * dxm_);
            flag();
        }
    }
    // The same at the west edge: east by one or two (not beyond the last).
    void west_cut(int jx, double x1, int iends)
    {
        // Here too the bound comes first: past the last profile there is none to ask about.
        if (jx + 1 > iends || reaches(jx + 1)) {
            both(std::min(jx + 1, iends), x1 + dxm_);
            at_most(-2);
        } else {
            both(std::min(jx + 2, iends), x1 + 2 * dxm_);
            flag();
        }
    }

    // Goes from west to east, overwriting the west column until a profile at or beyond the point
    // settles the east one. With profiles at 0, 30, 60 and 90 that all reach a point at x = 70,
    // the walk starts at profile 2, takes 2 and then 3 as west and ends with 4 as east: NX = {3,
    // 4}, X = {60, 90}, code 0.
    void walk_profiles()
    {
        // Held to the south-east corner, in metres or arc-seconds as the file has them, so that a
        // point far to the east does not push the start beyond it.
        const double xs = std::min(x_, s_.dem.IPLAN(idem_) == 1 ? c_.SEE_MTRS(idem_) : c_.SELON_ARCS(idem_));
        const int iends = p_.NUMPRF(idem_);
        const int ibegin = start_index((xs - p_.XBASE(1)) / dxm_, iends);
        for (int jx = ibegin; jx <= iends; ++jx) {
            const double x1 = p_.XBASE(jx);
            if (x1 > x_ && x1 <= x_ + dxm_) {  // east of the point within a spacing
                if (reaches(jx)) {
                    // No west column yet means that the point lies west of the first profile
                    // tried; within a spacing that counts as the edge.
                    if (p_.NX[0] < 1) {
                        both(jx, x1);
                        at_most(-1);
                    } else {
                        // The ordinary end: a west column is known and this profile closes the
                        // cell, leaving the code as it is.
                        east(jx, x1);
                    }
                } else if (cut_east(jx)) {
                    east_cut(jx, x1, ibegin);
                } else if (p_.NX[0] < 1 && jx < iends) {
                    both(std::min(jx + 1, iends), x1 + dxm_);
                    flag();
                } else {
                    east(jx, x1);
                    flag();
                }
                break;
            }
            if (x1 > x_ + dxm_) {  // east of the point by more than a spacing
                if (p_.NX[0] < 1 && jx < iends) {
                    if (!reaches(jx)) both(std::min(jx + 1, iends), x1 + dxm_);
                    else both(jx, x1);
                } else {
                    east(jx, x1);
                }
                flag();
                break;
            }
            // An exact hit needs no second profile, as the value lies on this column alone.
            if (x1 == x_) {  // through the point
                if (reaches(jx)) {
                    both(jx, x1);
                } else if (cut_west(jx)) {
                    west_cut(jx, x1, iends);
                } else if (cut_east(jx)) {
                    east_cut(jx, x1, ibegin);
                } else {
                    both(jx, x1);
                    at_most(-1);
                }
                break;
            }
            // West of the point.
            if (reaches(jx)) {
                // Provisional: a later profile that is still west of the point replaces it.
                west(jx, x1);
                if (jx == iends) {
                    // With no profile left to the east, the last one serves as both columns, and
                    // the distance decides between edge and beyond.
                    east(jx, x1);
                    if (x_ <= x1 + dxm_) ierr_ = -1;
                    else flag();
                    break;
                }
            } else if (x_ < x1 + dxm_ && cut_west(jx)) {
                west_cut(jx, x1, iends);
                break;
            } else if (x_ >= x1 + dxm_) {
                if (jx == iends) {
                    flag();
                    // In a file of one profile this index is 0, which the check after the loop
                    // treats as no column and replaces with the start profile.
                    both(jx - 1, x1 - dxm_);
                    break;
                }
                // Too far west to matter yet, so a profile that misses the point's y raises no
                // flag here.
                west(jx, x1);
            } else {
                // Next to the point, yet neither reaching it nor cut by the west edge: a gap in
                // the data, flagged while the walk goes on.
                flag();
                west(jx, x1);
                if (jx == iends) {
                    east(jx, x1);
                    break;
                }
            }
        }
        // A walk that ended without a west column (it began at the last
        // profile, or the file has one profile): both columns are the
        // walk's start profile, and the point lies beyond the data.
        if (p_.NX[0] < 1 || p_.NX[1] < 1) {
            both(ibegin, p_.XBASE(ibegin));
            flag();
        }
    }

    // Finds the nodes below and above y on one column. With a base of 0, spacing 30 and y = 100
    // the walk starts at node 3 (y 60), moves the lower node to 4 (90) and stops at 5 (120), so
    // yy1 = 90 and yy2 = 120.
    void walk_nodes(int ip, double& yy1, double& yy2)
    {
        const int nx = p_.NX[ip];
        const int iends = p_.NODES(nx);
        const int ibegin = start_index((y_ - p_.YBASE(nx)) / dym_, iends);
        double yc = p_.YBASE(nx) + (ibegin - 1) * dym_;
        for (int in = ibegin; in <= iends; ++in, yc += dym_) {
            if (yc > y_) {
                // The first node tried is already above the point, which thus lies south of the
                // profile; that node serves as both ends.
                if (p_.NY1[ip] < 1) {
                    p_.NY1[ip] = p_.NY2[ip] = in;
                    yy1 = yy2 = yc;
                    if (yc - y_ <= dym_) ierr_ = -1;
                    else flag();
                } else {
                    p_.NY2[ip] = in;
                    yy2 = yc;
                }
                return;
            }
            if (yc == y_) {
                // A point exactly on a node gives a cell of no height on this column, and the code
                // stays as it was.
                p_.NY1[ip] = p_.NY2[ip] = in;
                yy1 = yy2 = yc;
                return;
            }
            if (yc < y_) {
                p_.NY1[ip] = in;
                yy1 = yc;
                // The top node is still below the point, so it becomes the upper node as well.
                if (in == iends) {
                    p_.NY2[ip] = in;
                    yy2 = yc;
                    if (y_ - yc <= dym_) ierr_ = -1;
                    else flag();
                    return;
                }
            }
        }
    }

    State& s_;
    Profiles& p_;
    const Corners& c_;
    const SearchKind& k_;
    std::string_view detail_;
    int& ierr_;
    double x_, y_, dxm_, dym_;
    int idem_;
};

void search(State& s, const SearchKind& k, int idem, int loc, std::string_view detail, int& ierr, double x,
            double y)
{
    if (k.debug) debug_entry(s, k, idem, loc, x, y);
    // The results stay behind in the profile arrays and in ierr; the object itself is not needed
    // afterwards.
    Search(s, k, idem, detail, ierr, x, y).run();
    if (k.debug) debug_cell(s, k, x, y);
}

}  // namespace

void find4(State& s, int idem, int irec, int& ierr, double xrr, double yrr)
{
    const SearchKind k{"FIND4", "400", s.opt.RECDBG, s.fil.RELVK, RECEPTOR_ENTRY, RECEPTOR_CODING, RECEPTOR_TABLE};
    // Held in a named string because the search keeps only a view of it.
    const std::string detail = detail_i8(irec);
    search(s, k, idem, irec, detail, ierr, xrr, yrr);
}

void find4s(State& s, int idem, int isrc, int& ierr, double xss, double yss)
{
    const SearchKind k{"FIND4S", "420", s.opt.SRCDBG, s.fil.SELVK, SOURCE_ENTRY, SOURCE_CODING, SOURCE_TABLE};
    const std::string detail = s.src.SRCID(isrc).str();
    search(s, k, idem, isrc, detail, ierr, xss, yss);
}

// Interpolates along the lower and upper edges in x, then between them in y. With z = {100, 110,
// 130, 120} on a cell 30 by 30 from the origin, the point (15, 7.5) gives 105 below, 125 above and
// 105 * 0.75 + 125 * 0.25 = 110.
double int2d(const std::array<double, 4>& z, const std::array<double, 4>& x, const std::array<double, 4>& y,
             double xp, double yp)
{
    // Holding the point to the cell prevents extrapolation when find4 moved the cell away from it.
    if (xp > x[1]) xp = x[1];
    else if (xp < x[0]) xp = x[0];
    if (yp > y[2]) yp = y[2];
    else if (yp < y[0]) yp = y[0];
    // These weights stand when the cell has no width and avoid a division by zero; c and d do the
    // same for the height.
    double a = 1, b = 0;
    if (x[1] - x[0] > 0) {
        const double r = 1 / (x[1] - x[0]);
        a = (x[1] - xp) * r;
        b = (xp - x[0]) * r;
    }
    const double zs = z[0] * a + z[1] * b;
    // The upper corners are stored east before west, so z[3] goes with the west weight.
    const double zn = z[3] * a + z[2] * b;
    double c = 1, d = 0;
    if (y[3] - y[0] > 0) {
        const double r = 1 / (y[3] - y[0]);
        c = (y[3] - yp) * r;
        d = (yp - y[0]) * r;
    }
    return zs * c + zn * d;
}

}  // namespace tervue
