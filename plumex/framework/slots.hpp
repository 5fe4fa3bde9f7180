// The keyword counters of the pathways by named slot, and the option
// labels, each numbered from 1 as the model numbers them.
//
// Every pathway counts its keywords in an array of 50 slots (ICSTAT, ISSTAT,
// IRSTAT, IMSTAT, IOSTAT, IESTAT); a keyword's slot is fixed, since other
// pathways and the summaries read it, and slot 50 counts FINISHED. Each
// pathway names its slots in an enum of its own; counter(s, CoSlot::MODELOPT)
// is the counter of CO MODELOPT.
#pragma once

#include <cstddef>

#include "common/slots.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

enum class CoSlot {
    STARTING = 1, TITLEONE = 2, TITLETWO = 3, MODELOPT = 4, AVERTIME = 5, POLLUTID = 6,
    HALFLIFE = 7, DCAYCOEF = 8, FLAGPOLE = 11, RUNORNOT = 12, EVENTFIL = 13, SAVEFILE = 14,
    INITFILE = 15, MULTYEAR = 16, ERRORFIL = 17, GDSEASON = 18, GASDEPDF = 19, GDLANUSE = 20,
    GASDEPVD = 21, DEBUGOPT = 22, URBANOPT = 23, OZONEVAL = 24, O3VALUES = 25, OZONEFIL = 26,
    OZONUNIT = 27, NO2STACK = 28, NO2EQUIL = 29, LOW_WIND = 30, O3SECTOR = 31, ARMRATIO = 32,
    FINISHED = 50,
};

enum class SoSlot {
    STARTING = 1, LOCATION = 2, SRCPARAM = 3, BUILDHGT = 4, BUILDWID = 5, EMISFACT = 7,
    EMISUNIT = 8, PARTDIAM = 9, MASSFRAX = 10, PARTDENS = 11, ELEVUNIT = 15, HOUREMIS = 16,
    CONCUNIT = 17, DEPOUNIT = 18, AREAVERT = 19, INCLUDED = 20, BUILDLEN = 21, XBADJ = 22,
    YBADJ = 23, SRCGROUP = 24, GASDEPOS = 26, METHOD_2 = 27, URBANSRC = 28, NO2RATIO = 29,
    OLMGROUP = 30, PSDGROUP = 34, BACKGRND = 40, BACKUNIT = 41, BGSECTOR = 42, BLPINPUT = 43,
    FINISHED = 50,
};

enum class ReSlot {
    STARTING = 1, GRIDCART = 2, GRIDPOLR = 3, DISCCART = 4, DISCPOLR = 5, EVALCART = 8,
    ELEVUNIT = 9, INCLUDED = 11, FINISHED = 50,
};

enum class MeSlot {
    STARTING = 1, SURFFILE = 2, PROFFILE = 3, SURFDATA = 4, UAIRDATA = 5, STARTEND = 6,
    DAYRANGE = 7, WDROTATE = 8, SITEDATA = 9, PROFBASE = 10, WINDCATS = 11, SCIMBYHR = 12,
    NUMYEARS = 13, FINISHED = 50,
};

// The OU slots of a normal run; an event-only run counts EVENTOUT in slot 2.
enum class OuSlot {
    STARTING = 1, RECTABLE = 2, EVENTOUT = 2, MAXTABLE = 3, DAYTABLE = 4, MAXIFILE = 5,
    POSTFILE = 6, PLOTFILE = 7, QRNXFILE = 8, SEASONHR = 9, RANKFILE = 10, EVALFILE = 11,
    SUMMFILE = 12, FILEFORM = 13, MAXDAILY = 14, MXDYBYYR = 15, MAXDCONT = 16, NOHEADER = 18,
    FINISHED = 50,
};

enum class EvSlot { STARTING = 1, EVENTPER = 2, EVENTLOC = 3, INCLUDED = 10, FINISHED = 50 };

// The counter array of each slot enum, and the counter of a keyword
// (common/slots.hpp).
constexpr auto slot_counters(CoSlot) { return &Keywords::ICSTAT; }
constexpr auto slot_counters(SoSlot) { return &Keywords::ISSTAT; }
constexpr auto slot_counters(ReSlot) { return &Keywords::IRSTAT; }
constexpr auto slot_counters(MeSlot) { return &Keywords::IMSTAT; }
constexpr auto slot_counters(OuSlot) { return &Keywords::IOSTAT; }
constexpr auto slot_counters(EvSlot) { return &Keywords::IESTAT; }
using common::counter;
using common::given;

// Option label e (1 to 30) of MODOPS.
inline Text<12>& modops(State& s, int e) { return s.hdr.MODOPS[static_cast<std::size_t>(e - 1)]; }
inline const Text<12>& modops(const State& s, int e)
{
    return s.hdr.MODOPS[static_cast<std::size_t>(e - 1)];
}

}  // namespace plumex
