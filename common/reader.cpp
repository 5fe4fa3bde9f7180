/*
 * Reads a runstream record and cuts it into fields. rdrec stores the line twice: RUNST1 stays as
 * read for the echo, while lwrupr works on RUNST. define then marks the field columns in LOCB and
 * LOCE, getfld copies the text between them into FIELD, and lookup_path and exkey work on those
 * fields. All of them share the Runstream, so the steps must run in this order.
 */
#include "common/reader.hpp"

#include <cstdio>
#include <string>

#include "common/errhdl.hpp"
#include "common/lines.hpp"

namespace common {

platform::Status rdrec(Context c, int unit)
{
    // Counted before the read, so a failed read has a number of its own for its message.
    ++c.rs.ILINE;
    // Only what the record can hold is kept: a longer line, however long,
    // takes no more memory.
    std::string line;
    platform::Status st = c.io.units.read_line(unit, line, IRSIZE);
    if (!platform::ok(st)) return st;
    c.rs.RUNST1 = line;
    c.rs.RUNST = line;
    return st;
}

void lwrupr(Context c)
{
    std::string rec = c.rs.RUNST.str();
    lwrupr(rec);
    c.rs.RUNST = rec;
}

namespace {

// Opens field IFC+1 at column locb; false when the program's field limit
// is reached (MORE_FIELDS set, after E109 where the program records it).
bool open_field(Context c, int locb)
{
    Runstream& r = c.rs;
    if (r.IFC + 1 > r.MAXFLD) {
        r.MORE_FIELDS = true;
        // Without MAXFLD_E109 the scan stops silently and only MORE_FIELDS tells the caller.
        if (!r.MAXFLD_E109) return false;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d", r.MAXFLD);
        r.DUMMY = buf;
        errhdl(c, r.PPATH.view(), "DEFINE", "E", "109", r.DUMMY.view());
        return false;
    }
    ++r.IFC;
    r.LOCB[static_cast<std::size_t>(r.IFC - 1)] = locb;
    r.INFLD = true;
    return true;
}

}  // namespace

void define(Context c)
{
    Runstream& r = c.rs;
    // Record 1 sets the column offset. If its text starts in column 1, the pathway is in 1-2, the
    // keyword in 4-11 and parameters are sought from 13; a start in column 3 shifts them all by 2.
    if (r.ILINE == 1) {
        int col = 1;
        for (int i = 1; i <= 4; ++i) {
            if (r.RUNST[static_cast<std::size_t>(i - 1)] != ' ') {
                col = i;
                break;
            }
        }
        r.LOCB[0] = col;
        r.LOCE[0] = col + 1;
        r.LOCB[1] = col + 3;
        r.LOCE[1] = col + 10;
    }
    // The first two entries are left alone, since later records reuse the offset they hold.
    for (std::size_t k = 2; k < IFMAX; ++k) {
        r.LOCB[k] = 0;
        r.LOCE[k] = 0;
    }
    r.BLINE = true;
    r.INFLD = false;
    r.MORE_FIELDS = false;
    r.IFC = 2;
    if (r.RUNST1.blank()) return;

    r.BLINE = false;
    bool quoted = false;
    for (int i = r.LOCB[0] + 12; i <= IRSIZE; ++i) {
        const char ch = r.RUNST[static_cast<std::size_t>(i - 1)];
        const std::size_t cur = static_cast<std::size_t>(r.IFC - 1);
        if (!r.INFLD) {
            if (ch == '"') {
                if (!open_field(c, i + 1)) return;
                quoted = true;
            } else if (ch != ' ') {
                if (!open_field(c, i)) return;
                quoted = false;
            }
        } else if (quoted) {
            if (ch == '"') {
                // An empty pair of quotes in columns 20 and 21 gives LOCB 21 and LOCE 20: the
                // field counts in IFC and getfld leaves it cleared.
                r.LOCE[cur] = i - 1;
                r.INFLD = false;
                quoted = false;
            }
        } else if (ch == ' ') {
            r.LOCE[cur] = i - 1;
            r.INFLD = false;
        }
        if (i == IRSIZE && r.INFLD) {
            // IFC is read again because cur is out of date when the field was opened at this very
            // column.
            r.LOCE[static_cast<std::size_t>(r.IFC - 1)] = IRSIZE;
            r.INFLD = false;
        }
    }
}

void getfld(Context c)
{
    Runstream& r = c.rs;
    for (auto& f : r.FIELD) f.clear();
    const std::string& rec = r.RUNST.str();
    for (int i = 1; i <= r.IFC && i <= IFMAX; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const int b = r.LOCB[k];
        const int e = r.LOCE[k];
        if (b < 1 || b > IRSIZE || e < b) continue;  // empty field
        const int n = (e - b > ILEN_FLD - 1) ? ILEN_FLD : e - b + 1;
        r.FIELD[k] = std::string_view(rec).substr(static_cast<std::size_t>(b - 1),
                                                  static_cast<std::size_t>(n));
    }
}

void split_included(Context c)
{
    Runstream& r = c.rs;
    lwrupr(c);
    const bool first = r.ILINE == 1;
    if (first) r.ILINE = 2;  // keeps the runstream's column offset
    define(c);
    getfld(c);
    if (first) r.ILINE = 1;
}

void echorec(Context c)
{
    Runstream& r = c.rs;
    if (!r.ECHO) return;
    std::string_view rec = r.RUNST1.view();
    if (r.FIELD[0] == "OU" && r.FIELD[1] == "FINISHED") {
        // LOCE[1] is the keyword's last column, 11 when the text starts in column 1, so anything
        // typed after OU FINISHED is not echoed.
        rec = rec.substr(0, static_cast<std::size_t>(r.LOCE[1]));
    }
    putline(c.io, c.IOUNIT, trimr(rec));
}

bool noecho(Context c)
{
    return c.rs.FIELD[0] == "NO" && c.rs.FIELD[1] == "ECHO";
}

bool lookup_path(Context c, std::span<const std::string_view> ids, int n, std::string_view modnam)
{
    Runstream& r = c.rs;
    int status = 0;
    expath(r.FIELD[0].view().substr(0, 2), ids, n, r.PATH, r.IPNUM, r.PPATH, r.IPPNUM, status);
    if (status == 0) return true;
    if (!modnam.empty()) errhdl(c, r.PPATH.view(), modnam, "E", "100", r.PATH.view());
    // Reset only after the message, which takes its detail from PATH.
    r.PATH = r.PPATH;
    return false;
}

void exkey(Context c, std::span<const std::string_view> table, std::string_view field, int& status)
{
    Runstream& r = c.rs;
    status = 1;
    const std::string_view key = field.substr(0, 8);
    if (!is_blank(key)) {
        r.KEYWRD = key;
        for (std::string_view k : table) {
            if (r.KEYWRD.str() == fit(k, 8)) {
                status = 0;
                return;
            }
        }
        return;
    }
    // A blank keyword repeats the previous one, except after STARTING, where status stays 1.
    if (!(r.PKEYWD == "STARTING")) {
        r.KEYWRD = r.PKEYWD;
        status = 0;
    } else {
        r.KEYWRD = "blank";
    }
}

}  // namespace common
