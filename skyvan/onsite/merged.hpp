// Onsite hours in the merge and in the merged file, in the layout that the
// ONSITE READ records declare: osfill2 reads the next hour of the onsite
// QAOUT file into the read buffer (Onsite::buffer), osswap copies the
// buffer into a day slot, osdump writes a day slot into the merged file
// (staged in Onsite::staged) and osread reads one hour of the merged file
// back into the buffer.
#pragma once

#include <string_view>

#include "platform/format.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/onsite/buffer.hpp"

namespace skyvan {

// The next onsite hour of unit iunit; kount counts the hours read. istat
// 0 read, 1 a record unreadable, 2 too many read errors, 3 end of file
// before any hour, 4 end of file after at least one.
void osfill2(State& s, int ipath, int& kount, int iunit, int& istat);
// Whether v written under fmt, a layout of one field, stays within the
// field (is not written as asterisks).
bool fits(State& s, std::string_view fmt, const platform::Value& v);
// The buffer into day slot 1 to 24.
void osswap(State& s, int slot);
// Day slot 1 to 24 into the merged file; nothing when iflag is -1 on
// entry, iflag -1 after a write error.
void osdump(State& s, long long key, int slot, int& iflag);
// The onsite part of one merged-file hour into the buffer, its hour in
// ihour. istat 1 read error, 2 read, 3 end of file.
void osread(State& s, int ipath, long long key, int& ihour, int& istat);

}  // namespace skyvan
