/*
 * Records the messages of a run on the message unit. errhdl counts fatal errors, and warnings when
 * they are limited, then looks up the text by code and hands the fields to write_record. The
 * counters and the fatal flag live in the recorder that the context refers to, so they carry over
 * from call to call.
 */
#include "common/errhdl.hpp"

#include "common/text.hpp"

namespace common {

namespace {

constexpr std::string_view NOT_FOUND = "SYSTEM ERROR: MESSAGE NOT FOUND FOR THIS NUMBER!";
constexpr std::string_view LIMIT_TEXT = "Number of Fatal Errors Has Reached Limit of 999";
constexpr std::string_view WARN_LIMIT_TEXT = "Number of Warnings Has Reached Limit of 999";
constexpr int MAX_LINE = 99999999;

void write_record(Context c, std::string_view pathwy, std::string_view type, std::string_view code,
                  std::string_view modnam, std::string_view text, std::string_view detail)
{
    const int line = c.rs.ILINE > MAX_LINE ? MAX_LINE : c.rs.ILINE;
    const std::string p = fit(pathwy, 2);
    const std::string t = fit(type, 1);
    const std::string k = fit(code, 3);
    const std::string m = right(triml(modnam), c.msg.NAME_WIDTH);
    const std::string x = fit(text, 50);
    const std::string d = right(detail, 12);
    c.io.put(c.msg.IERUNT, c.msg.WRITE_FORMAT, {p, t, k, line, m, x, d});
}

}  // namespace

std::string msgtext(std::span<const MessageEntry> table, std::string_view code)
{
    for (const MessageEntry& e : table) {
        // Table entries with an empty code are passed over, so they cannot match even an empty
        // code.
        if (!e.ERRCOD.empty() && e.ERRCOD == code) return fit(e.ERRMSG, 50);
    }
    return fit(NOT_FOUND, 50);
}

void errhdl(Context c, std::string_view pathwy, std::string_view modnam, std::string_view inertp,
            std::string_view inercd, std::string_view inpmsg)
{
    if (inertp == "E") {
        c.msg.FATAL = true;
        ++c.msg.NFATAL;
        // The error that reaches the limit is replaced by the 999 notice; later ones are still
        // counted but not written.
        if (c.msg.NFATAL == NFATAL_LIMIT) {
            write_record(c, pathwy, "E", "999", "ERRHDL", LIMIT_TEXT, "");
            return;
        }
        if (c.msg.NFATAL > NFATAL_LIMIT) return;
    } else if (inertp == "W" && c.msg.LIMIT_WARNINGS) {
        ++c.msg.NWARN;
        if (c.msg.NWARN == NFATAL_LIMIT) {
            write_record(c, pathwy, "W", "888", "ERRHDL", WARN_LIMIT_TEXT, "");
            return;
        }
        if (c.msg.NWARN > NFATAL_LIMIT) return;
    }
    write_record(c, pathwy, inertp, inercd, modnam, msgtext(c.msg.ERRTAB, fit(inercd, 3)), inpmsg);
}

void msg_file_to_end(Context c)
{
    std::string line;
    // The loop needs no body: reading on until a read fails is what moves the unit past its last
    // record.
    while (platform::ok(c.io.units.read_line(c.msg.IERUNT, line))) {
    }
    platform::ignore(c.io.units.backspace(c.msg.IERUNT),
                     "past the end it only clears the end of file; a failed unit refuses writes");
}

void msg_read_error(Context c, std::string_view modnam)
{
    // The message goes to the very unit whose reading failed, so the unit must first be moved
    // behind its existing records.
    msg_file_to_end(c);
    errhdl(c, c.rs.PATH.view(), modnam, "E", "510", "ERRORMSG");
}

}  // namespace common
