// The receptor output file: the RE pathway of the runstream replayed (the
// records of its INCLUDED files in place), in step with the receptor
// arrays. Discrete receptor records are composed from the arrays; network
// records are copied but for their ELEV rows, which are composed, with the
// HILL rows, at the network's END. Every record starts in column 1, as a
// runstream without a column offset reads it, whatever offset the
// runstream had.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/nint.hpp"
#include "common/reader.hpp"
#include "tervue/framework/outfile.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/framework/setup.hpp"
#include "tervue/input/renet.hpp"
#include "tervue/output/output.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "WRITER";

struct Replay {
    State& s;
    OutFile out;
};

// The cursor and its companions at receptor k.
void cursor_at(Networks& n, int k) { n.IRXR = n.IRYR = n.IRZE = n.IRZF = n.IRHZ = k; }

// The next receptor, or 0 when the arrays hold no further one.
int next_receptor(const State& s) { return s.net.IRXR < s.sz.NREC ? s.net.IRXR + 1 : 0; }

// The current record as read from the runstream's column offset on,
// without trailing blanks.
void copy_record(Replay& p)
{
    const common::Runstream& r = p.s.rs;
    const std::size_t from = static_cast<std::size_t>(std::max(r.LOCB[0], 1) - 1);
    p.out.line(common::trimr(r.RUNST1.view().substr(from)));
}

void writev(Replay& p)
{
    State& s = p.s;
    const int k = next_receptor(s);
    if (k == 0) return;
    const Receptors& c = s.rec;
    const int arc = c.NDXARC(k);
    const Text<8> arcid = arc >= 1 && arc <= s.sz.NARC ? c.ARCID(arc) : Text<8>();
    p.out.write("(3X,'EVALCART ',1X,F12.2,1X,F12.2,1X,F10.2,1X,F10.2,1X,F10.2,1X,A8,1X,A8)",
                {c.AXR(k), c.AYR(k), c.AZELEV(k), c.AZHILL(k), c.AZFLAG(k), arcid.str(), c.RECNAM(k).str()});
    cursor_at(s.net, k);
}

void writdc(Replay& p)
{
    State& s = p.s;
    const int k = next_receptor(s);
    if (k == 0) return;
    const Receptors& c = s.rec;
    if (s.opt.FLGPOL) {
        p.out.write("(3X,'DISCCART ',1X,F12.2,1X,F12.2,1X,F10.2,1X,F10.2,1X,F10.2)",
                    {c.AXR(k), c.AYR(k), c.AZELEV(k), c.AZHILL(k), c.AZFLAG(k)});
    } else {
        p.out.write("(3X,'DISCCART ',1X,F12.2,1X,F12.2,1X,F10.2,1X,F10.2)",
                    {c.AXR(k), c.AYR(k), c.AZELEV(k), c.AZHILL(k)});
    }
    cursor_at(s.net, k);
}

// DISCPOLR: the source id, distance and direction of the record as typed
// (the direction not brought into range).
void writdp(Replay& p)
{
    State& s = p.s;
    Record r(s, "WRITDP");
    if (r.length(3) > 12) {
        r.error("206", r.field(3).view().substr(0, 12));
        s.net.RECERR = true;
        return;
    }
    const int k = next_receptor(s);
    if (k == 0) return;
    const Text<12> srcid(r.field(3).view());
    double dist = 0.0, dir = 0.0;
    int repeat = 0;
    r.repeated(4, dist, repeat);
    r.repeated(5, dir, repeat);
    const Receptors& c = s.rec;
    if (s.opt.FLGPOL) {
        p.out.write("(3X,'DISCPOLR ',A12,2X,F12.2,1X,F12.2,1X,F10.2,1X,F10.2,1X,F10.2)",
                    {srcid.str(), dist, dir, c.AZELEV(k), c.AZHILL(k), c.AZFLAG(k)});
    } else {
        p.out.write("(3X,'DISCPOLR ',A12,2X,F12.2,1X,F12.2,1X,F10.2,1X,F10.2)",
                    {srcid.str(), dist, dir, c.AZELEV(k), c.AZHILL(k)});
    }
    cursor_at(s.net, k);
}

// The ELEV rows, then the HILL rows, of the network that ends now (IRXT
// points on each of IRYT rows after the cursor), up to six values a line;
// the cursor then passes the network.
void writrz(Replay& p)
{
    static constexpr std::array<std::string_view, 7> ROW_FORMATS = {
        "", "(3X,A8,1X,A8,1X,A5,I4,1(1X,F8.1))", "(3X,A8,1X,A8,1X,A5,I4,2(1X,F8.1))",
        "(3X,A8,1X,A8,1X,A5,I4,3(1X,F8.1))", "(3X,A8,1X,A8,1X,A5,I4,4(1X,F8.1))",
        "(3X,A8,1X,A8,1X,A5,I4,5(1X,F8.1))", "(3X,A8,1X,A8,1X,A5,I4,6(1X,F8.1))"};
    State& s = p.s;
    Networks& n = s.net;
    const int ni = std::max(n.IRXT, 0), nj = std::max(n.IRYT, 0);
    n.IRLAS = ni * nj;
    // Never past the arrays: only the receptors they hold are written.
    const int last = std::min(n.IRXR + n.IRLAS, s.sz.NREC);
    const std::string keyword = s.rs.KEYWRD.str(), netid = n.NETIDT.str();
    for (const auto& [label, values] : {std::pair{"ELEV ", &s.rec.AZELEV}, std::pair{"HILL ", &s.rec.AZHILL}}) {
        for (int j = 1; j <= nj; ++j) {
            for (int i = 1; i <= ni; i += 6) {
                const int first = n.IRXR + (j - 1) * ni + i;
                const int count = std::min({6, ni - i + 1, last - first + 1});
                if (count <= 0) break;
                std::vector<platform::Value> items = {keyword, netid, label, j};
                for (int v = 0; v < count; ++v) items.emplace_back((*values)(first + v));
                p.out.write(ROW_FORMATS[static_cast<std::size_t>(count)], items);
            }
        }
    }
    cursor_at(n, std::min(n.IRXR + n.IRLAS, s.sz.NREC));
}

// A GRIDCART (cart) or GRIDPOLR record: the networks followed as the RE
// handlers follow them, so that the END of each is known with its points.
void network(Replay& p, bool cart)
{
    State& s = p.s;
    Networks& n = s.net;
    Record r(s, cart ? "WRITGC" : "WRITGP");
    if (cart && r.count() < 3) {
        r.error("200");
        return;
    }
    static constexpr std::array<std::string_view, 6> CART_CONTINUED = {"XYINC", "XPNTS", "YPNTS",
                                                                       "ELEV",  "FLAG",  "END"};
    static constexpr std::array<std::string_view, 7> POLAR_CONTINUED = {"ORIG", "DIST", "DDIR", "ELEV",
                                                                        "FLAG", "GDIR", "END"};
    n.NETIDT = r.field(3).view().substr(0, 8);
    bool continued = n.NETIDT.blank();
    for (std::string_view w : cart ? std::span<const std::string_view>(CART_CONTINUED)
                                   : std::span<const std::string_view>(POLAR_CONTINUED)) {
        if (n.NETIDT == w) continued = true;
    }
    int at = 4;
    if (!n.NEWID && continued) {
        n.NETIDT = n.PNETID;
        at = 3;
    } else if (n.NEWID || !(n.NETIDT == n.PNETID)) {
        if (!n.NEWID || n.NETIDT.blank()) {
            r.error("170", n.PNETID);
            n.RECERR = true;
            return;
        }
        n.NEWID = false;
        ++n.INNET;
        if (n.INNET > s.sz.NNET) {
            r.error("224", r.detail("(I8)", {s.sz.NNET}));
            n.RECERR = true;
            return;
        }
    }
    n.KTYPE = at <= r.count() ? r.field(at).view().substr(0, 5) : std::string_view{};
    n.PNETID = n.NETIDT;
    const int from = values_from(r);
    const int given = r.count() - from + 1;
    auto nearest = [&](int i, int& to) {
        double v = 0.0;
        int repeat = 0;
        if (r.repeated(i, v, repeat)) to = common::nint(v);
        else n.RECERR = true;
    };
    const Text<5>& k = n.KTYPE;
    if (k == "STA") {
        n.ISTA = true;
        n.IEND = n.NEWID = n.RECERR = false;
        n.IRXT = n.IRYT = 0;
    } else if (k == "ELEV") {
        return;  // composed at END
    } else if (k == "FLAG") {
    } else if (k == "END") {
        writrz(p);
        n.IEND = n.NEWID = true;
        n.ISTA = false;
    } else if (cart && k == "XYINC") {
        nearest(from + 1, n.IRXT);
        nearest(from + 4, n.IRYT);
    } else if ((cart && k == "XPNTS") || (!cart && k == "DIST")) {
        n.IRXT += given;
    } else if ((cart && k == "YPNTS") || (!cart && k == "DDIR")) {
        n.IRYT += given;
    } else if (!cart && k == "GDIR") {
        nearest(from, n.IRYT);
    } else if (!cart && k == "ORIG") {
    } else {
        r.error("170", n.NETIDT);
        n.RECERR = true;
        return;
    }
    copy_record(p);
}

// The receptor records of one RE record (the runstream's or an included
// file's); false when the replay is to stop.
void receptor_record(Replay& p)
{
    const Text<8>& k = p.s.rs.KEYWRD;
    if (k == "GRIDCART") network(p, true);
    else if (k == "GRIDPOLR") network(p, false);
    else if (k == "DISCCART") writdc(p);
    else if (k == "DISCPOLR") writdp(p);
    else if (k == "EVALCART") writev(p);
}

bool is_receptor_keyword(const Text<8>& k)
{
    return k == "GRIDCART" || k == "GRIDPOLR" || k == "DISCCART" || k == "DISCPOLR" || k == "EVALCART";
}

// The records of the file named on the current RE INCLUDED record, in
// its place; included files do not nest.
void write_includ(Replay& p)
{
    State& s = p.s;
    common::Runstream& rs = s.rs;
    Record r(s, "WRTINC");
    if (r.count() > 4) {
        r.error("202");
        return;
    }
    if (r.count() != 3) {
        r.error("200");
        return;
    }
    Text<200> name;
    if (!file_name(r, 3, name)) return;
    platform::OpenSpec o;
    o.file = std::string(name.trimmed());
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.regular_only = true;
    if (!platform::ok(s.io.units.open(s.fil.INCUNT, o))) {
        r.error("500", "INCFILE");
        return;
    }
    rs.END_OF_FILE = false;
    rs.ILINE = 0;
    while (!p.out.failed() && platform::ok(common::rdrec(s, s.fil.INCUNT))) {
        common::split_included(s);
        if (rs.BLINE || common::noecho(s)) continue;
        if (!common::lookup_path(s, PATHWAYS, static_cast<int>(PATHWAYS.size()), "")) continue;
        if (rs.PATH == "**") continue;
        int status = 0;
        common::exkey(s, KEYWD, rs.FIELD[1].view(), status);
        if (status == 0) {
            if (is_receptor_keyword(rs.KEYWRD)) receptor_record(p);
            else if (rs.KEYWRD == "FINISHED") s.rec.NUMREC = s.net.IRXR;
            else if (!(rs.KEYWRD == "ELEVUNIT")) Record(s, "WRTINC").error("110", rs.KEYWRD);
        }
        rs.PKEYWD = rs.KEYWRD;
    }
    rs.END_OF_FILE = false;
    platform::ignore(s.io.units.close(s.fil.INCUNT), "an input: nothing to lose at its close");
}

// One RE record of the runstream.
void recout(Replay& p)
{
    State& s = p.s;
    common::Runstream& rs = s.rs;
    const Text<8>& k = rs.KEYWRD;
    if (s.msg.RUNERR && !(k == "STARTING")) return;
    if (k == "STARTING") {
        const HeaderCounts c{s.rec.NUMREC,  7,          "receptors",  "  Receptor(s) ",
                             43,            s.gap.NRGAP2, s.gap.NRGAP_IN, s.gap.NRSUBS,
                             s.gap.NRMISS,  s.gap.NRFILLED,
                             "assigned missing elevations and hill heights (-9999.0)!", false};
        header_block(s, p.out, c);
        if (s.msg.RUNERR) return;
        p.out.line("RE ELEVUNIT METERS");
        s.net.INNET = 0;
        s.rec.NUMREC = 0;
        s.net.NEWID = true;
        cursor_at(s.net, 0);
    } else if (is_receptor_keyword(k)) {
        receptor_record(p);
    } else if (k == "INCLUDED") {
        s.ctl.ILSAVE = rs.ILINE;
        write_includ(p);
        rs.ILINE = s.ctl.ILSAVE;
    } else if (k == "FINISHED") {
        s.rec.NUMREC = s.net.IRXR;
    } else if (!(k == "ELEVUNIT")) {
        Record(s, "RECOUT").error("110", k);
    }
}

}  // namespace

void writer(State& s)
{
    if (!s.io.units.is_open(s.fil.IRUNIT)) return;  // no OU RECEPTOR file
    Replay p{s, OutFile(s, s.fil.IRUNIT, "RECEPTOR", MODNAM)};
    common::Runstream& rs = s.rs;
    s.ctl.EOF1 = false;
    rs.ILINE = 0;
    platform::ignore(s.io.units.rewind(s.fil.INUNIT),
                     "fails only on a refused write (recorded) or a closed unit");
    while (!p.out.failed() && platform::ok(common::rdrec(s, s.fil.INUNIT))) {
        common::lwrupr(s);
        common::define(s);
        common::getfld(s);
        if (rs.BLINE || common::noecho(s)) continue;
        if (!common::lookup_path(s, PATHWAYS, static_cast<int>(PATHWAYS.size()), "")) continue;
        if (rs.PATH == "**") continue;
        int status = 0;
        common::exkey(s, KEYWD, rs.FIELD[1].view(), status);
        if (status == 1) {
            rs.PKEYWD = rs.KEYWRD;
            continue;
        }
        rs.PPATH = rs.PATH;
        rs.IPPNUM = rs.IPNUM;
        if (rs.PATH == "RE") recout(p);
        rs.PKEYWD = rs.KEYWRD;
        if (rs.PATH == "RE" && rs.KEYWRD == "FINISHED") break;
    }
    s.ctl.EOF1 = true;
    p.out.finish();
}

}  // namespace tervue
