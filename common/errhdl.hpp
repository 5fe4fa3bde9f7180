// Recording a message: one record on the temporary message file, with the
// text looked up by code in the program's message table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/context.hpp"

namespace common {

// Records a message: pathway id, module name, type ("E", "W" or "I"),
// three-digit code and detail (only its first 12 characters are kept). The
// line number is ILINE. A fatal message sets FATAL and counts in NFATAL;
// the 999th is replaced by the limit record and later ones are not written.
// Under LIMIT_WARNINGS warnings count in NWARN and are limited alike (W888).
void errhdl(Context c, std::string_view pathwy, std::string_view modnam, std::string_view inertp,
            std::string_view inercd, std::string_view inpmsg);

// Reads the temporary message file to its end and steps back before the
// end mark, so that the next record is appended (a write in mid-file would
// cut off the records after it).
void msg_file_to_end(Context c);

// A read error on the temporary message file: E510 of modnam with
// "ERRORMSG", recorded after the last record.
void msg_read_error(Context c, std::string_view modnam);

// The text of a code from table, blank-padded to 50 characters; the
// system-error text for a code in no slot.
std::string msgtext(std::span<const MessageEntry> table, std::string_view code);

}  // namespace common
