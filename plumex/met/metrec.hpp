// Records of the surface and profile files as the hour readers take them:
// one line at a time into the run's record buffer METREC, of which at most
// MET_RECORD_LENGTH characters are kept, and values read from that one
// record only, never from the record after it; the surface values of a
// record, for the hour reader and the first-day listing alike. The hourly
// background and ozone files take their lines and values the same way.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/format.hpp"
#include "platform/status.hpp"
#include "platform/units.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The most characters of a met record that are kept. A longer line (a
// file that is no met file, say) takes no more memory: the record is cut
// after its last blank or comma within the limit, so that no value is
// read cut short.
inline constexpr std::size_t MET_RECORD_LENGTH = 512;

// The next line of unit into rec, at most MET_RECORD_LENGTH characters of
// it (see there): ok, end_of_file, or the status of a read that failed.
platform::Status read_value_line(platform::Units& units, int unit, std::string& rec);

// Reads the next record of unit into s.met.METREC: ok, end_of_file, or the
// status of a read that failed.
platform::Status read_met_record(State& s, int unit);

// Keeps the record in METREC for unit: the next read of unit gives it
// again (a record read ahead of the hour it belongs to).
void hold_met_record(State& s, int unit);

// The same, passing over records that hold no field (a blank line holds
// no value, so that no value is taken from the record after it).
platform::Status read_value_record(State& s, int unit);

// Whether unit holds another record with a field, which is kept for the
// next read (hold_met_record); a record that does not read is one all the
// same.
bool holds_another_record(State& s, int unit);

// The number of fields of text: a field starts at a character that is
// neither a blank (or tab) nor a comma and ends at the next one.
int count_fields(std::string_view text);

// The items read in free format from record alone: ok when every item was
// given a value (or the record ended the read with a slash), end_of_record
// when the record ends before the items do (the items read up to there
// keep their values), bad_value for a value that does not read as its
// item's type.
platform::Status read_record_values(std::string_view record,
                                    std::span<const platform::Target> items);

// A deposition run: one that computes dry or wet deposition of particles
// or gases. Its surface records carry all 25 values.
inline bool deposition_run(const State& s)
{
    const Deposition& d = s.dep;
    return d.LDPART || d.LWPART || d.LDGAS || d.LWGAS;
}

// A surface-file header (the first record, or one repeated where a year
// of data ends): a colon among its first 256 characters, where no data
// record has one.
bool is_header_record(std::string_view record);

enum class SurfaceValues { ok, too_few, bad_value };

// The values of the surface record in METREC into the hour's 24 surface
// values (IYEAR to NCLOUD) and its day of the year into jday, from that
// record only. A record needs 25 values in a deposition run, else 20 (too_few,
// nothing read); what a record of 20 to 24 values lacks is 0. bad_value
// for a value that does not read.
SurfaceValues read_surface_values(State& s, int& jday);

}  // namespace plumex
