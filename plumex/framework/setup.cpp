// The setup pass of a normal run: the record loop, the pathway-order check,
// dispatch to the pathway handlers, the copy of the records that an
// event-only run needs to the temporary event file, the option string and
// the end check with the missing-pathways stop.
#include "plumex/framework/setup.hpp"

#include <array>
#include <span>
#include <string_view>

#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/framework/pathways.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "SETUP";

// Keywords whose records an event-only run does not take over.
constexpr std::array<std::string_view, 4> CO_NOT_COPIED = {"EVENTFIL", "SAVEFILE", "INITFILE",
                                                           "MULTYEAR"};
constexpr std::array<std::string_view, 2> ME_NOT_COPIED = {"STARTEND", "DAYRANGE"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, const Text<8>& key)
{
    for (std::string_view k : list) {
        if (key == k) return true;
    }
    return false;
}

// The record as read, without trailing blanks, on the temporary event file.
void copy_event(State& s)
{
    putline(s, s.fil.ITEVUT, s.rs.RUNST1.trimmed());
}

// Hands the record to its pathway's handler, with the copy of the records
// that an event-only run needs; the option string follows every ME record.
void to_handler(State& s, const PathwayHandlers& handlers)
{
    const Pathway p = pathway(s);
    const Text<8>& key = s.rs.KEYWRD;
    if (p == Pathway::SO) copy_event(s);
    card(s, handlers);
    if (p == Pathway::CO && !listed(CO_NOT_COPIED, key)) copy_event(s);
    if (p == Pathway::ME) {
        if (!listed(ME_NOT_COPIED, key)) copy_event(s);
        modops_string(s);
    }
}

// One non-blank record. Returns false when it ends the pass (OU FINISHED).
bool record(State& s, const PathwayHandlers& handlers, bool& copy_comments_off)
{
    Runstream& r = s.rs;
    if (!split_record(s)) return true;
    if (!lookup_path(s, NORMAL_PATHWAYS, MODNAM)) return true;
    if (r.PATH == "RE" || r.PATH == "OU") copy_comments_off = true;
    else if (r.PATH == "ME") copy_comments_off = false;
    if (r.PATH == "**") {
        if (!copy_comments_off) copy_event(s);
        return true;
    }
    int status = 0;
    exkey(s, r.FIELD[1].view(), status);
    if (status != 0) {
        if (r.FIELD[1] == "BLPGROUP") {
            // Accepted for the buoyant-line groups, but without effect.
            Record(s, MODNAM).warning("385", "combined");
            r.KEYWRD = r.PKEYWD;
        } else {
            Record(s, MODNAM).error("105");
            r.PKEYWD = r.KEYWRD;
        }
        return true;
    }
    setord(s);
    to_handler(s, handlers);
    r.PKEYWD = r.KEYWRD;
    return !(r.PATH == "OU" && r.KEYWRD == "FINISHED");
}

}  // namespace

bool split_record(State& s)
{
    lwrupr(s);
    define(s);
    getfld(s);
    echorec(s);
    if (!noecho(s)) return true;
    s.rs.ECHO = false;
    return false;
}

void end_check(State& s, std::string_view modnam, std::span<const int> finished)
{
    s.rs.ILINE = 0;
    bool complete = true;
    int status = 0;
    for (int c : finished) {
        complete = complete && c == 1;
        status = status * 10 + c;
    }
    if (complete) return;
    Record r(s, modnam);
    r.error("125", r.detail("(I5.5)", {status}));
    if (status == 0) {
        for (int unit : {s.fil.IOUNIT, platform::screen_unit}) {
            putline(s, unit, "");
            putfree(s, unit, "All PLUMEX input pathways missing! Processing aborted!!!");
        }
        s.ctl.STOP = true;
    }
}

void max_distance(State& s) { s.calc.MAXDIST = (s.opt.FASTALL || s.opt.FASTAREA) ? 80000.0 : 1.0E20; }

void setord(State& s, std::string_view modnam)
{
    Runstream& r = s.rs;
    std::string_view code;
    if (r.KEYWRD == "STARTING") {
        if (r.ISTART || !r.IFINIS) code = "115";
        else if (r.IPNUM != r.IPPNUM + 1) code = "120";
        r.ISTART = true;
        r.IFINIS = false;
    } else if (r.KEYWRD == "FINISHED") {
        if (r.IFINIS || !r.ISTART) code = "115";
        else if (!(r.PATH == r.PPATH)) code = "120";
        r.ISTART = false;
        r.IFINIS = true;
    } else {
        if (!r.ISTART || r.IFINIS) code = "115";
        else if (!(r.PATH == r.PPATH)) code = "120";
    }
    if (!code.empty()) errhdl(s, r.PPATH.view(), modnam, "E", code, r.PATH.view());
    r.IPPNUM = r.IPNUM;
    r.PPATH = r.PATH;
}

void modops_string(State& s)
{
    std::string text;
    for (const Text<12>& label : s.hdr.MODOPS) {
        if (label.blank()) continue;
        text += "  ";
        text += label.trimmed();
    }
    s.hdr.MODOPS_STRING = text;  // cut at 250 characters
}

void setup(State& s, const PathwayHandlers& handlers)
{
    Runstream& r = s.rs;
    r.PATH.clear();
    r.PPATH.clear();
    r.END_OF_FILE = false;
    r.ILINE = 0;
    s.hr.IQLINE = 0;
    s.hr.IOLINE = 0;
    s.hr.IBLINE = 0;
    s.met.IHR_NDX = 0;
    s.met.IYR_NDX = 0;
    bool copy_comments_off = false;
    while (true) {
        const platform::Status st = rdrec(s, s.fil.INUNIT);
        if (!platform::ok(st)) {
            r.END_OF_FILE = true;
            break;
        }
        if (r.RUNST1.blank()) {
            putline(s, s.fil.IOUNIT, "");
            if (!(r.PATH == "RE" || r.PATH == "OU")) putline(s, s.fil.ITEVUT, "");
            continue;
        }
        if (!record(s, handlers, copy_comments_off)) break;
    }
    end_of_setup_pass(s);
}

void end_of_setup_pass(State& s)
{
    end_check(s, MODNAM,
              std::array{counter(s, CoSlot::FINISHED), counter(s, SoSlot::FINISHED),
                         counter(s, ReSlot::FINISHED), counter(s, MeSlot::FINISHED),
                         counter(s, OuSlot::FINISHED)});
    if (s.ctl.STOP) return;
    max_distance(s);
}

}  // namespace plumex
