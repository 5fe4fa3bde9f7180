// Status codes returned by every record and file operation of the platform
// layer. Nothing in the layer throws to its caller: each call says how it
// went through one of these values, which callers test like an I/O status.
#pragma once

namespace platform {

enum class Status : int {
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

// A short text for a status, for diagnostics and test output.
const char* status_text(Status s);

}  // namespace platform
