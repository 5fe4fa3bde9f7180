/*
 * Turns the command-line arguments into the runstream name, the report name and a prefix for
 * temporary files. getcmd stops nothing and prints nothing itself: it leaves an action in the
 * names for its caller, which can then show the text that usage writes to the screen. With one
 * argument, the dot found while making the prefix also decides where the report name is cut.
 */
#include "common/cmdline.hpp"

#include "common/lines.hpp"

namespace common {

namespace {

// Reads argument n into value; false (with names set for the failure line)
// when it cannot be read or is longer than max_argument characters.
bool read_arg(const platform::CommandLine& cl, int n, std::string& value, CommandNames& names)
{
    const platform::Status st = cl.get(n, value, max_argument);
    if (platform::ok(st)) return true;
    // -1: the argument does not fit; otherwise the platform's status.
    const int code = st == platform::Status::end_of_record ? -1 : static_cast<int>(st);
    // The count and argument number go along with the status so that the caller can word the
    // failure line from names alone.
    names.action = CmdAction::arg_failed;
    names.status = code;
    names.count = cl.count();
    names.argno = n;
    return false;
}

}  // namespace

std::string cmd_prefix(std::string_view arg, std::size_t& dot)
{
    dot = arg.rfind('.');
    // A leading dot does not start an extension: ".inp" stays whole as the prefix, and its report
    // becomes ".inp.out".
    if (dot == std::string_view::npos || dot == 0) {
        dot = std::string_view::npos;
        return std::string(trimr(arg));
    }
    return std::string(arg.substr(0, dot));
}

void getcmd(const platform::CommandLine& cl, std::string_view default_input,
            std::string_view default_report, CommandNames& names)
{
    names = CommandNames{};
    const int count = cl.count();
    std::string arg1, arg2;
    std::size_t dot = 0;

    if (count > 2) {
        names.action = CmdAction::usage_and_stop;
        return;
    }
    if (count == 0) {
        names.inpfil = default_input;
        names.outfil = default_report;
        return;
    }
    if (!read_arg(cl, 1, arg1, names)) return;
    names.prefix = cmd_prefix(arg1, dot);
    names.inpfil = arg1;

    if (count == 1) {
        // The report: the argument (first 200 characters) with everything
        // from its last "." blanked, left-adjusted and trimmed, plus ".out".
        std::string out = fit(arg1, 200);
        // The dot was found in the full argument, so it can lie beyond the 200 characters kept
        // here; then nothing is blanked. For "run.v2.inp" the dot is at 6, which leaves "run.v2"
        // and gives "run.v2.out".
        if (dot != std::string_view::npos && dot < out.size()) {
            out.replace(dot, std::string::npos, out.size() - dot, ' ');
        }
        std::string report = std::string(trimr(triml(out))) + ".out";
        // Tested on the untruncated string, before it goes into the 200-character field: a stem
        // above 196 characters is too long once ".out" is added.
        names.report_too_long = report.size() > Text<200>::size();
        names.outfil = report;
        names.action = CmdAction::usage_and_run;
        return;
    }
    if (!read_arg(cl, 2, arg2, names)) return;
    names.outfil = arg2;
}

void usage(platform::Io& io, std::string_view program, std::string_view versn,
           std::string_view gap)
{
    const int scr = platform::screen_unit;
    const std::string name(program);
    putfree(io, scr, "usage: 0, 1, or 2 args");
    putline(io, scr, gap);
    putfree(io, scr, "Usage: " + name + " " + std::string(versn) +
                         " takes either no or one or two parameters.");
    putfree(io, scr, "       Either");
    putfree(io, scr, "             " + name);
    putfree(io, scr, "       Or");
    putfree(io, scr, "             " + name + " plumetest.inp");
    putfree(io, scr, "       Or");
    putfree(io, scr, "             " + name + " plumetest.inp plumetest.out");
    putline(io, scr, gap);
    putfree(io, scr, "       The first parameter  is the .INP file name,");
    putfree(io, scr, "       The second parameter is the .OUT file name,");
}

}  // namespace common
