// The OU pathway: its keywords, their counter slots and repeat rules, the
// receptor and source output files (opened here, so that a file that
// cannot be made is reported before any processing), the names of the
// debug files, and the checks of OU FINISHED.
#include <array>
#include <string>
#include <string_view>

#include "tervue/framework/dispatch.hpp"
#include "tervue/framework/outfile.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/input/handlers.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "OUCARD";
constexpr Repeat ONCE = Repeat::refused;

// An output file named by the record's one parameter, held on unit until
// the setup has ended cleanly; E500 with failed when it cannot be opened
// or is a file the run reads or writes.
void output_file(const Record& r, Text<200>& name, int unit, std::string_view failed)
{
    if (!param_count(r, 1, 1)) return;
    if (!file_name(r, 3, name)) return;
    State& s = r.s;
    platform::OpenSpec o;
    o.file = std::string(name.trimmed());
    o.status = platform::FileStatus::replace;
    o.action = platform::Action::write;
    if (!open_output(s, unit, o, common::trimr(failed), false)) r.error("500", failed);
}

void ourecf(State& s) { output_file(Record(s, "OURECF"), s.fil.RECFIL, s.fil.IRUNIT, "RECOUT  "); }
void ousrcf(State& s) { output_file(Record(s, "OUSRCF"), s.fil.SRCFIL, s.fil.ISUNIT, "SRCOUT  "); }

// The names of debug files, one a parameter: all of them, or (after W207)
// none; a name too long keeps its default.
template <std::size_t N>
void debug_names(const Record& r, const std::array<Text<200>*, N>& names)
{
    const int n = params(r);
    if (n < static_cast<int>(N)) {
        r.warning("207");
        return;
    }
    if (n > static_cast<int>(N)) {
        r.error("202");
        return;
    }
    for (std::size_t k = 0; k < N; ++k) file_name(r, static_cast<int>(k) + 3, *names[k]);
}

void ouhildb(State& s)
{
    debug_names<1>(Record(s, "OUHILD"), {&s.fil.CALCHC_FILE});
}
void ourecdb(State& s)
{
    Files& f = s.fil;
    debug_names<3>(Record(s, "OURECD"), {&f.RECDET_FILE, &f.RECNDEM_FILE, &f.RECELV_FILE});
}
void ousrcdb(State& s)
{
    Files& f = s.fil;
    debug_names<3>(Record(s, "OUSRCD"), {&f.SRCDET_FILE, &f.SRCNDEM_FILE, &f.SRCELV_FILE});
}

// SOURCLOC needs a source; a debug file its CO DEBUGOPT switch.
bool sources_defined(Record& r) { return r.require(r.s.src.NUMSRC > 0, "190", ""); }
bool hill_debug(Record& r) { return r.require(r.s.opt.HILLDBG, "150"); }
bool receptor_debug(Record& r) { return r.require(r.s.opt.RECDBG, "150"); }
bool source_debug(Record& r) { return r.require(r.s.opt.SRCDBG, "150"); }
constexpr Rule SOURCES_DEFINED{Stage::before_handler, sources_defined};
constexpr Rule HILL_DEBUG{Stage::before_handler, hill_debug};
constexpr Rule RECEPTOR_DEBUG{Stage::before_handler, receptor_debug};
constexpr Rule SOURCE_DEBUG{Stage::before_handler, source_debug};

void ou_finished(State& s)
{
    const Record r(s, MODNAM);
    if (!given(s, OuSlot::STARTING)) r.error("130", "STARTING");
    if (!given(s, OuSlot::RECEPTOR)) r.error("130", "RECEPTOR");
    const int n = s.src.NUMSRC;
    // The sources' elevations will not be taken.
    if (!given(s, OuSlot::SOURCLOC) && n > 0 && s.opt.EXTRACT) r.warning("191", r.detail("(I8)", {n}));
}

using enum OuSlot;
constexpr std::array<Keyword<OuSlot>, 7> OU_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, Repeat::any},
    {"RECEPTOR", RECEPTOR, ourecf, ONCE},
    {"SOURCLOC", SOURCLOC, ousrcf, ONCE, {SOURCES_DEFINED}},
    {"DEBUGHIL", DEBUGHIL, ouhildb, ONCE, {HILL_DEBUG}},
    {"DEBUGREC", DEBUGREC, ourecdb, ONCE, {RECEPTOR_DEBUG}},
    {"DEBUGSRC", DEBUGSRC, ousrcdb, ONCE, {SOURCE_DEBUG}},
    {"FINISHED", FINISHED, ou_finished, Repeat::any},
}};

}  // namespace

void oucard(State& s) { dispatch(s, MODNAM, OU_KEYWORDS); }

}  // namespace tervue
