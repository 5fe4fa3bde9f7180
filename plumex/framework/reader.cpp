/*
 * Turns one input line into the fields that the rest of the program works on, all held in s.rs.
 * The calls build on each other: rdrec stores the line twice, lwrupr changes the case of RUNST
 * alone, define finds the column limits, and getfld cuts the fields by them. RUNST1 stays as
 * typed, for the echo and the blank test.
 */
#include "plumex/framework/reader.hpp"

#include <cstdio>
#include <string>

#include "common/runstream.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/lines.hpp"

namespace plumex {

platform::Status rdrec(State& s, int unit)
{
    // Counted before the read, so an attempt that fails or meets the end of the file counts too.
    ++s.rs.ILINE;
    // Only what the record can hold is kept: a longer line, however long,
    // takes no more memory.
    std::string line;
    platform::Status st = s.io.units.read_line(unit, line, IRSIZE);
    if (!platform::ok(st)) return st;
    s.rs.RUNST1 = line;
    s.rs.RUNST = line;
    return st;
}

void lwrupr(State& s)
{
    std::string rec = s.rs.RUNST.str();
    common::lwrupr(rec);
    s.rs.RUNST = rec;
}

namespace {

// Opens field IFC+1 at column locb; false (after E109) when the field
// tables are full.
bool open_field(State& s, int locb)
{
    Runstream& r = s.rs;
    // Refused before IFC grows, so LOCB is not written past its end.
    if (r.IFC + 1 > IFMAX) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d", IFMAX);
        r.DUMMY = buf;
        errhdl(s, r.PPATH.view(), "DEFINE", "E", "109", r.DUMMY.view());
        return false;
    }
    ++r.IFC;
    r.LOCB[static_cast<std::size_t>(r.IFC - 1)] = locb;
    r.INFLD = true;
    return true;
}

}  // namespace

void define(State& s)
{
    Runstream& r = s.rs;
    // The first record fixes the columns for later ones. If it starts in column 3, the pathway is
    // 3 to 4, the keyword 6 to 13, and parameters are sought from 15.
    if (r.ILINE == 1) {
        int c = 1;
        for (int i = 1; i <= 4; ++i) {
            if (r.RUNST[static_cast<std::size_t>(i - 1)] != ' ') {
                c = i;
                break;
            }
        }
        r.LOCB[0] = c;
        r.LOCE[0] = c + 1;
        r.LOCB[1] = c + 3;
        r.LOCE[1] = c + 10;
    }
    for (std::size_t k = 2; k < IFMAX; ++k) {
        r.LOCB[k] = 0;
        r.LOCE[k] = 0;
    }
    r.BLINE = true;
    r.INFLD = false;
    // Pathway and keyword count as present even when blank, since their place is fixed by column.
    r.IFC = 2;
    if (r.RUNST1.blank()) return;

    r.BLINE = false;
    bool quoted = false;
    for (int i = r.LOCB[0] + 12; i <= IRSIZE; ++i) {
        const char ch = r.RUNST[static_cast<std::size_t>(i - 1)];
        const std::size_t cur = static_cast<std::size_t>(r.IFC - 1);
        if (!r.INFLD) {
            if (ch == '"') {
                if (!open_field(s, i + 1)) return;
                quoted = true;
            } else if (ch != ' ') {
                if (!open_field(s, i)) return;
                quoted = false;
            }
        } else if (quoted) {
            if (ch == '"') {
                // An empty pair of quotes ends one column before it begins, which getfld takes as
                // an empty field.
                r.LOCE[cur] = i - 1;
                r.INFLD = false;
                quoted = false;
            }
        } else if (ch == ' ') {
            r.LOCE[cur] = i - 1;
            r.INFLD = false;
        }
        // Closes a field that touches the last column, including one whose closing quote is
        // absent.
        if (i == IRSIZE && r.INFLD) {
            r.LOCE[static_cast<std::size_t>(r.IFC - 1)] = IRSIZE;
            r.INFLD = false;
        }
    }
}

void getfld(State& s)
{
    Runstream& r = s.rs;
    for (auto& f : r.FIELD) f.clear();
    const std::string& rec = r.RUNST.str();
    for (int i = 1; i <= r.IFC && i <= IFMAX; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const int b = r.LOCB[k];
        const int e = r.LOCE[k];
        if (b < 1 || b > IRSIZE || e < b) continue;  // empty field
        // A field longer than ILEN_FLD is cut to that length without a message.
        const int n = (e - b > ILEN_FLD - 1) ? ILEN_FLD : e - b + 1;
        r.FIELD[k] = std::string_view(rec).substr(static_cast<std::size_t>(b - 1),
                                                  static_cast<std::size_t>(n));
    }
}

void echorec(State& s)
{
    Runstream& r = s.rs;
    if (!r.ECHO) return;
    std::string_view rec = r.RUNST1.view();
    if (r.FIELD[0] == "OU" && r.FIELD[1] == "FINISHED") {
        // Drops whatever follows the keyword; LOCE counts from 1, so it serves as the length.
        rec = rec.substr(0, static_cast<std::size_t>(r.LOCE[1]));
    }
    putline(s, s.fil.IOUNIT, common::trimr(rec));
}

bool noecho(const State& s)
{
    return s.rs.FIELD[0] == "NO" && s.rs.FIELD[1] == "ECHO";
}

}  // namespace plumex
