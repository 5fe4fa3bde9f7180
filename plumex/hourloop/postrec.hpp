// The records of a post file: one source group's values at every receptor,
// as the short-term post files get them at the end of each averaging
// period and the PERIOD/ANNUAL post files at the end of the run or year.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "plumex/framework/record.hpp"

namespace plumex {

// One group's block of a post file.
struct PostBlock {
    int unit = 0;
    bool text = false;  // PLOT: one PSTFRM line per receptor; UNFORM: one record
    std::string_view label;  // averaging label of the lines (A6): " 1-HR", "PERIOD"
    std::string_view group;  // GRPID, 8 characters
    int date = 0;    // KURDAT, the first integer of the unformatted record
    int count = 0;   // its second integer: the period's hours or the hour count
    int field = 0;   // the date field of the lines: KURDAT, or the count
    // The values of output type t (1..NUMTYP) at receptors 1..NUMREC.
    std::function<std::span<const double>(int t)> values;
    std::string_view tag = "PSTFL";  // of the E520 hint: a plot file's is "PLTFL"
};

// Writes the block on its unit and flushes the unit, so that a failure
// shows now. When a write or the flush fails, or written is false (a line
// written before the block, a header line, failed), records E520 with the
// hint of the block's tag and the unit in three digits (through r.fatal, setting
// RUNERR, when runerr) and returns false.
bool post_block(const Record& r, const PostBlock& b, bool runerr, bool written = true);

}  // namespace plumex
