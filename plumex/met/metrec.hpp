// Records of the surface and profile files as the hour readers take them:
// one line at a time into the run's record buffer METREC, of which at most
// MET_RECORD_LENGTH characters are kept, and values read from that one
// record only, never from the record after it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/format.hpp"
#include "platform/status.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The most characters of a met record that are kept. A longer line (a
// file that is no met file, say) takes no more memory: the record is cut
// after its last blank or comma within the limit, so that no value is
// read cut short.
inline constexpr std::size_t MET_RECORD_LENGTH = 512;

// Reads the next record of unit into s.met.METREC: ok, end_of_file, or the
// status of a read that failed.
platform::Status read_met_record(State& s, int unit);

// The same, passing over records that hold no field (a blank line holds
// no value, so that no value is taken from the record after it).
platform::Status read_value_record(State& s, int unit);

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

}  // namespace plumex
