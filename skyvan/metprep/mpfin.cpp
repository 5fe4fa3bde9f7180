// The boundary-layer stage's summary page: setup's result, the files, the
// model and the dates processed, the options in force, the sites, the
// surface characteristics of both sets, the output files, the message
// summary and the counts of the run.
#include <cmath>
#include <string>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/report.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/metprep/metprep.hpp"

namespace skyvan {

namespace {

// Three letters to a month with no separators: month mo starts at (mo - 1) * 3, so month 9 starts
// at 24 and gives SEP.
constexpr std::string_view MONTHS = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
constexpr std::string_view ABNORMAL = "(1X,'    THIS HAS RESULTED IN AN ABNORMAL JOB END.')";

// One member function writes one section of the page, all on unit irpt. The section numbers are
// fixed in the formats, so mpfin has to call the sections in that order. They read the state that
// setup and processing left behind; options also writes to it.
struct Page {
    State& s;
    int irpt;

    void write(std::string_view fmt, std::initializer_list<platform::Value> v = {}) { s.io.put(irpt, fmt, v); }
    // Formats into a record of 132 characters and drops the trailing blanks. It serves for message
    // texts and for fields put together before they go into a wider format.
    std::string text(std::string_view fmt, std::initializer_list<platform::Value> v)
    {
        return std::string(common::trimr(common::write_text<132>(s.io.formats, fmt, v).view()));
    }
    void message(std::string_view code, const std::string& msg) { errhdl(s, 0, "METPREP", code, " MPFIN  ", msg); }

    void files()
    {
        const RunStatus& run = s.run;
        // The sum is 0 only when none of the four keywords was given. A file that failed to open
        // has status 1, which makes the sum non-zero, so the list below is still printed and shows
        // the error.
        if (run.STATUS(JOB, REPORT) + run.STATUS(JOB, MESSAGES) + run.STATUS(METPREP, DATA) +
                run.STATUS(METPREP, OUTPUT) ==
            0) {
            write("(/1X,'1.  NO INPUT OR OUTPUT FILES WERE DEFINED DURING SETUP PROCESSING.')");
            write(ABNORMAL);
            return;
        }
        write("(/1X,'1.  Input/Output Files'/)");
        // Only status 2 prints the file's name. Any other status prints the general label instead,
        // since the name then need not be that of an open file.
        auto line = [&](int status, const std::string& name, std::string_view label) {
            if (status == 2) {
                write("( 8X,A52,A20 )", {common::fit(name, 52), " OPENED SUCCESSFULLY"});
            } else {
                write("( 8X,A52,A20 )", {common::fit(label, 52), "  ERROR OPENING FILE"});
            }
        };
        // A report file that was not asked for is no error, as the report goes to the standard
        // output unit. This has to be caught before line, which would print a status of 0 as an
        // error.
        if (run.STATUS(JOB, REPORT) == 0) {
            write("( 8X,A50,A22 )", {common::fit("GENERAL REPORT FILE", 50), "> STANDARD OUTPUT UNIT"});
        } else {
            line(run.STATUS(JOB, REPORT), s.job.RPTNAM, "GENERAL REPORT FILE");
        }
        line(run.STATUS(JOB, MESSAGES), s.job.MSGNAM, "MESSAGE FILE");
        line(run.STATUS(METPREP, DATA), s.path(METPREP).DATA_FILE, "INPUT FILE OF MERGED METEOROLOGICAL DATA");
        line(run.STATUS(METPREP, OUTPUT), s.path(METPREP).OUTPUT_FILE, "OUTPUT FILE OF DISPERSION MODEL METEOROLOGY");
        line(run.STATUS(METPREP, PROFILE), s.metprep.PROFILE_FILE, "PROFILE OF METEOROLOGICAL DATA");
    }

    // A date as DD-MON-YYYY; the month reads ERR when either month of the
    // window is not a month.
    std::string date(int yr, int mo, int dy, bool bad_month)
    {
        // The test for a bad month also keeps substr within the text: month 0 would give a start
        // far beyond its end, and substr would throw.
        const std::string month = bad_month ? "ERR" : std::string(MONTHS.substr(static_cast<std::size_t>(mo - 1) * 3, 3));
        return text("(  I2,'-',A3,'-',I4.4)", {dy, month, yr});
    }

    void window(const PathSetup& p)
    {
        // One bad month marks both dates, so a start month of 13 also prints ERR for a valid end
        // month.
        const bool bad = p.MO1 < 1 || p.MO2 < 1 || p.MO1 > 12 || p.MO2 > 12;
        write("(8X,'The Processed Dates Are:    Starting: ',A11)", {date(p.YR1, p.MO1, p.DY1, bad)});
        write("(38X,'Ending: ',A11)", {date(p.YR2, p.MO2, p.DY2, bad)});
    }

    void model()
    {
        const Metprep& m = s.metprep;
        // 0 is what mdcard leaves after any refused MODEL record. The dates are then left out too.
        if (m.IMODEL == 0) {
            write("(/1X,'2.  THE DISPERSION MODEL WAS NOT SUCCESSFULLY DETERMINED DURING SETUP.')");
            write(ABNORMAL);
            return;
        }
        write("(/1X,'2.  Dispersion Model for which Data Are Processed'/)");
        write("(8X,A8/)", {model_name(m.IMODEL)});
        // Accepted XDATES give the window. With XDATES in error no dates are shown, and without
        // the keyword the window comes from the MERGE pathway, as the line after it says.
        const int xdates = s.run.STATUS(METPREP, XDATES);
        if (xdates == 2) {
            window(s.path(METPREP));
        } else if (xdates == 1) {
            write("(8X,'The Extract Dates Are: *** IN ERROR ***')");
        } else {
            window(s.path(MERGE));
            write("(8X,'Based on the MERGE file header records.')");
        }
    }

    void option(std::string_view process, std::string_view scheme, std::string_view description)
    {
        write("( 8X,A15,2X,A8,4X,A60 )", {common::fit(process, 15), common::fit(scheme, 8), common::fit(description, 60)});
    }

    void options()
    {
        // Not const, because the wind direction default is written back below.
        Metprep& m = s.metprep;
        write("(/1X,'3.  Processing Options'/)");
        option("Process", "Scheme", "Description");
        option("-------", "------", "-----------");
        // 2 is NORAND. Anything else counts as RANDOM and is stored as 1, so code that reads
        // IMETH[0] after this page finds the default filled in.
        if (m.IMETH[0] == 2) {
            option("WIND DIRECTION", "NORAND", "NWS wind directions are NOT RANDOMIZED");
        } else {
            m.IMETH[0] = 1;
            option("WIND DIRECTION", "RANDOM", "NWS wind directions are RANDOMIZED");
        }
        if (m.CCVRSUB == 1) {
            option("CLOUD COVER", "CCVR_Sub", "Missing CCVR substitutions ARE included");
            // The blank process name makes this a second row under the one above. It is printed
            // only with substitution on, since the limit on persistence means nothing without it.
            if (m.CCVRNOPERS == 1) option("", "NoPers", " No CCVR substitutions based on persistence");
        } else {
            option("CLOUD COVER", "NO_SUB", "Missing CCVR substitutions NOT included");
        }
        if (m.TEMPSUB == 1) {
            option("TEMPERATURE", "TEMP_Sub", "Missing TEMP substitutions ARE included");
            if (m.TEMPNOPERS == 1) option("", "NoPers", " No TEMP substitutions based on persistence");
        } else {
            option("TEMPERATURE", "NOTSUB", "Missing TEMP substitutions NOT included");
        }
        if (m.STBBULKRN == 1) {
            option("SBL PROCESSING", "BULKRN", "The Bulk Richardson method is used");
            const float lo = s.onsite.OSLL[0], hi = s.onsite.OSUL[0];
            write("(T38,' Delta-T heights (m): ',2F8.2)", {lo, hi});
            // Any one of the three limits is enough for the warning. Heights of 2 and 10 m pass; 2
            // and 18 m draw W86 by their distance of 16 m alone, although each height is within
            // its own limit. The method stays in use either way.
            if (std::fabs(hi - lo) > 15.0F || lo > 5.0F || hi > 20.0F) {
                message("W86", text("(' Delta-T height range may not be appropriate for BULKRN method. DT01 heights (m):',2F8.2)",
                                    {lo, hi}));
            }
            if (s.sfchar.KOVADATA == 1) {
                write("(T38,' BULKRN inputs were generated by KOVA ',A40)", {common::fit(s.sfchar.KOVAVERS, 40)});
            }
        } else {
            option("SBL PROCESSING", "UCALST", "The default (Holtslag) method is used");
        }
        // Tested apart from the method above, so this row can follow either BULKRN or the default.
        if (m.STBADJUST == 1) option("SBL PROCESSING", "ADJ_U*", "Adjustments to u* for low WS are used");
        if (m.ASOSADJ == 1) {
            option("ASOS ADJUSTMENT", "ASOS_ADJ", "ASOS wind speeds, if present, ARE adjusted for truncation");
        } else {
            option("ASOS ADJUSTMENT", "NO_ADJ", "ASOS wind speeds, if present, NOT adjusted for truncation");
        }
        // A blank site on the UPPERAIR pathway is taken to mean that there are no soundings. The
        // search window is then not printed, as there is nothing to select from.
        if (common::is_blank(s.path(UPPERAIR).SITEID)) {
            if (s.stations.OSMIX) option("SDG SELECTION", "OSMIX", "No UPPERAIR data available - ONSITE mixing heights used");
        } else {
            if (m.UASUNRIS == 1) {
                option("SDG SELECTION", "SUNRISE", "Sounding selection based on sunrise");
            } else {
                option("SDG SELECTION", "00Z/12Z", "Sounding selection based on 00Z sdg");
            }
            // The inner format gives 3 + 3 + 3 = 9 characters, which just fills the A9 field;
            // widening an hour would need a wider field here as well.
            write("(T38,' Selection window: ',A9)", {text("( I3,'   ',I3)", {m.UAWBEG, m.UAWEND})});
        }
        // IMETH[9] belongs to item 10, REFLEVEL, and 3 is SUBNWS. The anemometer height is shown
        // only here because it matters only when NWS winds stand in.
        if (m.IMETH[9] == 3) {
            option("REFERENCE LEVEL", "SUBNWS", "NWS WIND & TEMP data ARE SUBSTITUTED for missing ONSITE data");
            write("(T38,' Anemometer height(m): ',F7.2)", {m.NWSWINDHT});
        } else {
            option("REFERENCE LEVEL", "NO_SUB", "NWS WIND & TEMP data NOT SUBSTITUTED for missing ONSITE data");
        }
    }

    void locations()
    {
        write("(/1X,'4.  Locations of Meteorological Data'/)");
        write("(5X,'    Data           Site     Longitude   Latitude')");
        write("(5X,'   Pathway          ID      (degrees)   (degrees)')");
        write("(5X,'   -------         ----     ---------   ---------')");
        for (int p : {UPPERAIR, SURFACE, ONSITE}) {
            const PathSetup& ps = s.path(p);
            // A pathway without a site identifier gets no row, so the table can consist of its
            // headings alone.
            if (common::is_blank(ps.SITEID)) continue;
            write("(8X,A10,3X,A8,4X,A8,4X,A8)", {common::fit(pathwd(p), 10), common::fit(ps.SITEID, 8),
                                                  common::fit(ps.LONTXT, 8), common::fit(ps.LATTXT, 8)});
        }
    }

    // One set's table; the rows that hold a negative value are counted,
    // and for the primary set each draws a message.
    void characteristics(const SfcCharSet& set, bool primary)
    {
        // The code selects the word of the heading only: the table runs through the same number of
        // rows for each sector whatever the frequency. A code other than 2, 3 or 4 prints ERROR!
        // and the table still follows.
        const int f = set.OSFREQ;
        const std::string_view word = f == 2 ? "Month " : f == 3 ? "Season" : f == 4 ? "Annual" : "ERROR!";
        const int key = primary ? LUCHAR : LUCHAR2;
        const std::string_view heading =
            primary ? "5.  Primary Site Surface Characteristics" : "  Secondary Site Surface Characteristics";
        if (s.run.STATUS(METPREP, key) == 2) {
            write("(/1X,A,' from File: ')", {heading});
            write(primary ? "(8X,A)" : "(6X,A)",
                  {common::trimr(primary ? s.sfchar.LUCHAR_FILE : s.sfchar.LUCHAR2_FILE)});
        } else {
            write("(/1X,A)", {heading});
        }
        write("(/8X,'User Inputs Varied by: ',A6/)", {word});
        write("(18X,'Wind Sector',15X,'Bowen',2X,'Roughness')");
        write("(9X,'Month',4X,'Start',3X,'End',4X,'Albedo',5X,'Ratio',1X,'Length (m)')");
        write("(8X,52('-'))");
        int missing = 0;
        // The cap at SECTORS keeps the loop inside the arrays should OSNWDS be larger. With no
        // sectors the headings are printed without rows.
        for (int isec = 1; isec <= std::min(set.OSNWDS, SfcCharSet::SECTORS); ++isec) {
            if (isec > 1) write("(' ')");
            for (int p = 1; p <= SfcCharSet::MONTHS; ++p) {
                const float alb = set.OSSFC(p, isec, 1), bowen = set.OSSFC(p, isec, 2), z0 = set.OSSFC(p, isec, 3);
                // A row counts once however many of its values are negative: albedo and Bowen
                // ratio both below 0 add 1, not 2. Zero is taken as a given value.
                if (alb < 0.0F || bowen < 0.0F || z0 < 0.0F) {
                    ++missing;
                    if (primary) {
                        message("E99", text("(' SITE_CHAR inputs missing for MONTH index ',I2,' and SECT index ',I2,'!')",
                                            {p, isec}));
                    }
                }
                write("(11x,I2,5x,F5.0,1x,F5.0,1x,F9.2,1x,F9.2,2x,F9.4)",
                      {p, set.OSWDS(isec, 1), set.OSWDS(isec, 2), alb, bowen, z0});
            }
        }
        // For the secondary set this total is the only message, as its rows draw none of their
        // own.
        if (missing > 0) {
            message("E99", text(primary ? "(' Errors in SITE_CHAR Array; Number of missing values (< 0.0) = ',I4)"
                                        : "(' Errors in SITE_CHAR2 Array; Number of missing values (< 0.0) = ',I4)",
                                {missing}));
        }
    }

    void outputs()
    {
        const RunStatus& run = s.run;
        // The section is left out only when neither the message file nor the output file was
        // opened.
        if (run.STATUS(JOB, MESSAGES) != 2 && run.STATUS(METPREP, OUTPUT) != 2) return;
        write("(/1X,'6.  Input File(s) for ',A8/)", {model_name(s.metprep.IMODEL)});
        if (run.STATUS(METPREP, OUTPUT) == 2) {
            write("(8X,'Surface Meteorology:  ',A)", {common::trimr(s.path(METPREP).OUTPUT_FILE)});
        }
        if (run.STATUS(METPREP, PROFILE) == 2) {
            write("(8X,'Profile Data       :  ',A)", {common::trimr(s.metprep.PROFILE_FILE)});
        }
    }

    void counts()
    {
        const Metprep& m = s.metprep;
        write("(/1X,'The number of CALM winds  encountered is: ',I6)", {m.TOTCALM});
        write("(1X,'The number of VARIABLE WD encountered is: ',I6)", {m.TOTMISSWND});
        // The substitution counts appear only when the matching option is on, so a missing line
        // means that substitution was off, not that the count was 0.
        if (m.CCVRSUB == 1) write("(1X,'The number of miss CCVR substitutions is: ',I6)", {m.TOTCCSUB});
        if (m.TEMPSUB == 1) write("(1X,'The number of miss TEMP substitutions is: ',I6)", {m.TOTTMPSUB});
        if (m.THR1MGIVEN == 1) {
            write("(/1X,'A threshold of ',F5.2,' m/s has been applied to 1-minute ASOS winds.')", {m.THRSPD1M});
            write("(1X,'The number of CALM winds identified from applying the')");
            write("(1X,' threshold to the 1-minute ASOS winds is: ',I6)", {m.TOTCALM1M});
            write("(1X,'These cases may be inlcuded in the CALM winds reported above.'//)");
        }
    }

    // Gives eight blanks for a number outside the table. outputs needs this, since it prints the
    // name without checking that a model was determined; 0 would otherwise index before the start
    // of MODELS.
    static std::string_view model_name(int imodel)
    {
        return imodel >= 1 && imodel <= static_cast<int>(MODELS.size()) ? MODELS[static_cast<std::size_t>(imodel - 1)]
                                                                         : std::string_view("        ");
    }
};

}  // namespace

void mpfin(State& s, int& istage)
{
    Page page{s, s.report_unit()};
    // Raised before the banner, which takes the new page number.
    ++s.pos.PAGENO;
    banner(s, s.pos.PAGENO, istage, VERSN, page.irpt);
    if (s.run.STATUS(JOB, CHK_SYNTAX) == 2) {
        auto box = [&](int unit) {
            s.io.put(unit, "(/14X,56('*'))");
            s.io.put(unit, "(14X,'***     THIS RUN ONLY CHECKS THE RUNSTREAM SETUP     ***')");
            s.io.put(unit, "(14X,'***              NO DATA WERE PROCESSED              ***')");
            s.io.put(unit, "(14X,56('*'))");
        };
        box(page.irpt);
        // The notice also goes to the standard print unit, but not when the report is already
        // written there, which would show it twice.
        if (page.irpt != s.units.IPRT) box(s.units.IPRT);
    }
    page.write("(/14X,56('*'))");
    // SETERR alone chooses the line. mpcard sets it when a record fails, so one bad METPREP
    // keyword is enough for the second text.
    page.write(s.run.SETERR == 0 ? "(14X,'***        SKYVAN Setup Finished Successfully        ***')"
                                 : "(14X,'***       SKYVAN Setup Finished UN-successfully      ***')");
    page.write("(14X,56('*'))");
    page.files();
    page.model();
    page.options();
    page.locations();
    page.characteristics(s.sfchar.primary, true);
    const RunStatus& run = s.run;
    // The second table needs all three of its keywords accepted, or a LUCHAR2 file that was at
    // least tried. With SITE_CHAR2 in error and no LUCHAR2 it is not printed, while a LUCHAR2 in
    // error still shows its table, where the gaps can be seen.
    const bool second_set = (run.STATUS(METPREP, FREQ_SECT2) == 2 && run.STATUS(METPREP, SITE_CHAR2) == 2 &&
                             run.STATUS(METPREP, SECTOR2) == 2) ||
                            run.STATUS(METPREP, LUCHAR2) == 1 || run.STATUS(METPREP, LUCHAR2) == 2;
    if (second_set) page.characteristics(s.sfchar.secondary, false);
    page.outputs();
    int three = 3;
    // Comes after the options and the surface characteristics, which can still issue W86 and E99,
    // so that these messages are out before the summary is written.
    sumry2(s, three);
    page.counts();
}

}  // namespace skyvan
