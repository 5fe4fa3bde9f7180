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
    s.setup.ISC = 0;
    for (int i = 3; i <= s.rs.IFC; ++i) {
        if (common::same(field(s, i), word)) s.setup.ISC = i + 1;
    }
}

// Appends every value after the keyword to count, growing limit.
void count_values(State& s, std::string_view word, int& count, int& limit)
{
    Setup& u = s.setup;
    find_isc(s, word);
    if (u.ISC == 0 || u.ISC > s.rs.IFC) {
        u.RECERR = true;
        return;
    }
    u.ISET = std::max(count, 0);
    for (int i = u.ISC; i <= s.rs.IFC; ++i) {
        double v = 0;
        if (!numeric(s, i, v)) u.RECERR = true;
        ++u.ISET;
        if (u.ISET > limit) limit = u.ISET;
    }
    count = u.ISET;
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
    Setup& u = s.setup;
    if (s.rs.IFC < 3) return;
    const std::string_view p1 = field(s, 3);
    u.NETIDT = p1.substr(0, 8);
    const bool blank1 = common::is_blank(p1);
    if (u.NEWID) {
        if (blank1) {
            if (syn.id_error_sets_recerr) u.RECERR = true;
            return;
        }
        u.NEWID = false;
        u.KTYPE = field(s, 4).substr(0, 5);
        ++s.sz.NNET;
    } else {
        bool omitted = blank1;
        for (int k = 0; k < syn.nomit && !omitted; ++k) {
            omitted = common::same(p1.substr(0, 8), syn.omit[static_cast<std::size_t>(k)]);
        }
        if (omitted) {
            u.NETIDT = u.PNETID;
            u.KTYPE = p1.substr(0, 5);
        } else if (!(u.NETIDT == u.PNETID)) {
            if (syn.id_error_sets_recerr) u.RECERR = true;
            return;
        } else {
            u.KTYPE = field(s, 4).substr(0, 5);
        }
    }
    if (u.KTYPE == "STA") {
        u.RECERR = false;
        u.NEWID = false;
        u.ISTA = true;
        u.IEND = false;
        u.ICOUNT = 0;
        u.JCOUNT = 0;
    } else if (u.KTYPE == "END") {
        // A count that rounds to 0 or below generates no receptor.
        if (!u.RECERR && u.ICOUNT > 0 && u.JCOUNT > 0) {
            const long long n = static_cast<long long>(s.sz.NREC) + 1LL * u.ICOUNT * u.JCOUNT;
            s.sz.NREC = n > INT_MAX ? INT_MAX : static_cast<int>(n);
        }
        u.NEWID = true;
        u.ISTA = false;
        u.IEND = true;
    } else {
        if (!syn.handle(s, u.KTYPE.trimmed())) {
            u.RECERR = true;  // unknown word: the record ends
            return;
        }
    }
    u.PNETID = u.NETIDT;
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

void prepoldst(State& s) { count_values(s, "DIST", s.setup.ICOUNT, s.sz.IXM); }
void preradrng(State& s) { count_values(s, "DDIR", s.setup.JCOUNT, s.sz.IYM); }

void prexypnts(State& s)
{
    Setup& u = s.setup;
    if (u.KTYPE == "XPNTS") count_values(s, "XPNTS", u.ICOUNT, s.sz.IXM);
    else count_values(s, "YPNTS", u.JCOUNT, s.sz.IYM);
}

void pregenpol(State& s)
{
    Setup& u = s.setup;
    find_isc(s, "GDIR");
    if (u.ISC == 0 || s.rs.IFC - u.ISC + 1 != 3) {
        u.RECERR = true;
        return;
    }
    bool ok = true;
    double v[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) ok = numeric(s, u.ISC + k, v[k]) && ok;
    if (!ok) {
        u.RECERR = true;
        return;
    }
    u.JCOUNT = common::nint(v[0]);
    if (u.JCOUNT < 0) u.RECERR = true;
    if (u.JCOUNT > s.sz.IYM) s.sz.IYM = u.JCOUNT;
}

void pregencar(State& s)
{
    Setup& u = s.setup;
    find_isc(s, "XYINC");
    if (u.ISC == 0 || s.rs.IFC - u.ISC + 1 != 6) {
        u.RECERR = true;
        return;
    }
    bool ok = true;
    double d[6] = {0, 0, 0, 0, 0, 0};
    float nx = 0, ny = 0;
    for (int k = 0; k < 6; ++k) {
        if (k == 1) ok = numeric(s, u.ISC + k, nx) && ok;
        else if (k == 4) ok = numeric(s, u.ISC + k, ny) && ok;
        else ok = numeric(s, u.ISC + k, d[k]) && ok;
    }
    if (!ok) {
        u.RECERR = true;
        return;
    }
    u.XINT = d[0];
    u.ICOUNT = common::nint(nx);
    u.YINT = d[3];
    u.JCOUNT = common::nint(ny);
    if (u.ICOUNT < 0 || u.JCOUNT < 0) u.RECERR = true;
    if (u.ICOUNT > s.sz.IXM) s.sz.IXM = u.ICOUNT;
    if (u.JCOUNT > s.sz.IYM) s.sz.IYM = u.JCOUNT;
}

}  // namespace plumex
