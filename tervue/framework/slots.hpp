// The keyword counters of tervue's pathways by named slot, numbered from 1
// as the program numbers them. Every pathway counts its keywords in an
// array of 20 slots (ICSTAT, ISSTAT, IRSTAT, IOSTAT); a keyword's slot is
// fixed, since other pathways, the main program and the setup pass read
// it, and slot 20 counts FINISHED. counter(s, CoSlot::TITLEONE) is the
// counter of CO TITLEONE.
#pragma once

#include "common/slots.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

// DOMAINXY and DOMAINLL share one slot.
enum class CoSlot {
    STARTING = 1, TITLEONE = 2, TITLETWO = 3, DATATYPE = 4, DATAFILE = 5, DOMAIN = 6,
    ANCHORXY = 7, TERRHGTS = 9, FLAGPOLE = 11, RUNORNOT = 12, DEBUGOPT = 13, NADGRIDS = 14,
    FINISHED = 20,
};

enum class SoSlot { STARTING = 1, LOCATION = 2, ELEVUNIT = 15, INCLUDED = 18, FINISHED = 20 };

enum class ReSlot {
    STARTING = 1, GRIDCART = 2, GRIDPOLR = 3, DISCCART = 4, DISCPOLR = 5, EVALCART = 8,
    ELEVUNIT = 9, INCLUDED = 12, FINISHED = 20,
};

enum class OuSlot {
    STARTING = 1, RECEPTOR = 2, SOURCLOC = 3, DEBUGHIL = 4, DEBUGREC = 5, DEBUGSRC = 6,
    FINISHED = 20,
};

// The counter array of each slot enum, and the counter of a keyword
// (common/slots.hpp).
constexpr auto slot_counters(CoSlot) { return &Counters::ICSTAT; }
constexpr auto slot_counters(SoSlot) { return &Counters::ISSTAT; }
constexpr auto slot_counters(ReSlot) { return &Counters::IRSTAT; }
constexpr auto slot_counters(OuSlot) { return &Counters::IOSTAT; }
using common::counter;
using common::given;

}  // namespace tervue
