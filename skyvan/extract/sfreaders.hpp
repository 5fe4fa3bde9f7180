// The readers of the raw surface archives that the extraction (sfext)
// chooses by the DATA format: getsfc for CD-144, VOKSA, SAMSON and TD-3280
// (after setsam for SAMSON), rdishd for ISHD, rdhusw for HUSWO (after
// sethus). Each reads the SURFACE DATA unit (s.archives.SF_UNIT) from the
// XDATES window s.surface.WINDOW_START to WINDOW_END (chronological days),
// fills the hour in SFOBS (s.mrday, row 1; rows 1-24 for a TD-3280 day)
// with the date of the current observation (s.surface.IYEAR to IHOUR),
// flags it through asosrec with the LOCATION adjustment
// s.path(SURFACE).TADJ, writes it to the extract file (unit
// s.units.SF_EXTRACT) with write_surface_hour and resets the hour with
// flsfc before the next.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// CD-144, VOKSA, SAMSON and TD-3280 through the blocked-record reader:
// lrec the record length, lrecl, lblk and lbuf the fixed record length,
// block size and buffer size handed to it (fixed blocking: lrec, the block
// size and the block size again; variable blocking: 0, 0 and 12000), nhrs
// the hours a record holds (1, or 24 for TD-3280). nrec counts the extract
// records written (incremented); istat 0 on success (the end of the file
// or of the window included), 1 when the extraction stopped on an error.
void getsfc(State& s, int& istat, int lrec, int& nrec, int lrecl, int lblk, int lbuf, int nhrs);

// ISHD: nrec the extract records written (the hours kept); istat set to 1
// on a read error and left as it was otherwise.
void rdishd(State& s, int& nrec, int& istat);
// The precipitation type of ISHD's two present-weather codes: 0 none, 1
// liquid, 2 frozen, 3 liquid with frozen or anything mixed.
int ishwx(int mw1, int mw2);

// SAMSON and HUSWO headers, read before the records: istat 1 when the
// station check or a variable number fails.
void setsam(State& s, int& istat);
// One SAMSON record (140 columns, the irec-th of the archive) that getsfc
// read: its date and hour (2-digit year), its values into row 1 of SFOBS
// and the hour's ASOS flag (asosrec); istat 1 on a decoding error or a
// second set of headers.
void rdsams(State& s, std::string_view line, int irec, int& iyear, int& imonth, int& iday, int& ihour, int& istat);
void sethus(State& s, int& istat);

// HUSWO records: nrec the records extracted; istat 1 on an error.
void rdhusw(State& s, int& nrec, int& istat);
// The precipitation type of HUSWO's 8-character present weather (four
// groups of kind and detail): 0 none, 1 liquid, 2 frozen, 3 both, 8
// undetermined, 9 none reported (a blank field).
int huswx(std::string_view field);
// The sky cover (tenths, 99 missing) and the height of the layer that
// sets it (77777 when none does) of HUSWO's three ASOS cloud layers of
// the hour yr/mo/dy/hr, each a 2-digit coverage code and a 3-digit height
// ("99999" for none); false when a layer does not read.
bool doclds(State& s, int yr, int mo, int dy, int hr, std::string_view layer1, std::string_view layer2,
            std::string_view layer3, int& sky, int& height);

}  // namespace skyvan
