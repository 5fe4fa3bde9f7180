// The runstream pre-scan: the whole runstream read once, with the SO and
// RE records of INCLUDED files one level deep, to count the terrain files,
// sources, receptors, networks and network points that size the arrays.
// It validates nothing; only an included file it cannot read is reported.
#include "tervue/framework/preset.hpp"

#include <algorithm>
#include <climits>
#include <string_view>

#include "common/prenet.hpp"
#include "common/reader.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/framework/setup.hpp"

namespace tervue {

namespace {

std::string_view field(const State& s, int i)
{
    return s.rs.FIELD[static_cast<std::size_t>(i - 1)].view();
}

enum class Read { record, skip, end };

// The next record of unit, cut into fields and looked up (no message): a
// recognised record, one to skip, or the end of the file.
Read next_record(State& s, int unit)
{
    common::Runstream& r = s.rs;
    if (!platform::ok(common::rdrec(s, unit))) return Read::end;
    common::lwrupr(s);
    common::define(s);
    common::getfld(s);
    if (r.BLINE || common::noecho(s)) return Read::skip;
    if (!common::lookup_path(s, PATHWAYS, static_cast<int>(PATHWAYS.size()), "")) return Read::skip;
    if (r.PATH == "**") return Read::skip;
    int status = 0;
    common::exkey(s, KEYWD, field(s, 2), status);
    if (status == 1) {
        r.PKEYWD = r.KEYWRD;
        return Read::skip;
    }
    r.PPATH = r.PATH;
    return Read::record;
}

bool cart_points(State& s, std::string_view k)
{
    Networks& n = s.net;
    if (k == "XYINC") {
        common::pregencar(s.rs, n, s.sz.IXM, s.sz.IYM, common::Precision::double_);
    } else if (k == "XPNTS" || k == "YPNTS") {
        common::prexypnts(s.rs, n, k, s.sz.IXM, s.sz.IYM, common::Precision::single);
    } else {
        return k == "ELEV" || k == "FLAG" || k == "HILL";
    }
    return true;
}

bool polar_points(State& s, std::string_view k)
{
    Networks& n = s.net;
    if (k == "DIST") common::prepoldst(s.rs, n, s.sz.IXM, common::Precision::single);
    else if (k == "GDIR") common::pregenpol(s.rs, n, s.sz.IYM);
    else if (k == "DDIR") common::preradrng(s.rs, n, s.sz.IYM, common::Precision::single);
    else return k == "ELEV" || k == "FLAG" || k == "HILL" || k == "ORIG";
    return true;
}

// The words of the two kinds of network: another id while a polar network
// is open spoils it, a Cartesian network ignores it.
const common::NetWords CART = {{"XYINC", "XPNTS", "YPNTS", "ELEV", "HILL", "FLAG", "END"}, false};
const common::NetWords POLAR = {{"ORIG", "DIST", "DDIR", "ELEV", "HILL", "FLAG", "GDIR", "END"}, true};

void network(State& s, const common::NetWords& w, bool (*points)(State&, std::string_view))
{
    common::count_network(s.rs, s.net, s.sz.NNET, s.sz.NREC, w,
                          [&s, points](std::string_view k) { return points(s, k); });
}

void count_receptor(State& s)
{
    if (s.sz.NREC < INT_MAX) ++s.sz.NREC;
}

// The SO and RE records of an included file.
void presoinc(State& s)
{
    if (s.rs.KEYWRD == "LOCATION") ++s.sz.NSRC;
}

void prereinc(State& s)
{
    const Text<8>& k = s.rs.KEYWRD;
    if (k == "GRIDCART") precart(s);
    else if (k == "GRIDPOLR") prepolr(s);
    else if (k == "DISCCART" || k == "EVALCART" || k == "DISCPOLR") count_receptor(s);
}

}  // namespace

void precart(State& s) { network(s, CART, cart_points); }
void prepolr(State& s) { network(s, POLAR, polar_points); }

void preinclud(State& s)
{
    common::Runstream& r = s.rs;
    r.END_OF_FILE = false;
    r.ILINE = 1;
    if (r.IFC != 3) return;
    const Record rec(s, "PREINCLUD");
    if (rec.length(3) > 200) {
        rec.error("210", rec.detail("(I8)", {200}));
        return;
    }
    s.fil.INCFIL = rec.typed(3);
    platform::OpenSpec o;
    o.file = std::string(s.fil.INCFIL.trimmed());
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.regular_only = true;  // read again by the setup pass
    if (!platform::ok(s.io.units.open(s.fil.INCUNT, o))) {
        rec.error("500", "INCFILE");
        return;
    }
    for (Read rd; (rd = next_record(s, s.fil.INCUNT)) != Read::end;) {
        if (rd == Read::skip) continue;
        if (r.PATH == "SO") presoinc(s);
        else if (r.PATH == "RE") prereinc(s);
        r.PKEYWD = r.KEYWRD;
    }
    r.END_OF_FILE = false;
    platform::ignore(s.io.units.close(s.fil.INCUNT), "an input: nothing to lose at its close");
}

void srcsiz(State& s)
{
    const Text<8>& k = s.rs.KEYWRD;
    if (k == "STARTING") s.sz.NSRC = 0;
    else if (k == "LOCATION") ++s.sz.NSRC;
    else if (k == "INCLUDED") preinclud(s);
}

void recsiz(State& s)
{
    const Text<8>& k = s.rs.KEYWRD;
    Sizes& z = s.sz;
    if (k == "STARTING") z.NREC = z.NNET = z.IXM = z.IYM = 0;
    else if (k == "GRIDCART") precart(s);
    else if (k == "GRIDPOLR") prepolr(s);
    else if (k == "DISCCART" || k == "EVALCART" || k == "DISCPOLR") count_receptor(s);
    else if (k == "INCLUDED") preinclud(s);
}

void preset(State& s)
{
    common::Runstream& r = s.rs;
    Sizes& z = s.sz;
    r.END_OF_FILE = false;
    r.ILINE = 0;
    z.NDEM = 0;
    z.NSRC = 0;
    s.net.NEWID = true;
    for (Read rd; (rd = next_record(s, s.fil.INUNIT)) != Read::end;) {
        if (rd == Read::skip) continue;
        if (r.PATH == "CO" && r.KEYWRD == "DATAFILE") ++z.NDEM;
        else if (r.PATH == "SO") srcsiz(s);
        else if (r.PATH == "RE") recsiz(s);
        r.PKEYWD = r.KEYWRD;
        if (r.PATH == "OU" && r.KEYWRD == "FINISHED") break;
    }
    r.END_OF_FILE = true;
    platform::ignore(s.io.units.rewind(s.fil.INUNIT),
                     "fails only on a refused write (recorded) or a closed unit");
    r.ILINE = 0;
    s.net.PNETID.clear();
    z.NSRC = std::max(z.NSRC, 1);
    z.NREC = std::max(z.NREC, 1);
    z.NDEM = std::max(z.NDEM, 1);
    z.NARC = z.NREC;
    z.NNET = std::max(z.NNET, 1);
    z.IXM = std::max(z.IXM, 1);
    z.IYM = std::max(z.IYM, 1);
}

}  // namespace tervue
