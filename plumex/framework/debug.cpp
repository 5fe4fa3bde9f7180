/*
 * Connects the debug files of a run to their units and writes the header lines that precede their
 * records. Files are first put on the run's file list, either one by one through hold_debug_file
 * or together in open_debug_files; dbgfil and then depdbg write the headers later. The switches in
 * Control, the units in Files and the unit table in s.io are the shared state: a refused trace has
 * its switch turned off or its unit left unconnected, and the header writers test both. A failed
 * write is traced back from its unit to a switch name for the message.
 */
#include "plumex/framework/debug.hpp"

#include <filesystem>
#include <string_view>

#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/framework/lines.hpp"

namespace plumex {

namespace {

std::string b(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The event form has extra EVENTID and IAVE columns and names the event instead of the receptor.
// The titles are fixed text, so they have to be changed by hand together with the OLM record
// formats in debug_formats.cpp.
std::string olm_titles(bool event)
{
    if (event) {
        return b(3) + "DATE    IEVE   EVENTID   IAVE    GRPID" + b(3) + "ISRC" + b(4) +
               "SRCID       IOLM  OLMID       O3CONC" + b(7) +
               "OLMVAL   X   NO2Ratio  =  NO2VAL       NO_VAL" + b(6) +
               "OrigConc  X  PercentNO2 =  HRVAL       EV_AVEVAL";
    }
    return b(3) + "DATE    IREC    GRPID   ISRC    SRCID" + b(7) + "IOLM    OLMID     O3CONC" +
           b(7) + "OLMVAL" + b(3) + "X   NO2Ratio  =  NO2VAL" + b(7) + "NO_VAL" + b(6) +
           "OrigConc  " + "X  PercentNO2 =  HRVAL" + b(8) + "AVEVAL";
}

std::string arm2_titles(bool event)
{
    if (event) {
        return b(3) + "DATE" + b(4) + "IEVE   EVENTID   IAVE    GRPID" + b(3) + "ISRC" + b(4) +
               "SRCID" + b(11) + "NOXCONC" + b(6) + "OrigConc X  " + "ARM2Ratio =" + b(4) +
               "HRVAL" + b(6) + "EV_AVEVAL";
    }
    return b(3) + "DATE" + b(4) + "IREC    GRPID   ISRC    SRCID" + b(11) + "NOXCONC" + b(5) +
           "OrigConc  X  ARM2Ratio =" + b(3) + "HRVAL" + b(8) + "AVEVAL";
}

// The 68-character text of the second header line of a debug file named
// by kind ("MODEL", "METEOR", "PRIME", "AREA").
std::string kind_text(std::string_view kind, bool event)
{
    // Both endings are 19 characters long, the shorter one padded with three blanks, so the text
    // has the same length for event and non-event runs.
    const std::string t = std::string(kind) + " Debug File: " +
                          (event ? "EVENT Processing   " : "NonEVENT Processing");
    return common::fit(t, 68);
}

std::string options_line(const State& s)
{
    return " OPTIONS: " + std::string(common::trimr(s.hdr.MODOPS_STRING.view()));
}

// The header block: version lines, options line, and the column titles
// when there are any.
void header_block(State& s, int unit, std::string_view text, std::string_view titles)
{
    const Header& h = s.hdr;
    // The title and the text below it are both fitted to 68 columns, which puts the run date and
    // the run time at the same distance from the closing asterisks of their lines.
    putline(s, unit, "*** PLUMEX - VERSION " + h.VERSN.str() + " ***" + b(3) + "*** " +
                         common::fit(h.TITLE1.view(), 68) + " ***" + b(8) + h.RUNDAT.str());
    putline(s, unit, "*** SKYVAN - VERSION " + h.C_METVER.str() + " ***" + b(3) + "*** " +
                         common::fit(text, 68) + " ***" + b(8) + h.RUNTIM.str());
    putline(s, unit, "");
    putline(s, unit, options_line(s));
    putline(s, unit, "");
    if (!titles.empty()) putline(s, unit, titles);
}

// Holds name on unit on the run's file list (connected as it is, created
// when missing, emptied only by the release at the end of setup) unless
// the name, or (when check_unit) the unit, is already in use: then E501
// with detail (under modnam), and a second E501 naming the file of the
// run it is; E500 when it cannot be opened.
bool open_debug(State& s, std::string_view name, int unit, bool check_unit, std::string_view detail,
                std::string_view modnam = "MAIN")
{
    const std::string file(common::trimr(name));
    const platform::Inquiry byname = s.io.units.inquire_file(file);
    // The name is tested even when check_unit is false. If only the unit is taken, a single E501
    // is written, because there is no other use of this file to name.
    if (byname.opened || (check_unit && s.io.units.is_open(unit))) {
        errhdl(s, s.rs.PATH.view(), modnam, "E", "501", detail);
        if (byname.opened) name_other_file(s, s.rs.PATH.view(), modnam, holder_keyword(s, file));
        return false;
    }
    platform::OpenSpec opts;
    opts.file = file;
    opts.status = platform::FileStatus::replace;
    opts.action = platform::Action::write;
    FileEntry clash;
    const platform::Status st = s.io.files.hold(unit, opts, detail, platform::RunFiles::Role::result, &clash);
    // The test above sees only connected files; hold also compares with the entries of the run's
    // list and hands back the one that clashes. This is tested before the status, so that a clash
    // is reported as E501 and not as E500.
    if (clash.id >= 0) {
        errhdl(s, s.rs.PATH.view(), modnam, "E", "501", detail);
        name_other_file(s, s.rs.PATH.view(), modnam, file_keyword(s, clash));
        return false;
    }
    if (!platform::ok(st)) {
        errhdl(s, s.rs.PATH.view(), modnam, "E", "500", detail);
        return false;
    }
    return true;
}

// The file name is connected to unit.
bool held(const State& s, const Text<200>& name, int unit)
{
    const std::string file(name.trimmed());
    // Name and unit must both agree: a unit connected to some other file does not count as holding
    // this one, and an empty name never does.
    return !file.empty() && s.io.units.inquire_file(file).unit == unit;
}

// Whether unit is open: a debug file refused or dropped gets no lines.
bool open(const State& s, int unit) { return s.io.units.is_open(unit); }

}  // namespace

std::string pvmrm_titles(bool event)
{
    if (event) {
        return std::string(" ") + "TYPE    DOM_SRCID     DATE    IEVE     " +
               "EVENTID    IAVE    GRPID   ISRC    SRCID     " +
               "NUMCONT   DISTDOM     MAXCONC_NOx     O3CONC   " +
               "     O3MOLES      NOxMOLES       BHORIZ        " +
               "BVERT         BVERT3       PLUMEVOL      " + "OrigConc  X  PercentNO2 =    " +
               "HRVAL         AVEVAL";
    }
    return std::string(" ") + "TYPE    DOM_SRCID     DATE    IREC    GRPID" +
           "   ISRC    SRCID       NUMCONT     DISTDOM     " +
           "MAXCONC_NOx     O3CONC        O3MOLES      " +
           "NOxMOLES       BHORIZ        BVERT         " + "BVERT3       " +
           "PLUMEVOL      OrigConc  X  PercentNO2 =    " + "HRVAL         AVEVAL";
}

bool hold_debug_file(State& s, std::string_view modnam, const HeldDebugFile& f)
{
    if (open_debug(s, (s.ctl.*f.name).view(), s.fil.*f.unit, true, f.detail, modnam)) return true;
    // Turning the switch off here keeps later steps that test it, such as open_debug_files, from
    // trying the refused file again.
    s.ctl.*f.on = false;
    return false;
}

std::string_view debug_switch(const State& s, int unit)
{
    const Control& c = s.ctl;
    const Files& f = s.fil;
    // The deposition files are in use under either switch, so a failure on one of them is reported
    // as DEPOSDBG even when only DEBUG was given.
    const bool dep = c.DEBUG || c.DEPOSDBG;
    const struct {
        bool on;
        int unit;
        std::string_view name;
    } files[] = {
        {c.DEBUG, f.DBGUNT, "DEBUG"},         {c.METEORDBG, f.DBMUNT, "METEORDBG"},
        {c.PRIMEDBG, f.PRMDBUNT, "PRIMEDBG"}, {c.AREADBG, f.AREADBUNT, "AREADBG"},
        {c.PVMRMDBG, f.PVMDBG, "PVMRMDBG"},   {c.PVMRMDBG, f.RDISPUNT, "PVMRMDBG"},
        {c.OLMDEBUG, f.OLMDBG, "OLMDEBUG"},   {c.ARM2DEBUG, f.ARM2DBG, "ARM2DEBUG"},
        {dep, f.GDEPDBG, "DEPOSDBG"},         {dep, f.PDEPDBG, "DEPOSDBG"},
    };
    // A row counts only while its switch is on, and the first match wins. PVMRMDBG stands in two
    // rows because that switch has two files, the trace itself and the relative-dispersion file.
    for (const auto& e : files) {
        if (e.on && e.unit == unit) return e.name;
    }
    return {};
}

void debug_write_failed(State& s, std::string_view modnam, int unit)
{
    errhdl(s, s.rs.PATH.view(), modnam, "E", "520", debug_switch(s, unit));
    s.msg.RUNERR = true;
}

void open_debug_files(State& s)
{
    Control& c = s.ctl;
    const Files& f = s.fil;
    // The PVMRM, OLM and ARM2 traces are held since DEBUGOPT.
    const auto ready = [&s](bool& on, const Text<200>& name, int unit, bool check_unit, std::string_view detail) {
        // The held test comes first on purpose: for a trace connected during setup, open_debug
        // would find its name already open and refuse the run's own file with E501.
        if (on && !held(s, name, unit) && !open_debug(s, name.view(), unit, check_unit, detail)) on = false;
    };
    ready(c.PVMRMDBG, c.DBPVFIL, f.PVMDBG, true, "PVMRMDBG");
    // This runs after the line above, so a refused PVMRM trace also drops its companion file. A
    // refusal here leaves PVMRMDBG on: the main trace goes on and dbgfil passes over the missing
    // file.
    if (c.PVMRMDBG) open_debug(s, c.RDISPFIL.view(), f.RDISPUNT, true, "PVMRMDBG");
    ready(c.OLMDEBUG, c.DBOLMFIL, f.OLMDBG, true, "OLMDEBUG");
    ready(c.ARM2DEBUG, c.DBARM2FIL, f.ARM2DBG, false, "ARM2DEBUG");
    const bool dep = c.DEBUG || c.DEPOSDBG;
    // The gas file needs gas deposition (LDGAS) and the particle file below needs LDPART, each
    // besides the debug switch. There is no switch of their own to turn off, so a refusal sets
    // RUNERR instead.
    if (dep && s.dep.LDGAS && !open_debug(s, "GDEP.DAT", f.GDEPDBG, true, "GDEP.DAT"))
        s.msg.RUNERR = true;
    if (dep && s.dep.LDPART && !open_debug(s, "PDEP.DAT", f.PDEPDBG, true, "PDEP.DAT"))
        s.msg.RUNERR = true;
}

void dbgfil(State& s)
{
    const Control& c = s.ctl;
    const Files& f = s.fil;
    // The model trace begins with the records of the setup.
    if (c.DEBUG && open(s, f.DBGUNT) && !c.DBGSETUP.empty()) s.io.put_text(f.DBGUNT, c.DBGSETUP);
    // Cleared whether or not it was written, so the setup text is not kept in memory for the run
    // and a second call could not write it twice.
    s.ctl.DBGSETUP.clear();
    const bool event = s.sz.EVONLY;
    const std::string desc = event ? "Hrly & Ave EVT results sorted by day/event/grp/src"
                                   : "Hrly non-EVT results sorted by hour/rec/srcgrp/src";
    // The label follows the NO2 option of the run, not the file it goes to, with PVMRM taken
    // before OLM and OLM before ARM2. Each choice is 18 characters long, blanks included, so the
    // description after it starts in the same column.
    const std::string label = s.opt.PVMRM ? "PVMRM Debug File: "
                              : s.opt.OLM ? "OLM Debug File:   "
                              : s.opt.ARM2 ? "ARM2 Debug File:  "
                                           : b(18);
    const std::string text = label + desc;

    if (c.PVMRMDBG) {
        // The checks are separate for the two files, since either may be missing while PVMRMDBG is
        // on. The relative-dispersion file gets no column titles.
        if (held(s, c.DBPVFIL, f.PVMDBG)) header_block(s, f.PVMDBG, text, pvmrm_titles(event));
        if (held(s, c.RDISPFIL, f.RDISPUNT)) header_block(s, f.RDISPUNT, text, "");
    }
    if (c.OLMDEBUG && held(s, c.DBOLMFIL, f.OLMDBG)) header_block(s, f.OLMDBG, text, olm_titles(event));
    if (c.ARM2DEBUG && held(s, c.DBARM2FIL, f.ARM2DBG)) header_block(s, f.ARM2DBG, text, arm2_titles(event));
    if (c.DEBUG && open(s, f.DBGUNT)) header_block(s, f.DBGUNT, kind_text("MODEL", event), "");
    if (c.METEORDBG && open(s, f.DBMUNT)) header_block(s, f.DBMUNT, kind_text("METEOR", event), "");
    // A trace whose source types are absent stays without a header: this one needs a NSEC above 0,
    // and the area trace below needs at least one area, circular, line or pit count above 0.
    if (c.PRIMEDBG && s.sz.NSEC > 0 && open(s, f.PRMDBUNT))
        header_block(s, f.PRMDBUNT, kind_text("PRIME", event), "");
    if (c.AREADBG && (s.sz.NAREA > 0 || s.sz.NCIRC > 0 || s.sz.NLINE > 0 || s.sz.NPIT > 0) &&
        open(s, f.AREADBUNT))
        header_block(s, f.AREADBUNT, kind_text("AREA", event), "");
}

namespace {

// The deposition debug file is in use and dbgfil opened it on its unit.
bool dep_file_open(State& s, bool in_use, int unit, std::string_view name)
{
    const bool dep = s.ctl.DEBUG || s.ctl.DEPOSDBG;
    if (!dep || !in_use || !s.io.units.is_open(unit)) return false;
    // An open unit is not enough, as it could belong to another file. The directory is dropped
    // before comparing, so a unit name given as a full path still matches GDEP.DAT or PDEP.DAT.
    return std::filesystem::path(s.io.units.inquire_unit(unit).name).filename() == name;
}

}  // namespace

void depdbg(State& s)
{
    const Files& f = s.fil;
    // The two files differ in the order of their header: the gas file has the options line first
    // and then the titles, the particle file the titles first. A reader that skips lines by
    // position depends on this.
    if (dep_file_open(s, s.dep.LDGAS, f.GDEPDBG, "GDEP.DAT")) {
        putline(s, f.GDEPDBG, options_line(s));
        putline(s, f.GDEPDBG, " YYMMDDHH" + b(3) + "ISRC" + b(4) + "Ra" + b(12) + "Rb" + b(12) +
                                  "Rc" + b(12) + "Vdepg");
    }
    if (dep_file_open(s, s.dep.LDPART, f.PDEPDBG, "PDEP.DAT")) {
        putline(s, f.PDEPDBG, " YYMMDDHH" + b(3) + "ISRC" + " " + "ICAT" + b(2) + "Method No." +
                                  b(3) + "Ra" + b(12) + "Rp" + b(12) + "Vg(i)" + b(9) +
                                  "Vdep(i)");
        putline(s, f.PDEPDBG, options_line(s));
    }
}

}  // namespace plumex
