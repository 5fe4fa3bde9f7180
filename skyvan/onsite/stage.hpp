// The onsite QA stage of stage 1 (its driver ospath and summary page
// ossmry): the observation reader (osfill), the sub-hourly sums and
// hourly averages (ossums, oshrav), the hour assembly (osnext), the QA
// loop (osqack) and the QAOUT writer (oswrte). The open hour is hour 1 of
// the onsite day arrays, labelled by OSCDY, OSCMO, OSCYR, OSCHR, OSCMN.
#pragma once

#include <array>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The next observation of unit iunit into the read buffer; kount counts
// the lines read. istat 0 read, 2 too many read errors, 3 end of file
// inside an observation, 4 end of the data.
void osfill(State& s, int ipath, int& kount, int iunit, int& istat);
// The year, month, day and hour of the observation that follows on unit
// iunit, read from its first line in the layout of READ record 1 with
// none of osfill's checks and messages; false when that line is not there,
// does not read, or leaves one of them unset. The read buffer is left as
// it was.
bool next_observation_date(State& s, int iunit, std::array<int, 4>& date);

// The observation in the read buffer added to the open hour.
void ossums(State& s);
// The open hour's sums made hourly values; istat 1 when a variable had
// more valid values than OBS/HOUR. key is the key of the messages.
void oshrav(State& s, int key, int& istat);

// The next hour into the open hour; nhours the hours done. istat 1 error
// (data that end before any hour is one: E56), 2 an hour (more follow),
// 3 the last hour.
void osnext(State& s, int& kount, int nhours, int& istat);

// The QA of every hour, written to the QAOUT file; istat 1 failure, 3 done.
void osqack(State& s, int& istat);

// The open hour as one record group of the QAOUT file; istat 1 when a
// write fails, now or earlier in the run.
void oswrte(State& s, int kount, int& istat);

// The stage-1 driver of ONSITE, and its summary page on unit iunit.
void ospath(State& s);
void ossmry(State& s, int iunit);

}  // namespace skyvan
