// What the ozone inputs (CO) and the background concentrations (SO) share:
// the sectors of flow direction, the sector id that opens a record of
// sector inputs, the tables of values that vary with time, and the read
// format of an hourly file.
#pragma once

#include <array>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Whether a word is one of the units "PPM", "PPB" and "UG/M3".
bool units_word(std::string_view word);

// A units keyword (OZONUNIT, BACKUNIT): its one word into units, or E203
// with bad for a word that names no units.
void units_record(const Record& r, Text<200>& units, Detail bad);

// The sector starts of an O3SECTOR or BGSECTOR record, 2 to 6 directions
// in degrees, into starts and nsects (given set). name ("O3SECT" or
// "BGSECT") begins the details of the messages.
void sector_starts(Record& r, std::array<double, NSECTS>& starts, int& nsects, bool& given,
                   std::string_view name);

// The layout of a record of sector inputs: the parameters after the sector
// id that it needs and that it may have, and whether a record of exactly
// least parameters whose first does not begin with "SECT" is a record
// without its id (E203) rather than one cut short (E201).
struct SectorRecord {
    int least = 1;
    int most = IFMAX;
    bool lone_id_tested = false;
};

// The sector of the current record and the field of its first parameter
// after the id. Without sectors: E200, E201 or E202 by the layout, E171
// for a sector id, else sector 1 and field 3. With nsects sectors: E200;
// E201 or E203 (id_detail) for too few parameters; E202 for too many;
// E203 (id_detail) for a first field that is not "SECT1" to "SECT"nsects;
// else the sector and field 4. Sector 0 after a message.
struct SectorField {
    int k = 0;
    int first = 0;
};
SectorField sector_of(const Record& r, bool sectors, int nsects, const SectorRecord& layout,
                      std::string_view id_detail);

// The detail of E165 and E167 (a qualifier that differs from the
// sector's earlier one): the qualifier, or with sectors "SECT", k, a blank
// and the qualifier ("SEC" for a qualifier longer than six characters).
Text<12> qualifier_detail(bool sectors, int k, std::string_view qualifier);

// The values of fields from to the end of the record appended to column k
// of table after the set values already there, as many as most: each
// number with a repeat prefix n stores n copies; a field that is no number
// is E208 and skipped; a negative value stored is E209; a value beyond
// most is E231 (too_many) and ends the record. set is left one past most
// after E231.
void fill_values(const Record& r, int from, Array<double>& table, int k, int most, int& set,
                 Detail too_many);

// The read format of an hourly file in field i: "FREE" (any case) for
// free-format reading, else a format text, kept as typed in form and
// parsed once into parsed (nullptr for "FREE"). E292 "LEN=" for a field
// longer than 200 characters (form unchanged); W292 for each quote,
// apostrophe, hyphen or semicolon (when invalid_chars) and for letter
// counts other than 1 to 4 integer and exactly one real descriptor; E292
// with bad for a text the format layer cannot read records with.
void read_format(const Record& r, int i, Text<200>& form, const platform::Format*& parsed,
                 bool invalid_chars, Detail bad);

}  // namespace plumex
