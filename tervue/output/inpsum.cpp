// The setup options summary of the report (inpsum): the counts of terrain
// files, receptors and sources, the gap and missing-elevation notes, the
// datum and anchor offset of the user coordinates, how the terrain heights
// were had, and the debug files written.
#include <string>

#include "common/lines.hpp"
#include "tervue/output/output.hpp"

namespace tervue {

namespace {

// A blank report line holds two spaces rather than being empty; the sections below all use this
// one form.
void blank(State& s) { common::putline(s.io, s.fil.IOUNIT, "  "); }

void title(State& s)
{
    const int u = s.fil.IOUNIT;
    blank(s);
    blank(s);
    common::putline(s.io, u, std::string(44, ' ') + "***     TERVUE SETUP OPTIONS SUMMARY       ***");
    std::string rule;
    // 63 repeats of " -" give a rule 126 columns wide.
    for (int i = 0; i < 63; ++i) rule += " -";
    common::putline(s.io, u, rule);
    blank(s);
}

// The file count line appears only for DEM or NED data. For another type it is left out, but both
// blank lines are still written ahead of the receptor and source counts.
void counts(State& s, const std::string& typ)
{
    const int u = s.fil.IOUNIT;
    blank(s);
    if (typ == "DEM" || typ == "NED") {
        s.io.put(u, "(1X,'**This Run Includes: ',I7,'  ',A3,' File(s)')", {s.dem.NUMDEM, typ});
    }
    blank(s);
    s.io.put(u, "(1X,'**This Run Includes: ',I7,'  Receptor(s); and  ',I7,'  Source(s)')",
             {s.rec.NUMREC, s.src.NUMSRC});
}

// Writes nothing, not even its leading blank line, unless a gap between files or inside a file was
// found. The missing and filled elevation notes further down sit behind the same test, so neither
// flag nor count brings them out without a gap.
void gap_notes(State& s, const std::string& typ)
{
    const Gaps& g = s.gap;
    if (!g.GAPSFOUND && !g.GAPSFOUND_IN) return;
    const int u = s.fil.IOUNIT;
    // Shared by the two gap lines, so both must pass five items in this order: receptor count,
    // source count, phrase, data type, closing phrase.
    const char* count = "(1X,'**This run includes: ',I7,'  Receptor(s); and  ',I7,A,A3,A)";
    blank(s);
    common::putline(s.io, u, " NOTE:");
    if (g.GAPSFOUND) {
        s.io.put(u, count,
                 {g.NRGAP2, g.NSGAP2, "  Source(s) located in GAPS BETWEEN ", typ, " files due to NAD shifts,"});
        // FATAL is kept for the whole run, not for each gap, so it chooses between the two
        // wordings for all receptors and sources together.
        if (!s.msg.FATAL)
            s.io.put(u, "(68X,'but ALL have been assigned to the closest ',A3,' file.')", {typ});
        else
            s.io.put(u, "(68X,'but some may NOT have been assigned to another ',A3,' file.')", {typ});
    }
    if (g.GAPSFOUND_IN) {
        s.io.put(u, count, {g.NRGAP_IN, g.NSGAP_IN, "  Source(s) located in GAPS INSIDE ", typ, " file(s);"});
        s.io.put(u,
                 "('     with a total of: ',I7,'  Receptor(s); and  ',I7,'  Source(s) assigned elevations "
                 "based on subsequent',' file(s).')",
                 {g.NRSUBS, g.NSSUBS});
    }
    if (g.MISSFOUND) {
        s.io.put(u,
                 "(1X,'**This run includes: ',I7,'  Receptor(s); and  ',I7,'  Source(s) that have been "
                 "assigned missing ','elevations (-9999.0)!')",
                 {g.NRMISS, g.NSMISS});
    }
    // One nonzero count is enough; the other is then printed as 0.
    if (g.NRFILLED > 0 || g.NSFILLED > 0) {
        s.io.put(u,
                 "(1X,'**This run includes: ',I7,'  Receptor(s); and  ',I7,'  Source(s) located in gaps "
                 "and assigned ','non-missing elevations ')",
                 {g.NRFILLED, g.NSFILLED});
        s.io.put(u, "(68X,'based on the closest nodes under the FILLGAPS option!')");
    }
    // Only the DEM advice offers NED data as a way out; a type that is neither DEM nor NED gets no
    // advice.
    if (typ == "DEM") {
        common::putline(s.io, u, " **These gaps may be due to NAD conversions or use of non-standard DEM files.");
        common::putline(s.io, u,
                        "   Consider using standard DEM files with consistent NAD values or NED data to avoid "
                        "gaps between or within files.");
    } else if (typ == "NED") {
        common::putline(s.io, u, " **These gaps may be due to NAD conversions or use of non-standard NED files.");
        common::putline(s.io, u,
                        "   Consider using standard NED files with consistent NAD values to avoid gaps between "
                        "or within files.");
    }
}

void datum_and_offset(State& s)
{
    const int u = s.fil.IOUNIT;
    const Anchor& a = s.anc;
    const char* head = "(1X,'**The Input Receptors and Sources Were ','Assigned a NADA Value of ',I2,A,A)";
    if (a.NADA == 0) {
        s.io.put(u, head, {a.NADA, ":  No NAD Shifts ", "Included in Calculations"});
    } else {
        std::string name;
        // NADA indexes NADN directly, so the bounds test must come first. A value outside the
        // table leaves the name empty, and it prints as blanks after the number.
        if (a.NADA > 0 && a.NADA < static_cast<int>(NADN.size())) name = NADN[static_cast<std::size_t>(a.NADA)];
        // Fortran's A40 sets a shorter string to the right of its field; filling the name to 40
        // characters keeps it next to the colon.
        name.resize(40, ' ');
        s.io.put(u, "(1X,'**The Input Receptors and Sources Were ','Assigned a NADA Value of ',I2,':  ',A40)",
                 {a.NADA, name});
    }
    blank(s);
    s.io.put(u, "(' **The Input Receptors and Sources Are Offset:',F12.2,' meters East; ',F12.2,' meters North')",
             {a.XATERR - a.XAUSER, a.YATERR - a.YAUSER});
    s.io.put(u,
             "(6X,'from the User-specified Anchor Point at:',F12.2,' meters East; ',F12.2,' meters North;  ',"
             "'Zone ',I3)",
             {a.XATERR, a.YATERR, a.ZATERR});
}

void heights(State& s, const std::string& typ)
{
    if (!s.opt.EXTRACT)
        common::putline(s.io, s.fil.IOUNIT, " **Terrain heights were PROVIDED by user");
    else
        s.io.put(s.fil.IOUNIT, "(1X,'**Terrain heights were EXTRACTed from ',A3,' data')", {typ});
}

// These file names are literals, not read from the Files state as the user-specified ones are, so
// a renamed file must be changed here too.
void fixed_debug_files(State& s, const std::string& typ)
{
    const int u = s.fil.IOUNIT;
    common::putline(s.io, u, " **The Following Debug Output Files Have Been Automatically Generated:");
    blank(s);
    s.io.put(u, "('   DOMDETAIL.OUT - Details of User-specified Domain ','and Relation to ',A3,' Files')", {typ});
    s.io.put(u, "('   MAPDETAIL.OUT - Details Regarding Input ',A3,' Files')", {typ});
    s.io.put(u, "('   MAPPARAMS.OUT - Summary of ',A3,' File Parameters and',1X,A3,' File Adjacency')", {typ, typ});
}

// One user-requested debug file: its label (36 columns) and name.
void debug_file(State& s, const std::string& label, const Text<200>& file)
{
    // One space, the 36-column label and two more spaces put every file name at column 40.
    common::putline(s.io, s.fil.IOUNIT, " " + label + "  " + std::string(file.trimmed()));
}

// Without a debug option the whole section is dropped, heading and blank lines included.
void user_debug_files(State& s, const std::string& typ)
{
    const Options& o = s.opt;
    const Files& f = s.fil;
    if (!o.HILLDBG && !o.RECDBG && !o.SRCDBG) return;
    blank(s);
    common::putline(s.io, f.IOUNIT, " **The Following User-specified Debug Output Files Have Been Generated:");
    blank(s);
    if (o.HILLDBG) debug_file(s, "  Critical Hill Height Calculations:", f.CALCHC_FILE);
    if (o.RECDBG) {
        blank(s);
        debug_file(s, "  Receptor NAD Conversion Results:  ", f.RECDET_FILE);
        // The label reaches 36 columns only with a three-letter type: 14 before it and 19 after.
        debug_file(s, "  Receptor vs " + typ + " File Locations:   ", f.RECNDEM_FILE);
        debug_file(s, "  Receptor Elevation Calculations:  ", f.RECELV_FILE);
    }
    // The source files need at least one source as well as the option; the receptor files depend
    // on their option alone.
    if (o.SRCDBG && s.src.NUMSRC > 0) {
        blank(s);
        debug_file(s, "  Source NAD Conversion Results:    ", f.SRCDET_FILE);
        debug_file(s, "  Source vs " + typ + " File Locations:     ", f.SRCNDEM_FILE);
        debug_file(s, "  Source Elevation Calculations:    ", f.SRCELV_FILE);
    }
    blank(s);
}

}  // namespace

void inpsum(State& s)
{
    // Three characters match the A3 edits, the label widths and the comparisons with DEM and NED
    // in the helpers.
    const std::string typ(s.opt.TYPDAT.view().substr(0, 3));
    title(s);
    counts(s, typ);
    gap_notes(s, typ);
    // Written here because gap_notes may return without output; the datum lines stay set apart
    // either way.
    blank(s);
    datum_and_offset(s);
    blank(s);
    heights(s, typ);
    blank(s);
    fixed_debug_files(s, typ);
    user_debug_files(s, typ);
}

}  // namespace tervue
