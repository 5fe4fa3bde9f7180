// INCLUDED files: the records of a file named on an INCLUDED record, read
// in place of that record. The program gives the reader its pathway and
// keyword tables, the pathways whose records an included file may hold,
// the order rule that every record passes, the handler of each record and
// its own check of the file's name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/context.hpp"
#include "common/reader.hpp"
#include "common/record.hpp"
#include "platform/io.hpp"

namespace common {

struct Inclusion {
    std::span<const std::string_view> pathways;  // the ids a record may name, "**" among them
    std::span<const std::string_view> keywords;  // the keyword table
    std::span<const std::string_view> handed;    // pathways whose records go to handle
    std::function<void()> order;                 // the order rule of every record
    std::function<void()> handle;                // the handler of a record
    // Called with the name before the file is opened: the program's own
    // refusal of the name (a message), after which the file is read all
    // the same.
    std::function<void(std::string_view)> check_name;
};

// Opens the file named in field 3 of the current record (as typed) on
// INCUNT for reading and sets name; false after E291 (name longer than 200)
// or E500 "INCFILE", recorded under modnam. check_name, when given, sees
// the name first.
template <const auto& TABLE>
bool open_included(Context c, std::string_view modnam, Text<200>& name,
                   const std::function<void(std::string_view)>& check_name = {})
{
    if (!Record<TABLE>(c, modnam).file_name(3, name)) return false;
    if (check_name) check_name(name.view());
    platform::OpenSpec opts;
    opts.file = std::string(name.trimmed());
    opts.status = platform::FileStatus::old_file;
    opts.action = platform::Action::read;
    opts.regular_only = true;  // read twice, so never a pipe or a device
    if (!platform::ok(c.io.units.open(c.INCUNT, opts))) {
        Record<TABLE>(c, modnam).error("500", "INCFILE");
        return false;
    }
    return true;
}

// Reads the file named on the current INCLUDED record (field 3; E200 to
// E202 unless it is the record's only parameter) and hands each of its
// records of the handed pathways to the handler, as if it stood in place
// of the INCLUDED record. ILINE counts the records of the included file
// from 1 (the caller keeps and restores its own ILINE); blank records are
// skipped, the echo switch is not changed; a record names a pathway of the
// table (E100), a keyword of the table (E105), neither STARTING nor
// FINISHED (E140) nor INCLUDED (E135, an included file includes no other),
// and passes the order rule. A read error records E510 "INCLUDED" and sets
// RUNERR. On return the file is closed and END_OF_FILE false; true when
// the file was opened (name then holds its name).
template <const auto& TABLE>
void read_included(Context c, const Inclusion& how);

template <const auto& TABLE>
bool includ(Context c, const Inclusion& how, Text<200>& name)
{
    constexpr std::string_view MODNAM = "INCLUD";
    c.rs.END_OF_FILE = false;
    // Problems of the INCLUDED record itself carry its own line number.
    if (!Record<TABLE>(c, MODNAM).fields(3, 3)) return false;
    if (!open_included<TABLE>(c, MODNAM, name, how.check_name)) return false;
    read_included<TABLE>(c, how);
    return true;
}

// The reading of includ once the file is open on INCUNT, for a program
// that checks the INCLUDED record and opens the file its own way.
template <const auto& TABLE>
void read_included(Context c, const Inclusion& how)
{
    constexpr std::string_view MODNAM = "INCLUD";
    Runstream& r = c.rs;
    r.END_OF_FILE = false;
    r.ILINE = 0;
    while (true) {
        const platform::Status st = rdrec(c, c.INCUNT);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            Record<TABLE>(c, MODNAM).error("510", "INCLUDED");
            c.msg.RUNERR = true;
            break;
        }
        if (r.RUNST1.blank()) continue;
        split_included(c);
        if (noecho(c)) continue;
        if (!lookup_path(c, how.pathways, static_cast<int>(how.pathways.size()), MODNAM)) continue;
        if (r.PATH == "**") continue;
        int status = 0;
        exkey(c, how.keywords, r.FIELD[1].view(), status);
        if (status != 0) {
            Record<TABLE>(c, MODNAM).error("105");
        } else if (r.KEYWRD == "STARTING" || r.KEYWRD == "FINISHED") {
            Record<TABLE>(c, MODNAM).error("140");
        } else {
            if (how.order) how.order();
            if (r.KEYWRD == "INCLUDED") {
                Record<TABLE>(c, MODNAM).error("135");
            } else {
                for (std::string_view p : how.handed) {
                    if (r.PATH == p) {
                        how.handle();
                        break;
                    }
                }
            }
        }
        r.PKEYWD = r.KEYWRD;
    }
    r.END_OF_FILE = false;
    platform::ignore(c.io.units.close(c.INCUNT), "an input: nothing to lose at its close");
}

}  // namespace common
