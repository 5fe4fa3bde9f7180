/*
 * Writes the setup summary of a run: sumry1 starts a page with the banner, decides whether setup
 * succeeded, then lists the job files, a section for each of three data pathways and the merge
 * output. The text is chosen from the pathway and keyword status codes held in the shared State.
 * State is also changed: the page number goes up, and an invalid combination of processing sets
 * SETERR. Page 1 of the banner stores the run's date and time for later pages to reprint, so it
 * has to come first.
 */
#include "skyvan/framework/report.hpp"

#include <algorithm>
#include <array>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

// What a run does on a pathway, by path status -1 to 7, then the text of a
// run that only checks its runstream.
constexpr std::array<std::string_view, 10> PROCESSING = {
    " NONE, ERROR(S) ON INPUT FOR THIS PATH", " NONE, NO DATA TO BE PROCESSED ON THIS PATH",
    " EXTRACT ONLY",                          " QUALITY ASSESSMENT ONLY",
    " EXTRACT AND QUALITY ASSESSMENT",        " MERGE ONLY",
    " EXTRACT AND MERGE",                     " QA AND MERGE",
    " EXTRACT, QA AND MERGE",                 " THIS RUN ONLY CHECKS THE RUNSTREAM SETUP"};
// Lies past the entries that processing can reach (status 7 gives index 8), so this text has to be
// picked by its index.
constexpr std::size_t CHECK_ONLY = 9;

std::string_view processing(int pathstat)
{
    // Status -1 becomes index 0 and 3 becomes index 4. The clamp keeps other values inside the
    // table, so 12 would read as 7.
    return PROCESSING[static_cast<std::size_t>(std::clamp(pathstat, -1, 7) + 1)];
}

// Ordered by pathway number starting at 2, which section subtracts; each name is padded to the 16
// columns of its format.
constexpr std::array<std::string_view, 3> SECTION = {"Upper Air Data  ", "NWS Surface Data", "On-site Data    "};

// Extraction or QA together with the merge: a combination no stage runs.
bool invalid_combination(int pathstat) { return pathstat >= 5 && pathstat <= 7; }

constexpr std::string_view STARS = "(14X,56('*'))";

// Writes to the report and, when that is not the screen, to the screen.
void report_and_screen(State& s, int irpt, std::string_view fmt, std::initializer_list<platform::Value> items = {})
{
    s.io.put(irpt, fmt, items);
    // Without this test a report that already goes to the screen would show each line twice.
    if (irpt != s.units.IPRT) s.io.put(s.units.IPRT, fmt, items);
}

// The status word of a file keyword: open when accepted.
std::string_view open_word(int status) { return status == 2 ? "    OPEN" : "NOT OPEN"; }

// One file line of a pathway section, for a keyword that was given.
void file_line(State& s, int irpt, std::string_view label, int status, std::string_view name,
               std::string_view word = {})
{
    // Status 0 means the keyword was absent, so no line appears. Any other status but 2 still
    // prints, as NOT OPEN, unless the caller passes its own word.
    if (status == 0) return;
    s.io.put(irpt, "(10X,A15,A8,': ',A)",
             {label, word.empty() ? open_word(status) : word, common::trimr(name)});
}

void site_block(State& s, int irpt, int ipath, int istage)
{
    const PathSetup& p = s.path(ipath);
    // Elevation is added only for the surface and onsite pathways in stages 1 and 3; in other
    // cases the shorter heading and value line are used, and the two formats must stay aligned.
    const bool elevation = (ipath == SURFACE || ipath == ONSITE) && (istage == 1 || istage == 3);
    if (elevation) {
        s.io.put(irpt, "(/5X,' Site ID ',1X,'Latitude(deg.)',4X,'Longitude(deg.)',2X,'Time Adjustment',4X,"
                       "'Elev. (m)')");
        s.io.put(irpt, "(  5X,A8,5X,A8,10X,A8,12X,I4, 11X, F6.1)",
                 {p.SITEID, p.LATTXT, p.LONTXT, p.TADJ,
                  s.stations.elevation[static_cast<std::size_t>(ipath - 1)]});
    } else {
        s.io.put(irpt, "(/5X,' Site ID ',1X,'Latitude(deg.)',4X,'Longitude(deg.)',2X,'Time Adjustment')");
        s.io.put(irpt, "(  5X,A8,5X,A8,10X,A8,12X,I4)", {p.SITEID, p.LATTXT, p.LONTXT, p.TADJ});
    }
    // The data format line belongs to stage 1 alone, and the onsite pathway has none.
    if (istage != 1 || ipath == ONSITE) return;
    const Archives& a = s.archives;
    const std::string format = common::fit(ipath == UPPERAIR ? a.UA_FORMAT : a.SF_FORMAT, 8);
    // The ASOS remark also needs a DATA keyword; a nonzero status is enough, even one that is not
    // 2.
    if (ipath == SURFACE && a.ISHD_ASOS && s.run.STATUS(SURFACE, DATA) != 0) {
        s.io.put(irpt, "(/5X,' Data Format: ',A8,5X,'User specified data as ASOS.')", {format});
    } else {
        s.io.put(irpt, "(/5X,' Data Format: ',A)", {common::trimr(format)});
    }
}

// Prints the dates for XDATES status 2 and an error line for 1; with status 0 it prints nothing.
void extract_dates(State& s, int irpt, int ipath)
{
    const PathSetup& p = s.path(ipath);
    const int st = s.run.STATUS(ipath, XDATES);
    if (st == 2) {
        s.io.put(irpt, "(/10X,'The Extract Dates Are:    Starting: ',I2,'-',A3,'-',I4.4)",
                 {p.DY1, month_abbr(p.MO1), p.YR1});
        s.io.put(irpt, "(38X,'Ending: ',I2,'-',A3,'-',I4.4)", {p.DY2, month_abbr(p.MO2), p.YR2});
    } else if (st == 1) {
        s.io.put(irpt, "(/10X,'The Extract Dates Are: *** IN ERROR ***')");
    }
}

void section(State& s, int irpt, int ipath, int istage)
{
    const int pathstat = s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)];
    s.io.put(irpt, "(//1X,I1,'.  ',A16)", {ipath, SECTION[static_cast<std::size_t>(ipath - 2)]});
    // Such a pathway gets its heading and this one line; its site, files and dates are skipped.
    if (invalid_combination(pathstat)) {
        s.io.put(irpt, "(6X,'INVALID COMBINATION OF PROCESSING OPTIONS: ',A)", {processing(pathstat)});
        return;
    }
    const PathSetup& p = s.path(ipath);
    if (!common::is_blank(p.SITEID)) site_block(s, irpt, ipath, istage);
    s.io.put(irpt, "(/4X,' SKYVAN Has Determined That Processing For This',' Pathway Includes:')");
    s.io.put(irpt, "(9X,A/)", {processing(pathstat)});

    const int data = s.run.STATUS(ipath, DATA);
    // Here the DATA file is listed as the extract output, and the dates do not depend on the DATA
    // status, while the other pathways need it to be 2.
    if (ipath == ONSITE) {
        file_line(s, irpt, "Extract Output-", data, p.DATA_FILE);
        file_line(s, irpt, "QA Output     -", s.run.STATUS(ipath, QAOUT), p.QAOUT_FILE);
        extract_dates(s, irpt, ipath);
        return;
    }
    file_line(s, irpt, "Extract Input -", data, p.DATA_FILE);
    file_line(s, irpt, "Extract Output-", s.run.STATUS(ipath, EXTRACT), p.EXTRACT_FILE);
    file_line(s, irpt, "QA Output     -", s.run.STATUS(ipath, QAOUT), p.QAOUT_FILE);
    if (data == 2) extract_dates(s, irpt, ipath);
    if (ipath == SURFACE) {
        const int asos = s.run.STATUS(SURFACE, ASOS1MIN);
        // Stage 3 shows USED for any nonzero status, since file_line tests for 0 before it looks
        // at the word.
        file_line(s, irpt, "1-MIN ASOS    -", asos, p.ASOS1MIN_FILE, istage == 3 ? "    USED" : open_word(asos));
        return;
    }
    if (data != 2) return;
    s.io.put(irpt, "(/10X,'Upper Air Data Above the First Level Above',I5,' Meters Not Extracted')",
             {s.upperair.UATOP});
    const int modify = s.run.STATUS(UPPERAIR, MODIFY);
    // Status 2 prints ON and 0 prints OFF, while 1 leaves the line out.
    if (modify != 1) s.io.put(irpt, "(10X,'Upper Air Automatic Data Checks Are: ',A)", {modify == 2 ? " ON" : "OFF"});
}

}  // namespace

// Both texts come from one clock reading, so date and time cannot fall on different sides of
// midnight. The day is blank-padded and the time zero-padded: 9:07:02 gives 09:07:02.
void dater(State& s, const platform::ClockReading& clock, std::string& dcall, std::string& tcall)
{
    dcall = common::write_text<11>(s.io.formats, "(I2, '-', A3, '-', I4.4)",
                                   {clock.day, month_abbr(clock.month), clock.year})
                .str();
    tcall = common::write_text<8>(s.io.formats, "(2(I2.2,':'),I2.2)", {clock.hour, clock.minute, clock.second})
                .str();
}

void dater(State& s, std::string& dcall, std::string& tcall) { dater(s, platform::read_clock(), dcall, tcall); }

void banner(State& s, int ipage, int istage, std::string_view versn, int iunit)
{
    // Later pages reuse these stored texts, so the whole report carries one time even if the run
    // is long.
    if (ipage == 1) dater(s, s.pos.RUNDAT, s.pos.RUNTIM);
    if (ipage == 1) {
        s.io.put(iunit, "(8X,'SKYVAN, A Meteorological Processor for the',' PLUMEX Dispersion Model')");
    } else {
        // The form feed starts a new sheet; page 1 goes without it to avoid a blank leading page.
        s.io.put(iunit, "(A1,8X,'SKYVAN, A Meteorological Processor for the',' PLUMEX Dispersion Model')",
                 {"\f"});
    }
    s.io.put(iunit, "(35X,'Version ',A6/)", {common::fit(versn, 6)});
    s.io.put(iunit, "(21X,'Data Processed on ',A11,' at ',A8/)", {s.pos.RUNDAT, s.pos.RUNTIM});
    s.io.put(iunit, "(38X,'Stage ',I1,26X,'Page',I4)", {istage, ipage});
}

void sumry1(State& s, int& istage)
{
    RunStatus& run = s.run;
    const int irpt = s.report_unit();
    // Must precede the banner, which reads the clock only when the number is 1: a count still at 0
    // becomes page 1 here.
    ++s.pos.PAGENO;
    banner(s, s.pos.PAGENO, istage, VERSN, irpt);

    if (run.STATUS(JOB, CHK_SYNTAX) > 0) {
        report_and_screen(s, irpt, STARS);
        report_and_screen(s, irpt, "(14X,'***   ',A44,'   ***')", {common::fit(PROCESSING[CHECK_ONLY], 44)});
        report_and_screen(s, irpt, "(14X,56('*')/)");
        // Such a run leaves every stage file as it was (end_setup_files).
        s.io.put(irpt, "(14X,'No output file is touched but the report and messages.')");
    }

    // Tested only while no error is recorded, and the loop stops at the first bad pathway, so at
    // most one E05 is written. It has to run before the success test below, which reads the SETERR
    // set here.
    if (run.SETERR == 0 && run.PRCERR == 0) {
        for (int p : {UPPERAIR, SURFACE, ONSITE}) {
            const int st = run.PATHSTAT[static_cast<std::size_t>(p - 1)];
            if (!invalid_combination(st)) continue;
            errhdl(s, 0, "", "E05", "SUMRY1",
                   " INVALID COMBINATION OF PROCESSING OPTIONS: " + std::string(processing(st)));
            run.SETERR = 1;
            break;
        }
    }

    // The range ends before index MERGE, which with pathways numbered from 1 takes in the merge
    // pathway itself. One negative status is enough to report failure.
    const bool ok = std::all_of(run.PATHSTAT.begin(), run.PATHSTAT.begin() + MERGE, [](int st) { return st >= 0; }) &&
                    run.SETERR == 0 && run.PRCERR == 0;
    report_and_screen(s, irpt, "(/14X,56('*'))");
    report_and_screen(s, irpt, ok ? "(14X,'***        SKYVAN Setup Finished Successfully        ***')"
                                  : "(14X,'***       SKYVAN Setup Finished UN-successfully      ***')");
    report_and_screen(s, irpt, STARS);

    s.io.put(irpt, "(/1X,'1.  Job File Names')");
    if (run.STATUS(JOB, MESSAGES) == 2) {
        s.io.put(irpt, "(/4X,' Listing of Messages: ',A)", {common::trimr(s.job.MSGNAM)});
    } else {
        s.io.put(irpt, "(/4X,' THERE IS NO FILE OPEN TO WRITE MESSAGES TO')");
    }
    if (run.STATUS(JOB, REPORT) == 2) {
        s.io.put(irpt, "(4X,' Summary (this file): ',A)", {common::trimr(s.job.RPTNAM)});
    } else {
        s.io.put(irpt, "(4X,' Summary of Run: Standard Output Device, Unit ',I2)", {s.units.IPRT});
    }

    // Runs after a failed setup too, so the listing still shows which files were not opened.
    for (int p : {UPPERAIR, SURFACE, ONSITE}) section(s, irpt, p, istage);

    // A given OUTPUT keyword that was not accepted still gets its heading, with NOT OPEN beside
    // the name.
    const int output = run.STATUS(MERGE, OUTPUT);
    if (output != 0) {
        s.io.put(irpt, "(//1X,'5.  Merged Data')");
        file_line(s, irpt, "Merge Output  -", output, s.path(MERGE).OUTPUT_FILE);
    }
}

}  // namespace skyvan
