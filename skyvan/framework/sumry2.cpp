// The message summary at the end of a run.
#include <array>
#include <string>

#include "common/text.hpp"
#include "platform/format.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/report.hpp"

namespace skyvan {

namespace {

// Prints the closing page of the report and, unless the report is the screen itself, repeats its
// outcome box there. In a stage 1 run the scan reports are first moved from dev70 into the message
// file. count then reads the message file once, filling the table for print_table and writing
// error and warning lines to dev70 for listing, so it has to run before both. dev70 thus holds
// scan records first and copied messages after them, with nscan as the border. A read problem ends
// the summary early, but the screen box still follows.
constexpr std::string_view CLASSES = "TQIWE";  // class index 0 to 4
constexpr std::string_view STARS = "(14X,56('*'))";

// Message lines counted by pathway, class and decade of the code.
using Table = std::array<std::array<std::array<int, 10>, 5>, NPATH>;

// The pathway whose name stands in columns 10-19 of a message line, 0 for
// none.
int line_path(const std::string& line)
{
    // The size test is needed because substr throws when its start lies beyond the end of the
    // string; a short line gives a blank name instead. Both sides are fitted to 10 columns so that
    // they compare at equal width.
    const std::string name = common::fit(line.size() > 9 ? std::string_view(line).substr(9) : "", 10);
    for (int p = 1; p <= NPATH; ++p) {
        if (name == common::fit(pathwd(p), 10)) return p;
    }
    return 0;
}

// The 132-column text of a copy-file record after its 8-column prefix.
std::string after_prefix(const std::string& rec)
{
    return common::fit(rec.size() > 8 ? std::string_view(rec).substr(8) : "", IRECLN);
}

// One run's working state. The units are fixed at construction, while nscan and table start at
// zero and are filled by run and count.
struct Summary {
    State& s;
    int istage;
    int irpt, imsg, dev70;
    // Records at the front of dev70 that belong to the scan reports; stays 0 outside stage 1, so
    // skip_scan then only rewinds.
    int nscan = 0;
    Table table{};

    // The scan report between two records whose prefix holds marker,
    // copied into the message file; the number of records read to the end
    // of the report, or to the end of the file without one.
    int scan_report(std::string_view marker)
    {
        platform::Io& io = s.io;
        // Each call starts again at record 1, so the count it returns is a position in the whole
        // file, not the length of one report.
        platform::ignore(io.units.rewind(dev70), "fails only on a refused write (recorded) or a closed unit");
        std::string rec;
        int count = 0;
        for (;;) {
            const platform::Status st = io.units.read_line(dev70, rec);
            // Without an opening marker nothing is written to the message file, and the count
            // covers the records read until then.
            if (!platform::ok(st)) return count;
            ++count;
            if (common::fit(rec, 8).find(marker) != std::string::npos) break;
        }
        io.put(imsg, "(' ')");
        for (;;) {
            const platform::Status st = io.units.read_line(dev70, rec);
            if (st == platform::Status::end_of_file) {
                io.put(imsg, "(' END-OF-FILE ON DEV70, SCAN REPORT INCOMPLETE')");
                return count;
            }
            if (!platform::ok(st)) {
                io.put(imsg, "(' Error reading scan report on DEV70, I/O STATUS= ',I8)", {static_cast<int>(st)});
                return count;
            }
            ++count;
            // The same marker opens and closes a report. With $SFSCAN$ at records 41 and 90 the
            // result is 90, and records 42 to 89 have been copied.
            if (common::fit(rec, 8).find(marker) != std::string::npos) return count;
            io.put(imsg, "(A132)", {after_prefix(rec)});
        }
    }

    void skip_scan()
    {
        platform::ignore(s.io.units.rewind(dev70),
                         "fails only on a refused write (recorded) or a closed unit");
        std::string rec;
        // Leaves dev70 just behind the scan records, where count starts writing and listing starts
        // reading. A file that ends sooner simply stops the loop.
        for (int i = 0; i < nscan; ++i) {
            if (!platform::ok(s.io.units.read_line(dev70, rec))) return;
        }
    }

    void box(int unit, std::string_view text, bool two_blanks)
    {
        platform::Io& io = s.io;
        io.put(unit, two_blanks ? "(/)" : "(' ')");
        io.put(unit, STARS);
        io.put(unit, "(14X,A)", {text});
        io.put(unit, STARS);
    }
    std::string_view box_text() const
    {
        // A processing error outranks a setup error when both are set.
        return s.run.PRCERR != 0   ? "***  SKYVAN Data Processing Finished UN-successfully ***"
               : s.run.SETERR != 0 ? "***   Data Processing Not Completed - Setup Errors   ***"
                                   : "***   SKYVAN Data Processing Finished Successfully   ***";
    }
    bool syntax_only() const { return s.run.STATUS(JOB, CHK_SYNTAX) > 0; }

    // The box of the report's last page, after every file is flushed and
    // checked: a write refused so far fails the run, and the box says so.
    void final_box()
    {
        if (syntax_only()) {
            box(irpt, "***     THIS RUN ONLY CHECKS THE RUNSTREAM SETUP     ***", true);
            return;
        }
        // Has to come before box_text, which picks its text from the error state that a refused
        // write changes.
        write_failed(s, "SUMRY2  ");
        box(irpt, box_text(), false);
    }
    // The same box on the screen once the summary is written and checked
    // too, so that it tells how the run ends.
    void screen_box()
    {
        // When the report already goes to the screen unit, final_box has shown the box there.
        if (syntax_only() || irpt == s.units.IPRT) return;
        write_failed(s, "SUMRY2  ");
        box(s.units.IPRT, box_text(), false);
    }

    // Counts the message lines into the table and copies the error and
    // warning lines to the copy file after the scan reports; false after a
    // read problem, which ends the summary.
    bool count()
    {
        platform::Io& io = s.io;
        platform::ignore(io.units.rewind(imsg), "fails only on a refused write (recorded) or a closed unit");
        skip_scan();
        std::string line;
        for (int n = 1;; ++n) {
            const platform::Status st = io.units.read_line(imsg, line);
            if (st == platform::Status::end_of_file) return true;
            if (!platform::ok(st)) {
                io.put(irpt, "(5X,'Error reading record',I5,' on unit',I3,' with IOSTAT ',I8/5X,'No further processing!')",
                       {n, imsg, static_cast<int>(st)});
                return false;
            }
            // The fixed width makes the substr and index accesses below valid for short lines too.
            line = common::fit(line, IRECLN);
            const int p = line_path(line);
            if (p == 0) continue;
            const std::string_view code = std::string_view(line).substr(20, 3);
            // The place in CLASSES is the table's class index: T is 0, Q 1, I 2, W 3 and E 4.
            // Reordering the string changes the table's layout.
            const std::size_t cls = CLASSES.find(code[0]);
            // WDS and TDT begin with class letters but carry no two-digit number, so they have to
            // be passed over before the numeric read below, which would end the summary.
            if (cls == std::string_view::npos || code == "WDS" || code == "TDT") continue;
            if (code[0] == 'E' || code[0] == 'W') io.put(dev70, "(A132)", {std::string_view(line)});
            int number = 0;
            const platform::Status rs = platform::read_internal(io.formats, code.substr(1), "(I2)", {number});
            if (!platform::ok(rs) || number < 0 || number > 99) {
                io.put(irpt, "(5X,'Error reading 2-digit code from buffer at record',I5,' with IOSTAT ',I8/5X,'No further processing!')",
                       {n, static_cast<int>(rs)});
                return false;
            }
            // A SURFACE line with code W12 adds one to table[2][3][1]. The range check above keeps
            // the decade index within 0 to 9.
            ++table[static_cast<std::size_t>(p - 1)][cls][static_cast<std::size_t>(number / 10)];
        }
    }

    // Column c (0 to 7) of a row: its decade, the last column decades 8
    // and 9 (codes 70-89).
    static int column(const std::array<int, 10>& row, int c) { return c < 7 ? row[static_cast<std::size_t>(c)] : row[7] + row[8]; }

    void print_table(const std::array<int, NPATH>& pathstat)
    {
        platform::Io& io = s.io;
        io.put(irpt, "(/9X,8(I2,'-',I2,3X),'TOTAL')", {0, 9, 10, 19, 20, 29, 30, 39, 40, 49, 50, 59, 60, 69, 70, 89});
        io.put(irpt, "(7X,72('-'))");
        std::array<int, 8> totals{};
        for (int p = 1; p <= NPATH; ++p) {
            const auto& rows = table[static_cast<std::size_t>(p - 1)];
            int any = 0;
            for (const auto& r : rows) {
                for (int v : r) any += v;
            }
            for (const auto& r : rows) {
                // The totals take in all five classes, including Q or T rows that the letters
                // chosen below leave out for this pathway.
                for (int c = 0; c < 8; ++c) totals[static_cast<std::size_t>(c)] += column(r, c);
            }
            // A pathway without messages gets no block; having only zeros, it has not changed the
            // totals either.
            if (any == 0) continue;
            io.put(irpt, "(/2X,A10)", {common::fit(pathwd(p), 10)});
            const int ps = pathstat[static_cast<std::size_t>(p - 1)];
            const bool qa = (p == UPPERAIR || p == SURFACE || p == ONSITE) &&
                            (ps == 2 || ps == 3 || ps == 5 || ps == 6 || ps == 7);
            // The print order differs from the storage order, so each row is looked up through
            // CLASSES. A letter added here must occur there, or find gives no valid index.
            std::string letters = "EWI";
            if (qa) letters += 'Q';
            if (p == METPREP) letters += 'T';
            for (char letter : letters) {
                const auto& r = rows[CLASSES.find(letter)];
                std::array<int, 9> v{};
                for (int c = 0; c < 8; ++c) {
                    v[static_cast<std::size_t>(c)] = column(r, c);
                    v[8] += v[static_cast<std::size_t>(c)];
                }
                io.put(irpt, "(4X,A1,9(I7,1X),I7)",
                       {std::string_view(&letter, 1), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
            }
        }
        int grand = 0;
        for (int t : totals) grand += t;
        io.put(irpt, "(7X,72('-'))");
        io.put(irpt, "(5X,8(I7,1X),I7)",
               {totals[0], totals[1], totals[2], totals[3], totals[4], totals[5], totals[6], totals[7], grand});
    }

    // The copied lines of class letter, pathway by pathway; false after a
    // read problem.
    bool listing(char letter)
    {
        platform::Io& io = s.io;
        io.put(irpt, letter == 'E' ? "(/8X,'****    ERROR MESSAGES    ****')" : "(/8X,'****   WARNING MESSAGES   ****')");
        bool any = false;
        for (int p = 1; p <= NPATH; ++p) {
            // dev70 is read once for each pathway, which groups the lines by pathway while keeping
            // their file order within each group.
            skip_scan();
            std::string line;
            for (int n = 1;; ++n) {
                const platform::Status st = io.units.read_line(dev70, line);
                if (st == platform::Status::end_of_file) break;
                if (!platform::ok(st)) {
                    io.put(irpt,
                           "(5X,'Error reading informational message at record ',I5,' on unit ',I3,' with IOSTAT ',I8/5X,'No further processing!')",
                           {n, dev70, static_cast<int>(st)});
                    return false;
                }
                const std::string l = common::fit(line, IRECLN);
                // Index 20 is the first character of the message code, the one count took the
                // class from.
                if (line_path(l) != p || l[20] != letter) continue;
                io.put(irpt, "(A)", {common::trimr(l)});
                any = true;
            }
        }
        if (!any) io.put(irpt, "(/15X,'---  NONE  ---'/)");
        return true;
    }

    void asos_notes()
    {
        platform::Io& io = s.io;
        const AsosLookup& a = s.asos;
        // For a named station in stage 1 or 3, nothing is printed if it was neither found nor
        // searched for. The 1-minute branch below always prints one of its two notes.
        if ((istage == 1 || istage == 3) && !common::is_blank(a.SF_STATION)) {
            const std::string id = common::fit(a.SF_STATION, 8);
            if (a.FOUND) {
                io.put(irpt, "(/3X,' ASOS Commission Date for Surface Station ',A8,' (YYYYMMDD): ',I8/)",
                       {std::string_view(id), a.COMMISSIONED});
                if (s.archives.ISHD_ASOS) {
                    io.put(irpt, "(3X,' ASOS flag on ISHD DATA keyword should NOT be used! ',' Station included in ASOS commission list.'/)");
                }
            } else if (a.SEARCHED) {
                io.put(irpt, "(/3X,' ASOS Commission Date for Surface Station ',A8,' Not Found.'/)", {std::string_view(id)});
            }
        } else if (istage == 2 && s.run.STATUS(SURFACE, ASOS1MIN) == 2) {
            if (a.FOUND) {
                io.put(irpt, "(/3X,' ASOS Commission Date for 1-min ASOS Station ',I8,' (YYYYMMDD): ',I8/)",
                       {a.ASOS_WBAN, a.COMMISSIONED});
            } else {
                io.put(irpt, "(/3X,' ASOS Commission Date for 1-min ASOS Station ',I8,' Not Found.'/)", {a.ASOS_WBAN});
            }
        }
    }

    void run()
    {
        platform::Io& io = s.io;
        const bool dev70_open = io.units.is_open(dev70);
        const std::array<int, NPATH> pathstat = s.run.PATHSTAT;
        if (istage == 1 && dev70_open) {
            scan_report("$UASCAN$");
            // Only the second count is kept: being measured from the start of the file, it also
            // covers an upper-air report standing before the surface one.
            nscan = scan_report("$SFSCAN$");
        }
        ++s.pos.PAGENO;
        banner(s, s.pos.PAGENO, istage, VERSN, irpt);
        final_box();
        if (istage == 1 && pathstat[MERGE - 1] == 0) {
            io.put(irpt, "(/21X,'EXTRACT AND/OR QA THE METEOROLOGICAL DATA')");
        } else if (istage == 3) {
            io.put(irpt, "(/15X,'PROCESSING METEOROLOGICAL DATA FOR DISPERSION MODELING')");
        }
        io.put(irpt, "(//22X,'**** SKYVAN MESSAGE SUMMARY TABLE ****')");
        // count and listing both need dev70, so an open message file alone is not enough.
        if (s.run.STATUS(JOB, MESSAGES) != 2 || !dev70_open) {
            // Without a message file there is nothing copied to list.
            io.put(irpt, "(18X,' NO SUMMARY TABLE IS AVAILABLE BECAUSE THERE IS'/18X,' NO MESSAGE AND/OR TEMPORARY FILE(S) OPEN')");
        } else {
            // Leaving here also skips the listings and the ASOS notes; count has already written
            // the reason to the report.
            if (!count()) return;
            print_table(pathstat);
            if (!listing('E') || !listing('W')) return;
        }
        asos_notes();
    }
};

}  // namespace

void sumry2(State& s, int& istage)
{
    // The braces fill the fields in declaration order, so a field inserted among the first five
    // must be added here at the same place.
    Summary sum{s, istage, s.report_unit(), s.message_unit(), s.units.DEV70};
    sum.run();
    // Runs last because the report's own box was printed before the table and listings, and cannot
    // reflect a write refused while those were written.
    sum.screen_box();
}

}  // namespace skyvan
