// A whole run on hostile met files, in process: a fixed runstream (a small
// study of two stacks, one beside a building, and four receptors) names
// met.sfc and met.pfl in a private directory, and the main program reads
// them hour by hour through the hour loop to the summaries and the final
// box, or, for the event-only runstreams (8 to 11), through the event
// setup and the event loop, which reads the files a day at a time. The
// first byte of the input picks the runstream (its value modulo twelve):
//   0  concentrations only;
//   1  dry and wet deposition of particles and of a gas, which read every
//      surface value of a record;
//   2  the met and model traces (METEOR.DBG, MODEL.DBG), a STARTEND window,
//      a rotation of the wind directions, and dates out of sequence taken
//      as warnings (WARNCHKD);
//   3  the regulatory default (missing hours processed, terrain heights)
//      with monthly and annual averages and a DAYRANGE, so that the window
//      is taken from the data;
//   4  NO2 by OLM with an hourly ozone file and an hourly background file
//      (free format), their substitutes and an OLM group;
//   5  NO2 by OLM with two ozone and two background sectors, the first of
//      each with an hourly file under a format, the second with values;
//   6  an hourly emission file of the two stacks (rate, exit temperature
//      and velocity);
//   7  an hourly emission file of a volume source with hourly height and
//      dimensions, an area source and an open pit, with FASTAREA;
//   8  runstream 0 as an event-only run: the events of 1 and 2 July 2016
//      (1, 3 and 24 hours) at three receptors, reported in detail;
//   9  runstream 4 as an event-only run, with events of the OLM and
//      background groups;
//  10  runstream 5 as an event-only run;
//  11  runstream 6 as an event-only run, its events reported by source.
// (The number of runstreams divides 48, so that the bytes '0' to '9', ':'
// and ';' pick runstreams 0 to 11.) The rest is split at lines that are exactly
// "%%PROFILE", "%%BACKGRND", "%%OZONE" or "%%HOUREMIS", the first of each:
// the surface file before the first of them, then the profile, background,
// ozone or hourly emission file up to the next (a file without its line is
// empty). No text of the input reaches a file name (the runstream is
// fixed), so a '/' of the met files stays as it is: it ends a free-format
// read. Arrays are held to a size that cannot exhaust memory
// (whole_run.hpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "whole_run.hpp"

namespace {

constexpr std::string_view CO_HEAD =
    "CO STARTING\n"
    "   TITLEONE  Met files under test: two stacks, one beside a building\n";

constexpr std::string_view CO_RESTART =
    "   INITFILE  init.rst\n"
    "   SAVEFILE  save.rst  1\n";

constexpr std::string_view CO_TAIL =
    "   RUNORNOT  RUN\n"
    "CO FINISHED\n";

constexpr std::string_view SO_HEAD =
    "SO STARTING\n"
    "   LOCATION  STACK1  POINT  0.0  0.0  0.0\n"
    "   SRCPARAM  STACK1  100.0  35.0  420.0  12.0  2.5\n"
    "   BUILDHGT  STACK1  36*30.0\n"
    "   BUILDWID  STACK1  36*40.0\n"
    "   BUILDLEN  STACK1  36*50.0\n"
    "   XBADJ     STACK1  36*-25.0\n"
    "   YBADJ     STACK1  36*0.0\n"
    "   LOCATION  STACK2  POINT  300.0  200.0  0.0\n"
    "   SRCPARAM  STACK2  20.0  80.0  400.0  15.0  3.0\n";

constexpr std::string_view SO_TAIL =
    "   SRCGROUP  ALL\n"
    "SO FINISHED\n";

constexpr std::string_view RE_BLOCK =
    "RE STARTING\n"
    "   DISCCART  200.0  0.0\n"
    "   DISCCART  0.0  500.0\n"
    "   DISCCART  -800.0  -300.0\n"
    "   DISCCART  1500.0  1500.0\n"
    "RE FINISHED\n";

constexpr std::string_view ME_HEAD =
    "ME STARTING\n"
    "   SURFFILE  met.sfc\n"
    "   PROFFILE  met.pfl\n"
    "   SURFDATA  99999  2016\n"
    "   UAIRDATA  99999  2016\n"
    "   PROFBASE  0.0  METERS\n";

constexpr std::string_view ME_TAIL = "ME FINISHED\n";

constexpr std::string_view OU_BLOCK =
    "OU STARTING\n"
    "   RECTABLE  ALLAVE  FIRST  SECOND\n"
    "   MAXTABLE  ALLAVE  10\n"
    "OU FINISHED\n";

// What each runstream adds to the common study.
struct Variant {
    std::string_view co;  // MODELOPT, AVERTIME and the traces
    std::string_view so;  // the deposition inputs of the sources
    std::string_view me;  // the window and the rotation
    std::string_view pollutant = "   POLLUTID  OTHER\n";
    // An event-only run: its EV and OU pathways, in place of the RE and OU
    // pathways of the study.
    std::string_view events = "";
};

// The events of 1 and 2 July 2016 at three receptors: a calm and a
// missing hour fall within the 24-hour event of the seeds that have them.
constexpr std::string_view EVENTS =
    "EV STARTING\n"
    "   EVENTPER  E01H0112  1  ALL  16070112  1.25\n"
    "   EVENTPER  E03H0206  3  ALL  16070206  0.0\n"
    "   EVENTPER  E24H0124 24  ALL  16070124  12.5\n"
    "   EVENTLOC  E01H0112  XR= 200.0  YR= 0.0  0.0\n"
    "   EVENTLOC  E03H0206  RNG= 500.0  DIR= 90.0  0.0\n"
    "   EVENTLOC  E24H0124  XR= -800.0  YR= -300.0  0.0  0.0  1.5\n"
    "EV FINISHED\n"
    "OU STARTING\n"
    "   EVENTOUT  DETAIL\n"
    "OU FINISHED\n";

// Runstream 4 or 5 as an event-only run: the events of the groups that
// include background.
constexpr std::string_view NO2_EVENTS =
    "EV STARTING\n"
    "   EVENTPER  BG01H0115  1  BGONLY  16070115  40.0\n"
    "   EVENTPER  AL24H0124 24  ALL     16070124  20.0\n"
    "   EVENTLOC  BG01H0115  XR= 0.0  YR= 500.0  0.0\n"
    "   EVENTLOC  AL24H0124  XR= 1500.0  YR= 1500.0  0.0\n"
    "EV FINISHED\n"
    "OU STARTING\n"
    "   EVENTOUT  DETAIL\n"
    "   FILEFORM  EXP\n"
    "OU FINISHED\n";

constexpr std::string_view HOURLY_EVENTS =
    "EV STARTING\n"
    "   EVENTPER  E03H0109  3  ALL  16070109  5.0\n"
    "   EVENTPER  E24H0124 24  ALL  16070124  2.0\n"
    "   EVENTLOC  E03H0109  XR= 200.0  YR= 0.0  0.0\n"
    "   EVENTLOC  E24H0124  XR= 0.0  YR= 500.0  0.0\n"
    "EV FINISHED\n"
    "OU STARTING\n"
    "   EVENTOUT  SOCONT\n"
    "OU FINISHED\n";

constexpr std::array<Variant, 8> STUDIES = {{
    {"   MODELOPT  CONC FLAT\n"
     "   AVERTIME  1 3 24 PERIOD\n",
     "", ""},
    {"   MODELOPT  CONC DDEP WDEP FLAT\n"
     "   AVERTIME  1 3 24 PERIOD\n",
     "   PARTDIAM  STACK1  1.0  10.0\n"
     "   MASSFRAX  STACK1  0.4  0.6\n"
     "   PARTDENS  STACK1  1.0  2.5\n"
     "   GASDEPOS  STACK2  0.1  0.5  1.0E-6  2.0E-5\n",
     ""},
    {"   MODELOPT  CONC FLAT WARNCHKD\n"
     "   DEBUGOPT  METEOR  MODEL\n"
     "   AVERTIME  1 3 24 PERIOD\n",
     "",
     "   STARTEND  16 07 01 06  16 07 02 18\n"
     "   WDROTATE  5.0\n"},
    {"   MODELOPT  DFAULT CONC\n"
     "   AVERTIME  1 24 MONTH ANNUAL\n",
     "",
     "   DAYRANGE  7/1-7/2  1/1 12/31\n"},
    {"   MODELOPT  CONC FLAT OLM\n"
     "   AVERTIME  1 24 PERIOD\n"
     "   OZONEFIL  o3.txt  PPB\n"
     "   OZONEVAL  40.0  PPB\n"
     "   NO2STACK  0.1\n",
     "   BACKGRND  HOURLY  bg.txt\n"
     "   BACKGRND  ANNUAL  5.0\n"
     "   BACKUNIT  PPB\n"
     "   OLMGROUP  OLM1  STACK1  STACK2\n"
     "   SRCGROUP  BGONLY  STACK1  BACKGROUND\n",
     "", "   POLLUTID  NO2\n"},
    {"   MODELOPT  CONC FLAT OLM\n"
     "   AVERTIME  1 24 PERIOD\n"
     "   O3SECTOR  60  240\n"
     "   OZONEFIL  SECT1  o3.txt  UG/M3  (4I3,F6.1)\n"
     "   OZONEVAL  SECT2  40.0  PPB\n"
     "   NO2STACK  0.2\n"
     "   NO2EQUIL  0.85\n",
     "   BGSECTOR  60  240\n"
     "   BACKGRND  SECT1  HOURLY  bg.txt  (4I2,F8.2)\n"
     "   BACKGRND  SECT2  SEASON  5.0  6.0  7.0  8.0\n"
     "   BACKUNIT  UG/M3\n"
     "   SRCGROUP  BGONLY  STACK2  BACKGROUND\n",
     "", "   POLLUTID  NO2\n"},
    {"   MODELOPT  CONC FLAT\n"
     "   AVERTIME  1 3 24 PERIOD\n",
     "   HOUREMIS  hourly.dat  STACK1  STACK2\n",
     ""},
    {"   MODELOPT  CONC FLAT FASTAREA\n"
     "   AVERTIME  1 24 PERIOD\n",
     "   LOCATION  VOL1  VOLUME  -200.0  100.0  0.0\n"
     "   SRCPARAM  VOL1  5.0  10.0  7.0  3.0\n"
     "   LOCATION  AREA1  AREA  400.0  -100.0  0.0\n"
     "   SRCPARAM  AREA1  0.001  2.0  50.0  30.0  10.0  1.0\n"
     "   LOCATION  PIT1  OPENPIT  -100.0  -400.0  0.0\n"
     "   SRCPARAM  PIT1  0.002  3.0  100.0  50.0  150000.0  20.0\n"
     "   HOUREMIS  hourly.dat  VOL1  AREA1  PIT1\n",
     ""},
}};

constexpr Variant event_run(Variant v, std::string_view events)
{
    v.events = events;
    return v;
}

constexpr std::array<Variant, 12> VARIANTS = {
    STUDIES[0], STUDIES[1], STUDIES[2], STUDIES[3], STUDIES[4], STUDIES[5], STUDIES[6], STUDIES[7],
    event_run(STUDIES[0], EVENTS), event_run(STUDIES[4], NO2_EVENTS), event_run(STUDIES[5], NO2_EVENTS),
    event_run(STUDIES[6], HOURLY_EVENTS)};

std::string runstream(const Variant& v, bool restart)
{
    const bool event = !v.events.empty();
    std::string text;
    for (const std::string_view part : {CO_HEAD, v.co, v.pollutant, restart ? CO_RESTART : "", CO_TAIL, SO_HEAD,
                                        v.so, SO_TAIL, event ? std::string_view() : RE_BLOCK, ME_HEAD, v.me,
                                        ME_TAIL, event ? v.events : OU_BLOCK})
        text += part;
    return text;
}

// The files of the input, the surface file first, and the marker line
// that starts each of the others.
constexpr std::array<const char*, 6> FILES = {"met.sfc", "met.pfl",    "bg.txt",
                                              "o3.txt",  "hourly.dat", "init.rst"};
constexpr std::array<std::string_view, 6> MARKERS = {"",        "%%PROFILE",  "%%BACKGRND",
                                                     "%%OZONE", "%%HOUREMIS", "%%INITFILE"};
constexpr std::size_t RESTART = 5;

// The files of an input: the text of each, from the first line that is
// exactly its marker to the next such line (of a file not yet started),
// and which of them started.
struct Split {
    std::array<std::string_view, FILES.size()> text{};
    std::array<bool, FILES.size()> started{true};
};

Split split_met(std::string_view text)
{
    Split split;
    auto& out = split.text;
    auto& started = split.started;
    std::size_t file = 0, from = 0;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t eol = text.find('\n', at);
        const std::size_t end = eol == std::string_view::npos ? text.size() : eol;
        const std::size_t rest = eol == std::string_view::npos ? text.size() : eol + 1;
        for (std::size_t k = 1; k < MARKERS.size(); ++k) {
            if (started[k] || text.substr(at, end - at) != MARKERS[k]) continue;
            out[file] = text.substr(from, at - from);
            started[k] = true;
            file = k;
            from = rest;
            break;
        }
        if (eol == std::string_view::npos) break;
        at = eol + 1;
    }
    out[file] = text.substr(from);
    return split;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The screen lines of the runs are of no interest.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const Variant& v = VARIANTS[data[0] % VARIANTS.size()];
    const Split files = split_met(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    fuzz::whole_run([&] {
        fuzz::write_file("run.inp", runstream(v, files.started[RESTART]));
        for (std::size_t k = 0; k < FILES.size(); ++k) fuzz::write_file(FILES[k], files.text[k]);
    });
    return 0;
}
