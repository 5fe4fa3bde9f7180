// Numbered file units.
//
// A Units table connects unit numbers to files, as the programs' own code
// names its files by unit. Formatted sequential units hold text records,
// one a line; unformatted sequential units hold records framed by their
// byte length as a 4-byte little-endian integer before and after the data;
// direct-access units hold fixed-length records numbered from 1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.hpp"

namespace platform {

enum class FileStatus { old_file, new_file, replace, scratch, unknown };
enum class Action { read, write, readwrite };
enum class Form { formatted, unformatted };
enum class Access { sequential, direct };
enum class Position { asis, rewind, append };
enum class Disposition { keep, remove };

struct OpenSpec {
    std::string file;  // path; ignored for scratch
    FileStatus status = FileStatus::unknown;
    Action action = Action::readwrite;
    Form form = Form::formatted;
    Access access = Access::sequential;
    std::size_t recl = 0;  // record length in bytes, direct access only
    Position position = Position::asis;
    // Refuse anything but a regular file (a device, a pipe, a directory),
    // before opening it: for files that are read more than once.
    bool regular_only = false;
    // A temporary file of the program's own under status replace: whatever
    // stands at the name (a link, a file of several names, a pipe) is
    // removed and a new file made.
    bool fresh = false;
    // An output opened held: the file is created when missing, or opened
    // as it is, and is not emptied. What the run writes to the unit goes to
    // an unnamed file in the temporary directory until release(unit)
    // empties the file (as status replace would, fresh as above) and puts
    // it there; a held unit closed without release leaves the file as it
    // was (a file that the hold created is removed again, and so it is by a
    // terminating signal before release). See
    // platform/runfiles.hpp, which holds the run's outputs this way.
    bool held = false;
    // A file of the program's own that a terminating signal removes (see
    // platform/cleanup.hpp); scratch files always are.
    bool temporary = false;
};

struct Inquiry {
    bool exists = false;  // the file exists
    bool opened = false;  // the file (or the unit) is connected
    int unit = -1;        // the unit it is connected to, -1 when none
    std::string name;     // the file connected to the unit
};

class Units {
public:
    Units();
    ~Units();
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;

    // Connects unit to opts.file (trailing blanks are not part of a file
    // name, here and in inquire_file). Opening a unit that is already connected
    // to the same file is a no-op; to another file, or a file already
    // connected to another unit, returns already_open (files are compared
    // by device and inode, so every name and link of a file is that file).
    // old on a missing file returns not_found, new on an existing name
    // exists; replace empties or creates the file, except that a name that
    // links to a regular file or is one of several names of a file is
    // replaced by a new file (the linked file keeps its bytes); unknown
    // opens the file as it is or creates it; scratch makes a file of a new
    // name in the temporary directory. No file is created through a
    // dangling link. An existing file that cannot be opened for writing
    // under readwrite is connected for reading only, and a write then
    // returns bad_request.
    Status open(int unit, const OpenSpec& opts);
    // Closing a unit that is not connected does nothing and returns ok; a
    // unit whose write was refused closes with io_error. Closing a held
    // unit drops it (see OpenSpec::held).
    // A scratch file is deleted whatever disp says. Deletion removes the
    // name that was opened, and only while it still names the connected
    // file (else io_error, and the name is left alone).
    Status close(int unit, Disposition disp = Disposition::keep);
    void close_all();  // at the end of a run: keep all, delete scratch
    // Empties the held unit's file and writes to it what the run wrote to
    // the unit while it was held; from then on the unit is an ordinary
    // connection at the same position. A unit that is not held: ok, nothing
    // done. A refused write is recorded as any other (first_write_error).
    Status release(int unit);
    // Closes a held unit without releasing it, its file left as it now
    // stands: not emptied, and kept even when the hold made it (a stop no
    // longer removes it); what the run wrote to the unit is dropped. A
    // unit that is not held: bad_request, nothing done.
    Status close_as_is(int unit);
    bool is_held(int unit) const;
    // Whether a write on the unit was refused: its file misses records, so
    // every later read or write of the unit returns io_error.
    bool write_failed(int unit) const;
    Status rewind(int unit);
    // Steps back over the last record read or written; after an end of file
    // it steps back over that condition, so that the next write appends
    // after the last record. At the start of the file it does nothing.
    // Rewind and backspace apply to sequential units only (else
    // bad_request). A step back that fails on a unit open for writing is
    // recorded as a refused write (see write_failed).
    Status backspace(int unit);
    Status flush(int unit);
    // Flushes every connected unit; the first failure is returned (each is
    // recorded, see first_write_error).
    Status flush_all();

    Inquiry inquire_file(const std::string& path) const;
    Inquiry inquire_unit(int unit) const;
    bool is_open(int unit) const;

    // Formatted sequential records (without their line end). A sequential
    // write makes its record the last of the file: anything after the
    // position is cut off. A read strips the '\n' and a '\r' before it; a
    // last line without '\n' is a record all the same.
    Status write_line(int unit, std::string_view record);
    // Writes text holding one or more records each ended by '\n'.
    Status write_text(int unit, std::string_view records);
    Status read_line(int unit, std::string& record);
    // The same, keeping at most keep characters of the record: the rest of
    // a longer line is passed over without being held.
    Status read_line(int unit, std::string& record, std::size_t keep);

    // Unformatted sequential records.
    Status write_record(int unit, std::span<const std::uint8_t> bytes);
    // The next record; cut_short when the file ends inside it.
    Status read_record(int unit, std::vector<std::uint8_t>& bytes);

    // Direct-access records, numbered from 1, record n at byte offset
    // (n - 1) * recl. A write shorter than the record length is padded
    // (blanks for formatted, zero bytes for unformatted), a longer one
    // returns bad_value, as does a record number below 1. Reading a record
    // that starts at or beyond the end of the file returns end_of_file; a
    // last record cut short by the end of the file comes back at the length
    // the file holds.
    Status write_direct(int unit, std::int64_t rec, std::span<const std::uint8_t> bytes);
    Status read_direct(int unit, std::int64_t rec, std::vector<std::uint8_t>& bytes);
    // count records from rec on, in one piece (a strip of a binary file read
    // through 1-byte records, say); short at the end of the file as above.
    Status read_direct_records(int unit, std::int64_t rec, std::size_t count,
                               std::vector<std::uint8_t>& bytes);

    // The first write of this table's life that the operating system
    // refused (a full disk, a device that takes no data), kept so that a
    // run can report it at its end; status ok while there is none.
    struct WriteError {
        Status status = Status::ok;
        int unit = 0;
        std::string file;
    };
    const WriteError& first_write_error() const { return write_error_; }
    // Records a refused write (the first one only), also for a write made
    // outside the table (the screen).
    void note_write_error(int unit, std::string_view file);

    struct Connection;  // see units.cpp

private:
    WriteError write_error_;
    Connection* find(int unit) const;
    std::map<int, std::unique_ptr<Connection>> units_;
    // The last unit looked up: most calls name the same unit as the one before.
    mutable int last_unit_ = 0;
    mutable Connection* last_conn_ = nullptr;
};

// Builders and readers of unformatted record contents: 4-byte integers,
// 4- or 8-byte reals, little-endian IEEE, texts at their declared length.
class RecordWriter {
public:
    RecordWriter& i4(std::int32_t v);
    RecordWriter& r4(float v);
    RecordWriter& r8(double v);
    RecordWriter& r8(std::span<const double> v);  // each in turn, in one piece
    // s cut or blank-padded to its declared length.
    RecordWriter& text(std::string_view s, std::size_t declared);
    std::span<const std::uint8_t> bytes() const { return buf_; }
    void clear() { buf_.clear(); }

private:
    std::vector<std::uint8_t> buf_;
};

class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : buf_(bytes) {}
    // Each returns false (and leaves v unchanged) past the end of the record.
    bool i4(std::int32_t& v);
    bool r4(float& v);
    bool r8(double& v);
    // The next declared bytes, trailing blanks included.
    bool text(std::string& s, std::size_t declared);
    std::size_t remaining() const { return buf_.size() - pos_; }

private:
    std::span<const std::uint8_t> buf_;
    std::size_t pos_ = 0;
};

}  // namespace platform
