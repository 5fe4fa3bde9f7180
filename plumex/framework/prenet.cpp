// Receptor-network pre-counters. They follow the record syntax of the
// network handlers so that, for error-free input, the pre-scan reserves
// exactly the receptors the handlers generate. They store no coordinates and
// record no message: an error only keeps a network out of NREC.
#include "plumex/framework/prenet.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "common/nint.hpp"
#include "common/parse.hpp"

namespace plumex {

namespace {

std::string_view field(const State& s, int i)
{
    return s.rs.FIELD[static_cast<std::size_t>(i - 1)].view();
}

// Number test: passes unless the status is -1 (a repeat prefix passes).
bool numeric(const State& s, int i, double& v)
{
    int st = 0;
    common::stodbl(field(s, i), ILEN_FLD, v, st);
    return st != -1;
}

bool numeric(const State& s, int i, float& v)
{
    int st = 0;
    common::stonum(field(s, i), ILEN_FLD, v, st);
    return st != -1;
}

// ISC: the position after the last field equal to the secondary keyword,
// as the network handlers take it (0 when there is none).
void find_isc(State& s, std::string_view word)
{
    Receptors& r = s.rec;
    r.ISC = 0;
    for (int i = 3; i <= s.rs.IFC; ++i) {
        if (common::same(field(s, i), word)) r.ISC = i + 1;
    }
}

// Appends every value after the keyword to count, growing limit.
void count_values(State& s, std::string_view word, int& count, int& limit)
{
    Receptors& r = s.rec;
    find_isc(s, word);
    if (r.ISC == 0 || r.ISC > s.rs.IFC) {
        r.RECERR = true;
        return;
    }
    r.ISET = std::max(count, 0);
    for (int i = r.ISC; i <= s.rs.IFC; ++i) {
        double v = 0;
        if (!numeric(s, i, v)) r.RECERR = true;
        ++r.ISET;
        if (r.ISET > limit) limit = r.ISET;
    }
    count = r.ISET;
}

struct NetSyntax {
    std::array<std::string_view, 8> omit;  // words that mean an omitted id
    int nomit;
    bool id_error_sets_recerr;
    bool (*handle)(State&, std::string_view ktype);  // false for an unknown word
};

// The common frame of prepolr and precart (network id, STA and END).
void network(State& s, const NetSyntax& syn)
{
    Receptors& r = s.rec;
    if (s.rs.IFC < 3) return;
    const std::string_view p1 = field(s, 3);
    r.NETIDT = p1.substr(0, 8);
    const bool blank1 = common::is_blank(p1);
    if (r.NEWID) {
        if (blank1) {
            if (syn.id_error_sets_recerr) r.RECERR = true;
            return;
        }
        r.NEWID = false;
        r.KTYPE = field(s, 4).substr(0, 5);
        ++s.sz.NNET;
    } else {
        bool omitted = blank1;
        for (int k = 0; k < syn.nomit && !omitted; ++k) {
            omitted = common::same(p1.substr(0, 8), syn.omit[static_cast<std::size_t>(k)]);
        }
        if (omitted) {
            r.NETIDT = r.PNETID;
            r.KTYPE = p1.substr(0, 5);
        } else if (!(r.NETIDT == r.PNETID)) {
            if (syn.id_error_sets_recerr) r.RECERR = true;
            return;
        } else {
            r.KTYPE = field(s, 4).substr(0, 5);
        }
    }
    if (r.KTYPE == "STA") {
        r.RECERR = false;
        r.NEWID = false;
        r.ISTA = true;
        r.IEND = false;
        r.ICOUNT = 0;
        r.JCOUNT = 0;
    } else if (r.KTYPE == "END") {
        // A count that rounds to 0 or below generates no receptor.
        if (!r.RECERR && r.ICOUNT > 0 && r.JCOUNT > 0) {
            const long long n = static_cast<long long>(s.sz.NREC) + 1LL * r.ICOUNT * r.JCOUNT;
            s.sz.NREC = n > INT_MAX ? INT_MAX : static_cast<int>(n);
        }
        r.NEWID = true;
        r.ISTA = false;
        r.IEND = true;
    } else {
        if (!syn.handle(s, r.KTYPE.trimmed())) {
            r.RECERR = true;  // unknown word: the record ends
            return;
        }
    }
    r.PNETID = r.NETIDT;
}

bool polar(State& s, std::string_view k)
{
    if (k == "DIST") prepoldst(s);
    else if (k == "GDIR") pregenpol(s);
    else if (k == "DDIR") preradrng(s);
    else return k == "ORIG" || k == "ELEV" || k == "HILL" || k == "FLAG";
    return true;
}

bool cart(State& s, std::string_view k)
{
    if (k == "XYINC") pregencar(s);
    else if (k == "XPNTS" || k == "YPNTS") prexypnts(s);
    else return k == "ELEV" || k == "HILL" || k == "FLAG";
    return true;
}

const NetSyntax POLAR = {{"ORIG", "DIST", "DDIR", "ELEV", "HILL", "FLAG", "GDIR", "END"}, 8, true, polar};
const NetSyntax CART = {{"XYINC", "XPNTS", "YPNTS", "ELEV", "HILL", "FLAG", "END", ""}, 7, false, cart};

}  // namespace

void prepolr(State& s) { network(s, POLAR); }
void precart(State& s) { network(s, CART); }

void prepoldst(State& s) { count_values(s, "DIST", s.rec.ICOUNT, s.sz.IXM); }
void preradrng(State& s) { count_values(s, "DDIR", s.rec.JCOUNT, s.sz.IYM); }

void prexypnts(State& s)
{
    if (s.rec.KTYPE == "XPNTS") count_values(s, "XPNTS", s.rec.ICOUNT, s.sz.IXM);
    else count_values(s, "YPNTS", s.rec.JCOUNT, s.sz.IYM);
}

void pregenpol(State& s)
{
    Receptors& r = s.rec;
    find_isc(s, "GDIR");
    if (r.ISC == 0 || s.rs.IFC - r.ISC + 1 != 3) {
        r.RECERR = true;
        return;
    }
    bool ok = true;
    double v[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) ok = numeric(s, r.ISC + k, v[k]) && ok;
    if (!ok) {
        r.RECERR = true;
        return;
    }
    r.JCOUNT = common::nint(v[0]);
    if (r.JCOUNT < 0) r.RECERR = true;
    if (r.JCOUNT > s.sz.IYM) s.sz.IYM = r.JCOUNT;
}

void pregencar(State& s)
{
    Receptors& r = s.rec;
    find_isc(s, "XYINC");
    if (r.ISC == 0 || s.rs.IFC - r.ISC + 1 != 6) {
        r.RECERR = true;
        return;
    }
    bool ok = true;
    double d[6] = {0, 0, 0, 0, 0, 0};
    float nx = 0, ny = 0;
    for (int k = 0; k < 6; ++k) {
        if (k == 1) ok = numeric(s, r.ISC + k, nx) && ok;
        else if (k == 4) ok = numeric(s, r.ISC + k, ny) && ok;
        else ok = numeric(s, r.ISC + k, d[k]) && ok;
    }
    if (!ok) {
        r.RECERR = true;
        return;
    }
    r.XINT = d[0];
    r.ICOUNT = common::nint(nx);
    r.YINT = d[3];
    r.JCOUNT = common::nint(ny);
    if (r.ICOUNT < 0 || r.JCOUNT < 0) r.RECERR = true;
    if (r.ICOUNT > s.sz.IXM) s.sz.IXM = r.ICOUNT;
    if (r.JCOUNT > s.sz.IYM) s.sz.IYM = r.JCOUNT;
}

}  // namespace plumex
