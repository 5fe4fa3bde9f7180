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
//   - an output that the program writes without holding it (a temporary
//     file of its own, a file it continues) is recorded with add_output,
//     and checked the same way;
//   - when setup has been read through, check() finds any output that is
//     one of the inputs or another output (inputs named after the output
//     count too); a clash is a fatal setup error naming both files, and
//     its output is dropped, its file left as it was;
//   - then one call ends the setup of the run's files: release() after a
//     setup without a fatal error that goes on to run, release_reports()
//     after a failed setup or a check-only run (only the files that tell
//     about the run are written: every other output keeps its bytes, and
//     one the hold made is removed when the run ends), discard() when not
//     even those are written;
//   - every write and every close is checked (Units::first_write_error
//     names the file); a write that is refused makes its unit refuse every
//     later read and write, so nothing incomplete is read back.
// Files are compared by device and inode: the same name, a "./" form, an
// absolute path, a symbolic link and a hard link are all the same file.
// A name that is not a regular file (a device, a pipe) is refused where
// the program would read it back or rename over it: OpenSpec::regular_only
// for the unit, renamable() for a name.
//
// Each entry has one state, which only the verbs of this class change:
//
//   verb              from            to
//   add_input         -               input
//   add_output        -               written
//   hold              -               held
//   release           held            written (an as_is output: written, off its unit)
//   release_reports   held (report)   written
//   release_unit      held            written
//   leave_unit        held            input   (the file as it was)
//   drop, drop_unit   any             dropped (a held file as it was)
//   discard           held            dropped (the file as it was)
//
// Entries are never removed: an id stays valid for the life of the run,
// and every look-up returns copies, so no caller holds on to an entry that
// a later verb changes. A dropped entry is no longer a file of the run:
// every look-up and check passes it over.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.hpp"
#include "platform/units.hpp"

namespace platform {

class RunFiles {
public:
    enum class State {
        input,    // a file the run reads, or an output let go unwritten
        held,     // an output held: as it was, what the run writes kept aside
        written,  // an output the run writes: released, or never held
        dropped,  // no longer a file of the run
    };
    // What the end of setup does with a held output.
    enum class Role {
        // release() empties it and writes what was kept aside for it;
        // release_reports() leaves it held (a result file, a trace).
        result,
        // Both release() and release_reports() do: a file that tells about
        // the run, written whether or not the run goes on (a report, a
        // message file).
        report,
        // Neither: the routine that writes it calls release_unit when it
        // begins (a file written at the end of the run); until then it is
        // as it was.
        writer,
        // release() lets it go as it stands, made when missing but neither
        // emptied nor given anything, and off its unit: a file the run
        // replaces by renaming a new file over it. release_reports()
        // leaves it held.
        as_is,
    };
    struct Entry {
        int id = -1;        // its place on the list, for the verbs that take one
        std::string name;   // as the run named it, trailing blanks cut
        std::string label;  // what the program calls it (a keyword, "runstream")
        State state = State::input;
        Role role = Role::result;  // of a held output
        int unit = -1;      // the unit it is read or written through; -1 for none
        bool output() const { return state == State::held || state == State::written; }
        bool live() const { return state != State::dropped; }
    };
    // An output and the input or other output that is the same file.
    struct Clash {
        Entry output;
        Entry other;
        explicit operator bool() const { return output.id >= 0; }
    };
    using Filter = std::function<bool(const Entry&)>;

    explicit RunFiles(Units& units) : units_(units) {}
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;

    // Records a file the run reads (on unit, when it is read through one);
    // returns its id. A blank name records nothing (-1). A name recorded
    // under the same label as an input already records nothing new: that
    // entry's id is returned (and it takes the unit if it had none).
    int add_input(std::string_view name, std::string_view label, int unit = -1);
    // Records an output that is not held (written on unit, when it is
    // written through one); returns its id, -1 for a blank name.
    int add_output(std::string_view name, std::string_view label, int unit = -1);

    // Opens spec.file on unit held (spec.held is set here) in the role
    // given. A name that is a file of the run returns already_open, gives
    // that file's entry in *clash and touches nothing; a failed open
    // returns the status of Units::open. Opening the unit again on the same
    // file is ok and records nothing new.
    Status hold(int unit, OpenSpec spec, std::string_view label, Role role = Role::result,
                Entry* clash = nullptr);

    // The entry of id (none for an id that was never given).
    std::optional<Entry> entry(int id) const;
    // The first live entry of unit that among takes.
    std::optional<Entry> on_unit(int unit, const Filter& among = {}) const;
    // The first live entry (input or output) that name is, among those
    // that among takes (every live entry when none is given).
    std::optional<Entry> same_as(std::string_view name, const Filter& among = {}) const;
    // Every entry, dropped ones included, in the order recorded.
    std::vector<Entry> entries() const { return entries_; }

    // The first output that is an input of the run or another output,
    // looked up afresh (names may have come into being since).
    Clash check() const;

    // The end of a setup without a fatal error that goes on to run: each
    // held output of the roles result and report is emptied and given what
    // was kept aside for it, each as_is output let go as it stands; those
    // of the role writer stay held. The first failure is returned, each
    // output that failed appended to *failed; the others are released all
    // the same.
    Status release(std::vector<Entry>* failed = nullptr);
    // The end of a setup that failed, or of a run that only checks its
    // setup: only the outputs of the role report are released; every
    // other stays held, so its file is left as it was when the run ends
    // (one that the hold made is removed).
    Status release_reports(std::vector<Entry>* failed = nullptr);
    // Drops every held output now: each file as it was (one that the hold
    // made is removed).
    void discard();

    // Releases the held output on unit: its writer begins (a role writer
    // output), or it was named once the run is under way. Not held: ok,
    // nothing done.
    Status release_unit(int unit);
    // Drops the hold of the output on unit that the run will not write
    // after all: its file is left as it was before the run (a file the
    // hold made is removed), and its entry becomes an input of the run, so
    // that no output named later is written over it. A unit that is not
    // held: nothing.
    void leave_unit(int unit);
    // The entry is no longer a file of the run (the output of a clash once
    // it is reported, so that check() finds the next clash): a held output
    // is dropped as by discard; a written one stays open (a message file of
    // the run).
    void drop(int id);
    // Drops every live entry of unit (a file that the run no longer reads,
    // say, when it is opened afresh as an output).
    void drop_unit(int unit);

private:
    Status release_if(const std::function<bool(const Entry&)>& which, std::vector<Entry>* failed);
    // The held output of entry e released (as_is: let go), its state set.
    Status release_entry(Entry& e);
    void drop_entry(Entry& e);

    Units& units_;
    std::vector<Entry> entries_;  // by id
};

// Whether a name may be renamed over: a regular file or no file at all (a
// dangling link counts as none). A device, a pipe, a folder may not.
bool renamable(std::string_view name);

// Whether two names are one file (device and inode); a blank name or one
// that names no file is no file.
bool same_file(std::string_view a, std::string_view b);

}  // namespace platform
