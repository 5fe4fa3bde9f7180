// The runstream record reader: reading a record, upper-casing it, cutting
// it into fields, the echo of the record on the report, and the lookup of
// its pathway and keyword in the program's tables.
#pragma once

#include <span>
#include <string_view>

#include "common/context.hpp"
#include "platform/status.hpp"

namespace common {

// Increments ILINE and reads the next record of unit into RUNST1 and RUNST
// (cut or blank-padded to 512 columns). Returns the read status
// (end_of_file at the end).
platform::Status rdrec(Context c, int unit);

// Upper-cases RUNST in place.
void lwrupr(Context c);

// Sets LOCB, LOCE, IFC and BLINE for the current record; on the first
// record of the runstream (ILINE 1) also the column offset. A record of
// more than MAXFLD fields keeps the fields found so far and sets
// MORE_FIELDS; under MAXFLD_E109 (plumex) it records E109 (module
// "DEFINE").
void define(Context c);

// Fills FIELD(1..IFC) from RUNST; the rest of FIELD is blank.
void getfld(Context c);

// Splits the current record of an included file: upper-casing and fields,
// with the runstream's column offset kept on the file's first record.
void split_included(Context c);

// Echoes the record on the report while ECHO is on (the OU FINISHED record
// only up to its keyword).
void echorec(Context c);

// The record is the echo switch: pathway field "NO", keyword field "ECHO".
bool noecho(Context c);

// Looks the pathway field of the current record up among the first n of
// the program's pathway ids (a blank field continues the previous
// pathway). When it is not there, records E100 from modnam (unless modnam
// is empty), keeps the previous pathway and returns false.
bool lookup_path(Context c, std::span<const std::string_view> ids, int n, std::string_view modnam);

// Keyword lookup of field in the program's keyword table. A non-blank
// field sets KEYWRD and gives status 0 when it is in the table, 1 when not.
// A blank field continues the previous keyword PKEYWD (status 0), except
// after STARTING, when KEYWRD becomes "blank" (status 1).
void exkey(Context c, std::span<const std::string_view> table, std::string_view field, int& status);

}  // namespace common
