// The discrete receptors of the RE pathway. Each record stores its
// receptor at the next index of the receptor arrays (each of the five
// running counters plus one) and advances the five counters together. What
// follows the position on a DISCCART or DISCPOLR record depends on
// TERRHGTS and CO FLAGPOLE: an elevation under PROVIDED, a flagpole height
// under FLAGPOLE; a value not given keeps what the array holds (0 for an
// elevation, the FLAGPOLE default for a flagpole height). Elevations typed
// under RE ELEVUNIT FEET are stored in metres.
#include "tervue/input/receptors.hpp"

#include <cmath>
#include <string_view>

#include "common/parse.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/input/renet.hpp"

namespace tervue {

namespace {

constexpr double FEET_TO_METRES = 0.3048;

// A parameter that is a number (a repeat prefix gives the value after its
// "*"); E208 otherwise, v unchanged.
bool number(const Record& r, int i, double& v)
{
    int repeat = 0;
    return r.repeated(i, v, repeat);
}

// A receptor can be stored: no counter is at NREC yet; E219 otherwise.
bool room(const Record& r)
{
    const Networks& n = r.s.net;
    const int nrec = static_cast<int>(r.s.rec.AXR.size());
    for (const int c : {n.IRXR, n.IRYR, n.IRZE, n.IRZF, n.IRHZ}) {
        if (c >= nrec) {
            r.error("219", r.detail("(I8)", {nrec}));
            return false;
        }
    }
    return true;
}

void advance(Networks& n)
{
    ++n.IRXR;
    ++n.IRYR;
    ++n.IRZE;
    ++n.IRZF;
    ++n.IRHZ;
}

// Elevations typed in feet, in metres.
void to_metres(State& s)
{
    if (s.opt.REELEV == "FEET") s.rec.AZELEV(s.net.IRZE + 1) *= FEET_TO_METRES;
}

// The parameter count of a DISCCART or DISCPOLR record whose position takes
// position parameters (E200 below it, E202 beyond two more), its one
// warning about the optional values (W228 too few, W229 too many for the
// mode) and the room for the receptor (E219). False when the record stops.
bool layout(const Record& r, int position)
{
    const Options& o = r.s.opt;
    const int extra = params(r) - position;
    if (extra < 0) {
        r.error("200");
        return false;
    }
    if (extra > 2) {
        r.error("202");
        return false;
    }
    const bool provided = !o.EXTRACT, flagpole = o.FLGPOL;
    if (provided && flagpole && extra < 2) r.warning("228");
    else if ((provided || flagpole) && extra == 0) r.warning("228");
    else if (provided && !flagpole && extra > 1) r.warning("229");
    else if (!provided && flagpole && extra == 2) r.warning("229");
    else if (!provided && !flagpole && extra > 0) r.warning("229");
    return room(r);
}

// The optional values after the position, into the elevation and the
// flagpole height of the next receptor: under PROVIDED the first is the
// elevation, under FLAGPOLE the last is the flagpole height (under EXTRACT
// an elevation before it is passed over).
void optional_values(const Record& r, int position)
{
    State& s = r.s;
    const int extra = params(r) - position;
    const bool provided = !s.opt.EXTRACT;
    if (provided && extra >= 1) number(r, 3 + position, s.rec.AZELEV(s.net.IRZE + 1));
    if (s.opt.FLGPOL && extra >= 1 && (!provided || extra == 2)) {
        number(r, r.count(), s.rec.AZFLAG(s.net.IRZF + 1));
    }
}

}  // namespace

void discar(State& s)
{
    const Record r(s, "DISCAR");
    if (!layout(r, 2)) return;
    Networks& n = s.net;
    number(r, 3, s.rec.AXR(n.IRXR + 1));
    number(r, 4, s.rec.AYR(n.IRYR + 1));
    optional_values(r, 2);
    to_metres(s);
    advance(n);
}

void dispol(State& s)
{
    const Record r(s, "DISPOL");
    if (!layout(r, 3)) return;
    Networks& n = s.net;
    const std::string_view id = r.field(3).trimmed();
    if (id.size() > 12) {
        r.error("206", id.substr(0, 12));
        n.RECERR = true;
        return;
    }
    Receptors& c = s.rec;
    // A bad distance or direction: the last record's is used.
    number(r, 4, c.RANGE);
    double direction = c.DIRECT;
    if (number(r, 5, direction)) c.DIRECT = direction_in_range(direction);
    optional_values(r, 3);
    int k = 0;
    bool found = false;
    common::sindex(s.src.SRCID, s.src.NUMSRC, id, k, found);
    if (!r.require(found, "375")) return;
    const double d = c.DIRECT * DTORAD;
    c.AXR(n.IRXR + 1) = s.src.AXS(k) + c.RANGE * std::sin(d);
    c.AYR(n.IRYR + 1) = s.src.AYS(k) + c.RANGE * std::cos(d);
    to_metres(s);
    advance(n);
}

void evcart(State& s)
{
    const Record r(s, "EVCART");
    const int n = params(r);
    if (n < 5) {
        r.error("201");
        return;
    }
    if (n > 6) {
        r.error("202");
        return;
    }
    if (!room(r)) return;
    Networks& net = s.net;
    Receptors& c = s.rec;
    const int i = net.IRXR + 1;
    number(r, 3, c.AXR(i));
    number(r, 4, c.AYR(net.IRYR + 1));
    number(r, 5, c.AZELEV(net.IRZE + 1));
    number(r, 6, c.AZFLAG(net.IRZF + 1));
    // The arc: the first of that id, or a new one. An id longer than the 8
    // characters kept matches no arc.
    const std::string_view arc = r.field(7).trimmed();
    int k = 0;
    bool found = false;
    common::sindex(c.ARCID, c.NUMARC, arc, k, found);
    if (!found) {
        const int narc = static_cast<int>(c.ARCID.size());
        if (c.NUMARC >= narc) {
            r.error("254", r.detail("(I8)", {narc}));
            return;
        }
        k = ++c.NUMARC;
        c.ARCID(k) = arc;
    }
    c.NDXARC(i) = k;
    c.RECNAM(i) = n == 6 ? r.field(8).view() : std::string_view();
    to_metres(s);
    advance(net);
}

}  // namespace tervue
