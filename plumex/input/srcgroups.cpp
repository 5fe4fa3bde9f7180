// SO SRCGROUP, PSDGROUP and OLMGROUP: the sources of each source group, PSD
// group and OLM group. A group is created by the first record of its id;
// a later record of the same id adds its sources to that group, wherever
// the record stands.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/parse.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srcrange.hpp"

namespace plumex {

namespace {

// One kind of group: its ids, how many are defined, the index of the one
// created last and the capacity the pre-scan counted; whether its id may
// stand alone as ALL, and the message of an id longer than 8 characters.
struct GroupIds {
    Array<Text<8>>& ids;
    int& defined;
    int& last;
    int capacity;
    std::string_view capacity_name;  // "NGRP", "NPSD", "NOLM"
    bool alone_all;
    Code too_long;
};

// The group that the record names in field 3, after the rules of every
// group record (parameters from field 3 on, the id alone only as ALL where
// alone_all, at most 8 characters): the index of the group of that id, or
// of a new group (created is then true). 0 when the record goes no
// further: after its message, after E290 when no group is left, and
// without a message when the ids were not allocated (the PSD and OLM
// arrays exist only under their options as the pre-scan found them, PSD
// groups with an NO2 option too, whose absence is a fatal error of the CO
// pathway).
int group_of(Record& r, const GroupIds& g, bool& created)
{
    if (!r.fields(g.alone_all ? 3 : 4)) return 0;
    if (g.alone_all && !r.require(r.count() > 3 || r.is(3, "ALL"), "201")) return 0;
    if (!r.require(r.length(3) <= 8, g.too_long, r.field(3))) return 0;
    if (!g.ids.allocated()) return 0;
    const std::string_view id = common::trimr(r.field(3).view());
    int pos = 0;
    bool found = false;
    common::sindex(g.ids, g.defined, id, pos, found);
    created = !found;
    if (found) return pos;
    if (++g.last > g.capacity) {
        const std::string fmt = "('" + std::string(g.capacity_name) + "=',I7)";
        r.error("290", r.detail(fmt, {g.capacity}));
        return 0;
    }
    ++g.defined;
    g.ids(g.last) = id;
    return g.last;
}

bool is_background_word(const Record& r, int i) { return r.is(i, "BACKGROUND") || r.is(i, "BACKGRND"); }

// A new SRCGROUP group ALL: every source defined so far, and the
// background choice of field 4.
void all_sources(Record& r, int k)
{
    State& s = r.s;
    Groups& g = s.grp;
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) g.IGROUP(isrc, k) = 1;
    const bool given = r.count() > 3;
    if (s.bg.L_BACKGRND) {
        if (!given || r.is(4, "NOBACKGROUND") || r.is(4, "NOBACKGRND")) {
            g.GRP_BACK(k) = false;
            r.warning("298", "NOBACKGROUND");
        } else if (is_background_word(r, 4)) {
            g.GRP_BACK(k) = true;
            r.warning("298", "BACKGROUND");
        }
        return;
    }
    g.GRP_BACK(k) = false;
    if (!given) return;
    if (is_background_word(r, 4)) r.error("323", g.GRPID(k));
    else r.error("203");
}

// The sources that field i selects, each handed to each(isrc); unknown is
// the message of a single id that names no source.
template <class Each>
void add_sources(Record& r, int i, std::string_view range_detail, Code unknown, Each&& each)
{
    if (select_sources(r, i, Selection::id_or_range, range_detail, each) == Selected::not_found) {
        r.error(unknown, r.field(i));
    }
}

bool has_range(const Record& r, int i) { return r.field(i).view().find('-') != std::string_view::npos; }

}  // namespace

void sogrp(State& s)
{
    Record r(s, "SOGRP");
    Groups& g = s.grp;
    bool created = false;
    const int k = group_of(r, {g.GRPID, g.NUMGRP, g.IGRP, s.sz.NGRP, "NGRP", true, "245"}, created);
    if (k == 0) return;
    if (created && r.is(3, "ALL")) {
        all_sources(r, k);
        return;
    }
    for (int i = 4; i <= r.count(); ++i) {
        if (is_background_word(r, i)) {
            if (s.bg.L_BACKGRND) g.GRP_BACK(k) = true;
            else r.error("323", g.GRPID(k));
            continue;
        }
        // A source named by itself twice is worth a warning; a range is not.
        const bool single = !has_range(r, i);
        add_sources(r, i, "SRCRANGE", "224", [&](int isrc) {
            if (single && g.IGROUP(isrc, k) == 1) {
                r.warning("314", r.detail("('G',I4.4,1X,'S',I5.5)", {std::min(k, 9999), std::min(isrc, 99999)}));
            }
            g.IGROUP(isrc, k) = 1;
        });
    }
}

void psdgrp(State& s)
{
    Record r(s, "PSDGRP");
    Groups& g = s.grp;
    bool created = false;
    const int k = group_of(r, {g.PSDID, g.NUMPSD, g.IPSD, s.sz.NPSD, "NPSD", false, "253"}, created);
    if (k == 0) return;
    const Text<8>& id = g.PSDID(k);
    Text<2> kind;
    if (id == "INCRCONS") kind = "IC";
    else if (id == "NONRBASE") kind = "NB";
    else if (id == "RETRBASE") kind = "RB";
    else {
        r.error("287");
        return;
    }
    for (int i = 4; i <= r.count(); ++i) {
        add_sources(r, i, "PSDRANGE", "226", [&](int isrc) {
            g.IGRP_PSD(isrc, k) = 1;
            g.PSDSRCTYP(isrc) = kind;
        });
    }
}

void olmgrp(State& s)
{
    Record r(s, "OLMGRP");
    Groups& g = s.grp;
    bool created = false;
    const int k = group_of(r, {g.OLMID, g.NUMOLM, g.IOLM, s.sz.NOLM, "NOLM", true, "232"}, created);
    if (k == 0) return;
    auto add = [&](int isrc) {
        g.IGRP_OLM(isrc, k) = 1;
        g.L_OLMGRP(isrc) = true;
    };
    if (created && r.is(3, "ALL")) {
        // All sources, so only once every source is defined.
        if (!r.require(s.src.NUMSRC >= s.sz.NSRC, "140", "OLMGROUP ALL")) return;
        for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) add(isrc);
        return;
    }
    for (int i = 4; i <= r.count(); ++i) add_sources(r, i, "SRCRANGE", "225", add);
}

}  // namespace plumex
