// Receptor-network pre-counters. They follow the record syntax of the
// network handlers so that, for error-free input, the pre-scan reserves
// exactly the receptors the handlers generate. They store no coordinates and
// record no message: an error only keeps a network out of NREC.
#include "plumex/framework/prenet.hpp"

#include <string_view>

#include "common/prenet.hpp"
#include "common/text.hpp"

namespace plumex {

namespace {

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

const common::NetWords POLAR = {{"ORIG", "DIST", "DDIR", "ELEV", "HILL", "FLAG", "GDIR", "END"}, true};
const common::NetWords CART = {{"XYINC", "XPNTS", "YPNTS", "ELEV", "HILL", "FLAG", "END"}, false};

// The network frame, with the network flags of the RE handlers.
void network(State& s, const common::NetWords& w, bool (*points)(State&, std::string_view))
{
    Setup& u = s.setup;
    const common::NetStep step = common::count_network(
        s.rs, u, s.sz.NNET, s.sz.NREC, w, [&s, points](std::string_view k) { return points(s, k); });
    if (step == common::NetStep::started) {
        u.ISTA = true;
        u.IEND = false;
    } else if (step == common::NetStep::ended) {
        u.ISTA = false;
        u.IEND = true;
    }
}

}  // namespace

void prepolr(State& s) { network(s, POLAR, polar); }
void precart(State& s) { network(s, CART, cart); }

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
