// RE GRIDPOLR and RE GRIDCART: the grouping of records into networks, the
// secondary keywords of each kind, the ELEV and FLAG rows, the checks at
// END and the generation of the receptors.
#include "tervue/input/renet.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <span>
#include <string_view>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "common/sbyval.hpp"
#include "tervue/framework/record.hpp"

namespace tervue {

namespace {

// A secondary keyword of a network kind and its handler (nullptr: STA and
// END, which the grouping handles itself).
struct Secondary {
    std::string_view word;
    void (*handler)(State&);
};

struct Kind {
    std::string_view modnam;
    std::span<const Secondary> secondary;  // STA first, END last
    void (*begin)(Networks&);              // the record counts of a new network
    void (*end)(Record&);
};

Text<12> limit_detail(const Record& r, int limit) { return r.detail("(I8)", {limit}); }

// STA: the network starts afresh; an id used by an earlier network is noted
// (both are generated).
void start(const Record& r)
{
    Networks& n = r.s.net;
    n.ISTA = true;
    n.IEND = false;
    n.NEWID = false;
    n.RECERR = false;
    n.ICOUNT = n.JCOUNT = n.IZE = n.IZF = 0;
    for (int i = 1; i < n.INNET; ++i) {
        if (n.NTID(i) == n.NETIDT) r.warning("252", n.NTID(i));
    }
}

// One record of a network keyword of kind k.
void network(State& s, const Kind& k)
{
    Record r(s, k.modnam);
    Networks& n = s.net;
    if (r.count() < 3) {
        r.error("200");
        return;
    }
    n.NETIDT = r.field(3).view().substr(0, 8);
    auto continues = [&](const Text<8>& id) {
        if (id.blank()) return true;
        for (const Secondary& w : k.secondary) {
            if (w.word != "STA" && id == w.word) return true;
        }
        return false;
    };
    int at = 4;  // the secondary keyword's field
    if (!n.NEWID && continues(n.NETIDT)) {
        n.NETIDT = n.PNETID;
        at = 3;
    } else if (!n.NEWID && n.NETIDT == n.PNETID) {
        at = 4;
    } else if (n.NEWID && !n.NETIDT.blank()) {
        n.NEWID = false;
        ++n.INNET;
        if (n.INNET > s.sz.NNET) {
            r.error("224", limit_detail(r, s.sz.NNET));
            n.RECERR = true;
            return;
        }
        // The counts start with the network, before its STA as well.
        n.IEVSET = n.IFGSET = 0;
        n.ICOUNT = n.JCOUNT = n.IZE = n.IZF = 0;
        k.begin(n);
    } else {
        r.error("170", n.PNETID);
        n.RECERR = true;
        return;
    }
    // A record of a network beyond the table (after its E224, or with no
    // network begun since RE STARTING) stores nothing.
    if (n.INNET < 1 || n.INNET > s.sz.NNET) {
        n.RECERR = true;
        return;
    }
    n.KTYPE = at <= r.count() ? r.field(at).view().substr(0, 5) : std::string_view{};
    const Secondary* found = nullptr;
    for (const Secondary& w : k.secondary) {
        if (n.KTYPE == w.word) found = &w;
    }
    if (found == nullptr) {
        r.error("170", n.NETIDT);
        n.RECERR = true;
        return;
    }
    if (found->word != "STA" && !n.ISTA) r.error("200", "  STA");
    if (found->word == "STA") start(r);
    else if (found->word == "END") k.end(r);
    else found->handler(s);
    n.PNETID = n.NETIDT;
}

// DIST, DDIR, XPNTS, YPNTS: the record's values appended to the points of
// one axis, one value a field: every value takes the next index (a bad one
// too, holding the last number read), limit passed: E225 (E226); each
// earlier equal point: W250.
struct Axis {
    Array<double>& points;
    int& count;
    int limit;
    Record::Code past;
    bool directions;
};

void append_points(const Record& r, const Axis& a)
{
    Networks& n = r.s.net;
    const int from = values_from(r);
    if (from > r.count()) {
        r.error("200");
        n.RECERR = true;
        return;
    }
    double v = 0.0;
    for (int f = from; f <= r.count(); ++f) {
        int repeat = 0;
        if (!r.repeated(f, v, repeat)) n.RECERR = true;
        const int i = ++a.count;
        if (i > a.limit) {
            r.error(a.past, limit_detail(r, a.limit));
            n.RECERR = true;
            continue;
        }
        a.points(i, n.INNET) = a.directions ? direction_in_range(v) : v;
        for (int e = 1; e < i; ++e) {
            if (a.points(e, n.INNET) == v) r.warning("250", n.NETIDT);
        }
    }
}

// ELEV and FLAG rows: a row number and its values (a repeat prefix n*
// counting n times), each appended to the row store with the row number as
// its key. Every value is counted; only the first NREC are stored, so the
// count test at END sees them all.
void row(State& s, std::string_view modnam, bool elev)
{
    Record r(s, modnam);
    Networks& n = s.net;
    Receptors& c = s.rec;
    int& used = elev ? n.IZE : n.IZF;
    Array<double>& keys = elev ? c.ZETMP1 : c.ZFTMP1;
    Array<double>& values = elev ? c.ZETMP2 : c.ZFTMP2;
    ++(elev ? n.IEVSET : n.IFGSET);
    const int from = values_from(r);
    if (from > r.count()) {
        r.error("223", elev ? "ELEV" : "FLAG");
        n.RECERR = true;
        return;
    }
    if (from == r.count()) {
        r.error("200");
        n.RECERR = true;
        return;
    }
    double rownum = 0.0;
    int repeat = 0;
    if (!r.repeated(from, rownum, repeat)) n.RECERR = true;
    const double scale = elev && s.opt.REELEV == "FEET" ? 0.3048 : 1.0;
    for (int f = from + 1; f <= r.count(); ++f) {
        double v = 0.0;
        if (!r.repeated(f, v, repeat)) {
            n.RECERR = true;
            continue;
        }
        for (; repeat > 0; --repeat) {
            if (used == INT_MAX) break;
            if (++used > s.sz.NREC) continue;
            keys(used) = rownum;
            values(used) = v * scale;
        }
    }
}

void terhgt(State& s) { row(s, "TERHGT", true); }
void flghgt(State& s) { row(s, "FLGHGT", false); }

// The closing checks of END that both kinds share: the rows against the
// options, the row companions brought level with the receptors, the row
// counts against the points.
void end_checks(const Record& r)
{
    State& s = r.s;
    Networks& n = s.net;
    const Options& o = s.opt;
    if (!o.EXTRACT && n.IEVSET == 0) {
        r.warning("214", n.NETIDT);
        n.IRZE = n.IRHZ = n.IRXR;
    }
    if (o.FLGPOL && n.IFGSET == 0) r.warning("216", n.NETIDT);
    else if (!o.FLGPOL && n.IFGSET > 0) r.warning("215", n.NETIDT);
    if (!o.FLGPOL || n.IFGSET == 0) n.IRZF = n.IRXR;
    const long long points = static_cast<long long>(n.ICOUNT) * n.JCOUNT;
    if (!o.EXTRACT && n.IEVSET > 0 && n.IZE != points) r.error("218", "ELEV");
    if (o.FLGPOL && n.IFGSET > 0 && n.IZF != points) r.error("218", "FLAG");
    if (o.EXTRACT && n.IEVSET > 0) r.warning("214", n.NETIDT);
}

// END, its first steps: the network generated when STA opened it and no
// error was found, then closed.
void close_network(const Record& r, void (*generator)(State&))
{
    Networks& n = r.s.net;
    n.IEND = true;
    if (!n.ISTA) r.error("200", "  STA");
    else if (!n.RECERR) generator(r.s);
    n.ISTA = false;
    n.NEWID = true;
}

// The row store of n entries (at most NREC stored) ordered by row number
// and copied to the receptor array from index after + 1; false after E219
// where an index passes NREC. after grows by the entries copied.
bool place_rows(const Record& r, Array<double>& keys, Array<double>& values, int n, Array<double>& to,
                int& after)
{
    const int nrec = r.s.sz.NREC;
    const int stored = std::min(n, nrec);
    common::sbyval(keys.column(), values.column(), stored);
    for (int k = 1; k <= n; ++k) {
        if (after + 1 > nrec) {
            r.error("219", limit_detail(r, nrec));
            return false;
        }
        to(++after) = values(k);
    }
    return true;
}

// The receptors of the network in progress, y row by y row (direction by
// direction), the x points (distances) of each in order; at(i, j, x, y)
// gives the location of x point i on row j. Then its ELEV and FLAG rows.
template <class At>
void generate(const Record& r, At&& at)
{
    State& s = r.s;
    Networks& n = s.net;
    Receptors& c = s.rec;
    const int ni = std::max(n.ICOUNT, 0), nj = std::max(n.JCOUNT, 0);
    int k = n.IRXR;
    for (int j = 1; j <= nj; ++j) {
        for (int i = 1; i <= ni; ++i) {
            if (k + 1 > s.sz.NREC) {
                r.error("219", limit_detail(r, s.sz.NREC));
                return;
            }
            if (n.ICOUNT > s.sz.IXM) {
                r.error("225", limit_detail(r, s.sz.IXM));
                return;
            }
            if (n.JCOUNT > s.sz.IYM) {
                r.error("226", limit_detail(r, s.sz.IYM));
                return;
            }
            ++k;
            at(i, j, c.AXR(k), c.AYR(k));
        }
    }
    n.IRXR += ni * nj;
    n.IRYR += ni * nj;
    n.NTID(n.INNET) = n.NETIDT;
    if (!place_rows(r, c.ZETMP1, c.ZETMP2, n.IZE, c.AZELEV, n.IRZE)) return;
    n.IRHZ = n.IRZE;
    place_rows(r, c.ZFTMP1, c.ZFTMP2, n.IZF, c.AZFLAG, n.IRZF);
}

// GDIR and XYINC: E180 first when the network has records of the
// conflicting kind (conflicts), the record counted (count); then exactly
// v.size() values after the keyword, all read into v; false (RECERR set)
// after E200, E201 or E202 (detail word) or E208.
template <std::size_t N>
bool series(const Record& r, std::string_view word, int conflicts, int& count, std::array<double, N>& v)
{
    Networks& n = r.s.net;
    if (conflicts > 0) r.error("180", n.NETIDT);
    ++count;
    const int from = values_from(r);
    const int given = r.count() - from + 1;
    bool ok = given == static_cast<int>(N);
    if (given == 0) r.error("200");
    else if (given < static_cast<int>(N)) r.error("201", word);
    else if (!ok) r.error("202", word);
    // Every value is read: each bad one records E208.
    for (std::size_t i = 0; given == static_cast<int>(N) && i < N; ++i) {
        int repeat = 0;
        if (!r.repeated(from + static_cast<int>(i), v[i], repeat)) ok = false;
    }
    if (!ok) n.RECERR = true;
    return ok;
}

// A number of points of GDIR or XYINC: one below 0 records E209 (detail
// word), sets RECERR and gives no point (the count becomes 0), so that
// points appended later begin at the first.
bool count_of_points(const Record& r, int& count, std::string_view word)
{
    if (count >= 0) return true;
    r.error("209", word);
    r.s.net.RECERR = true;
    count = 0;
    return false;
}

// ---- GRIDPOLR ----

// ORIG: x and y, or the id of a defined source whose location is taken.
void polorg(State& s)
{
    Record r(s, "POLORG");
    Networks& n = s.net;
    if (n.IORSET++ > 0) r.error("160", n.NETIDT);
    const int from = values_from(r);
    const int given = r.count() - from + 1;
    if (given == 0) {
        r.error("200");
        n.RECERR = true;
    } else if (given > 2) {
        r.error("202", "ORIG");
        n.RECERR = true;
    } else if (given == 1) {
        if (r.length(from) > 12) {
            r.error("206", r.field(from).view().substr(0, 12));
            n.RECERR = true;
            return;
        }
        int isrc = 0;
        bool found = false;
        common::sindex(s.src.SRCID, s.src.NUMSRC, r.field(from).trimmed(), isrc, found);
        if (!found) {
            r.error("375");
            n.RECERR = true;
            return;
        }
        n.XINT = s.src.AXS(isrc);
        n.YINT = s.src.AYS(isrc);
    } else {
        int repeat = 0;
        if (!r.repeated(from, n.XINT, repeat)) n.RECERR = true;
        if (!r.repeated(from + 1, n.YINT, repeat)) n.RECERR = true;
    }
}

void poldst(State& s)
{
    Record r(s, "POLDST");
    ++s.net.IDISET;
    append_points(r, {s.net.XCOORD, s.net.ICOUNT, s.sz.IXM, "225", false});
}

void radrng(State& s)
{
    Record r(s, "RADRNG");
    Networks& n = s.net;
    if (n.IGDSET > 0) r.error("180", n.NETIDT);
    ++n.IDDSET;
    append_points(r, {n.YCOORD, n.JCOUNT, s.sz.IYM, "226", true});
}

// GDIR: the number of directions, the first and the increment; it
// replaces the directions collected before.
void genpol(State& s)
{
    Record r(s, "GENPOL");
    Networks& n = s.net;
    std::array<double, 3> v{};
    if (!series(r, "GDIR", n.IDDSET, n.IGDSET, v)) return;
    n.JCOUNT = common::nint(v[0]);
    if (!count_of_points(r, n.JCOUNT, "GDIR")) return;
    if (n.JCOUNT > s.sz.IYM) {
        r.error("226", limit_detail(r, s.sz.IYM));
        n.RECERR = true;
        return;
    }
    for (int j = 1; j <= n.JCOUNT; ++j) n.YCOORD(j, n.INNET) = direction_in_range(v[1] + (j - 1) * v[2]);
}

void end_polar(Record& r)
{
    Networks& n = r.s.net;
    close_network(r, setpol);
    if (n.IORSET == 0) {
        r.warning("220", n.NETIDT);
        n.XINT = n.YINT = 0.0;
    }
    if (n.IDISET == 0) r.error("221", n.NETIDT);
    if (n.IGDSET == 0 && n.IDDSET == 0) r.error("222", n.NETIDT);
    end_checks(r);
}

void begin_polar(Networks& n) { n.IORSET = n.IDISET = n.IDDSET = n.IGDSET = 0; }

constexpr std::array<Secondary, 8> POLAR = {{{"STA", nullptr},
                                             {"ORIG", polorg},
                                             {"DIST", poldst},
                                             {"DDIR", radrng},
                                             {"GDIR", genpol},
                                             {"ELEV", terhgt},
                                             {"FLAG", flghgt},
                                             {"END", nullptr}}};

// ---- GRIDCART ----

// XYINC: x start, number of x points, x spacing, y start, number of y
// points, y spacing; a later XYINC replaces the points.
void gencar(State& s)
{
    Record r(s, "GENCAR");
    Networks& n = s.net;
    std::array<double, 6> v{};
    if (!series(r, "XYINC", n.IXYSET, n.INCSET, v)) return;
    n.XINT = v[0];
    n.ICOUNT = common::nint(v[1]);
    n.XDELTA = v[2];
    n.YINT = v[3];
    n.JCOUNT = common::nint(v[4]);
    n.YDELTA = v[5];
    // Both counts are tested, each one negative noted.
    const bool icount_ok = count_of_points(r, n.ICOUNT, "XYINC");
    const bool jcount_ok = count_of_points(r, n.JCOUNT, "XYINC");
    if (!icount_ok || !jcount_ok) return;
    if (n.ICOUNT > s.sz.IXM) {
        r.error("225", limit_detail(r, s.sz.IXM));
        n.RECERR = true;
    } else {
        for (int i = 1; i <= n.ICOUNT; ++i) n.XCOORD(i, n.INNET) = n.XINT + (i - 1) * n.XDELTA;
    }
    if (n.JCOUNT > s.sz.IYM) {
        r.error("226", limit_detail(r, s.sz.IYM));
        n.RECERR = true;
    } else {
        for (int j = 1; j <= n.JCOUNT; ++j) n.YCOORD(j, n.INNET) = n.YINT + (j - 1) * n.YDELTA;
    }
}

void xypnts(State& s)
{
    Record r(s, "XYPNTS");
    Networks& n = s.net;
    if (n.INCSET > 0) r.error("180", n.NETIDT);
    ++n.IXYSET;
    if (n.KTYPE == "XPNTS") append_points(r, {n.XCOORD, n.ICOUNT, s.sz.IXM, "225", false});
    else append_points(r, {n.YCOORD, n.JCOUNT, s.sz.IYM, "226", false});
}

void end_cart(Record& r)
{
    Networks& n = r.s.net;
    close_network(r, setcar);
    if (n.INCSET == 0 && n.IXYSET == 0) r.error("212", n.NETIDT);
    end_checks(r);
}

void begin_cart(Networks& n) { n.INCSET = n.IXYSET = 0; }

constexpr std::array<Secondary, 7> CART = {{{"STA", nullptr},
                                            {"XYINC", gencar},
                                            {"XPNTS", xypnts},
                                            {"YPNTS", xypnts},
                                            {"ELEV", terhgt},
                                            {"FLAG", flghgt},
                                            {"END", nullptr}}};

}  // namespace

int values_from(const Record& r)
{
    const Networks& n = r.s.net;
    for (int i = r.count(); i >= 3; --i) {
        if (r.field(i) == n.KTYPE.trimmed()) return i + 1;
    }
    return r.count() + 1;
}

double direction_in_range(double a)
{
    if (a > 360.0) return a - 360.0;
    if (a <= 0.0) return a + 360.0;
    return a;
}

void repolr(State& s) { network(s, {"REPOLR", POLAR, begin_polar, end_polar}); }
void recart(State& s) { network(s, {"RECART", CART, begin_cart, end_cart}); }

// A network without ORIG lies about (0, 0), whatever origin an earlier
// network set.
void setpol(State& s)
{
    Record r(s, "SETPOL");
    const Networks& n = s.net;
    const double x0 = n.IORSET > 0 ? n.XINT : 0.0;
    const double y0 = n.IORSET > 0 ? n.YINT : 0.0;
    generate(r, [&](int i, int j, double& x, double& y) {
        const double d = n.XCOORD(i, n.INNET);
        const double a = n.YCOORD(j, n.INNET) * DTORAD;
        x = x0 + d * std::sin(a);
        y = y0 + d * std::cos(a);
    });
}

void setcar(State& s)
{
    Record r(s, "SETCAR");
    const Networks& n = s.net;
    generate(r, [&](int i, int j, double& x, double& y) {
        x = n.XCOORD(i, n.INNET);
        y = n.YCOORD(j, n.INNET);
    });
}

}  // namespace tervue
