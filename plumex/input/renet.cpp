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
    r.s.setup.RECERR = true;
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
    Setup& u = s.setup;
    u.NEWID = false;
    u.ISTA = true;
    u.IEND = false;
    u.RECERR = false;
    u.ICOUNT = u.JCOUNT = u.IZE = u.IZH = u.IZF = 0;
    u.IDC1 = u.IRXR;
    const int earlier = std::min(c.INNET - 1, s.sz.NNET);
    for (int k = 1; k <= earlier; ++k) {
        if (c.NTID(k) == r.field(3)) r.warning("252", c.NTID(k));
    }
}

// A row record into one store (keys: row numbers, values) and its counter.
void row(State& s, std::string_view modnam, Array<double>& keys, Array<double>& values, int& counter)
{
    Record r(s, modnam);
    Setup& u = s.setup;
    const int from = values_from(r);
    if (from > r.count()) {
        r.error("223", u.KTYPE);
        u.RECERR = true;
        return;
    }
    if (from == r.count()) {
        r.error("200");
        u.RECERR = true;
        return;
    }
    double number = 0.0;
    if (!r.real(from, number)) u.RECERR = true;
    // Values beyond the store are counted but not kept.
    const long long room = s.sz.NREC;
    long long set = counter;
    for (int i = from + 1; i <= r.count(); ++i) {
        double v = 0.0;
        int repeat = 0;
        if (!r.repeated(i, v, repeat)) {
            u.RECERR = true;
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
    u.ISET = counter;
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
    Setup& u = s.setup;
    if (!r.fields(3)) return;
    const std::string_view first = r.field(3).view();
    u.NETIDT = first.substr(0, 8);
    if (u.NEWID) {
        if (common::is_blank(first)) return refuse(r, u.PNETID);
        u.NEWID = false;
        if (++c.INNET > s.sz.NNET) {
            r.error("290", r.detail("('NNET=',I7)", {s.sz.NNET}));
            u.RECERR = true;
            return;
        }
        for (const Secondary& k : n.secondary) u.*k.count = 0;
        u.KTYPE = r.field(4).view().substr(0, 5);
    } else if (omits_id(n, first)) {
        u.NETIDT = u.PNETID;
        u.KTYPE = first.substr(0, 5);
    } else if (!(u.NETIDT == u.PNETID)) {
        return refuse(r, u.PNETID);
    } else {
        u.KTYPE = r.field(4).view().substr(0, 5);
    }

    if (u.KTYPE == "STA") {
        start(r);
    } else if (u.KTYPE == "END") {
        n.end(r);
        return;
    } else {
        const auto k = std::find_if(n.secondary.begin(), n.secondary.end(),
                                    [&u](const Secondary& e) { return u.KTYPE == e.word; });
        if (k == n.secondary.end()) return refuse(r, u.NETIDT);
        if (!u.ISTA) r.error("200", "  STA   ");
        if (k->excludes != nullptr && u.*k->excludes > 0) r.error(k->conflict, u.NETIDT);
        if (has_slot(s)) k->handler(s);
        else u.RECERR = true;
        ++(u.*k->count);
    }
    u.PNETID = u.NETIDT;
}

int values_from(Record& r)
{
    Setup& u = r.s.setup;
    u.ISC = r.count() + 1;
    for (int i = 3; i <= r.count(); ++i) {
        if (r.field(i) == u.KTYPE.trimmed()) u.ISC = i + 1;
    }
    return u.ISC;
}

void append_points(Record& r, const Axis& a)
{
    Receptors& c = r.s.rec;
    Setup& u = r.s.setup;
    const int from = values_from(r);
    if (from > r.count()) {
        r.error("200");
        u.RECERR = true;
        return;
    }
    // After a count below 0 (an error already) the points start at 1.
    u.ISET = std::max(a.count, 0);
    for (int i = from; i <= r.count(); ++i) {
        double v = 0.0;
        const bool read = r.real(i, v);
        if (!read) u.RECERR = true;
        ++u.ISET;
        if (u.ISET > a.limit) {
            r.error("290", r.detail(a.limit_format, {a.limit}));
            u.RECERR = true;
            continue;
        }
        if (!read) continue;
        if (a.directions) v = direction_in_range(v);
        a.points(u.ISET, c.INNET) = v;
        for (int k = 1; k < u.ISET; ++k) {
            if (a.points(k, c.INNET) == v) r.warning("250", u.NETIDT);
        }
    }
    a.count = u.ISET;
}

bool series_values(Record& r, int n, double* v)
{
    Setup& u = r.s.setup;
    const int from = values_from(r);
    const int given = r.count() - from + 1;
    if (given != n) {
        if (given == 0) r.error("200");
        else r.error(given < n ? Code("201") : Code("202"), u.KTYPE);
        u.RECERR = true;
        return false;
    }
    bool read = true;
    for (int k = 0; k < n; ++k) read = r.real(from + k, v[k]) && read;
    if (!read) u.RECERR = true;
    return read;
}

void terhgt(State& s) { row(s, "TERHGT", s.setup.ZETMP1, s.setup.ZETMP2, s.setup.IZE); }
void hilhgt(State& s) { row(s, "HILHGT", s.setup.ZHTMP1, s.setup.ZHTMP2, s.setup.IZH); }
void flghgt(State& s) { row(s, "FLGHGT", s.setup.ZFTMP1, s.setup.ZFTMP2, s.setup.IZF); }

void generate(State& s, const Generation& g)
{
    Record r(s, g.modnam);
    Receptors& c = s.rec;
    Setup& u = s.setup;
    const int net = c.INNET;
    const int nrec = s.sz.NREC;
    // A count of 0 or below generates no receptor and leaves the table
    // entry of the network unset.
    if (u.ICOUNT > 0 && u.JCOUNT > 0) {
        c.NETSTA(net) = u.IRXR + 1;
        long long m = u.IRXR;
        for (int j = 1; j <= u.JCOUNT; ++j) {
            for (int i = 1; i <= u.ICOUNT; ++i) {
                if (++m > nrec) {
                    r.error("290", r.detail("('NREC=',I7)", {nrec}));
                    return;
                }
                g.point(s, i, j, c.AXR(m), c.AYR(m));
            }
        }
        const int n = u.ICOUNT * u.JCOUNT;  // at most NREC, as m showed
        u.IRXR += n;
        u.IRYR += n;
        c.NETEND(net) = u.IRXR;
        c.NUMXPT(net) = u.ICOUNT;
        c.NUMYPT(net) = u.JCOUNT;
        c.NTID(net) = u.NETIDT;
        c.NTTYP(net) = g.kind;
        if (c.ITAB < 0) {
            c.ITAB = g.itab;
            c.NXQRN = u.ICOUNT;
            c.NYQRN = u.JCOUNT;
        } else {
            c.ITAB = 0;
        }
    }
    if (!place_rows(r, u.ZETMP1, u.ZETMP2, u.IZE, c.AZELEV, u.IRZE)) return;
    if (!place_rows(r, u.ZHTMP1, u.ZHTMP2, u.IZH, c.AZHILL, u.IRZH)) return;
    if (!place_rows(r, u.ZFTMP1, u.ZFTMP2, u.IZF, c.AZFLAG, u.IRZF)) return;
    for (int m = u.IDC1 + 1; m <= u.IRXR; ++m) {
        c.NETID(m) = u.NETIDT;
        c.RECTYP(m) = g.rectyp;
    }
}

void close_network(Record& r, void (*generator)(State&))
{
    Setup& u = r.s.setup;
    u.IEND = true;
    if (!u.ISTA) r.error("200", "  STA   ");
    else if (!u.RECERR && has_slot(r.s)) generator(r.s);
    u.ISTA = false;
    u.NEWID = true;
}

void end_checks(Record& r)
{
    const State& s = r.s;
    Setup& u = r.s.setup;
    const Options& o = s.opt;
    const Text<8>& id = u.NETIDT;
    // Rows not used, or not complete, leave the defaults in place: the
    // counters go back to the receptor count.
    const auto realign_terrain = [&u] { u.IRZE = u.IRZH = u.IRXR; };
    if (o.ELEV) {
        if (u.IEVSET == 0 || u.IHLSET == 0) {
            r.warning("214", id);
            realign_terrain();
        } else if (o.FLAT) {
            r.warning("213", id);
            realign_terrain();
        }
    } else {
        if (u.IEVSET > 0) r.warning("213", id);
        realign_terrain();
    }
    if (!s.ctl.FLGPOL) {
        if (u.IFGSET > 0) r.warning("215", id);
        u.IRZF = u.IRXR;
    } else if (u.IFGSET == 0) {
        r.warning("216", id);
        u.IRZF = u.IRXR;
    }
    const long long points = 1LL * u.ICOUNT * u.JCOUNT;
    if (o.ELEV && u.IEVSET > 0) {
        if (points != u.IZE) r.error("218", "ELEV");
        if (points != u.IZH) r.error("218", "ZHILL");
    }
    if (s.ctl.FLGPOL && u.IFGSET > 0 && points != u.IZF) r.error("218", "FLAG");
    u.PNETID = u.NETIDT;
}

}  // namespace plumex
