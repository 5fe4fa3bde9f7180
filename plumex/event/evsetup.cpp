// The setup pass of an event-only run: the record loop, its pathway table
// and order check, the hand-over of each record, the option string and the
// completeness check.
#include <array>
#include <string>
#include <string_view>

#include "common/reader.hpp"
#include "plumex/event/event.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/framework/slots.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "EV_SETUP";

// The pathways of an event-only runstream, numbered from 1 in the order
// they must come in (IPNUM).
constexpr std::array<std::string_view, 6> EV_PATHWAYS = {"CO", "SO", "ME", "EV", "OU", "**"};

// One non-blank record. Returns false when it ends the pass (OU FINISHED).
bool record(State& s, const PathwayHandlers& handlers)
{
    Runstream& r = s.rs;
    if (!split_record(s)) return true;
    if (!common::lookup_path(s, EV_PATHWAYS, static_cast<int>(EV_PATHWAYS.size()), MODNAM)) return true;
    if (r.PATH == "**") return true;
    int status = 0;
    exkey(s, r.FIELD[1].view(), status);
    if (status != 0) {
        Record(s, MODNAM).error("105");
        r.PKEYWD = r.KEYWRD;
        return true;
    }
    ev_setord(s);
    const bool ou = r.PATH == "OU";
    if (ou) {
        ev_oucard(s);
    } else {
        card(s, handlers);
        if (r.PATH == "EV") ev_modops_string(s);
    }
    r.PKEYWD = r.KEYWRD;
    return !(ou && r.KEYWRD == "FINISHED");
}

}  // namespace

void ev_setord(State& s) { setord(s, "EV_SETORD"); }

void ev_modops_string(State& s)
{
    constexpr std::size_t LABELS = 24;
    std::string text;
    for (std::size_t e = 0; e < LABELS; ++e) {
        const Text<12>& label = s.hdr.MODOPS[e];
        if (label.blank()) continue;
        // The label before keeps its first nine characters.
        if (!text.empty()) text.resize(text.size() - 3);
        text += ' ';
        text += label.view();
    }
    s.hdr.MODOPS_STRING = text;  // cut at 250 characters
}

void ev_setup(State& s, const PathwayHandlers& handlers)
{
    Runstream& r = s.rs;
    r.END_OF_FILE = false;
    r.ILINE = 0;
    s.hr.IQLINE = 0;
    // The first slot of the events, also for an EV pathway without its
    // STARTING record.
    s.ev.IEVENT = 1;
    while (true) {
        if (!platform::ok(rdrec(s, s.fil.INUNIT))) {
            r.END_OF_FILE = true;
            break;
        }
        if (r.RUNST1.blank()) {
            putline(s, s.fil.IOUNIT, "");
            continue;
        }
        if (!record(s, handlers)) break;
    }
    end_check(s, MODNAM,
              std::array{counter(s, CoSlot::FINISHED), counter(s, SoSlot::FINISHED),
                         counter(s, MeSlot::FINISHED), counter(s, EvSlot::FINISHED),
                         counter(s, OuSlot::FINISHED)});
    if (s.ctl.STOP) return;
    max_distance(s);
}

}  // namespace plumex
