#include "plumex/input/renet.hpp"

#include <algorithm>
#include <climits>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "common/sbyval.hpp"

namespace plumex {

namespace {

// The current network has its place in the network tables. It has none
// after E290 for too many networks, or when a repeated STARTING cleared
// the network index inside an open network; its records then only set
// RECERR.
bool has_slot(const State& s) { return s.rec.INNET >= 1 && s.rec.INNET <= s.sz.NNET; }

// The record goes no further: E170 with detail, RECERR.
void refuse(Record& r, const Text<8>& detail)
{
    r.error("170", detail);
    r.s.rec.RECERR = true;
}

// A first parameter that means the network id is left out: blank, or
// (cut to 8 characters) a secondary keyword of the network or END.
bool omits_id(const NetworkSyntax& n, std::string_view first)
{
    if (common::is_blank(first)) return true;
    const std::string_view word = first.substr(0, 8);
    if (common::same(word, "END")) return true;
    return std::any_of(n.secondary.begin(), n.secondary.end(),
                       [word](const Secondary& k) { return common::same(word, k.word); });
}

// STA: the network opened, its counts from zero, and W252 for each earlier
// network of the same id.
void start(Record& r)
{
    State& s = r.s;
    Receptors& c = s.rec;
    c.NEWID = false;
    c.ISTA = true;
    c.IEND = false;
    c.RECERR = false;
    c.ICOUNT = c.JCOUNT = c.IZE = c.IZH = c.IZF = 0;
    c.IDC1 = c.IRXR;
    const int earlier = std::min(c.INNET - 1, s.sz.NNET);
    for (int k = 1; k <= earlier; ++k) {
        if (c.NTID(k) == r.field(3)) r.warning("252", c.NTID(k));
    }
}

// A row record into one store (keys: row numbers, values) and its counter.
void row(State& s, std::string_view modnam, Array<double>& keys, Array<double>& values, int& counter)
{
    Record r(s, modnam);
    Receptors& c = s.rec;
    const int from = values_from(r);
    if (from > r.count()) {
        r.error("223", c.KTYPE);
        c.RECERR = true;
        return;
    }
    if (from == r.count()) {
        r.error("200");
        c.RECERR = true;
        return;
    }
    double number = 0.0;
    if (!r.real(from, number)) c.RECERR = true;
    // Values beyond the store are counted but not kept.
    const long long room = s.sz.NREC;
    long long set = counter;
    for (int i = from + 1; i <= r.count(); ++i) {
        double v = 0.0;
        int repeat = 0;
        if (!r.repeated(i, v, repeat)) {
            c.RECERR = true;
            continue;
        }
        const long long kept = std::clamp<long long>(room - set, 0, repeat);
        for (long long k = 0; k < kept; ++k) {
            ++set;
            keys(set) = number;
            values(set) = v;
        }
        set = std::min<long long>(set + (repeat - kept), INT_MAX);
    }
    counter = static_cast<int>(set);
    c.ISET = counter;
}

// The values of one row store in row order, copied to the receptor array
// from its counter on; false after E290 when they pass the receptor arrays.
bool place_rows(Record& r, Array<double>& keys, Array<double>& values, int count, Array<double>& to,
                int& counter)
{
    const int nrec = r.s.sz.NREC;
    const auto kept = static_cast<std::size_t>(std::clamp(count, 0, nrec));
    common::sbyval({keys.begin(), kept}, {values.begin(), kept}, static_cast<int>(kept));
    for (int k = 1; k <= count; ++k) {
        const long long m = static_cast<long long>(counter) + k;
        if (m > nrec) {
            r.error("290", r.detail("('NREC=',I7)", {nrec}));
            return false;
        }
        to(m) = values(k);
    }
    counter += count;
    return true;
}

}  // namespace

double direction_in_range(double a)
{
    if (a > 360.0) return a - 360.0;
    if (a <= 0.0) return a + 360.0;
    return a;
}

void network(State& s, const NetworkSyntax& n)
{
    Record r(s, n.modnam);
    Receptors& c = s.rec;
    if (!r.fields(3)) return;
    const std::string_view first = r.field(3).view();
    c.NETIDT = first.substr(0, 8);
    if (c.NEWID) {
        if (common::is_blank(first)) return refuse(r, c.PNETID);
        c.NEWID = false;
        if (++c.INNET > s.sz.NNET) {
            r.error("290", r.detail("('NNET=',I7)", {s.sz.NNET}));
            c.RECERR = true;
            return;
        }
        for (const Secondary& k : n.secondary) c.*k.count = 0;
        c.KTYPE = r.field(4).view().substr(0, 5);
    } else if (omits_id(n, first)) {
        c.NETIDT = c.PNETID;
        c.KTYPE = first.substr(0, 5);
    } else if (!(c.NETIDT == c.PNETID)) {
        return refuse(r, c.PNETID);
    } else {
        c.KTYPE = r.field(4).view().substr(0, 5);
    }

    if (c.KTYPE == "STA") {
        start(r);
    } else if (c.KTYPE == "END") {
        n.end(r);
        return;
    } else {
        const auto k = std::find_if(n.secondary.begin(), n.secondary.end(),
                                    [&c](const Secondary& e) { return c.KTYPE == e.word; });
        if (k == n.secondary.end()) return refuse(r, c.NETIDT);
        if (!c.ISTA) r.error("200", "  STA   ");
        if (k->excludes != nullptr && c.*k->excludes > 0) r.error(k->conflict, c.NETIDT);
        if (has_slot(s)) k->handler(s);
        else c.RECERR = true;
        ++(c.*k->count);
    }
    c.PNETID = c.NETIDT;
}

int values_from(Record& r)
{
    Receptors& c = r.s.rec;
    c.ISC = r.count() + 1;
    for (int i = 3; i <= r.count(); ++i) {
        if (r.field(i) == c.KTYPE.trimmed()) c.ISC = i + 1;
    }
    return c.ISC;
}

void append_points(Record& r, const Axis& a)
{
    Receptors& c = r.s.rec;
    const int from = values_from(r);
    if (from > r.count()) {
        r.error("200");
        c.RECERR = true;
        return;
    }
    // After a count below 0 (an error already) the points start at 1.
    c.ISET = std::max(a.count, 0);
    for (int i = from; i <= r.count(); ++i) {
        double v = 0.0;
        const bool read = r.real(i, v);
        if (!read) c.RECERR = true;
        ++c.ISET;
        if (c.ISET > a.limit) {
            r.error("290", r.detail(a.limit_format, {a.limit}));
            c.RECERR = true;
            continue;
        }
        if (!read) continue;
        if (a.directions) v = direction_in_range(v);
        a.points(c.ISET, c.INNET) = v;
        for (int k = 1; k < c.ISET; ++k) {
            if (a.points(k, c.INNET) == v) r.warning("250", c.NETIDT);
        }
    }
    a.count = c.ISET;
}

bool series_values(Record& r, int n, double* v)
{
    Receptors& c = r.s.rec;
    const int from = values_from(r);
    const int given = r.count() - from + 1;
    if (given != n) {
        if (given == 0) r.error("200");
        else r.error(given < n ? Code("201") : Code("202"), c.KTYPE);
        c.RECERR = true;
        return false;
    }
    bool read = true;
    for (int k = 0; k < n; ++k) read = r.real(from + k, v[k]) && read;
    if (!read) c.RECERR = true;
    return read;
}

void terhgt(State& s) { row(s, "TERHGT", s.rec.ZETMP1, s.rec.ZETMP2, s.rec.IZE); }
void hilhgt(State& s) { row(s, "HILHGT", s.rec.ZHTMP1, s.rec.ZHTMP2, s.rec.IZH); }
void flghgt(State& s) { row(s, "FLGHGT", s.rec.ZFTMP1, s.rec.ZFTMP2, s.rec.IZF); }

void generate(State& s, const Generation& g)
{
    Record r(s, g.modnam);
    Receptors& c = s.rec;
    const int net = c.INNET;
    const int nrec = s.sz.NREC;
    // A count of 0 or below generates no receptor and leaves the table
    // entry of the network unset.
    if (c.ICOUNT > 0 && c.JCOUNT > 0) {
        c.NETSTA(net) = c.IRXR + 1;
        long long m = c.IRXR;
        for (int j = 1; j <= c.JCOUNT; ++j) {
            for (int i = 1; i <= c.ICOUNT; ++i) {
                if (++m > nrec) {
                    r.error("290", r.detail("('NREC=',I7)", {nrec}));
                    return;
                }
                g.point(s, i, j, c.AXR(m), c.AYR(m));
            }
        }
        const int n = c.ICOUNT * c.JCOUNT;  // at most NREC, as m showed
        c.IRXR += n;
        c.IRYR += n;
        c.NETEND(net) = c.IRXR;
        c.NUMXPT(net) = c.ICOUNT;
        c.NUMYPT(net) = c.JCOUNT;
        c.NTID(net) = c.NETIDT;
        c.NTTYP(net) = g.kind;
        if (c.ITAB < 0) {
            c.ITAB = g.itab;
            c.NXQRN = c.ICOUNT;
            c.NYQRN = c.JCOUNT;
        } else {
            c.ITAB = 0;
        }
    }
    if (!place_rows(r, c.ZETMP1, c.ZETMP2, c.IZE, c.AZELEV, c.IRZE)) return;
    if (!place_rows(r, c.ZHTMP1, c.ZHTMP2, c.IZH, c.AZHILL, c.IRZH)) return;
    if (!place_rows(r, c.ZFTMP1, c.ZFTMP2, c.IZF, c.AZFLAG, c.IRZF)) return;
    for (int m = c.IDC1 + 1; m <= c.IRXR; ++m) {
        c.NETID(m) = c.NETIDT;
        c.RECTYP(m) = g.rectyp;
    }
}

void close_network(Record& r, void (*generator)(State&))
{
    Receptors& c = r.s.rec;
    c.IEND = true;
    if (!c.ISTA) r.error("200", "  STA   ");
    else if (!c.RECERR && has_slot(r.s)) generator(r.s);
    c.ISTA = false;
    c.NEWID = true;
}

void end_checks(Record& r)
{
    const State& s = r.s;
    Receptors& c = r.s.rec;
    const Options& o = s.opt;
    const Text<8>& id = c.NETIDT;
    // Rows not used, or not complete, leave the defaults in place: the
    // counters go back to the receptor count.
    const auto realign_terrain = [&c] { c.IRZE = c.IRZH = c.IRXR; };
    if (o.ELEV) {
        if (c.IEVSET == 0 || c.IHLSET == 0) {
            r.warning("214", id);
            realign_terrain();
        } else if (o.FLAT) {
            r.warning("213", id);
            realign_terrain();
        }
    } else {
        if (c.IEVSET > 0) r.warning("213", id);
        realign_terrain();
    }
    if (!s.ctl.FLGPOL) {
        if (c.IFGSET > 0) r.warning("215", id);
        c.IRZF = c.IRXR;
    } else if (c.IFGSET == 0) {
        r.warning("216", id);
        c.IRZF = c.IRXR;
    }
    const long long points = 1LL * c.ICOUNT * c.JCOUNT;
    if (o.ELEV && c.IEVSET > 0) {
        if (points != c.IZE) r.error("218", "ELEV");
        if (points != c.IZH) r.error("218", "ZHILL");
    }
    if (s.ctl.FLGPOL && c.IFGSET > 0 && points != c.IZF) r.error("218", "FLAG");
    c.PNETID = c.NETIDT;
}

}  // namespace plumex
