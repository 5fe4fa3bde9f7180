// Surface characteristics by wind sector and month: the keyword routines
// that build the primary set (FREQ_SECT, SECTOR, SITE_CHAR) and the
// secondary set of the NWS station (FREQ_SECT2, SECTOR2, SITE_CHAR2) from
// runstream or surface-characteristics file records, and the hourly
// lookups that take an hour's values by its wind direction.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Keyword routines of record kount: istat 2 accepted, 1 refused (the
// messages are written).
void sfccrd(State& s, int kount, std::string_view card, int& istat);
void sfccrd2(State& s, int kount, std::string_view card, int& istat);
void seccrd(State& s, int kount, std::string_view card, int& istat);
void seccrd2(State& s, int kount, std::string_view card, int& istat);
void chrcrd(State& s, int kount, std::string_view card, int& istat);
void chrcrd2(State& s, int kount, std::string_view card, int& istat);

// Fields 2 to 6 of a SITE_CHAR or SITE_CHAR2 record: period and sector
// index, albedo, Bowen ratio and roughness length; istat 1 when any field
// failed, else 2.
void valcrd(State& s, int kount, std::string_view card, int& iper, int& isec, float& albedo,
            float& bowen, float& z0, int& istat);

// The hour's albedo, Bowen ratio and roughness length from the primary set
// (sfcch), or its roughness length alone from the secondary set (sfcch2),
// for wind direction wdir (degrees) in the month of the METPREP day;
// istat 2 found, -1 no sector holds the direction (E77 written, the
// hour's values left as they were).
void sfcch(State& s, int ihr, float wdir, int& istat);
void sfcch2(State& s, int ihr, float wdir, int& istat);

// Whether the sector from start a to end b (degrees) holds direction d.
bool sector_holds(float a, float b, float d);

}  // namespace skyvan
