/*
 * Turns a Status into a fixed text for messages. The strings are literals, so callers may keep the
 * pointer and must not free it.
 */
#include "platform/status.hpp"

namespace platform {

const char* status_text(Status s)
{
    switch (s) {
    case Status::ok: return "ok";
    case Status::end_of_file: return "end of file";
    case Status::end_of_record: return "end of record";
    case Status::bad_format: return "bad format";
    case Status::bad_value: return "bad value";
    case Status::not_open: return "unit not open";
    case Status::already_open: return "already open";
    case Status::not_found: return "file not found";
    case Status::exists: return "file exists";
    case Status::bad_request: return "operation not allowed on this connection";
    case Status::io_error: return "input/output error";
    case Status::cut_short: return "file ends inside a record";
    }
    // Reached only by a number cast to Status that matches no case above.
    return "unknown status";
}

}  // namespace platform
