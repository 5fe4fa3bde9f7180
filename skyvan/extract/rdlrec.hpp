// The logical records of a blocked archive whose physical blocks are the
// lines of the file: fixed blocking ("FB", records of one length packed a
// whole number to a block) or variable blocking ("VB", each record led by
// its length in four columns, the length counting those columns; a length
// of 0 ends the records of a block). The upper-air TD-6201 reader and the
// surface readers of blocked archives share it.
#pragma once

#include <string>
#include <string_view>

#include "platform/io.hpp"

namespace skyvan {

// Where the reader stands in a blocked archive; one for each archive, kept
// between the calls of rdlrec.
struct Blocking {
    enum class Kind { fixed, variable };
    Kind kind = Kind::fixed;
    int reclen = 0;  // length of the record last delivered (VB: with its length field)
    int pos = 0;     // column (from 1) of that record in the block
    int blklen = 0;  // block length
    std::string block;  // the block last read, as far as its line went

    // Records of reclen characters in blocks of blklen (a whole number of
    // records); the first call reads a block.
    static Blocking fixed(int reclen, int blklen);
    // Blocks of up to blklen characters.
    static Blocking variable(int blklen = 12000);
    // "FB" or "VB".
    std::string_view type() const { return kind == Kind::fixed ? "FB" : "VB"; }
};

// The next logical record of unit into rec (FB: reclen characters,
// blank-padded where the line was short; VB: the characters after the
// length field). Status ok, end_of_file, the status of a failed read, or
// bad_value for a VB length field that does not read as a number, is
// negative or 1 to 3, or runs past the block.
platform::Status rdlrec(platform::Io& io, int unit, Blocking& b, std::string& rec);

}  // namespace skyvan
