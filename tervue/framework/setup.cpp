/*
 * Takes the runstream record by record through one chain: read, fold case, cut into fields, echo,
 * look up pathway and keyword, check order and field count, then hand to the pathway handler. The
 * steps share the current record through s.rs, so each relies on those before it. setord carries
 * the open and finished flags and the previous pathway between records. After the loop the
 * FINISHED counters show whether the pathways were completed.
 */
#include "tervue/framework/setup.hpp"

#include <algorithm>
#include <cstdio>

#include "common/errhdl.hpp"
#include "common/reader.hpp"
#include "tervue/framework/record.hpp"

namespace tervue {

namespace {

// The record as read from its keyword column (column 4 of a record that
// starts in column 1, later by the runstream's column offset) to its last
// non-blank column, at most 200 characters: the copies that head the
// output files.
Text<200> card_copy(const State& s)
{
    // LOCB counts columns from 1, so column 4 gives offset 3. The floor of 1 keeps a start of 0
    // from wrapping to a huge offset, at which substr would throw.
    const auto from = static_cast<std::size_t>(std::max(s.rs.LOCB[1], 1) - 1);
    const std::string_view rec = s.rs.RUNST1.view().substr(from, 200);
    return Text<200>(common::trimr(rec));
}

void copy_card(State& s)
{
    const common::Runstream& r = s.rs;
    if (r.KEYWRD == "DOMAINLL" || (r.KEYWRD == "DOMAINXY" && s.dom.GOTDOMFLG)) {
        s.opt.DOMCARD = card_copy(s);
    } else if (r.KEYWRD == "ANCHORXY") {
        s.opt.ANCHCRD = card_copy(s);
    } else if (r.KEYWRD == "TERRHGTS") {
        s.opt.HGTCARD = card_copy(s);
    }
}

}  // namespace

void setord(State& s)
{
    common::Runstream& r = s.rs;
    auto order_error = [&](std::string_view code) {
        common::errhdl(s, r.PPATH.view(), "SETORD", "E", code, r.PATH.view());
    };
    const bool open = r.ISTART && !r.IFINIS;
    if (r.KEYWRD == "STARTING") {
        if (!r.ISTART && r.IFINIS) {
            // Pathway numbers must rise by one, except that RE may start after any pathway and any
            // pathway may start after CO.
            if (r.IPNUM != r.IPPNUM + 1 && !(r.PATH == "RE") && !(r.PPATH == "CO")) {
                order_error("120");
            }
        } else {
            order_error("115");
        }
        // Set even after an error, so that the records that follow are judged against this
        // pathway.
        r.ISTART = true;
        r.IFINIS = false;
    } else {
        if (open) {
            if (!(r.PATH == r.PPATH)) order_error("120");
        } else {
            order_error("115");
        }
        if (r.KEYWRD == "FINISHED") {
            r.ISTART = false;
            r.IFINIS = true;
        }
    }
    // Also taken over after E120: one stray record inside a pathway is reported twice, at itself
    // and at the return.
    r.PPATH = r.PATH;
    r.IPPNUM = r.IPNUM;
}

void check_field_limit(State& s)
{
    const common::Runstream& r = s.rs;
    if (!r.MORE_FIELDS) return;
    if (r.PATH == "CO" && (r.KEYWRD == "TITLEONE" || r.KEYWRD == "TITLETWO")) return;
    const Record rec(s, "DEFINE");
    rec.error("109", rec.detail("(I8)", {MAXFLD}));
}

void setup(State& s, const PathwayHandlers& cards)
{
    common::Runstream& r = s.rs;
    s.ctl.EOF1 = false;
    r.ILINE = 0;
    s.dom.GOTDOMFLG = false;
    while (!s.ctl.EOF1) {
        if (!platform::ok(common::rdrec(s, s.fil.INUNIT))) break;
        common::lwrupr(s);
        common::define(s);
        common::getfld(s);
        common::echorec(s);
        if (r.BLINE) continue;
        if (common::noecho(s)) {
            r.ECHO = false;
            continue;
        }
        if (!common::lookup_path(s, PATHWAYS, static_cast<int>(PATHWAYS.size()), "SETUP")) continue;
        if (r.PATH == "**") continue;
        int status = 0;
        common::exkey(s, KEYWD, r.FIELD[1].view(), status);
        if (status == 1) {
            common::errhdl(s, r.PATH.view(), "SETUP", "E", "105", r.KEYWRD.view());
            r.PKEYWD = r.KEYWRD;
            continue;
        }
        setord(s);
        check_field_limit(s);
        card(s, cards);
        // Runs after the handler because copy_card tests GOTDOMFLG, which is cleared before the
        // loop.
        if (r.PATH == "CO") copy_card(s);
        r.PKEYWD = r.KEYWRD;
        if (r.PATH == "OU" && r.KEYWRD == "FINISHED") s.ctl.EOF1 = true;
    }
    const Counters& k = s.kw;
    const int last = NSTAT - 1;
    if (k.ICSTAT[last] != 1 || k.IRSTAT[last] != 1 || k.IOSTAT[last] != 1) {
        // One decimal digit per pathway: CO, RE and OU finished once without SO give 1011, which
        // alone is no error.
        s.ctl.IFSTAT = 1000 * k.ICSTAT[last] + 100 * k.ISSTAT[last] + 10 * k.IRSTAT[last] +
                       k.IOSTAT[last];
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", s.ctl.IFSTAT % 10000);
        r.DUMMY = buf;
        common::errhdl(s, r.PATH.view(), "SETUP", "E", "125", r.DUMMY.view());
    }
}

}  // namespace tervue
