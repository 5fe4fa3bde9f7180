// The point counters of a pre-scan's receptor networks: the x and y
// points that a GRIDCART or GRIDPOLR record adds to the network being
// counted, taken from the fields after the last occurrence of its secondary
// keyword. They store no coordinates and record no message: an error sets
// RECERR, so that the network adds no receptor at its END.
//
// The programs' own pre-scans (network ids, STA and END) call them with
// their runstream record, their network count state and their x and y
// limits (IXM, IYM), each raised to the largest count reached.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "common/runstream.hpp"
#include "common/text.hpp"

namespace common {

// The count state of the network being read. A program's network state
// derives from it, so that its handlers keep these names.
struct NetPoints {
    int ISC = 0;   // the field after the secondary keyword (0: none)
    int ISET = 0;  // the running count of the counter at work
    int ICOUNT = 0, JCOUNT = 0;  // x points or distances, y points or directions
    bool RECERR = false;
    double XINT = 0, YINT = 0, XDELTA = 0, YDELTA = 0;  // XYINC starts and steps
};

// The number test of a counter: a value passes unless the reader's status
// is -1 (a repeat prefix n* passes and counts as one value).
enum class Precision { single, double_ };  // stonum or stodbl

// Every field after the last word field adds 1 to count (from the count
// already reached, at least 0) and limit is raised to the new count; a
// field that is not a number sets RECERR but still counts. No field after
// the word (or no such field): RECERR, nothing counted.
void count_values(const Runstream& rs, NetPoints& u, std::string_view word, int& count, int& limit,
                  Precision numbers);

// DIST (ICOUNT, IXM) and DDIR (JCOUNT, IYM) of a polar network.
inline void prepoldst(const Runstream& rs, NetPoints& u, int& IXM, Precision numbers)
{
    count_values(rs, u, "DIST", u.ICOUNT, IXM, numbers);
}
inline void preradrng(const Runstream& rs, NetPoints& u, int& IYM, Precision numbers)
{
    count_values(rs, u, "DDIR", u.JCOUNT, IYM, numbers);
}
// XPNTS (ICOUNT, IXM) or, for any other ktype, YPNTS (JCOUNT, IYM) of a
// Cartesian network.
void prexypnts(const Runstream& rs, NetPoints& u, std::string_view ktype, int& IXM, int& IYM,
               Precision numbers);

// GDIR: exactly three values (number of directions, first direction,
// increment), read in double precision; JCOUNT = the number rounded to the
// nearest integer (replacing the count), IYM raised to it; a negative count
// sets RECERR. Another number of values or a value that is not a number:
// RECERR, no count changed.
void pregenpol(const Runstream& rs, NetPoints& u, int& IYM);

// XYINC: exactly six values (x start, x count, x step, y start, y count,
// y step), the starts and steps in double precision and the counts in
// counts precision; ICOUNT and JCOUNT = the counts rounded to the nearest
// integer, IXM and IYM raised to them, XINT, XDELTA, YINT, YDELTA = the
// starts and steps. Errors as for GDIR.
void pregencar(const Runstream& rs, NetPoints& u, int& IXM, int& IYM, Precision counts);

// The words of one kind of network record (GRIDCART or GRIDPOLR): those
// that stand in the id's place on a record that continues the open
// network, and whether a record of another id while a network is open
// spoils that network (RECERR) or is only ignored.
struct NetWords {
    std::initializer_list<std::string_view> continuation;
    bool foreign_id_spoils;
};

// What a network record did.
enum class NetStep { ignored, started, ended, other };

// The network frame of a pre-scan's GRIDCART or GRIDPOLR record: the
// network it belongs to (NETIDT from field 3, continuing the open network
// PNETID, or a new one counted in NNET while NEWID), then its secondary
// keyword KTYPE: STA starts the counts, END adds ICOUNT x JCOUNT to NREC
// unless RECERR (counts of 0 or below add nothing; NREC is held at the
// integer maximum) and asks for a new network, and any other word goes to
// points(ktype), the program's counters, which is false for a word that is
// not one of the network's (RECERR). A record of fewer than 3 fields, of
// another id while a network is open, or of a blank id where a new network
// must start, is ignored (ignored also leaves PNETID); otherwise PNETID
// becomes NETIDT. Net is the program's network state: NetPoints with
// NETIDT, PNETID, KTYPE and NEWID.
template <class Net, class Points>
NetStep count_network(const Runstream& rs, Net& n, int& NNET, int& NREC, const NetWords& w,
                      Points&& points)
{
    if (rs.IFC < 3) return NetStep::ignored;
    auto field = [&rs](int i) { return rs.FIELD[static_cast<std::size_t>(i - 1)].view(); };
    const std::string_view id = field(3);
    n.NETIDT = id.substr(0, 8);
    bool continued = false;
    if (!n.NEWID) {
        continued = is_blank(id);
        for (std::string_view word : w.continuation) continued = continued || same(n.NETIDT.view(), word);
    }
    if (continued) {
        n.NETIDT = n.PNETID;
        n.KTYPE = id.substr(0, 5);
    } else if (!n.NEWID && n.NETIDT == n.PNETID) {
        n.KTYPE = field(4).substr(0, 5);
    } else if (n.NEWID && !is_blank(id)) {
        n.NEWID = false;
        n.KTYPE = field(4).substr(0, 5);
        ++NNET;
    } else {
        if (w.foreign_id_spoils) n.RECERR = true;
        return NetStep::ignored;
    }
    NetStep step = NetStep::other;
    if (n.KTYPE == "STA") {
        n.RECERR = false;
        n.NEWID = false;
        n.ICOUNT = 0;
        n.JCOUNT = 0;
        step = NetStep::started;
    } else if (n.KTYPE == "END") {
        if (!n.RECERR && n.ICOUNT > 0 && n.JCOUNT > 0) {
            const long long total = static_cast<long long>(NREC) + 1LL * n.ICOUNT * n.JCOUNT;
            NREC = static_cast<int>(std::min<long long>(total, INT_MAX));
        }
        n.NEWID = true;
        step = NetStep::ended;
    } else if (!points(n.KTYPE.trimmed())) {
        n.RECERR = true;
        return NetStep::ignored;
    }
    n.PNETID = n.NETIDT;
    return step;
}

}  // namespace common
