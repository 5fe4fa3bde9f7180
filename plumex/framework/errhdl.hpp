// The message recorder: one record per message on the temporary message
// file, with the text looked up by code in the message table.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// Layout of a message record as written, and as read back.
inline constexpr std::string_view MSG_WRITE_FORMAT = "(A2,1X,A1,A3,I8,1X,A12,': ',A50,1X,A12)";
inline constexpr std::string_view MSG_READ_FORMAT = "(A2,1X,A1,A3,I8,1X,A12,2X,A50,1X,A12)";

// Records a message: pathway id, module name, type ("E", "W" or "I"),
// three-digit code and detail (only its first 12 characters are kept). The
// line number is ILINE. A fatal message sets FATAL and counts in NFATAL;
// the 999th is replaced by the limit record and later ones are not written.
void errhdl(State& s, std::string_view pathwy, std::string_view modnam, std::string_view inertp,
            std::string_view inercd, std::string_view inpmsg);

// The text of a code from the message table, blank-padded to 50 characters;
// the system-error text for a code in no slot.
std::string msgtext(std::string_view code);

}  // namespace plumex
