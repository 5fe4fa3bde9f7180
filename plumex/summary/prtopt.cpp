// The model-options page: output types, deposition logic, dispersion
// environment, the numbered options, other options, pollutant notes,
// averaging periods, source counts, background and ozone inputs, run
// control, output options, units, storage, files, debug options and the
// multi-year notes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/nint.hpp"
#include "plumex/framework/header.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/summary/pages.hpp"

namespace plumex {

namespace {

using platform::Value;

// Prints the model-options page as a fixed sequence of sections. prtopt calls one function per
// section; each reads the setup in State, decides which lines apply and writes them to the unit it
// was given, through text_line for plain text and through put for the Fortran-style formats kept
// here as constants. The item numbers on the page are part of the texts, so the branches that
// choose them have to agree on which numbers are already taken. Background and ozone share their
// sector helpers and differ in the formats and flags they pass in.
constexpr std::string_view TITLE =
    "(/44X,'***     MODEL SETUP OPTIONS SUMMARY       ***'/63(' -')/)";
constexpr std::string_view URBAN_LINE =
    "(1X,'**Model Uses URBAN Dispersion Algorithm ','for the SBL for ',I5,' Source(s),'"
    "/'   for Total of ',I4,' Urban Area(s):')";
// Used once per area when there are several urban areas; a single area is printed with the next
// format, which leaves out the ID.
constexpr std::string_view URBAN_ID_LINE =
    "(3X,'Urban ID = ',A8,' ;  Urban Population = ',F11.1,' ;  Urban Roughness Length = ',F6.3,"
    "' m')";
constexpr std::string_view URBAN_POP_LINE =
    "(3X,'Urban Population = ',F11.1,' ;  Urban Roughness Length = ',F6.3,' m')";
constexpr std::string_view NOURBTRAN_LINE =
    "(1X,'**Non-DFAULT option to ignore morning transition',"
    "' from nighttime urban boundary layer (NoUrbTran) selected.')";
constexpr std::string_view STACK_COUNTS =
    "(12X,I6,' Capped Stack(s); and ',I6,' Horizontal Stack(s)')";
constexpr std::string_view FLAT_COUNTS = "(12X,'with ',I6,' FLAT and ',I6,' ELEV Source(s).')";
constexpr std::string_view POLLUTANT_LINE = "(1X,'**The User Specified a Pollutant Type of:  ',A8)";

constexpr std::string_view PM25_NOTE =
    "(/1X,'**Note that special processing requirements apply',"
    "' for the 24-hour PM2.5 NAAQS - check available guidance.'/,"
    "'   Model will process user-specified ranks of high 24-hour',"
    "' values averaged across the number of years modeled, and'/,"
    "'   the multi-year average of individual ANNUAL values,',"
    "' averaged across the number of years modeled.')";
constexpr std::string_view PM25_OFF_NOTE =
    "(/1X,'**NOTE: Special processing requirements applicable',"
    "' for the 24-hour PM2.5 NAAQS have been disabled!!!'/,"
    "'         High ranked 24-hour values are NOT averaged across',"
    "' the number of years modeled, and'/,"
    "'         complete years of data are NOT required.')";
constexpr std::string_view NO2_NOTE =
    "(/1X,'**Note that special processing requirements apply',"
    "' for the 1-hour NO2 NAAQS - check available guidance.'/,"
    "'   Model will process user-specified ranks of daily maximum',"
    "' 1-hour values averaged across the number of years modeled.'/,"
    "'   For annual NO2 NAAQS modeling, the multi-year maximum of',"
    "' PERIOD values can be simulated using the MULTYEAR keyword.'/,"
    "'   Multi-year PERIOD and 1-hour values should only be done',"
    "' in a single model run using the MULTYEAR option with a'/,"
    "'   single multi-year meteorological data file using STARTEND',"
    "' keyword.')";
constexpr std::string_view NO2_OFF_NOTE =
    "(/1X,'**NOTE: Special processing requirements applicable',"
    "' for the 1-hour NO2 NAAQS have been disabled!!!'/,"
    "'         User has specified ',A3,' on the POLLUTID keyword.'/,"
    "'         High ranked 1-hour values are NOT averaged across',"
    "' the number of years modeled, and'/,"
    "'         complete years of data are NOT required.')";
// The A item receives the text from period_list, so the periods that caused this note appear in
// it.
constexpr std::string_view NO2_PERIODS_NOTE =
    "(/1X,'**NOTE: Special processing requirements applicable',"
    "' for the 1-hour NO2 NAAQS have been disabled!!!'/,"
    "'         User has specified non-standard averaging periods: ',A/,"
    "'         High ranked 1-hour values are NOT averaged across',"
    "' the number of years modeled, and'/,"
    "'         complete years of data are NOT required.')";
constexpr std::string_view SO2_NOTE =
    "(/1X,'**Note that special processing requirements apply',"
    "' for the 1-hour SO2 NAAQS - check available guidance.'/,"
    "'   Model will process user-specified ranks of daily maximum',"
    "' 1-hour values averaged across the number of years modeled.')";
constexpr std::string_view SO2_OFF_NOTE =
    "(/1X,'**NOTE: Special processing requirements applicable',"
    "' for the 1-hour SO2 NAAQS have been disabled!!!'/,"
    "'         User has specified ',A3,' on the POLLUTID keyword.'/,"
    "'         High ranked 1-hour values are NOT averaged across',"
    "' the number of years modeled, and'/,"
    "'         complete years of data are NOT required.')";
constexpr std::string_view SO2_PERIODS_NOTE =
    "(/1X,'**NOTE: Special processing requirements applicable',"
    "' for the 1-hour SO2 NAAQS have been disabled!!!'/,"
    "'         User has specified non-standard averaging periods: ',A/,"
    "'         High ranked 1-hour values are NOT averaged across',"
    "' the number of years modeled, and'/,"
    "'         complete years of data are NOT required.')";

// The count comes first, then up to nine names. The colon ends the output when the names run out,
// so two periods print two names and nothing more of the group.
constexpr std::string_view SHORT_TERM_LINE =
    "(1X,'**Model Calculates ',I2,' Short Term Average(s)',' of:  ',9(A5,2X,:))";

// This format and RUN_COUNTS take the same twelve items in the same order; only the third differs
// in meaning, events here and receptors there. source_counts passes one list to either, so an item
// added to one format must be added to both.
constexpr std::string_view EVENT_COUNTS =
    "(1X,'**This Run is for EVENT Processing.',"
    "/1X,'**         and Includes: ',I6,' Source(s);  ',I6,"
    "' Source Group(s); and  ',I6,' Event(s)',//"
    "16X,'with: ',I6,' POINT(s), including'/"
    "22X,I6,' POINTCAP(s) and ',I6,' POINTHOR(s)'/"
    "16X,' and: ',I6,' VOLUME source(s)',/,"
    "16X,' and: ',I6,' AREA type source(s)'/,"
    "16X,' and: ',I6,' LINE source(s)',/,"
    "16X,' and: ',I6,' OPENPIT source(s)',/,"
    "16X,' and: ',I6,' BUOYANT LINE source(s) with ',I6,' line(s)'/)";
constexpr std::string_view RUN_COUNTS =
    "(1X,'**This Run Includes: ',I6,' Source(s);  ',I6,"
    "' Source Group(s); and  ',I6,' Receptor(s)',//"
    "16X,'with: ',I6,' POINT(s), including'/"
    "22X,I6,' POINTCAP(s) and ',I6,' POINTHOR(s)'/"
    "16X,' and: ',I6,' VOLUME source(s)',/,"
    "16X,' and: ',I6,' AREA type source(s)'/,"
    "16X,' and: ',I6,' LINE source(s)',/,"
    "16X,' and: ',I6,' OPENPIT source(s)',/,"
    "16X,' and: ',I6,' BUOYANT LINE source(s) with ',I6,' line(s)'/)";

// Background and ozone.
constexpr std::string_view BG_SINGLE =
    "(/1X,'**This Run Includes BACKGRND Values ','for ',I6,' Source Group(s) for a Single Sector')";
constexpr std::string_view BG_HOURLY = "(1X,'             HOURLY BACKGRND Values',' are Available')";
constexpr std::string_view BG_FILLED =
    "(1X,'     Missing HOURLY BACKGRND Values ','are Filled Based on Values Varying by: ',A:)";
constexpr std::string_view BG_VARYING =
    "(1X,'         Non-HOURLY BACKGRND Values',' are Available Varying by: ',A:)";
constexpr std::string_view BG_SECTORS =
    "(/1X,'**This Run Includes BACKGRND Values',' for ',I6,' Source Group(s) Varying Across ',I3,"
    "' Downwind Sector(s): ',A:)";
constexpr std::string_view BG_HOURLY_SECTORS =
    "(1X,'             HOURLY BACKGRND Values',' are Available for ',I3,"
    "' Downwind Sector(s): ',A:)";
constexpr std::string_view BG_VALUES_SECTORS =
    "(1X,'         Non-HOURLY BACKGRND Values',' are Available for ',I3,"
    "' Downwind Sector(s): ',A:)";
constexpr std::string_view O3_SINGLE =
    "(/1X,'**This Run Includes OZONE    Values ','for a Single Sector')";
constexpr std::string_view O3_HOURLY = "(1X,'             HOURLY OZONE    Values ','are Available')";
constexpr std::string_view O3_FILLED =
    "(1X,'     Missing HOURLY OZONE    Values ','are Filled Based on Values Varying by: ', A:)";
constexpr std::string_view O3_VARYING =
    "(1X,'         Non-HOURLY OZONE    Values',' are Available Varying by: ',A:)";
constexpr std::string_view O3_SECTORS =
    "(/1X,'**This Run Includes OZONE    Values',' that Vary Across  ',I3,"
    "' Downwind Sector(s): ',A:)";
constexpr std::string_view O3_HOURLY_SECTORS =
    "(1X,'             HOURLY OZONE    Values',' are Available for ',I3,"
    "' Downwind Sector(s): ',A:)";
constexpr std::string_view O3_VALUES_SECTORS =
    "(1X,'         Non-HOURLY OZONE    Values',' are Available for ',I3,"
    "' Downwind Sector(s): ',A:)";

constexpr std::string_view MET_VERSION =
    "(/1X,'**The SKYVAN Input Meteorological Data Version Date:',1X,A6)";

// Output options, by their OU keyword.
struct OutputOption {
    // The slot is tested with given and the format is printed when that keyword was used. These
    // formats take no items.
    OuSlot slot;
    std::string_view fmt;
};
// The table order is the print order, so a new output keyword is reported by adding a row at the
// place where its line should appear.
constexpr OutputOption OUTPUT_OPTIONS[] = {
    {OuSlot::RECTABLE,
     "(10X,'Model Outputs Tables of Highest Short Term Values by',' Receptor (RECTABLE Keyword)')"},
    {OuSlot::MAXTABLE,
     "(10X,'Model Outputs Tables of Overall Maximum Short Term',' Values (MAXTABLE Keyword)')"},
    {OuSlot::DAYTABLE,
     "(10X,'Model Outputs Tables of Concurrent Short Term Values',"
     "' by Receptor for Each Day Processed (DAYTABLE Keyword)')"},
    {OuSlot::MAXIFILE,
     "(10X,'Model Outputs External File(s) of Threshold',' Violations (MAXIFILE Keyword)')"},
    {OuSlot::POSTFILE,
     "(10X,'Model Outputs External File(s) of Concurrent Values',"
     "' for Postprocessing (POSTFILE Keyword)')"},
    {OuSlot::PLOTFILE,
     "(10X,'Model Outputs External File(s) of High Values for',' Plotting (PLOTFILE Keyword)')"},
    {OuSlot::QRNXFILE,
     "(10X,'Model Outputs External File(s) of Values for Input',"
     "' to QRNX Model (QRNXFILE Keyword)')"},
    {OuSlot::SEASONHR,
     "(10X,'Model Outputs External File(s) of Values by Season',"
     "' and Hour-of-Day (SEASONHR Keyword)')"},
    {OuSlot::RANKFILE,
     "(10X,'Model Outputs External File(s) of Ranked Values',' (RANKFILE Keyword)')"},
    {OuSlot::EVALFILE,
     "(10X,'Model Outputs External File(s) of Arc-maximum Values',"
     "' for Evaluation Purposes (EVALFILE Keyword)')"},
    {OuSlot::SUMMFILE,
     "(10X,'Model Outputs Separate Summary File of High Ranked',' Values (SUMMFILE Keyword)')"},
    {OuSlot::MAXDAILY,
     "(10X,'Model Outputs External File(s) of Maximum Daily 1-hr',"
     "' Values by Day (MAXDAILY Keyword)')"},
    {OuSlot::MXDYBYYR,
     "(10X,'Model Outputs External File(s) of Maximum Daily 1-hr',"
     "' Values by Year (MXDYBYYR Keyword)')"},
    {OuSlot::MAXDCONT,
     "(10X,'Model Outputs External File(s) of Contributions',"
     "' to Maximum Daily Values Paired in Time & Space',' (MAXDCONT Keyword)')"},
};

constexpr std::string_view EXP_NOTE =
    "(10X,'NOTE: Option for EXPonential format used in',"
    "' formatted output result files (FILEFORM Keyword)')";
constexpr std::string_view FLAGS_NOTE =
    "(1X,'**NOTE:  The Following Flags May Appear Following ',A4,' Values:  c for Calm Hours',"
    "/65X,'m for Missing Hours',/65X,'b for Both Calm and Missing Hours')";
constexpr std::string_view MISC_INPUTS =
    "(1X,'**Misc. Inputs:  Base Elev. for Pot. Temp. Profile ','(m MSL) = ',F8.2,"
    "' ;  Decay Coef. = ',G12.4,' ;','  Rot. Angle = ',F7.1)";
constexpr std::string_view UNITS_ONE =
    "(18X,'Emission Units = ',A40,' ;  Emission Rate Unit ','Factor = ',G13.5,"
    "/18X,'Output Units   = ',A40)";
constexpr std::string_view UNITS_CONC =
    "(2X,'Concentration:',2X,'Emission Units = ',A40,' ;  ','Emission Rate Unit Factor = ',G13.5,"
    "/18X,'Output Units   = ',A40)";
constexpr std::string_view UNITS_DEPOS =
    "(5X,'Deposition:',2X,'Emission Units = ',A40,' ;  ','Emission Rate Unit Factor = ',G13.5,"
    "/18X,'Output Units   = ',A40)";
constexpr std::string_view USER_VD =
    "(18X,'User-Specified Dry Deposition Velocity for Gases ','(m/s) = ',G13.5)";
constexpr std::string_view STORAGE =
    "(1X,'**Approximate Storage Requirements of Model = ',F8.1,' MB of RAM.')";
constexpr std::string_view RUN_FILES =
    "(1X,'**Input Runstream File:          ',A96,/1X,'**Output Print File:             ',A96/)";
constexpr std::string_view RESTART_MULTYEAR =
    "(1X,'**NOTE: This Run was Restarted (MULTYEAR Keyword):',"
    "/1X,'**File for Initializing Arrays:  ',A96)";
constexpr std::string_view RESTART_INITFILE =
    "(1X,'**NOTE: This Run was Restarted (INITFILE Keyword):',"
    "/1X,'**File for Initializing Arrays:  ',A96)";
constexpr std::string_view DEBUG_LINE = "(1X,'**Debug Options Selected:',8X,A:)";
constexpr std::string_view SAVE_FILE = "(1X,'**File for Saving Result Arrays: ',A96)";
constexpr std::string_view MESSAGE_FILE = "(1X,'**Detailed Error/Message File:   ',A96)";
constexpr std::string_view EVENT_FILE = "(1X,'**File Created for Event Model:  ',A96)";
constexpr std::string_view SUMMARY_FILE = "(1X,'**File for Summary of Results:   ',A96)";

// Short form for this page. The items must match the data fields of fmt in number, order and type,
// which the compiler cannot check because fmt is plain text. Lists whose length is known only at
// run time go through a vector instead.
void put(State& s, int unit, std::string_view fmt, std::initializer_list<Value> items = {})
{
    s.io.put(unit, fmt, items);
}

// Compares the whole name without its padding, so a longer name that merely begins with the given
// text does not match.
bool is_pollutant(const State& s, std::string_view name) { return s.opt.POLLUT.trimmed() == name; }

// Output types and deposition logic.
void output_types(State& s, int unit)
{
    const Options& o = s.opt;
    const Deposition& d = s.dep;
    constexpr std::string_view FOR = "**Model Is Setup For Calculation of ";
    if (o.CONC) text_line(s, unit, {"**Model Is Setup For Calculation of Average CONCentration Values."});
    if (o.DEPOS) text_line(s, unit, {FOR, "Total DEPOSition Values."});
    if (o.DDEP) text_line(s, unit, {FOR, "Dry DEPosition Values."});
    if (o.WDEP) text_line(s, unit, {FOR, "Wet DEPosition Values."});

    spacer_line(s, unit);
    text_line(s, unit, {"  --  DEPOSITION LOGIC  --"});
    // The user velocity is tested first because it needs LDGAS as well; the next branch would
    // otherwise claim the case with its general line. LUSERVD without LDGAS falls through to the
    // later tests.
    if (d.LDGAS && d.LUSERVD) {
        text_line(s, unit, {"**User-specified GAS DRY DEPOSITION Velocity Provided."});
    } else if (d.LDGAS || d.LWGAS) {
        text_line(s, unit, {"**GAS DEPOSITION Data Provided."});
    } else {
        text_line(s, unit, {"**NO GAS DEPOSITION Data Provided."});
    }
    text_line(s, unit, {d.LDPART ? "**PARTICLE DEPOSITION Data Provided."
                                 : "**NO PARTICLE DEPOSITION Data Provided."});
    // The printed T or F is the same flag that chose the text, so the first branch shows T and the
    // last one F. The AREADPLT and ROMBERG lines appear only under dry depletion, and AREADPLT
    // wins if both are set.
    if (o.DDPLETE) {
        text_line(s, unit, {"**Model Uses DRY DEPLETION.     DDPLETE  = "}, o.DDPLETE);
        if (o.ARDPLETE) {
            text_line(s, unit, {"        with AREADPLT option    AREADPLT = "}, o.ARDPLETE);
        } else if (o.ROMBERG) {
            text_line(s, unit, {"        with ROMBERG option     ROMBERG  = "}, o.ROMBERG);
        }
    } else {
        text_line(s, unit, {"**Model Uses NO DRY DEPLETION.  DRYDPLT  = "}, o.DDPLETE);
    }
    text_line(s, unit, {o.WDPLETE ? "**Model Uses WET DEPLETION.     WETDPLT  = "
                                  : "**Model Uses NO WET DEPLETION.  WETDPLT  = "},
              o.WDPLETE);
    spacer_line(s, unit);
}

// Rural or urban dispersion.
void environment(State& s, int unit)
{
    const Urban& u = s.urb;
    if (!u.URBAN) {
        text_line(s, unit, {"**Model Uses RURAL Dispersion Only."});
    } else {
        put(s, unit, URBAN_LINE, {u.NURBSRC, u.NUMURB});
        // Several areas get one line each with their ID; otherwise the values of area 1 are read
        // directly, so URBAN relies on at least one area being defined.
        if (u.NUMURB > 1) {
            for (int i = 1; i <= u.NUMURB; ++i)
                put(s, unit, URBAN_ID_LINE, {u.URBID(i).view(), u.URBPOP(i), u.URBZ0(i)});
        } else {
            put(s, unit, URBAN_POP_LINE, {u.URBPOP(1), u.URBZ0(1)});
        }
        // Reported only inside the urban branch, so a rural run never shows the transition line
        // even with the option off.
        if (!s.opt.L_URBANTRANSITION) put(s, unit, NOURBTRAN_LINE);
    }
    spacer_line(s, unit);
}

// The NO2 method.
void no2_item(State& s, int unit)
{
    const Options& o = s.opt;
    // The methods are tested in the order PVMRM, OLM, ARM2, and the first that is set is the one
    // reported; with none, full conversion is stated. Each branch opens with item number 6, so
    // both callers must have printed items 1 to 5 and must continue from 7.
    if (o.PVMRM) {
        put(s, unit, "(9x,2a)", {"6. Plume Volume Molar Ratio Method (PVMRM)", " Used for NO2 Conversion"});
        put(s, unit, "('            with an Equilibrium ','NO2/NOx Ratio of ',F6.3)", {o.NO2EQUIL});
        put(s, unit, "('            and with a Default',' In-stack Ratio of ',F6.3)", {o.NO2STACK});
        // The PSD credit lines belong to PVMRM; the flag is not looked at for the other methods.
        if (o.PSDCREDIT) {
            spacer_line(s, unit);
            text_line(s, unit, {"           ALPHA Option for Calculating PSD Increment"});
            text_line(s, unit, {"           Consumption with PSD Credits Selected."});
        }
    } else if (o.OLM) {
        text_line(s, unit, {"        6. Ozone Limiting Method (OLM) Used for NO2 Conversion"});
        put(s, unit, "('            with an Equilibrium ','NO2/NOx Ratio of ',F6.3,' and')",
            {o.NO2EQUIL});
        // The number of OLM groups is printed only when it is above 0, otherwise a sentence says
        // there are none.
        if (s.grp.NUMOLM > 0) {
            put(s, unit, "('            with ',I3,' OLMGROUP(s)')", {s.grp.NUMOLM});
        } else {
            put(s, unit, "('            with NO OLMGROUPs')");
        }
    } else if (o.ARM2) {
        text_line(s, unit, {"        6. Ambient Ratio ", "Method Ver 2 (ARM2) Used for NO2 Conversion"});
        put(s, unit, "('               with a Minimum NO2/NOx ','Ratio of ',F6.3)", {o.ARM2_MIN});
        put(s, unit, "('                and a Maximum NO2/NOx ','Ratio of ',F6.3)", {o.ARM2_MAX});
    } else {
        text_line(s, unit, {"        6. Full Conversion Assumed for NO2."});
    }
}

// Prints the items for a DFAULT run. Items 1 to 4 are fixed text and do not look at the option
// flags, so they hold only if the setup has enforced them before this page. Only the pollutant,
// the NO2 method and the urban switch change the rest.
void default_options(State& s, int unit)
{
    const bool urban = s.urb.URBAN;
    text_line(s, unit, {"**Model Uses Regulatory DEFAULT Options:"});
    text_line(s, unit, {"        1. Stack-tip Downwash."});
    text_line(s, unit, {"        2. Model Accounts for ELEVated Terrain Effects."});
    text_line(s, unit, {"        3. Use Calms Processing Routine."});
    text_line(s, unit, {"        4. Use Missing Data Processing Routine."});
    text_line(s, unit, {urban && is_pollutant(s, "SO2") ? "        5. Half-life of 4 hrs for URBAN SO2."
                                                       : "        5. No Exponential Decay."});
    // NO2 takes item 6 and pushes the urban roughness to 7; for any other pollutant the roughness
    // is item 6 itself.
    if (is_pollutant(s, "NO2")) {
        no2_item(s, unit);
        if (urban) text_line(s, unit, {"        7. Urban Roughness Length of ", "1.0 Meter Assumed."});
    } else if (urban) {
        text_line(s, unit, {"        6. Urban Roughness Length of 1.0 Meter Assumed."});
    }
}

// Prints the items for a run without DFAULT, reading the actual options. Items 1 to 5 keep their
// places; from 6 on the numbers depend on whether an NO2 line was printed, whether the run is
// urban and whether capped or horizontal stacks exist.
void user_options(State& s, int unit)
{
    const Options& o = s.opt;
    const Sources& src = s.src;
    const Urban& u = s.urb;
    text_line(s, unit, {"**Model Allows User-Specified Options:"});
    text_line(s, unit, {o.NOSTD ? "        1. Not Use Stack-tip Downwash." : "        1. Stack-tip Downwash."});
    // FLATSRCS is tested before FLAT and ELEV because it means a mix by source. The ELEV count is
    // what remains: 10 sources with 3 flat print 3 and 7.
    if (o.FLATSRCS) {
        text_line(s, unit, {"        2. Allow FLAT/ELEV Terrain Option by Source,"});
        put(s, unit, FLAT_COUNTS, {src.NUMFLAT, src.NUMSRC - src.NUMFLAT});
    } else if (o.FLAT) {
        text_line(s, unit, {"        2. Model Assumes Receptors on FLAT Terrain."});
    } else if (o.ELEV) {
        text_line(s, unit, {"        2. Model Accounts for ELEVated Terrain Effects."});
    }
    text_line(s, unit, {"        3. Use Calms Processing Routine."});
    text_line(s, unit, {"        4. Use Missing Data Processing Routine."});

    constexpr std::string_view HALF_LIFE = "        5. Half-life of 4 hrs for URBAN SO2.";
    if (u.URBAN && is_pollutant(s, "SO2")) {
        if (given(s, CoSlot::HALFLIFE) || given(s, CoSlot::DCAYCOEF)) {
            // The tolerance absorbs rounding in a user's input. A half-life of 4 hours is ln 2 /
            // 14400 s = 4.8135e-5, which differs from 4.81e-5 by 3.5e-8 and so counts as the
            // 4-hour case; 4.87e-5 differs by 6e-8 and is reported as non-default.
            if (std::abs(o.DECOEF - 4.81e-5) <= 5.0e-8) {
                text_line(s, unit, {HALF_LIFE});
            } else {
                text_line(s, unit, {"        5. Non-DFAULT Half-life for", " URBAN SO2."});
            }
        } else {
            // With neither keyword given the 4-hour line is printed without looking at DECOEF.
            text_line(s, unit, {HALF_LIFE});
        }
    } else {
        // An exact comparison with zero: a coefficient of any other value, however small, is
        // reported as exponential decay.
        text_line(s, unit, {o.DECOEF != 0.0 ? "        5. Non-DFAULT Exponential Decay."
                                            : "        5. No Exponential Decay."});
    }

    const bool method = o.PVMRM || o.OLM || o.ARM2;
    // A chosen method is printed whatever the pollutant name is. The full-conversion line needs
    // the name NO2, since without a method nothing else shows that item 6 applies.
    if (method) {
        no2_item(s, unit);
    } else if (is_pollutant(s, "NO2")) {
        text_line(s, unit, {"        6. Full Conversion Assumed for NO2."});
    }

    // True exactly when an item 6 was printed just above, so the items that follow must start at 7
    // instead of 6. Changing the condition above without this one would repeat or skip a number.
    const bool no2_numbering = method || is_pollutant(s, "NO2");
    const bool stacks = src.NUMCAP > 0 || src.NUMHOR > 0;
    bool default_z0 = true;
    // One area with a roughness other than exactly 1.0 makes the whole line non-default: lengths
    // 1.0, 1.0 and 0.8 give false. The individual values are already on the urban area lines.
    for (int i = 1; i <= u.NUMURB; ++i) default_z0 = default_z0 && u.URBZ0(i) == 1.0;
    // Shared by the branches below, because the heading above the counts carries a different item
    // number in each.
    auto stack_counts = [&] { put(s, unit, STACK_COUNTS, {src.NUMCAP, src.NUMHOR}); };
    if (no2_numbering && u.URBAN) {
        if (default_z0) {
            text_line(s, unit, {"        7. Urban Roughness Length ", "of 1.0 Meter Used."});
        } else {
            text_line(s, unit, {"        7. Non-DFAULT Urban ", "Roughness Length(s) Used."});
        }
        if (!o.L_URBANTRANSITION) {
            if (stacks) {
                text_line(s, unit, {"        8. Option for Capped & Horiz Stacks Selected With:"});
                spacer_line(s, unit);
                stack_counts();
                text_line(s, unit, {"        9. Non-DFAULT Option ", "to Ignore Urban Morning Transition."});
            } else {
                text_line(s, unit, {"        8. Non-DFAULT Option ", "to Ignore Urban Morning Transition."});
            }
        }
    } else if (no2_numbering) {
        if (stacks) {
            text_line(s, unit, {"        7. Option for Capped & Horiz Stacks Selected With:"});
            spacer_line(s, unit);
            stack_counts();
        }
    } else if (u.URBAN) {
        text_line(s, unit, {default_z0 ? "        6. Urban Roughness Length of 1.0 Meter Used."
                                       : "        6. Non-DFAULT Urban Roughness Length(s) Used."});
        if (stacks) {
            text_line(s, unit, {"        7. Option for Capped & Horiz Stacks Selected With:"});
            stack_counts();
        }
    } else if (stacks) {
        text_line(s, unit, {"        6. Option for Capped &", " Horiz Stacks Selected With:"});
        spacer_line(s, unit);
        stack_counts();
    }
}

// The other options.
void other_options(State& s, int unit)
{
    const Options& o = s.opt;
    const Met& m = s.met;
    // Returns before the heading when none of the options is set, so no empty section appears.
    // Each flag printed below is also in this test; a new option has to be added in both places,
    // or its line is lost when it is the only one set.
    if (!(o.NOWARN || o.NOCHKD || o.SCREEN || o.FASTALL || o.FASTAREA || o.L_WARNCHKD || o.SCIM ||
          o.LOW_WIND || m.L_ADJUSTAR || o.L_VECTORWS || m.L_KOVA_DATA || m.L_BULKRN ||
          m.L_CCVR_SUB || m.L_TEMP_SUB))
        return;
    spacer_line(s, unit);
    text_line(s, unit, {"**Other Options Specified:"});
    // NOCHKD hides WARNCHKD: with checking suppressed there are no sequence warnings to describe.
    if (o.NOCHKD) {
        text_line(s, unit, {"        NOCHKD   - Suppresses checking", " of date sequence in meteorology files"});
    } else if (o.L_WARNCHKD) {
        text_line(s, unit, {"        WARNCHKD - Issues warning messages for records out of sequence"});
        text_line(s, unit, {"                   in meteorology files"});
    }
    if (o.NOWARN) {
        text_line(s, unit, {"        NOWARN   - Suppresses writing", " of warning messages in main print file"});
    }
    // FASTALL also covers the area sources, so FASTAREA is named only when it stands alone.
    if (o.FASTALL) {
        text_line(s, unit, {"        FASTALL  - Use effective sigma-y to optimize meander for "});
        text_line(s, unit, {"                   POINT and VOLUME sources, and hybrid approach"});
        text_line(s, unit, {"                   to optimize AREA sources (formerly TOXICS option)"});
    } else if (o.FASTAREA) {
        text_line(s, unit, {"        FASTAREA - Use hybrid approach to optimize AREA sources;"});
        text_line(s, unit, {"                   also applies to LINE sources (formerly TOXICS option)"});
    }
    if (o.SCIM) {
        text_line(s, unit, {"        SCIM     - Use Sampled", " Chronological Input Model (SCIM) option"});
    }
    if (o.SCREEN) {
        text_line(s, unit,
                  {"        SCREEN   - Use screening option which forces calculation of centerline values"});
    }
    if (o.LOW_WIND) {
        text_line(s, unit, {"        LOW_WIND - Use LOW_WIND ALPHA option"});
        // One user-set limit among the three is enough for the extra line, which does not say
        // which one it was.
        if (s.sz.L_USERSVMIN || s.sz.L_USERWSMIN || s.sz.L_USERFRANMAX)
            text_line(s, unit, {"                   with user-specified parameters"});
    }
    if (m.L_ADJUSTAR) text_line(s, unit, {"        ADJ_U*   - Use ADJ_U* option for SBL in SKYVAN"});
    if (m.L_KOVA_DATA) {
        text_line(s, unit, {"        KOVAData - Use BETA option for KOVA met data inputs"});
        // The 19 blanks match the width of the option name and dash in the line above, so the
        // version starts under the word Use.
        if (!m.KOVA_VERSION.blank()) text_line(s, unit, {std::string(19, ' '), m.KOVA_VERSION.view()});
    }
    if (m.L_BULKRN) {
        // The option name is the same in both cases; only the source of the data named at the end
        // depends on the KOVA flag.
        text_line(s, unit, {"        BULKRN   - Use BULKRN Delta-T and ",
                            m.L_KOVA_DATA ? "SolarRad option for SBL with KOVA"
                                          : "SolarRad option for SBL in SKYVAN"});
    }
    if (o.L_VECTORWS) {
        text_line(s, unit, {"        VECTORWS - User specifies that input wind speeds are VECTOR means"});
    }
    if (m.L_CCVR_SUB) text_line(s, unit, {"        CCVR_Sub - Meteorological data includes CCVR substitutions"});
    if (m.L_TEMP_SUB) text_line(s, unit, {"        TEMP_Sub - Meteorological data includes TEMP substitutions"});
}

// The short-term periods other than 1-HR, each after two blanks, in 30
// characters.
std::string period_list(const State& s)
{
    // Keeps a fixed 30-character field. With periods 1-HR, 3-HR and 24-HR the first is skipped,
    // then the trimmed list grows by two blanks and a five-character name each time, to 7 and then
    // 14 characters, and is padded again.
    std::string list(30, ' ');
    for (int i = 1; i <= s.opt.NUMAVE; ++i) {
        // The leading blank is part of the stored name, so the comparison needs it as well.
        if (s.opt.CHRAVE(i) == " 1-HR") continue;
        std::string t(common::trimr(list));
        t += "  ";
        t += s.opt.CHRAVE(i).view();
        // Pads a short list and cuts a long one: at 7 characters a name, four names fill 28 places
        // and a fifth would be lost.
        t.resize(30, ' ');
        list = t;
    }
    return list;
}

// Flagpoles, pollutant and the special-processing note.
void pollutant_notes(State& s, int unit)
{
    const Options& o = s.opt;
    spacer_line(s, unit);
    text_line(s, unit, {s.ctl.FLGPOL ? "**Model Accepts FLAGPOLE Receptor Heights."
                                     : "**Model Assumes No FLAGPOLE Receptor Heights."});
    spacer_line(s, unit);
    put(s, unit, POLLUTANT_LINE, {o.POLLUT.view()});
    // Event runs stop after the pollutant line; the notes about ranked and averaged values are not
    // printed for them.
    if (s.sz.EVONLY) return;
    const std::string_view p = o.POLLUT.trimmed();
    // Four spellings are accepted for this pollutant, while NO2 and SO2 are matched by one
    // spelling each.
    if (p == "PM25" || p == "PM-2.5" || p == "PM-25" || p == "PM2.5") {
        if (o.PM25AVE) put(s, unit, PM25_NOTE);
        else if (o.L_NO_PM25AVE) put(s, unit, PM25_OFF_NOTE);
    } else if (p == "NO2") {
        // Three outcomes: averaging is active, it was switched off by the user's word in
        // NO2_FIELD4, or neither, which is explained by the averaging periods. SO2 below follows
        // the same pattern; PM2.5 has no third note.
        if (o.NO2AVE) put(s, unit, NO2_NOTE);
        else if (o.L_NO_NO2AVE) put(s, unit, NO2_OFF_NOTE, {o.NO2_FIELD4.view()});
        else put(s, unit, NO2_PERIODS_NOTE, {period_list(s)});
    } else if (p == "SO2") {
        if (o.SO2AVE) put(s, unit, SO2_NOTE);
        else if (o.L_NO_SO2AVE) put(s, unit, SO2_OFF_NOTE, {o.SO2_FIELD4.view()});
        else put(s, unit, SO2_PERIODS_NOTE, {period_list(s)});
    }
}

// The averaging periods.
void averaging_periods(State& s, int unit)
{
    const Options& o = s.opt;
    // The item list depends on NUMAVE, so it is built in a vector with the count first and then
    // the names. Two periods give three items: 2 and the two names.
    auto short_term = [&] {
        std::vector<Value> items{Value(o.NUMAVE)};
        for (int i = 1; i <= o.NUMAVE; ++i) items.emplace_back(o.CHRAVE(i).view());
        if (const platform::Format* f = s.io.format(SHORT_TERM_LINE)) s.io.put(unit, *f, items);
    };
    spacer_line(s, unit);
    // PERIOD is tested before ANNUAL, so if both were set only PERIOD would be named. The
    // short-term line comes first because the sentence for the long average continues it with "and
    // Calculates".
    if (o.PERIOD && o.NUMAVE > 0) {
        short_term();
        put(s, unit, "(1X,'    and Calculates PERIOD Averages')");
    } else if (o.PERIOD) {
        put(s, unit, "(1X,'**Model Calculates PERIOD Averages Only')");
    } else if (o.ANNUAL && o.NUMAVE > 0) {
        short_term();
        put(s, unit, "(1X,'    and Calculates ANNUAL Averages')");
    } else if (o.ANNUAL) {
        put(s, unit, "(1X,'**Model Calculates ANNUAL Averages Only')");
    } else {
        short_term();
    }
}

// The source counts.
void source_counts(State& s, int unit)
{
    const Sources& c = s.src;
    const bool ev = s.sz.EVONLY;
    spacer_line(s, unit);
    // The list must keep the order of the formats: sources, groups, events or receptors, then the
    // counts by type, and last the buoyant-line sources with their lines.
    put(s, unit, ev ? EVENT_COUNTS : RUN_COUNTS,
        {c.NUMSRC, s.grp.NUMGRP, ev ? s.ev.NUMEVE : s.rec.NUMREC, c.NUMPNT, c.NUMCAP, c.NUMHOR,
         c.NUMVOL, c.NUMAREA, c.NUMLINE, c.NUMPIT, s.bl.NUMBL, s.bl.NBLINES});
}

// A list of sector starting directions, four columns each.
std::string sector_list(const std::vector<double>& dirs)
{
    std::string list;
    char field[16];
    for (double d : dirs) {
        // Each direction is rounded to a whole number and right-aligned in four places, so 90 and
        // 225 give "  90 225". The buffer of 16 is large enough for any 32-bit int.
        std::snprintf(field, sizeof field, "%4d", common::nint(d));
        // A number wider than its field becomes four asterisks, as in Fortran output, which keeps
        // the columns of four intact; 10000 would be shown this way.
        list += std::string(field).size() > 4 ? std::string("****") : std::string(field);
    }
    return list;
}

// A word list: one blank before each word, without its trailing blanks.
void add_word(std::string& list, std::string_view word)
{
    // The blank goes in front, so a list begins with one: SEASON and MONTH give " SEASON MONTH".
    // Repeated qualifiers are kept, one word for each sector that adds one.
    list += ' ';
    list += common::trimr(word);
}

// The lines of one input (background or ozone) after its first: of a
// single sector, the hourly line; of several, the hourly and non-hourly
// sectors; then the fill and non-hourly qualifier lists.
struct SectorFormats {
    // The five formats of one input, so that the same functions can print background and ozone
    // lines.
    std::string_view single_hourly, hourly, values, filled, varying;
};
// The initialisers go by position and all have the same type, so swapped entries would compile and
// print the wrong sentence; the order must follow the struct.
constexpr SectorFormats BG_FORMATS{BG_HOURLY, BG_HOURLY_SECTORS, BG_VALUES_SECTORS, BG_FILLED, BG_VARYING};
constexpr SectorFormats O3_FORMATS{O3_HOURLY, O3_HOURLY_SECTORS, O3_VALUES_SECTORS, O3_FILLED, O3_VARYING};

// A single sector: its values hourly from a file, their gaps filled by
// the qualifier flag when it is given, or varying by it.
void single_sector_lines(State& s, int unit, const SectorFormats& f, bool from_file, const Text<8>& flag)
{
    // The same flag means two things. With an hourly file it names the values that fill gaps, and
    // without one it names how the values themselves vary. With neither a file nor a flag nothing
    // is printed.
    if (from_file) {
        put(s, unit, f.single_hourly);
        if (!flag.blank()) put(s, unit, f.filled, {flag.trimmed()});
    } else if (!flag.blank()) {
        put(s, unit, f.varying, {flag.trimmed()});
    }
}

// Holds references to the caller's local lists, so it is built in the call to sector_lines and
// must not be kept beyond it.
struct SectorLists {
    const std::vector<double>& hourly;
    const std::vector<double>& values;
    const std::string& filled;
    const std::string& varying;
};

void sector_lines(State& s, int unit, const SectorFormats& f, const SectorLists& l)
{
    auto count = [](const std::vector<double>& v) { return static_cast<int>(v.size()); };
    // Empty lists print no line, so a run with hourly files in every sector and no other values
    // shows only the hourly one. The count and the directions come from the same vector and cannot
    // disagree.
    if (!l.hourly.empty()) put(s, unit, f.hourly, {count(l.hourly), sector_list(l.hourly)});
    if (!l.values.empty()) put(s, unit, f.values, {count(l.values), sector_list(l.values)});
    if (!common::is_blank(l.filled)) put(s, unit, f.filled, {common::trimr(l.filled)});
    if (!common::is_blank(l.varying)) put(s, unit, f.varying, {common::trimr(l.varying)});
}

// Background.
void background(State& s, int unit)
{
    const Background& b = s.bg;
    if (!b.L_BACKGRND) return;
    int nbg = 0;
    // Counts the source groups that include background; the number goes into the first line of
    // either form.
    for (int g = 1; g <= s.grp.NUMGRP; ++g) nbg += s.grp.GRP_BACK(g) ? 1 : 0;
    if (!b.L_BGSECTOR) {
        put(s, unit, BG_SINGLE, {nbg});
        // Without sectors the data sits in the first entry, index 0, of the per-sector arrays.
        single_sector_lines(s, unit, BG_FORMATS, b.L_BGFILE[0], b.BFLAG[0]);
        return;
    }
    std::vector<double> all, hourly, values;
    std::string filled, varying;
    for (int i = 0; i < b.NUMBGSECTS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        all.push_back(b.BGSECT[k]);
        if (b.L_BGFILE[k]) hourly.push_back(b.BGSECT[k]);
        // A sector can be in several lists. One with a SEASON qualifier and an hourly file is in
        // hourly and values and adds SEASON to both word lists; without the file it is absent from
        // hourly and filled.
        if (b.L_BGVALUES[k]) {
            values.push_back(b.BGSECT[k]);
            add_word(varying, b.BFLAG[k].view());
            if (b.L_BGFILE[k]) add_word(filled, b.BFLAG[k].view());
        }
    }
    put(s, unit, BG_SECTORS, {nbg, b.NUMBGSECTS, sector_list(all)});
    sector_lines(s, unit, BG_FORMATS, {hourly, values, filled, varying});
}

// Ozone.
void ozone(State& s, int unit)
{
    const Ozone& z = s.o3;
    // Ozone is reported only for the OLM and PVMRM methods; a run with ARM2 or no method prints
    // nothing here, even if ozone data was given.
    if (!(s.opt.OLM || s.opt.PVMRM)) return;
    if (!z.L_O3SECTOR) {
        put(s, unit, O3_SINGLE);
        single_sector_lines(s, unit, O3_FORMATS, z.L_O3FILE[0], z.O3FLAG[0]);
        return;
    }
    std::vector<double> all, hourly, values;
    std::string filled, varying;
    for (int i = 0; i < z.NUMO3SECTS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        all.push_back(z.O3SECT[k]);
        if (z.L_O3FILE[k]) hourly.push_back(z.O3SECT[k]);
        // Unlike background, ozone values can come from a qualifier (IO3SET above 0) or from a
        // single value (L_O3VAL), and either puts the sector in the list.
        if (z.IO3SET[k] > 0 || z.L_O3VAL[k]) values.push_back(z.O3SECT[k]);
        // A sector with a single value has no qualifier of its own to name, so it is listed as
        // ANNUAL. With a file and IO3SET = 0, L_O3VAL set adds ANNUAL to filled here and to
        // varying below; a set qualifier takes priority over the single value in both.
        if (z.IO3SET[k] > 0 && z.L_O3FILE[k]) add_word(filled, z.O3FLAG[k].view());
        else if (z.IO3SET[k] == 0 && z.L_O3VAL[k] && z.L_O3FILE[k]) add_word(filled, "ANNUAL");
        if (z.IO3SET[k] > 0) add_word(varying, z.O3FLAG[k].view());
        else if (z.L_O3VAL[k]) add_word(varying, "ANNUAL");
    }
    put(s, unit, O3_SECTORS, {z.NUMO3SECTS, sector_list(all)});
    sector_lines(s, unit, O3_FORMATS, {hourly, values, filled, varying});
}

// Run control, met version and the output options.
void run_and_outputs(State& s, int unit)
{
    const Options& o = s.opt;
    spacer_line(s, unit);
    if (o.RUN) {
        text_line(s, unit, {"**Model Set To Continue RUNning After the Setup Testing."});
    } else {
        text_line(s, unit, {"**Model Will NOT Run After the ", "Setup Testing."});
        // A run that only checks its setup releases no held output.
        text_line(s, unit, {"**No Result, Debug, Event or Save File Is Touched by This Run."});
    }
    put(s, unit, MET_VERSION, {s.hdr.C_METVER.view()});

    spacer_line(s, unit);
    put(s, unit, "(1X,'**Output Options Selected:')");
    // An event run has its own two output forms, and the return keeps the table and file options
    // below off its page.
    if (s.sz.EVONLY) {
        if (s.ev.SOCONT) {
            put(s, unit, "(10X,'Model Outputs Source Contribution Information Only ',"
                         "'for EVENT Processing (SOCONT Option)')");
        } else if (s.ev.DETAIL) {
            put(s, unit, "(10X,'Model Outputs Hourly Average Values for Each Source ',"
                         "'for EVENT Processing (DETAIL Option)')");
        }
        return;
    }
    // Only one long-average line is printed, PERIOD first, the same priority as in
    // averaging_periods.
    if (o.PERIOD) put(s, unit, "(10X,'Model Outputs Tables of PERIOD Averages by Receptor')");
    else if (o.ANNUAL) put(s, unit, "(10X,'Model Outputs Tables of ANNUAL Averages by Receptor')");
    // Tests whether the keyword was given in the input, not whether a file was opened or written.
    for (const OutputOption& k : OUTPUT_OPTIONS) {
        if (given(s, k.slot)) put(s, unit, k.fmt);
    }
}

// Notes, miscellaneous inputs, units and storage.
void notes_and_units(State& s, int unit)
{
    const Options& o = s.opt;
    const Output& u = s.out;
    // The note concerns formatted result files, so the EXP format alone is not enough; at least
    // one of these outputs must be in use.
    if (u.FILE_FORMAT == "EXP" &&
        (u.MXFILE || u.PPFILE || u.RKFILE || u.ANPOST || u.ANPLOT || u.SEASONHR)) {
        spacer_line(s, unit);
        put(s, unit, EXP_NOTE);
    }
    if (o.CLMPRO || o.MSGPRO) {
        spacer_line(s, unit);
        // The label fills the A4 field in the middle of the sentence, so the flags are described
        // for the output type of the first column.
        put(s, unit, FLAGS_NOTE, {o.CHIDEP(3, 1).view()});
    }
    spacer_line(s, unit);
    put(s, unit, MISC_INPUTS, {s.met.ZBASE, o.DECOEF, s.met.ROTANG});
    // Several types including concentration get two blocks, with index 1 for concentration and
    // index 2 for deposition. One type, or deposition types without concentration, use the single
    // block with index 1.
    if (o.NUMTYP != 1 && o.CONC) {
        put(s, unit, UNITS_CONC, {o.EMILBL(1).view(), o.EMIFAC(1), o.OUTLBL(1).view()});
        put(s, unit, UNITS_DEPOS, {o.EMILBL(2).view(), o.EMIFAC(2), o.OUTLBL(2).view()});
    } else {
        put(s, unit, UNITS_ONE, {o.EMILBL(1).view(), o.EMIFAC(1), o.OUTLBL(1).view()});
    }
    if (s.dep.LUSERVD) {
        spacer_line(s, unit);
        put(s, unit, USER_VD, {s.dep.USERVD});
    }
    // The storage estimate is left out for event runs.
    if (!s.sz.EVONLY) {
        spacer_line(s, unit);
        put(s, unit, STORAGE, {s.sz.STORE});
    }
}

// Files, restart, debug options and the multi-year notes.
void files_and_years(State& s, int unit)
{
    const Control& c = s.ctl;
    const Options& o = s.opt;
    spacer_line(s, unit);
    // One known file name is enough to print both lines, so the other may appear blank.
    if (!s.fil.INPFIL.blank() || !s.fil.OUTFIL.blank())
        put(s, unit, RUN_FILES, {s.fil.INPFIL.view(), s.fil.OUTFIL.view()});
    // Both restart texts show the same file, INIFIL; MULTYR only decides which keyword is named as
    // the reason for the restart.
    if (c.RSTINP) put(s, unit, c.MULTYR ? RESTART_MULTYEAR : RESTART_INITFILE, {c.INIFIL.view()});

    const std::pair<bool, std::string_view> switches[] = {
        {c.DEBUG, "DEBUG"},       {c.METEORDBG, "METEOR"},   {c.AREADBG, "AREADBG"},
        {c.PRIMEDBG, "PRIMEDBG"}, {c.PVMRMDBG, "PVMRMDBG"}, {c.OLMDEBUG, "OLMDEBUG"},
        {c.ARM2DEBUG, "ARM2DEBUG"}, {c.DEPOSDBG, "DEPOSDBG"},
    };
    std::string list;
    for (const auto& [on, word] : switches) {
        if (!on) continue;
        // Each word takes 10 places: one blank, the word and padding. DEBUG is followed by 4
        // blanks, while ARM2DEBUG with 9 letters fills the field exactly. A longer word would be
        // cut by the resize below.
        const std::size_t end = list.size() + 10;
        list += ' ';
        list += word;
        list.resize(end, ' ');
    }
    // The list is empty only when no switch is on, and then neither the line nor the blank line
    // after it is written.
    if (!list.empty()) {
        put(s, unit, DEBUG_LINE, {common::trimr(list)});
        put(s, unit, "(A)", {""});
    }
    if (c.RSTSAV) put(s, unit, SAVE_FILE, {c.SAVFIL.view()});
    if (c.ERRLST) put(s, unit, MESSAGE_FILE, {c.MSGFIL.view()});
    if (c.EVENTS) put(s, unit, EVENT_FILE, {c.EVFILE.view()});
    if (s.out.SUMMFILE) put(s, unit, SUMMARY_FILE, {s.out.SUMFIL.view()});

    // Everything below is for multi-year runs only, so lines that apply to each run belong above
    // this return.
    if (!c.MULTYR) return;
    spacer_line(s, unit);
    text_line(s, unit, {"**This Run is Part of a Multi-year (MULTYEAR) Application."});
    // Each branch prints the start of a sentence that the last line of the function completes, so
    // that line must stay last and be printed in all three cases.
    if (o.PERIOD) {
        text_line(s, unit, {"  NOTE:  The PERIOD Results Table Reflects Current Period Only;"});
        text_line(s, unit, {"         The Overall Maximum PERIOD Results Table and"});
    } else if (o.ANNUAL) {
        text_line(s, unit, {"  NOTE:  Both ANNUAL Average Results and"});
    } else {
        text_line(s, unit, {"  NOTE:"});
    }
    text_line(s, unit, {"         Short Term Results are Cumulative Across All Years Processed."});
}

}  // namespace

// Everything goes to the unit passed in, which lets inpsum print the same page on the report and
// in the summary file. The page header has to come first, and the order of the calls is the order
// on the page.
void prtopt(State& s, int unit)
{
    header(s, unit);
    put(s, unit, TITLE);
    output_types(s, unit);
    environment(s, unit);
    // The two functions print the same numbered list in different wording, so exactly one of them
    // runs.
    if (s.opt.DFAULT) default_options(s, unit);
    else user_options(s, unit);
    other_options(s, unit);
    pollutant_notes(s, unit);
    averaging_periods(s, unit);
    source_counts(s, unit);
    background(s, unit);
    ozone(s, unit);
    run_and_outputs(s, unit);
    notes_and_units(s, unit);
    files_and_years(s, unit);
}

}  // namespace plumex
