// The elevation store of a terrain file: an elevation file of one 8-byte
// record per stored node (in metres, or a void node's value of -9000 or
// less), numbered profile by profile from 1, and an index file of one line
// per stored profile. The builders open, fill and close it; the elevation
// and hill-height routines load its index and read single nodes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tervue/framework/state.hpp"

namespace tervue {

// An index line (IDXFRM): x and y of the profile's first stored node, its
// stored node count, the file's zone and the profile's maximum.
inline constexpr std::size_t STORE_RECL = 8;

// An elevation in metres that a builder can store: a number, less than
// 100 km above or below sea level. Anything else is no terrain but a
// damaged file (a huge vertical scale or reference elevation, an infinite
// or absurd sample), which the builder refuses rather than carry into the
// index, the hill heights and the output records.
inline bool storable_elevation(double e) { return std::isfinite(e) && std::abs(e) < 1.0e5; }

// The ground a terrain file can hold, in metres: a storable value below
// LOWEST_GROUND or above HIGHEST_GROUND is no elevation (a no-data mark
// without its tag, a damaged node), which the builders store as missing,
// so that the interpolation takes it as a missing node.
inline constexpr double LOWEST_GROUND = -500.0;
inline constexpr double HIGHEST_GROUND = 9000.0;
inline bool ground_elevation(double e) { return e >= LOWEST_GROUND && e <= HIGHEST_GROUND; }

// W390 of the builder (routine) for file i when count of its values were
// no elevation and are stored missing: the file's number and the count,
// "1/11", as the detail. Nothing when count is 0.
void warn_no_elevation(State& s, int i, std::string_view routine, long long count);

// Opens the store of file i for building, in the run's folder of the
// stores (made for the first store): the elevation file for record access
// (created, or written over), the index file from its start. False,
// after E500 ("IDR" or "IDX" and the unit in five digits) and RUNERR, when
// either cannot be opened; routine names the builder in the message.
bool open_store(State& s, int i, std::string_view routine);

// Writes elevation e as record r of the elevation file of file i; false,
// after E520 and RUNERR, when the write fails.
bool writez(State& s, int i, std::int64_t r, double e);

// Writes the index line of one stored profile of file i; false, after E520
// and RUNERR, when the write fails.
bool write_index(State& s, int i, double x, double y, int nodes, int zone, double maxel);

// Flushes and closes both files of the store of file i; false, after E520
// and RUNERR, when what was written cannot be flushed.
bool close_store(State& s, int i);

// Opens the store of file i for reading (files still open from an earlier
// load stay open: a store once built is read for the rest of the run) and
// loads its NUMPRF(i) index lines into XBASE, YBASE, NODES, IZONP and MAXEL
// (unless the arrays hold them already: the store does not change once
// built); not loaded, with both files closed, when a file cannot be opened
// (not_opened), or a line cannot be read or the index holds a profile the
// arrays cannot take (not_read).
enum class IndexLoad { loaded, not_opened, not_read };
IndexLoad open_index(State& s, int i);

// open_index with its failures reported, as the elevation and hill-height
// routines (routine) report them: E500 with "DIR:" and the index-file unit
// in 4 columns when a file cannot be opened; for a store without profiles
// "Direct Access File Empty, IDEM = " on the report and the screen and
// E510 with "IDR" and the elevation-file unit; E510 with "IDX" and the
// index-file unit when a line cannot be read. False, with RUNERR set and
// both files closed, after any of them.
bool load_store(State& s, int i, std::string_view routine);

// Closes both files of the store of file i (after a failed load; the
// elevation and hill-height routines leave a loaded store open for the
// next location, and the end of the run closes it).
void close_index(State& s, int i);

// Record r of the elevation file of file i as stored. The file must be
// open and r within the store; a record that cannot be read gives the
// missing value.
double readz(State& s, int i, std::int64_t r);

// Records r to r + n - 1 of the elevation file of file i (one profile's
// nodes) into z, in one read; records that cannot be read give the missing
// value.
void read_nodes(State& s, int i, std::int64_t r, int n, std::vector<double>& z, std::vector<std::uint8_t>& buf);

// Adds to JREC the record numbers of the four corners of the cell NX, NY1,
// NY2 (the caller clears JREC).
void recnum(State& s);

// XNODE, YNODE of node jn of profile jp of file IDEM: y by repeated
// addition of DYM, so nodes are walked in order from 1.
void getnod(State& s, int jp, int jn);

}  // namespace tervue
