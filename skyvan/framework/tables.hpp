// skyvan's pathway and keyword tables: the pathway names with their ids in
// the runstream copy files, and the keyword names by number.
#pragma once

#include <array>
#include <string_view>

namespace skyvan {

inline constexpr int NPATH = 6;  // pathways
inline constexpr int NKEYS = 40;  // keyword slots
inline constexpr int NFLDMX = 30;  // fields of one record
inline constexpr int IRECLN = 132;  // significant columns of a record

// Pathway numbers.
enum Path : int { JOB = 1, UPPERAIR = 2, SURFACE = 3, ONSITE = 4, MERGE = 5, METPREP = 6 };

inline constexpr std::array<std::string_view, NPATH> PATHWD = {
    "JOB", "UPPERAIR", "SURFACE", "ONSITE", "MERGE", "METPREP"};
inline constexpr std::array<std::string_view, NPATH> PATH_ID = {"JB", "UA", "SF", "OS", "MR", "MP"};

// Keyword names; the blank slots (11 and 37 to 40) never match.
inline constexpr std::array<std::string_view, NKEYS> KEYWRD = {
    "REPORT",     "MESSAGES",  "CHK_SYNTAX", "DATA",       "NO_MISSING", "FORMAT",
    "EXTRACT",    "QAOUT",     "XDATES",     "LOCATION",   "",           "MODIFY",
    "RANGE",      "AUDIT",     "DELTA_TEMP", "OSHEIGHTS",  "THRESHOLD",  "READ",
    "FREQ_SECT",  "SITE_CHAR", "SECTOR",     "OUTPUT",     "MODEL",      "METHOD",
    "UAWINDOW",   "DEBUG",     "PROFILE",    "OBS/HOUR",   "NWS_HGT",    "FREQ_SECT2",
    "SITE_CHAR2", "SECTOR2",   "ASOS1MIN",   "LUCHAR",     "LUCHAR2",    "THRESH_1MIN",
    "",           "",          "",           ""};

// Keyword numbers used by the framework.
enum Key : int {
    REPORT = 1, MESSAGES = 2, CHK_SYNTAX = 3, DATA = 4, EXTRACT = 7, QAOUT = 8, XDATES = 9, LOCATION = 10,
    MODIFY = 12, RANGE = 13, READ = 18, OUTPUT = 22, ASOS1MIN = 33
};

inline constexpr std::string_view VERSN = " 18081";

inline std::string_view pathwd(int ipath) { return PATHWD[ipath - 1]; }
inline std::string_view keywrd(int ikey) { return KEYWRD[ikey - 1]; }

}  // namespace skyvan
