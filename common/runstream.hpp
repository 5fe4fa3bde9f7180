// The runstream record that plumex and tervue read, its upper-casing and
// the pathway lookup.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/text.hpp"

namespace common {

inline constexpr int IRSIZE = 512;   // runstream record length
inline constexpr int IFMAX = 150;    // fields of a record
inline constexpr int ILEN_FLD = 200; // field length

// The runstream record of the reader: the record as read and upper-cased,
// its fields, the pathway and keyword, and the state of the number readers.
struct Runstream {
    Text<IRSIZE> RUNST1;  // the record as read
    Text<IRSIZE> RUNST;   // the record upper-cased
    std::array<Text<ILEN_FLD>, IFMAX> FIELD{};
    // First and last column of each field. Fields 1 and 2 (pathway and
    // keyword) hold the column offset c of the runstream's first record:
    // pathway at c..c+1, keyword at c+3..c+10; c = 1 until a first record
    // has been split.
    std::array<int, IFMAX> LOCB{1, 4};
    std::array<int, IFMAX> LOCE{2, 11};
    int IFC = 0;
    bool BLINE = false;
    bool INFLD = false;
    int ILINE = 0;
    Text<2> PATH, PPATH;
    Text<8> KEYWRD, PKEYWD;
    int IPNUM = 0, IPPNUM = 0;
    bool ISTART = false;
    bool IFINIS = true;
    bool ECHO = true;
    bool END_OF_FILE = false;  // EOF of the text (EOF is taken by the C library)
    int IMIT = 0;
    double FNUM = 0.0;
    double DNUM = 0.0;
    int INUM = 0;
    Text<12> DUMMY;
    // The program's field limit: plumex takes IFMAX fields and records E109
    // at the next one; tervue takes MAXFLD = 40 and records E109 itself,
    // once it knows the record's keyword. MORE_FIELDS: the record holds
    // more fields than MAXFLD (define stopped at the limit).
    int MAXFLD = IFMAX;
    bool MAXFLD_E109 = true;
    bool MORE_FIELDS = false;
};

// Upper-cases the record in place: only the 26 letters a to z change.
void lwrupr(std::string& runst);

// Pathway lookup. A blank field continues the previous pathway (path =
// ppath, ipnum = ippnum) with status 0; otherwise path takes the field and
// ipnum its position (from 1) among the first n entries of table, status 0
// when found and 1 when not (ipnum then unchanged).
void expath(std::string_view field, std::span<const std::string_view> table, int n,
            Text<2>& path, int& ipnum, const Text<2>& ppath, int ippnum, int& status);

}  // namespace common
