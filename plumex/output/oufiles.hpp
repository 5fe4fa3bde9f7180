// The rules that every OU file handler applies to its result file: the name
// and unit of the record, the comparison with the option's other entries,
// the open (or, on a restarted run, the repositioning after the restart
// date), and the header block that begins the text files.
//
// A handler describes its kind of file once and hands its record over:
//
//     constexpr ResultKind MAXIFILE_KIND{"MAXFL", "MAXIFILE", Form::formatted,
//                                        true, 1, 15, 90, false, "592"};
//     FileRequest q;
//     q.name_field = 6;
//     q.unit_field = r.count() == 7 ? 7 : 0;
//     q.default_unit = 100 + 10 * g + p;
//     q.may_collide = g > 9 || p > 9;
//     q.others = [&](FileCheck& c) { ... c.against(name, unit) ... };
//     q.header = [&](int unit) { header_block(s, unit, false); ... };
//     if (result_file(r, MAXIFILE_KIND, q, u.THRFIL(g, p), u.IMXUNT(g, p)) ==
//         Taken::dropped) return;
//
// A new result file is held on the run's file list during setup (connected
// as it is, not emptied), and what setup writes into it (setup_write) is
// kept aside: the file is replaced by those records only when setup ends
// without a fatal error in a run that goes on (end_setup_files). A file
// that is already connected elsewhere, or that the run reads (the
// runstream, an INCLUDED file, a met file...), or the report, is never
// opened as a result file: that is a failed open.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/format.hpp"
#include "plumex/framework/record.hpp"

namespace plumex {

// What a handler tells the common rules about its kind of file.
struct ResultKind {
    std::string_view tag;   // five-letter tag of an open-failure detail: "MAXFL"
    std::string_view word;  // kind word of the restart messages: "MAXIFILE"
    platform::Form form = platform::Form::formatted;
    // The hour loop writes the file: a restarted run continues it from the
    // restart date instead of replacing it.
    bool continued = false;
    int noheader = 0;  // its NOHEADER switch (1 to 8), 0 for none
    // Repositioning of a continued text file: the first column of the
    // record's date (YYMMDDHH, 8 columns) in a line, of which line_width
    // columns are read; whole_days takes the date at hour 00. An
    // unformatted file's date is the first integer of each record.
    int date_column = 1;
    int line_width = 200;
    bool whole_days = false;
    Code past = "593";  // multi-year run with data past the restart date
};

// How an entry compares with another entry of result-file tables.
enum class Match { none, shared, conflict };

// The second message of a clash: after the message that refuses an output,
// E501 whose detail is the keyword of the file of the run that the output
// is (RUN-STRM, INCLUDED, SURFFILE, another output's hint, ...). A blank
// keyword records nothing.
void name_other_file(Record& r, std::string_view keyword);

// Shared: the same name and the same unit; conflict: the same name on
// another unit, or another name on the same unit. Names are compared as
// whole 200-character texts, case included.
Match compare_files(const Text<200>& name, int unit, const Text<200>& other, int other_unit);

// The comparisons of a new entry with the other entries of its option.
class FileCheck {
public:
    FileCheck(const Text<200>& name, int unit) : name_(name), unit_(unit) {}
    // Compares with one other entry; false once a conflict has been found,
    // when the caller stops comparing.
    bool against(const Text<200>& other, int other_unit);
    bool shared() const { return shared_; }
    bool conflict() const { return conflict_; }

private:
    const Text<200>& name_;
    int unit_;
    bool shared_ = false, conflict_ = false;
};

// Compares with the entries of groups 1 to NUMGRP of an option's table by
// group, the entry of group skip left out (none for 0); false once a
// conflict was found.
bool against_groups(const State& s, FileCheck& check, const Array<Text<200>>& names,
                    const Array<int>& units, int skip);

// The record's file, as its handler asks for it.
struct FileRequest {
    int name_field = 0;  // field of the file name
    int unit_field = 0;  // field of the unit, 0 when the record gives none
    int default_unit = 0;       // the handler's unit when the record gives none
    bool may_collide = false;   // that unit may be another entry's: W565
    // An E550 ends the record (otherwise the file is still opened unless
    // it was found shared).
    bool conflict_ends = true;
    // Compares the entry with every other entry of the option, in the
    // handler's order, through check.against.
    std::function<void(FileCheck& check)> others;
    // Writes the header block into the file, or empty when the handler's
    // file gets it later.
    std::function<void(int unit)> header;
};

enum class Taken {
    dropped,     // a message ended the record
    opened,      // a file of its own, opened
    shared,      // the file of another entry, already open
    positioned,  // restarted run: the existing file, positioned
};

// The common rules for the file of the current record:
//   1. the name from q.name_field into name (E291 leaves it as it was);
//   2. the unit from q.unit_field into unit (E208, E560 end the record;
//      above 100 W565), or q.default_unit (W565 when q.may_collide);
//   3. the comparisons of q.others: E550 with the keyword;
//   4. a shared file is not opened again; otherwise, on a restarted run a
//      continued file is repositioned, every other file opened anew
//      (E500 with the tag and the unit, E585, E510, the kind's past code);
//   5. the header block (q.header) into a new or shared file when
//      header_wanted.
Taken result_file(Record& r, const ResultKind& kind, const FileRequest& q, Text<200>& name,
                  int& unit);

// Holds a new result file on unit (form as given) on the run's file list,
// to be replaced at the end of setup (see above); a file of the run (one
// that the run reads or holds) is refused. False after E500 with failed,
// which also is the detail (E520) of a failed replacement.
bool open_result(Record& r, const Text<200>& name, int unit, platform::Form form, Detail failed);

// Whether a header block is written now: the run does not restart, goes
// on after setup, has no fatal message yet, and the file kind's NOHEADER
// switch (1 to 8; 0 for none) is off.
bool header_wanted(const State& s, int noheader);

// The first lines of a header block: the identity line and the
// meteorology and options lines, with the second title when title2.
// False after a failed write.
bool header_block(State& s, int unit, bool title2);

// A record format as the FORMAT line of a header shows it: at its full 200
// characters, or trimmed of its trailing blanks.
inline std::string_view format_item(const Text<200>& format, bool full)
{
    return full ? format.view() : format.trimmed();
}

// Records written into a result file during setup: to the unit, where a
// file that is still to be replaced keeps them aside (it is held). False
// after a failed write.
bool setup_write(State& s, int unit, std::string_view fmt,
                 std::initializer_list<platform::Value> items = {});
bool setup_write(State& s, int unit, std::string_view fmt, std::span<const platform::Value> items);
bool setup_record(State& s, int unit, std::span<const std::uint8_t> bytes);

// The detail of a result file's failure: its tag and the unit in three
// digits ("MAXFL101"); and the open failure, E500 with it.
Text<12> file_hint(const Record& r, std::string_view tag, int unit);
void open_failed(Record& r, std::string_view tag, int unit);

}  // namespace plumex
