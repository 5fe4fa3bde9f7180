// The message recorder of a runstream program: its counts, the limit of
// fatal messages, the unit of its temporary message file and the program's
// message table, with the build-time check of a message code against that
// table (Code).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace common {

// Fatal messages after the 999th are not recorded.
inline constexpr int NFATAL_LIMIT = 999;

// One slot of a program's message table.
struct MessageEntry {
    std::string_view ERRCOD;  // three digits, or empty for an unused slot
    std::string_view ERRMSG;  // at most 50 characters
};

// Layout of a message record as written, and as read back.
inline constexpr std::string_view MSG_WRITE_FORMAT = "(A2,1X,A1,A3,I8,1X,A12,': ',A50,1X,A12)";
inline constexpr std::string_view MSG_READ_FORMAT = "(A2,1X,A1,A3,I8,1X,A12,2X,A50,1X,A12)";

struct Recorder {
    Recorder(std::span<const MessageEntry> table, int unit) : ERRTAB(table), IERUNT(unit) {}

    std::span<const MessageEntry> ERRTAB;  // the program's message table
    int IERUNT;                            // the temporary message file
    int IERROR = 0;
    int NFATAL = 0;  // fatal messages passed to errhdl, limited ones included
    bool FATAL = false;
    bool RUNERR = false;
    int IFTL = 0, IWRN = 0, INFO = 0;  // records by type, as last counted
    // Where the programs' records differ: tervue limits its warnings as
    // well (the 999th becomes W888), and writes the routine name in 6
    // columns with its own record layout.
    bool LIMIT_WARNINGS = false;
    int NWARN = 0;  // warnings passed to errhdl, limited ones included
    std::size_t NAME_WIDTH = 12;
    std::string_view WRITE_FORMAT = MSG_WRITE_FORMAT;
};

// Whether code is the code of a slot of table.
template <std::size_t N>
constexpr bool in_message_table(const std::array<MessageEntry, N>& table, std::string_view code)
{
    for (const MessageEntry& e : table) {
        if (!e.ERRCOD.empty() && e.ERRCOD == code) return true;
    }
    return false;
}

// A message code of the program's table TABLE. Written as a literal
// ("208") it is checked when the program is built: a code that no slot
// holds does not compile.
template <const auto& TABLE>
class Code {
public:
    consteval Code(const char* code) : code_(code)
    {
        if (!in_message_table(TABLE, code_)) throw "message code not in the message table";
    }
    constexpr std::string_view view() const { return code_; }

private:
    std::string_view code_;
};

}  // namespace common
