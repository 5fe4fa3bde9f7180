// Receptor-network pre-counters. They follow the record syntax of the
// network handlers so that, for error-free input, the pre-scan reserves
// exactly the receptors the handlers generate. They store no coordinates and
// record no message: an error only keeps a network out of NREC.
#include "plumex/framework/prenet.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "common/prenet.hpp"
#include "common/text.hpp"

namespace plumex {

namespace {

std::string_view field(const State& s, int i)
{
    return s.rs.FIELD[static_cast<std::size_t>(i - 1)].view();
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

// The point values of plumex's networks are tested in double precision,
// the XYINC counts in single precision.
void prepoldst(State& s) { common::prepoldst(s.rs, s.setup, s.sz.IXM, common::Precision::double_); }
void preradrng(State& s) { common::preradrng(s.rs, s.setup, s.sz.IYM, common::Precision::double_); }

void prexypnts(State& s)
{
    common::prexypnts(s.rs, s.setup, s.setup.KTYPE.view(), s.sz.IXM, s.sz.IYM, common::Precision::double_);
}

void pregenpol(State& s) { common::pregenpol(s.rs, s.setup, s.sz.IYM); }

void pregencar(State& s) { common::pregencar(s.rs, s.setup, s.sz.IXM, s.sz.IYM, common::Precision::single); }

}  // namespace plumex
