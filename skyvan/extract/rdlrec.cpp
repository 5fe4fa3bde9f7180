/*
 * Steps through the lines of a blocked archive record by record, with its whole position kept in
 * the caller's Blocking. Each call of rdlrec first moves past the record delivered last, reads a
 * new line once the position is within two columns of the block's end, and then cuts the record
 * out. Fixed records advance by a constant length, variable ones by the length just read, so one
 * Blocking has to stay with one unit.
 */
#include "skyvan/extract/rdlrec.hpp"

#include <algorithm>

namespace skyvan {

namespace {

// n characters of the block from column pos, blanks past its line.
std::string columns(const Blocking& b, int pos, int n)
{
    std::string out(static_cast<std::size_t>(std::max(n, 0)), ' ');
    const auto from = static_cast<std::size_t>(pos - 1);
    if (from < b.block.size()) {
        const std::size_t m = std::min(out.size(), b.block.size() - from);
        out.replace(0, m, b.block, from, m);
    }
    return out;
}

// The next block: its line read up to the block length.
platform::Status next_block(platform::Io& io, int unit, Blocking& b)
{
    const platform::Status st = io.units.read_line(unit, b.block, static_cast<std::size_t>(b.blklen));
    if (!platform::ok(st)) return st;
    b.pos = 1;
    if (b.kind == Blocking::Kind::variable) b.reclen = 0;
    return st;
}

}  // namespace

Blocking Blocking::fixed(int reclen, int blklen)
{
    Blocking b;
    b.kind = Kind::fixed;
    b.reclen = reclen;
    b.blklen = blklen;
    // Standing at the block's end makes the first rdlrec call read a line; a variable Blocking
    // gets the same effect from its zero reclen.
    b.pos = b.blklen;
    return b;
}

Blocking Blocking::variable(int blklen)
{
    Blocking b;
    b.kind = Kind::variable;
    b.blklen = blklen;
    return b;
}

platform::Status rdlrec(platform::Io& io, int unit, Blocking& b, std::string& rec)
{
    if (b.reclen <= 0 || b.pos >= b.blklen - 2) {
        if (const platform::Status st = next_block(io, unit, b); !platform::ok(st)) return st;
    } else {
        // Records of 80 in blocks of 8000 start at columns 1, 81 and so on to 7921; the next
        // start, 8001, is past 7998 and calls for a new block.
        b.pos += b.reclen;
    }
    for (;;) {
        if (b.pos >= b.blklen - 2) {
            if (const platform::Status st = next_block(io, unit, b); !platform::ok(st)) return st;
            if (b.pos >= b.blklen - 2) return platform::Status::bad_value;  // a block too short for any record
        }
        if (b.kind == Blocking::Kind::fixed) {
            rec = columns(b, b.pos, b.reclen);
            return platform::Status::ok;
        }
        int len = 0;
        if (!platform::ok(platform::read_internal(io.formats, columns(b, b.pos, 4), "(I4)", {len}))) {
            return platform::Status::bad_value;
        }
        if (len == 0) {
            b.pos = b.blklen;  // the block holds no further record
            continue;
        }
        // A length of 30 at column 1 gives 26 characters from column 5, and the next call starts
        // at column 31.
        if (len < 4 || b.pos + len - 1 > b.blklen) return platform::Status::bad_value;
        b.reclen = len;
        rec = columns(b, b.pos + 4, len - 4);
        return platform::Status::ok;
    }
}

}  // namespace skyvan
