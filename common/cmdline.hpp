// The command line of plumex and tervue: no argument (default runstream
// and report), one argument (the runstream; the report is named after it
// and the usage text is shown), two arguments (runstream and report), or
// more (usage text and stop).
#pragma once

#include <string>
#include <string_view>

#include "common/text.hpp"
#include "platform/io.hpp"
#include "platform/system.hpp"

namespace common {

// What the program does after reading its command line.
enum class CmdAction {
    run,             // go on
    usage_and_run,   // write the usage text, then go on
    usage_and_stop,  // write the usage text and stop
    arg_failed,      // write the argument-failure line and stop
};

// Longest argument that can be read.
inline constexpr std::size_t max_argument = 300;

struct CommandNames {
    Text<200> inpfil;
    Text<200> outfil;
    std::string prefix;          // for the temporary file names; may be empty
    bool report_too_long = false;  // the report name did not fit in 200 characters
    CmdAction action = CmdAction::run;
    // For arg_failed: the read status, the argument count, the argument number.
    int status = 0;
    int count = 0;
    int argno = 0;
};

// Reads the command line into names; default_input and default_report are
// the names used without arguments.
void getcmd(const platform::CommandLine& cl, std::string_view default_input,
            std::string_view default_report, CommandNames& names);

// The temporary-name prefix of an argument: the argument up to the
// character before its last ".", or the whole argument when it has no "."
// after its first character. dot receives the 0-based position of that "."
// or std::string_view::npos.
std::string cmd_prefix(std::string_view arg, std::size_t& dot);

// The usage text of program (its name in capitals) and version on the
// screen; its two separating lines are gap (plumex an empty line, tervue
// a single blank).
void usage(platform::Io& io, std::string_view program, std::string_view versn,
           std::string_view gap);

}  // namespace common
