// Each routine leaves the temporary message file positioned after its last
// record, so that later messages are appended.
#include "plumex/framework/msgsum.hpp"

#include <string>

#include "common/parse.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/lines.hpp"

namespace plumex {

namespace {

constexpr int MAX_WARNINGS_LISTED = 999;

// One record of the temporary message file, as read back.
struct MsgRecord {
    // The lengths are those of the A fields in write_record's format, so a member that was not
    // read still prints as blanks of full width.
    std::string path = std::string(2, ' ');
    std::string type = std::string(1, ' ');
    std::string code = std::string(3, ' ');
    int line = 0;
    std::string modnam = std::string(12, ' ');
    std::string text = std::string(50, ' ');
    std::string detail = std::string(12, ' ');
};

platform::Status read_record(State& s, MsgRecord& m)
{
    // Reads on from the current position, so a caller that needs the whole file rewinds IERUNT
    // first.
    return s.io.read(s.msg.IERUNT, MSG_READ_FORMAT,
                     {m.path, m.type, m.code, m.line, m.modnam, m.text, m.detail});
}

// Writes the record in its own layout, after one blank or without it.
platform::Status write_record(State& s, int unit, bool blank_first, const MsgRecord& m)
{
    // sumtbl asks for the leading blank in its listings; msgwrt writes the records without it.
    const std::string_view fmt = blank_first ? "(1X,A2,1X,A1,A3,I8,1X,A12,': ',A50,1X,A12)"
                                             : MSG_WRITE_FORMAT;
    return s.io.write(unit, fmt, {m.path, m.type, m.code, m.line, m.modnam, m.text, m.detail});
}

// The same record, its failure recorded on the unit (platform::Io::put).
void put_record(State& s, int unit, bool blank_first, const MsgRecord& m)
{
    platform::ignore(write_record(s, unit, blank_first, m), "recorded on the unit");
}

// The calm or missing hour dated in the detail counts when its day is
// processed and, in a STARTEND run without restart, it lies in the window.
bool hour_counts(State& s, const MsgRecord& m)
{
    int date = 0;
    // A detail that does not read as a number leaves the hour uncounted.
    if (!platform::ok(platform::read_internal(s.io.formats, m.detail, "(I12)", {date}))) {
        return false;
    }
    const bool window = !s.ctl.RSTINP && s.kw.IMSTAT[5] > 0;  // slot 6: STARTEND
    // Both ends of the window belong to it, and they are compared in the same year, month, day and
    // hour form as date.
    if (window && (date < s.met.ISDATE || date > s.met.IEDATE)) return false;
    // For example 1988030112 gives year 1988, month 3 and day 1; the hour 12 is dropped.
    const int year = date / 1000000;
    const int month = (date / 10000) % 100;
    const int day = (date / 100) % 100;
    if (month <= 0 || day <= 0) return false;
    // Without messages: a record written now would cut off those after it.
    const int jday = day_of_year(year, month, day);
    // The range test comes first because it keeps the index into IPROC within 0 to 365; day 1 is
    // entry 0.
    return jday >= 1 && jday <= 366 && s.met.IPROC[static_cast<std::size_t>(jday - 1)] == 1;
}

void total_line(State& s, int unit, int count, std::string_view what)
{
    s.io.put(unit, "(' A Total of   ',I10,A)", {count, what});
}

void hour_lines(State& s, int unit)
{
    const HourLoop& h = s.hr;
    putline(s, unit, "");
    total_line(s, unit, h.NTOTHRS, " Hours Were Processed");
    putline(s, unit, "");
    total_line(s, unit, s.msg.ICLM, " Calm Hours Identified");
    // The division needs NTOTHRS above 0, which sumtbl checks before it calls. With 438 missing
    // hours of 8760 this gives 5.00.
    const float percent =
        100.0f * static_cast<float>(s.msg.IMSG) / static_cast<float>(h.NTOTHRS);
    putline(s, unit, "");
    s.io.put(unit, "(' A Total of   ',I10,' Missing Hours Identified (',F6.2,' Percent)')",
             {s.msg.IMSG, percent});
    if (h.NSUBBGHOUR > 0) {
        putline(s, unit, "");
        total_line(s, unit, h.NSUBBGHOUR, " Missing Hourly BACKGRND Values Substituted");
    }
    // Exactly 10 percent, such as 876 hours of 8760, does not bring the caution.
    if (percent > 10.0f) {
        putline(s, unit, "");
        // The guidance is cited by title; its document number is not recorded here.
        putline(s, unit, " CAUTION!:  Number of Missing Hours Exceeds 10 Percent of Total!");
        putline(s, unit, "            Data May Not Be Acceptable for Regulatory Applications.");
        putline(s, unit, "            See Section 5.3.2 of \"Meteorological Monitoring Guidance");
        putline(s, unit,
                "            for Regulatory Modeling Applications\" (agency guidance).");
    }
    if (s.opt.WDPLETE || s.opt.DEPOS || s.opt.WDEP) {
        putline(s, unit, "");
        s.io.put(unit,
                 "(' Met Data File Includes ',F10.2,' Millimeters (',F10.3,"
                 "' Inches) of Precipitation')",
                 {s.met.TOTAL_PRECIP, s.met.TOTAL_PRECIP / 25.4});
    }
}

}  // namespace

void terrst(State& s)
{
    Messages& g = s.msg;
    // Starting from zero lets the count be repeated without adding the same records twice. sumtbl
    // prints these totals without counting again, so this routine has to run before it.
    g.IFTL = g.IWRN = g.INFO = g.ICLM = g.IMSG = 0;
    platform::ignore(s.io.units.rewind(s.msg.IERUNT),
                     "fails only on a refused write (recorded) or a closed unit");
    MsgRecord m;
    while (true) {
        const platform::Status st = read_record(s, m);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) return common::msg_read_error(s, "TERRST");
        float value = 0.0f;
        int status = 0;
        common::stonum(m.code, 3, value, status);
        // A code that is no number becomes 0: the message still counts by its type, but not as a
        // calm or missing hour.
        const int code = status == -1 ? 0 : static_cast<int>(value);
        if (m.type == "E") {
            ++g.IFTL;
        } else if (m.type == "W") {
            ++g.IWRN;
        } else if (m.type == "I") {
            ++g.INFO;
            // The conditional picks the counter itself, so 440 raises ICLM and 460 raises IMSG.
            // Either record is in INFO already, whether or not its hour counts.
            if ((code == 440 || code == 460) && hour_counts(s, m)) ++(code == 440 ? g.ICLM : g.IMSG);
        }
    }
    common::msg_file_to_end(s);
}

// Prints the stored totals, then reads the message file twice, once for the errors and once for
// the warnings. The NONE lines depend on the records found in these passes, not on the totals.
void sumtbl(State& s, int unit)
{
    putline(s, unit, " --------- Summary of Total Messages --------");
    putline(s, unit, "");
    total_line(s, unit, s.msg.IFTL, " Fatal Error Message(s)");
    total_line(s, unit, s.msg.IWRN, " Warning Message(s)");
    total_line(s, unit, s.msg.INFO, " Informational Message(s)");
    if (s.hr.NTOTHRS > 0) hour_lines(s, unit);

    putline(s, unit, "");
    putline(s, unit, "");
    putline(s, unit, "   ******** FATAL ERROR MESSAGES ******** ");
    platform::ignore(s.io.units.rewind(s.msg.IERUNT),
                     "fails only on a refused write (recorded) or a closed unit");
    MsgRecord m;
    int fatal = 0;
    while (true) {
        const platform::Status st = read_record(s, m);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) return common::msg_read_error(s, "SUMTBL");
        if (m.type != "E") continue;
        ++fatal;
        put_record(s, unit, true, m);
    }
    if (fatal == 0) {
        putline(s, unit, "              ***  NONE  ***         ");
        putline(s, unit, "");
    }

    putline(s, unit, "");
    putline(s, unit, "   ********   WARNING MESSAGES   ******** ");
    // The first pass has read to the end of the file, so the warnings need a fresh start from the
    // top.
    platform::ignore(s.io.units.rewind(s.msg.IERUNT),
                     "fails only on a refused write (recorded) or a closed unit");
    int warnings = 0;
    while (true) {
        const platform::Status st = read_record(s, m);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) return common::msg_read_error(s, "SUMTBL");
        if (m.type != "W") continue;
        // Counted before the NOWARN test, so that suppressed warnings lead to the SUPPRESSED line
        // below and not to NONE.
        ++warnings;
        if (s.opt.NOWARN) continue;
        // Warnings 1 to 999 are listed; number 1000 brings the closing line and ends the pass.
        if (warnings > MAX_WARNINGS_LISTED) {
            putfree(s, unit,
                    "More Than 999 Warning Messages Found.  See ERRORFIL Output for the "
                    "Remainder.");
            break;
        }
        put_record(s, unit, true, m);
    }
    if (warnings == 0) {
        putline(s, unit, "              ***  NONE  ***        ");
        putline(s, unit, "");
    } else if (s.opt.NOWARN) {
        putline(s, unit, " ** WARNINGS SUPPRESSED BY NOWARN OPTION **");
        putline(s, unit, "");
    }
    // Needed above all after the break at the listing limit, which leaves the file in the middle,
    // where the next message would cut off the records behind it.
    common::msg_file_to_end(s);
}

// The caller opens and closes IERWRT; write_error_file does both around this call. The result is
// false once a write has failed, and it stays false.
bool msgwrt(State& s)
{
    const int unit = s.fil.IERWRT;
    bool written = true;
    const auto line = [&](std::string_view text) {
        // The write stands left of &&, so later lines are still tried after a failure.
        written = platform::ok(common::write_line(s.io, unit, text)) && written;
    };
    for (std::string_view text :
         {"", "   ************ Error Message List *************", "",
          "   PW     --- Pathway", "   Code   --- Error Type + Error Code",
          "   L#     --- The Line Number Where Error Occurs",
          "   ModNam --- Module Name In Which Error Occurs",
          "   Hints  --- Hints For The Possible Solution",
          "   *********************************************", ""}) {
        line(text);
    }
    // The 18 blanks centre the 14 characters of the title over the 50 dashes of the next line,
    // since 18 + 14 + 18 is 50; the other 4 lead to HINTS.
    line("PW CODE    L#      MODNAM     " + std::string(18, ' ') + "ERROR MESSAGES" + std::string(22, ' ') +
         "HINTS");
    line("-- ---- ------- ------------- " + std::string(50, '-') + " ------------");
    line("");
    platform::ignore(s.io.units.rewind(s.msg.IERUNT),
                     "fails only on a refused write (recorded) or a closed unit");
    MsgRecord m;
    while (true) {
        const platform::Status st = read_record(s, m);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            common::msg_read_error(s, "MSGWRT");
            // A failed read does not change the result, which speaks for the writes alone, so
            // write_error_file adds no E520 on its account.
            return written;
        }
        written = platform::ok(write_record(s, unit, false, m)) && written;
    }
    common::msg_file_to_end(s);
    return written;
}

}  // namespace plumex
