// What the receptor and source output files share: a file that stops at its
// first refused write, and the comment block that heads both.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/format.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

// An output file on unit, named label in its messages ("RECEPTOR",
// "SOURCLOC"). Each write goes through while no write has failed; the
// first refused one (the system may report a buffered one only at the
// flush that ends the file) records E520 with the label from modnam, sets
// RUNERR, and the file is closed: it takes no more records.
class OutFile {
public:
    OutFile(State& s, int unit, std::string_view label, std::string_view modnam)
        : s_(s), unit_(unit), label_(label), modnam_(modnam)
    {
    }
    bool line(std::string_view text);
    bool write(std::string_view fmt, std::initializer_list<platform::Value> items);
    bool write(std::string_view fmt, std::span<const platform::Value> items);
    // The end of the file's records: its buffers handed to the system.
    bool finish();
    bool failed() const { return failed_; }

private:
    bool check(platform::Status st);
    State& s_;
    int unit_;
    std::string_view label_, modnam_;
    bool failed_ = false;
};

// Opens an output of the run on unit, held: checked against every file the
// run reads and every other output (by device and inode, so that no name,
// "./" form, path or link of an input is emptied), created when missing,
// never emptied here. An output named while the run is under way (a debug
// or map file: every input is known by then) is emptied at once, except in
// a setup-only run, which keeps it held to its close (its file as it was);
// the others when the setup has ended cleanly (end_of_setup). label is
// what messages call the file ("RECOUT", "DEBUGHIL"). False when the file
// clashes (the line naming both files is written) or cannot be opened: the
// caller records its own E500.
bool open_output(State& s, int unit, platform::OpenSpec o, std::string_view label, bool now);

// After the setup pass: each output that is one of the inputs or another
// output (named after it, say) is E500 under its label with the line
// naming both files, every such output, not only the first; so is each
// output that the run would write after setup (the map, domain-detail and
// GeoTIFF debug files, the debug files of DEBUGOPT) under the name setup
// gave it. The report is then emptied, unless it is one of the outputs that
// clash (false: nothing may be written to it, and the run stops). The
// other outputs are emptied when the setup ended without a fatal error and
// the run goes on (RUNORNOT RUN); else each is left as it was, and a
// setup-only run sets SETUP_ONLY.
bool end_of_setup(State& s);

// The counts that the comment block of one file reports.
struct HeaderCounts {
    int total;              // receptors or sources processed
    int width;              // columns of the file counts (I7 receptors, I6 sources)
    std::string_view what;  // "receptors" or "sources"
    std::string_view item;  // "  Receptor(s) " or "  Source(s) "
    int indent;             // blanks after "**" on a continuation note line
    int gap2, gap_in, subs, miss, filled;
    std::string_view missing;      // the note of missing elevations
    bool missing_summary;          // the lines on missing elevations before the notes (sources)
};

// The comment block of an output file, up to and with its closing blank
// line; false when a write failed.
bool header_block(State& s, OutFile& out, const HeaderCounts& c);

}  // namespace tervue
