// The files of one run: what it reads and what it writes, so that no output
// ever destroys an input or another output.
//
// Every program keeps one RunFiles for its run (Io::files). The rules it
// serves:
//   - every file the run reads (the runstream, each included file, each
//     data file) is recorded with add_input as it is named;
//   - every output is opened with hold: it is checked against everything
//     recorded so far, then created when missing or opened as it is, and
//     not emptied; what the run writes to it meanwhile is kept aside;
//   - an output that the program writes without a unit of the table (a
//     file written under a temporary name and renamed, a file named only
//     at the end) is recorded with add_output, and checked the same way;
//   - when setup has been read through, check() finds any output that is
//     one of the inputs or another output (inputs named after the output
//     count too); a clash is a fatal setup error naming both files, and
//     discard() then drops the held outputs, leaving every file as it was;
//   - only after a setup without a fatal error does release() empty the
//     held outputs (with what was written to them meanwhile): a failed
//     setup calls discard() instead, and the previous run's files keep
//     their bytes; an output that a clean setup finds the run will not
//     write is let go with leave_unit() first, keeping its bytes too;
//   - every write and every close is checked (Units::first_write_error
//     names the file); a write that is refused makes its unit refuse every
//     later read and write, so nothing incomplete is read back.
// Files are compared by device and inode: the same name, a "./" form, an
// absolute path, a symbolic link and a hard link are all the same file.
// A name that is not a regular file (a device, a pipe) is refused where
// the program would read it back or rename over it: OpenSpec::regular_only
// for the unit, renamable() for a name.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/status.hpp"
#include "platform/units.hpp"

namespace platform {

class RunFiles {
public:
    struct Entry {
        std::string name;   // as the run named it, trailing blanks cut
        std::string label;  // what the program calls it (a keyword, "runstream")
        bool output = false;
        int unit = -1;      // the held unit of an output; -1 otherwise
    };
    // An output and the input or other output that is the same file.
    struct Clash {
        const Entry* output = nullptr;
        const Entry* other = nullptr;
        explicit operator bool() const { return output != nullptr; }
    };

    explicit RunFiles(Units& units) : units_(units) {}
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;

    // Records a file the run reads (on unit, when it is read through
    // one). A blank name records nothing.
    void add_input(std::string_view name, std::string_view label, int unit = -1);
    // Records an output that is not held (written on unit, when it is
    // written through one).
    void add_output(std::string_view name, std::string_view label, int unit = -1);

    // The recorded file (input or output) that name is, nullptr when none;
    // an entry of the unit skip_unit is passed over.
    const Entry* same_as(std::string_view name, int skip_unit = -1) const;
    // The same among the entries for which among is true.
    const Entry* same_as(std::string_view name, const std::function<bool(const Entry&)>& among) const;

    // Opens spec.file on unit held (spec.held is set here). A name that
    // is a recorded file returns already_open, sets *clash and touches
    // nothing; a failed open returns the status of Units::open. Opening
    // the unit again on the same file is ok and records nothing new.
    Status hold(int unit, OpenSpec spec, std::string_view label, const Entry** clash = nullptr);

    // The first output that is an input of the run or another output,
    // looked up afresh (names may have come into being since).
    Clash check() const;

    // After a clean setup: empties every held output and writes what was
    // kept aside for it. The first failure is returned, *failed naming the
    // output; the others are released all the same.
    Status release(const Entry** failed = nullptr);
    // Releases one held output (an output named once the run is under way).
    Status release_unit(int unit);
    // Drops the hold of one output that the run will not write after all:
    // its file is left as it was before the run (a file the hold made is
    // removed), and its entry stays as an input of the run, so no output
    // named later is written over it. A unit that is not held: nothing.
    void leave_unit(int unit);
    // After a failed setup or a clash: closes every held output, each file
    // as it was before the run, and forgets them (entries and clashes
    // pointing at them included).
    void discard();

    // Forgets one entry (the output of a clash once it is reported, so that
    // check() finds the next clash); a held output is dropped as by discard,
    // an output without a unit (a message file of the run) stays open.
    void forget(const Entry* entry);
    // Forgets the entries of unit (a file that the run no longer reads,
    // say, when it is opened afresh as an output); a held unit is dropped
    // as by discard.
    void forget_unit(int unit);
    // Forgets every entry (the files are left as they are).
    void clear() { entries_.clear(); }
    const std::deque<Entry>& entries() const { return entries_; }

private:
    Units& units_;
    std::deque<Entry> entries_;  // stable addresses for Clash and same_as
};

// Whether a name may be renamed over: a regular file or no file at all (a
// dangling link counts as none). A device, a pipe, a folder may not.
bool renamable(std::string_view name);

// Whether two names are one file (device and inode); a blank name or one
// that names no file is no file.
bool same_file(std::string_view a, std::string_view b);

}  // namespace platform
