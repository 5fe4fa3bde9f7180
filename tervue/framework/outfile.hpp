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
