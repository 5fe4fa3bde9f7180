// Status codes returned by every record and file operation of the platform
// layer. Nothing in the layer throws to its caller: each call says how it
// went through one of these values, which callers test like an I/O status.
//
// A status cannot be dropped unseen (the type is [[nodiscard]]). A caller
// either tests it, or writes through a form that leaves the failure to the
// unit (Io::put: a refused write is recorded on the unit and fails the run
// at its end), or drops it in so many words with ignore(status, why).
#pragma once

namespace platform {

enum class [[nodiscard]] Status : int {
    ok = 0,
    end_of_file,     // no further record to read
    end_of_record,   // an internal record is too short for what was written
    bad_format,      // the format text does not parse
    bad_value,       // a field does not read as its item's type, or an item
                     // does not suit its edit descriptor
    not_open,        // no file is connected to the unit
    already_open,    // the unit, or the file, is already connected elsewhere
    not_found,       // status old on a file that does not exist
    exists,          // status new on a file that already exists
    bad_request,     // an operation the connection does not allow
    io_error,        // the operating system refused a read or write
    cut_short,       // the file ends inside an unformatted record
};

inline bool ok(Status s) { return s == Status::ok; }

// Drops a status on purpose; why says in a few words why nothing is to be
// done about a failure (a file that is being thrown away, a best-effort
// step whose failure the run records or reports elsewhere).
inline void ignore(Status, const char* /*why*/) {}

// A short text for a status, for diagnostics and test output.
const char* status_text(Status s);

}  // namespace platform
