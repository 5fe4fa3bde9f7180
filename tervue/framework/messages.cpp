/*
 * Reads the temporary message file back to count its records and to print them on the report.
 * terrst makes one pass for the counts; sumtbl prints those counts as they stand, then has list
 * make a full pass for each type shown. Run terrst first if the totals are to match the records
 * listed. Both scans move the message unit, which is also where new messages go.
 */
#include "tervue/framework/messages.hpp"

#include <string>

#include "common/errhdl.hpp"
#include "common/lines.hpp"

namespace tervue {

namespace {

constexpr std::string_view READ_FORMAT = "(A2,1X,A1,A3,I8,1X,A6,1X,A50,1X,A12)";
// Same fields and widths as READ_FORMAT, with a leading blank and a colon in place of the blank
// before the text.
constexpr std::string_view LIST_FORMAT = "(1X,A2,1X,A1,A3,I8,1X,A6,':',A50,1X,A12)";

// The initial string lengths equal the A widths of READ_FORMAT: 2, 1, 3, 6, 50 and 12.
struct MsgRecord {
    std::string path = std::string(2, ' ');
    std::string type = std::string(1, ' ');
    std::string code = std::string(3, ' ');
    int line = 0;
    std::string modnam = std::string(6, ' ');
    std::string text = std::string(50, ' ');
    std::string detail = std::string(12, ' ');
};

platform::Status read_record(State& s, MsgRecord& m)
{
    return s.io.read(s.msg.IERUNT, READ_FORMAT,
                     {m.path, m.type, m.code, m.line, m.modnam, m.text, m.detail});
}

// Lists the records of one type; false after a read error.
bool list(State& s, std::string_view type, bool& found)
{
    // Cleared on entry, so sumtbl can reuse one flag for both types.
    found = false;
    platform::ignore(s.io.units.rewind(s.msg.IERUNT),
                     "fails only on a refused write (recorded) or a closed unit");
    MsgRecord m;
    for (;;) {
        const platform::Status st = read_record(s, m);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            common::msg_read_error(s, "TERRST");
            return false;
        }
        if (m.type != type) continue;
        found = true;
        s.io.put(s.fil.IOUNIT, LIST_FORMAT,
                 {m.path, m.type, m.code, m.line, m.modnam, m.text, m.detail});
    }
    platform::ignore(s.io.units.backspace(s.msg.IERUNT), "past the end it only clears the end of file");
    return true;
}

}  // namespace

void terrst(State& s)
{
    common::Recorder& g = s.msg;
    // Zeroed first because the scan recounts the whole file; a second call does not double the
    // totals.
    g.IFTL = g.IWRN = g.INFO = 0;
    platform::ignore(s.io.units.rewind(g.IERUNT),
                     "fails only on a refused write (recorded) or a closed unit");
    MsgRecord m;
    for (;;) {
        const platform::Status st = read_record(s, m);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            common::msg_read_error(s, "TERRST");
            return;
        }
        // The earlier PATH is not restored: after the scan it holds the pathway of the last record
        // read.
        s.rs.PATH = m.path;
        if (m.type == "E") ++g.IFTL;
        else if (m.type == "W") ++g.IWRN;
        else if (m.type == "I") ++g.INFO;
    }
    platform::ignore(s.io.units.backspace(g.IERUNT), "past the end it only clears the end of file");
}

void sumtbl(State& s)
{
    const int rpt = s.fil.IOUNIT;
    const common::Recorder& g = s.msg;
    common::putfree(s.io, rpt, "--------- Summary of Total Messages --------");
    common::putfree(s.io, rpt, " ");
    s.io.put(rpt, "(' A Total of ',I10,' Fatal Error Message(s)')", {g.IFTL});
    s.io.put(rpt, "(' A Total of ',I10,' Warning Message(s)')", {g.IWRN});
    s.io.put(rpt, "(' A Total of ',I10,' Informational Message(s)')", {g.INFO});
    common::putfree(s.io, rpt, " ");
    common::putfree(s.io, rpt, " ");
    common::putfree(s.io, rpt, "   ******** FATAL ERROR MESSAGES ******** ");
    bool found = false;
    // A read error ends the summary here, without the warning section.
    if (!list(s, "E", found)) return;
    if (!found) {
        common::putfree(s.io, rpt, "              ***  NONE  ***         ");
        common::putfree(s.io, rpt, " ");
    }
    common::putfree(s.io, rpt, " ");
    common::putfree(s.io, rpt, "   ********   WARNING MESSAGES   ******** ");
    if (!list(s, "W", found)) return;
    if (!found) {
        common::putfree(s.io, rpt, "              ***  NONE  ***        ");
        common::putfree(s.io, rpt, " ");
    }
}

void header(State& s)
{
    const Header& h = s.hdr;
    // The form feed starts the page and takes no print column; the 35 columns after it match the
    // 35X below, so both titles line up.
    s.io.put(s.fil.IOUNIT, "(A1,' *** TERVUE - VERSION ',A5,' ***',4X,'*** ',A68,' ***',8X,A8)",
             {std::string(1, '\f'), h.VERSN.str(), common::fit(h.TITLE1.view(), 68),
              h.RUNDAT.str()});
    s.io.put(s.fil.IOUNIT, "(35X,'*** ',A68,' ***',8X,A8)",
             {common::fit(h.TITLE2.view(), 68), h.RUNTIM.str()});
}

}  // namespace tervue
