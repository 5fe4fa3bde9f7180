// Onsite hours in the merge and in the merged file, in the layout that the
// ONSITE READ records declare: osfill2 reads the next hour of the onsite
// QAOUT file into the hour buffer, osswap copies the buffer into a day
// slot, osdump writes a day slot into the merged file and osread reads
// one hour of the merged file back into the buffer.
//
// The hour buffer lies in the scratch arrays: the date and time items
// (variables 52-56) in IWORK1(1401-1405), the scalars and surface-type
// values in WORK1(1400 + variable), the tower values in WORK2(level,
// variable - 14). osdump gathers the hour it writes in a second region,
// IWORK1(1301-1305), WORK1(1300 + variable) and WORK2(level, variable + 1),
// so that writing a day leaves an hour read ahead as it is.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The buffer's region: the base of IWORK1 and WORK1 and the first column
// of WORK2 less one.
struct HourRegion {
    int base;
    int tower;
};
inline constexpr HourRegion READ_REGION = {1400, 0};
inline constexpr HourRegion WRITE_REGION = {1300, 15};

// Value of variable v (level lev for a tower variable) in a region.
float& hour_value(State& s, HourRegion r, int v, int lev);
int& hour_date(State& s, HourRegion r, int v);

// The next onsite hour of unit iunit; kount counts the hours read. istat
// 0 read, 1 a record unreadable, 2 too many read errors, 3 end of file
// before any hour, 4 end of file after at least one.
void osfill2(State& s, int ipath, int& kount, int iunit, int& istat);
// The buffer into day slot 1 to 24.
void osswap(State& s, int slot);
// Day slot 1 to 24 into the merged file; nothing when iflag is -1 on
// entry, iflag -1 after a write error.
void osdump(State& s, long long key, int slot, int& iflag);
// The onsite part of one merged-file hour into the buffer, its hour in
// ihour. istat 1 read error, 2 read, 3 end of file.
void osread(State& s, int ipath, long long key, int& ihour, int& istat);

}  // namespace skyvan
