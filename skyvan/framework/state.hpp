// The run state of skyvan, one object for the whole run, in structs by
// concern: the fixed units, the current record and its fields, the reading
// position, the keyword, pathway and error tables, and the JOB files.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "common/array.hpp"
#include "platform/io.hpp"
#include "skyvan/framework/qa_audit.hpp"
#include "skyvan/framework/stations.hpp"
#include "skyvan/framework/tables.hpp"

namespace skyvan {

// Fixed units, set once.
struct Units {
    int INUNIT = 5;  // runstream
    int IPRT = platform::screen_unit;  // screen
    int IRPT = 50;  // REPORT file
    int IMSG = 60;  // MESSAGES file
    int DEV70 = 70;  // copies of earlier-stage header records, scan reports
    int DEV75 = 75;  // copies of this runstream's records
    // Stage files: the upper-air and surface EXTRACT and QAOUT files, the
    // one-minute ASOS winds, the onsite QAOUT file and the merged file.
    int UA_EXTRACT = 12, UA_QAOUT = 13, SF_EXTRACT = 21, SF_QAOUT = 22, SF_ASOS1MIN = 23, OS_DATA = 31, OS_QAOUT = 32;
    // The two scratch files of the surface time shift.
    int SF_SCRATCH = 26, SF_SHIFTED = 27;
    int MERGED = 40;
    int SFCHAR = 41;  // the LUCHAR and LUCHAR2 files, one after the other
    int ISHD_DISCARD = 61;  // the reports the ISHD reader replaced
    int MP_OUTPUT = 80, MP_PROFILE = 85;  // METPREP OUTPUT (the surface file) and PROFILE
};

// The current runstream record and its fields (columns from 1; 0 and 0 for
// a field that does not exist).
struct Card {
    std::string RUNST1 = std::string(IRECLN, ' ');  // the 132-column image, upper-cased
    std::string RUNST;  // the record as read: file names keep their case
    std::array<int, NFLDMX> IC1{}, IC2{};
    int NFLD = 0;
};

// Where setup stands.
struct Position {
    int IPATH = 1;
    int IKEY = 0;
    int IOSTA = 0;  // status of the last runstream read or file open
    int PAGENO = 0;  // report pages written
    int PROCESSED = 0;  // the pathway being set up or processed
    std::string RUNDAT = std::string(11, ' '), RUNTIM = std::string(8, ' ');  // taken at page 1
};

// Keyword status (0 not seen, 1 in error, 2 accepted), path status (-1
// failed, 0 nothing to do, else 1 extract + 2 QA + 4 merge), pathway
// records (0 none, 2 once, 1 more than once) and the error flags.
struct RunStatus {
    std::array<std::array<int, NKEYS>, NPATH> table{};
    std::array<int, NPATH> PATHSTAT{}, PATHREC{};
    int SETERR = 0, PRCERR = 0;
    // The first failed write of the run has been reported (E09).
    bool WRITE_ERROR_TOLD = false;

    int& STATUS(int ipath, int ikey) { return table[ipath - 1][ikey - 1]; }
    int STATUS(int ipath, int ikey) const { return table[ipath - 1][ikey - 1]; }
};

// Names of the JOB files (96 characters as given).
struct JobFiles {
    std::string RPTNAM, MSGNAM;
};

// The runstream copy files, opened on the first copied record; the names
// are the fixed ones unless a file of that name exists.
struct Copies {
    bool tried = false, usable = false;
    std::string DEV70NAM, DEV75NAM;
};

// The scratch arrays that the upper-air and surface stages and the merge's
// soundings give their own meaning, reset to missing (-9999, -9999.0) by
// fliwk1, fliwk2, flwrk1 and flwrk2. The onsite stages have their own
// buffers (Onsite).
struct Work {
    std::array<int, 1500> IWORK1;
    std::array<float, 1500> WORK1;
    common::Array<int> IWORK2;  // (300, 50)
    common::Array<float> WORK2;  // (300, 50)

    Work()
    {
        IWORK1.fill(-9999);
        WORK1.fill(-9999.0F);
        IWORK2.allocate({300, 50}, -9999);
        WORK2.allocate({300, 50}, -9999.0F);
    }
};

// The merged file's data flags (set from its header records while METPREP
// is set up) and the site elevations that the LOCATION keywords of SURFACE
// and ONSITE give, by pathway.
struct Stations {
    bool UADATA = false, SFDATA = false, OSDATA = false, OSMIX = false;
    bool OSSKY = false, OSTT = false, OSINSO = false, OSNRAD = false;  // the ONSITE READ records hold TSKC, TT, INSO, NRAD
    std::array<float, NPATH> elevation{};
    std::array<bool, NPATH> elevation_given{};
};

// What the keywords of the data pathways keep for the stages and the
// setup summary, by pathway: LOCATION (site identifier, latitude and
// longitude texts, hour adjustment), XDATES (years of four digits) and the
// names of the stage files (EXTRACT, QAOUT, the onsite DATA file, the
// one-minute ASOS winds of SURFACE, the merged OUTPUT).
struct PathSetup {
    std::string SITEID = std::string(8, ' '), LATTXT = std::string(8, ' '), LONTXT = std::string(8, ' ');
    int TADJ = 0;
    int YR1 = 0, MO1 = 0, DY1 = 0, YR2 = 0, MO2 = 0, DY2 = 0;
    std::string DATA_FILE, EXTRACT_FILE, QAOUT_FILE, ASOS1MIN_FILE, OUTPUT_FILE;
};

// Upper-air settings: the top height in whole metres (levels above the
// first level above it are not extracted); the missing codes of the
// upper-air variables are the QaAudit's UAMISS.
struct UpperAir {
    int UATOP = 5000;
    int WINDOW_START = 0, WINDOW_END = 0;  // the XDATES window as chronological days
    std::string UASTATION = "--------";  // the LOCATION site, which the archive's stations are compared with
    int UAFMT = 0;  // the archive's format code (6201 for TD-6201)
    bool EXTRACT_PENDING = false;  // EXTRACT named a new file before DATA, which opens it
};

// What the sounding readers keep for the whole run. TD-6201: the station
// and the date and hour (GMT as read, then local) of the record being
// handled with its date key, the chronological day and hour of the last
// sounding accepted, the surface elevation (negative until known), the
// decoding errors, the calm winds set, and the scan report's lines (one a
// run of records of one station and year: FROM and TO dates). FSL: the
// version (the archive's missing code and pressure factor, chosen from the
// first sounding extracted) and the sounding groups read.
struct SoundingReader {
    std::string station = std::string(8, ' ');
    int yr = 0, mo = 0, dy = 0, hr = 0;
    long long key = 0;
    int last_chr = -1, last_hr = -1;
    float sfc_elev = -0.1F;
    int nerr = 0, ncalm = 0;
    int scan_lines = 1;
    bool scan_first = true;
    std::string scan_station = std::string(8, ' ');
    std::array<int, 5> scan_from{};  // year, month, day, hour, day of the year
    std::array<int, 4> scan_to{};    // month, day, hour, day of the year
    std::array<std::string, 100> SCSTR1;
    int fsl_missing = 32767, fsl_factor = 10;
    bool fsl_version = false;  // chosen
    int fsl_groups = 0;
};

// The onsite data: the declared record layout, the tower and sampling
// settings, the QA table's missing codes and bounds, the label of the hour
// being assembled and the hours of the day (24 slots). The LOCATION texts,
// the XDATES dates and the file names are the pathway's PathSetup; the
// audit flags and counters are the QaAudit's. METPREP reads the day it
// processes from these hours.
//
// Variables are numbered as the names of VNAMES (named HFLX to OSMN beside
// it): 1-14 scalars, 15-29 tower variables (one value a level), 30-51
// surface-type values, 52-56 OSDY, OSMO, OSYR, OSHR, OSMN.
struct Onsite {
    static constexpr int MAXREAD = 50, MAXITEM = 50, MAXLEV = 50, HOURS = 24, MAXDT = 3, TOWER_VARS = V3;

    // One entry a variable by number (HFLX to WSPD; the tower variables'
    // entries unused) and one a level of each tower variable, every entry
    // -9999 until set.
    template <typename T>
    struct ByVariable {
        std::array<T, SF_LAST> scalar;
        common::Array<T> tower;  // (level, tower variable)

        ByVariable()
        {
            scalar.fill(T(-9999));
            tower.allocate({MAXLEV, TOWER_VARS}, T(-9999));
        }
        // Variable v's entry; level lev (1 to MAXLEV) of a tower variable.
        T& at(int v, int lev) { return is_tower(v) ? tower(lev, tower_var(v)) : scalar[static_cast<std::size_t>(v - 1)]; }
    };
    // An observation or hour as the onsite readers and writers hold it: its
    // values and its date and time items (OSDY to OSMN).
    struct Hour : ByVariable<float> {
        std::array<int, OSMN - OSDY + 1> dates;

        Hour() { dates.fill(-9999); }
        int& date(int v) { return dates[static_cast<std::size_t>(v - OSDY)]; }
    };
    // The layout (READ, FORMAT) and the counts that the setup checks derive
    // from it.
    int NREAD = 0;  // READ records that declare variables (0: the layout is not declared)
    int NLEV = 0;  // tower levels: OSHEIGHTS heights, else the highest level on READ
    int NDT = 0;  // temperature differences DT01-DT03 declared on READ
    int NDATE = 0;  // date and time items, at the start of READ record 1
    std::array<int, MAXREAD> OSDNUM{};  // items of each READ record
    common::Array<int> OSDVAR, OSDLEV;  // (record, item): variable number; tower level, 0 for none
    std::array<std::string, MAXREAD> OSFRMT;  // record format of each READ record, "*" for free format
    // Sampling and tower: OBS/HOUR and the valid observations an hourly
    // value needs, the calm threshold (m/s), the DELTA_TEMP heights of
    // each pair (m), the tower heights (m), OSHEIGHTS or filled in from
    // the data, with those of the hour before and whether they varied, and
    // the calm observations of the open hour by level.
    int OSAVG = 1;
    int OSMIN = 1;
    float OSCALM = 0.0F;
    std::array<float, MAXDT> OSLL{}, OSUL{};
    std::array<float, MAXLEV> OSHT{}, OSHTPREV{};
    int OSHTVARY = 0;
    std::array<int, MAXLEV> NCALM{};
    // The XDATES window as days of the year (-9 when none), the day of the
    // year of the hour last closed and the label of the open hour.
    int OSXJD1 = -9, OSXJD2 = -9, OSCJD = 0;
    int OSCDY = 0, OSCMO = 0, OSCYR = 0, OSCHR = 0, OSCMN = 0;
    common::Array<float> OSQA;  // (variable, 4): inclusion code, missing code, lower and upper bound
    std::array<float, 4> OSQATS = {2.0F, 99.0F, 0.0F, 10.0F};  // the entry of TSKC, apart from OSQA
    // What the QA stage carries from call to call: the reader's counts of
    // decimal points on READ records 1 and 2 of the last observation and
    // whether each of its decimal warnings was given; the chronological
    // day, hour and minute of the last observation that passed the
    // sequence checks (day 0: none yet) and whether a gap was reported in
    // the open hour; whether a write of the QAOUT file failed.
    int NSAV = 0, NSAV2 = 0;
    bool L_DECMISMATCH = false, L_DECVARIES = false, L_DECVARIES2 = false;
    int IPREVDAY = 0, IPREVHOUR = -9, IPREVMIN = -9, DATAGAP = 0;
    bool WRITE_FAILED = false;
    // The XDATES window of the QA stage as chronological days, taken when
    // the stage starts (when OSXJD1 and OSXJD2 are both set).
    int WINDOW_START = -9999, WINDOW_END = -9999;
    // The hour buffers, none overlapping another: the read buffer that the
    // readers (osfill of the QA stage, osfill2 and osread of the merge) fill
    // with one observation or hour; the staging of the writers (oswrte,
    // osdump), apart from it so that writing an hour leaves the observation
    // last read as it is; and, in the QA stage, the open hour's valid-value
    // counts and the reference wind direction of each tower level, against
    // which the hour's sub-hourly directions are unwrapped.
    Hour buffer, staged;
    ByVariable<int> counts;
    std::array<float, MAXLEV> reference_wd;
    // The day's hours.
    common::Array<int> OSDAY, OSMON, OSYR, OSHOUR, OSMINUTE;  // (hour)
    common::Array<float> OSSOBS, OSSFOBS, OSVOBS;  // (hour, 14), (hour, 22), (hour, level, 15)

    Onsite();
    // The missing code of variable v (TSKC's from its own entry).
    float missing(int v) const { return v == TSKC ? OSQATS[1] : OSQA(v, 2); }
    // The missing code of tower variable t.
    float tower_missing(int t) const { return OSQA(qa_number(t), 2); }
    // The tower levels the hours hold.
    int levels() const { return std::clamp(NLEV, 0, MAXLEV); }
    // The surface-type value of variable v (30-51) of an hour.
    float& OSSURF(int ihr, int ivar) { return OSSFOBS(ihr, ivar - PRCP + 1); }
    float OSSURF(int ihr, int ivar) const { return OSSFOBS(ihr, ivar - PRCP + 1); }
    // Whether a READ record declares variable v.
    bool declared(int v) const;
    // Column k (1-4) of variable v's QA entry (TSKC's own entry).
    float qa(int v, int k) const { return v == TSKC ? OSQATS[static_cast<std::size_t>(k - 1)] : OSQA(v, k); }
};

// The day arrays of the merge: up to 48
// soundings of up to 300 levels, 24 surface hours, 24 hours of one-minute
// ASOS winds. Slots are filled in reading order. The surface hours are
// also the hours that the stage-1 surface readers, the time shift and the
// surface QA fill (row 1, or rows 1-24 of a TD-3280 day), SFOBS(hour,
// variable 30-51), with their ASOS flags ("A" automated, "N" not), and
// the day that METPREP reads from the merged file (its surface hours by
// hour, the one-minute winds' mean speed and direction -999.0 for none).
struct Day {
    static constexpr int SOUNDINGS = 48, LEVELS = 300, HOURS = 24;
    common::Array<int> UAOBS;  // (sounding, level, 6): pressure, height, temperature, dew point, direction, speed
    common::Array<int> UALEV, UAYR, UAMO, UADY, UAHR;  // (sounding)
    common::Array<int> sfobs;  // (hour, 22): the surface variables 30-51, through SFOBS
    common::Array<int> SFYR, SFMO, SFDY, SFHR;  // (hour)
    std::array<char, HOURS> ASOSFLG{};
    common::Array<int> MNYR, MNMO, MNDY, MNHR;  // (hour) of the one-minute winds
    common::Array<float> MNSPD, MNDIR;  // (hour)

    Day();
    int& SFOBS(int ihr, int ivar) { return sfobs(ihr, ivar - SF_FIRST + 1); }
    int SFOBS(int ihr, int ivar) const { return sfobs(ihr, ivar - SF_FIRST + 1); }
    char& asos(int ihr) { return ASOSFLG[static_cast<std::size_t>(ihr - 1)]; }
    char asos(int ihr) const { return ASOSFLG[static_cast<std::size_t>(ihr - 1)]; }
};

// The SURFACE stage 1: how the archive's records are read (record length,
// block size, blocking type "FB" or "VB", hours a record), whether the
// archive is ISHD or HUSWO, the XDATES window as chronological days, the
// date and hour of the current observation, the ASOS flag of the
// extract record that the QA read last, and an EXTRACT waiting for DATA.
struct Surface {
    int RECLEN = 0, BLKSIZ = 0, HRSREC = 1;
    std::string BLKTYP = "FB";
    bool ISHD = false, HUSWO = false;
    int WINDOW_START = 0, WINDOW_END = 0;
    int IYEAR = 0, IMONTH = 0, IDAY = 0, IHOUR = 0;  // two-digit year
    char QAFLAG = ' ';
    bool EXTRACT_PENDING = false;  // EXTRACT named a new file before DATA, which opens it
};

// What the readers of card-image and element archives (CD-144, VOKSA,
// SAMSON, TD-3280) keep for the run: the station of the first record
// (taken once, as text and as the WBAN number), the valid dates of the
// format and whether dates outside them were reported, the count of
// VOKSA hours whose sky cover was set missing as automated, the count of
// TD-3280 ASOS flag notes, and the TD-3280 day's hourly ASOS flags
// (ISASOS24) with the date key they belong to and the hours that the
// commissioning date made automated.
struct SurfaceReader {
    bool first_taken = false;
    std::string station = std::string(5, ' ');
    int valid_from = 0, valid_to = 0;
    bool range_warned = false;
    int nvoksa_asos = 0;
    int nflag_notes = 0;
    std::array<char, 24> ISASOS24 = filled_flags();
    long long day_key = -1;
    std::array<bool, 24> by_date{};

    static std::array<char, 24> filled_flags()
    {
        std::array<char, 24> f{};
        f.fill('N');
        return f;
    }
};

// The DATA keyword of UPPERAIR and SURFACE (the file names are the
// pathways' DATA_FILE): the archive units, format words and blocking
// factors, and the ASOS flag of an ISHD surface archive.
struct Archives {
    int UA_UNIT = 10, SF_UNIT = 20;
    std::string UA_FORMAT, SF_FORMAT;
    int UA_BLKF = 0, SF_BLKF = 0;
    bool ISHD_ASOS = false;
};

// The ASOS state of the run: the SURFACE station (for the message
// summary), the station's WBAN number and call identifiers as the lookup
// uses them, whether the commissioning table was searched (TBLSRCH) and a
// date found (COMFOUND, never cleared), the date as text and as YYYYMMDD
// (-9 when none), the station's anemometer height in the table, the flag
// of the hour just set and the count of automated hours; the table itself.
struct AsosLookup {
    std::string SF_STATION = std::string(8, ' ');
    int ASOS_WBAN = 0;                        // IWBAN
    std::string CALL4 = std::string(4, ' ');
    std::string CALL3 = std::string(3, ' ');
    // The WBAN number (and its I5 text) and a call identifier taken from
    // the surface archive.
    std::string CWBAN = std::string(5, ' ');
    bool WBAN_TAKEN = false, CALL_TAKEN = false;
    bool SEARCHED = false, FOUND = false;     // TBLSRCH, COMFOUND
    int COMMISSIONED = 0;                     // ICOMDT
    std::string CCOMDT = std::string(8, ' ');
    float ASOSANEM = 0.0F;  // the station's anemometer height in the table (m), 0 for none
    char ASOSFLG = 'N';
    int NASOSHR = 0;
    StationTable asoscommdates;
};

// The ISHD reader's notes about the station elevation, each made once a
// run: the archive has none, LOCATION's differs from it, LOCATION gives
// none.
struct IshdNotes {
    bool elevation_missing = false, elevation_differs = false, elevation_unconfirmed = false;
};

// The SAMSON and HUSWO archives, text files whose header names the
// variables. From the header on: the variable numbers in file order
// (IDVAR, NVARS of them; SAMSON's five date fields not among them), the
// record format built from them (SAMFMT for SAMSON), whether a SAMSON
// file carries station pressure and its header's station elevation
// (ELEV_USABLE when the header gives one). For the run: the once-only
// date-range warning (after which HUSWO sky cover is missing), SAMSON's
// open missing and accumulated precipitation periods, and the counts of
// the ASOS sky-cover and ASOS-flag messages.
struct TextArchive {
    static constexpr int MAX_FIELDS = 26;  // header fields, the date fields counted
    std::array<int, MAX_FIELDS> IDVAR{};
    int NVARS = 0;
    std::string FORMAT;
    bool HAS_PRES = false;
    bool ELEV_USABLE = false;
    int HEADER_ELEV = 0;
    bool RANGE_WARNED = false;
    bool PRCP_MISSING = false, PRCP_ACCUM = false;
    int NCLOUD_NOTES = 0, NFLAG_NOTES = 0;
};

// The METPREP settings: the files of the stage (the merged file is the
// pathway's DATA_FILE, the surface file its OUTPUT_FILE), the XDATES
// window as Julian and chronological days (its dates are the pathway's
// YR1 to DY2), the model, the METHOD actions and their switches, the NWS
// anemometer height, the sounding search window and the one-minute wind
// threshold.
struct Metprep {
    std::string PROFILE_FILE;
    int MPJDY1 = 0, MPJDY2 = 0, MPCDY1 = 0, MPCDY2 = 0;
    int IMODEL = 1;  // 1 PLUMEX, 2 to 5 DEBUG1 to DEBUG4, 0 after a refused MODEL
    std::array<int, 15> IMETH = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int REFSUBNWS = 0, STBBULKRN = 0, STBADJUST = 0, ASOSADJ = 1, UASUNRIS = 0;
    int CCVRSUB = 1, TEMPSUB = 1, CCVRMETH = 0, TEMPMETH = 0, CCVRNOPERS = 0, TEMPNOPERS = 0;
    float NWSWINDHT = 0.0F;  // m
    float THRSPD1M = 0.0F;  // m/s
    int THR1MGIVEN = 0;
    int UAWBEG = 0, UAWEND = 0;  // hours

    // The stage: the site (degrees, north and west positive) and the
    // sounding site used for its sunrise and sunset, the time zone (hours
    // subtracted from GMT), the sounding site's sunrise and sunset (hours),
    // the solar elevation of each hour (radians), the counts of the merged
    // day just read and the days read so far, the run totals of the calm
    // and missing-wind hours and of the cloud-cover and temperature
    // substitutions, and whether the ASOS anemometer note was written.
    float MPLAT = 0.0F, MPLON = 0.0F, UALAT = 0.0F, UALON = 0.0F;
    int MPTZ = 0;
    float UATSR = 0.0F, UATSS = 0.0F;
    std::array<float, 24> ANG{};
    int NUMSDG = 0, NUMSFC = 0, NUMOS = 0, NUM1MIN = 0;
    int NDAYS = 0;
    int TOTCALM = 0, TOTMISSWND = 0, TOTCCSUB = 0, TOTTMPSUB = 0;
    int TOTCALM1M = 0;  // calm hours from the one-minute threshold
    bool ANEM_NOTED = false;
};

// One table of surface characteristics by month and wind-direction
// sector (the primary set of the site, the secondary set of the NWS
// station) with what its keywords declared: the values OSSFC(month,
// sector, quantity 1 albedo, 2 Bowen ratio, 3 roughness length in m), the
// start (1) and end (2) direction of each sector OSWDS(sector, k), the
// FREQ_SECT state OSFREQ (0 none, 1 in error, 2 MONTHLY, 3 SEASONAL, 4
// ANNUAL), the SECTOR records counted since FREQ_SECT OSNSEC, the sectors
// declared OSNWDS, the SITE_CHAR records accepted OSNCHR, the periods of
// the frequency OSNFRQ, and GOTCHR(period, sector) 1 once given.
struct SfcCharSet {
    static constexpr int MONTHS = 12, SECTORS = 16;
    std::array<float, MONTHS * SECTORS * 3> ossfc{};
    std::array<float, SECTORS * 2> oswds{};
    std::array<int, MONTHS * SECTORS> gotchr{};
    int OSFREQ = 0, OSNSEC = 0, OSNWDS = 0, OSNCHR = 0, OSNFRQ = 0;

    float& OSSFC(int month, int isec, int q) { return ossfc[static_cast<std::size_t>(month - 1 + MONTHS * (isec - 1 + SECTORS * (q - 1)))]; }
    float OSSFC(int month, int isec, int q) const { return ossfc[static_cast<std::size_t>(month - 1 + MONTHS * (isec - 1 + SECTORS * (q - 1)))]; }
    float& OSWDS(int isec, int k) { return oswds[static_cast<std::size_t>(isec - 1 + SECTORS * (k - 1))]; }
    float OSWDS(int isec, int k) const { return oswds[static_cast<std::size_t>(isec - 1 + SECTORS * (k - 1))]; }
    int& GOTCHR(int iper, int isec) { return gotchr[static_cast<std::size_t>(iper - 1 + MONTHS * (isec - 1))]; }
    int GOTCHR(int iper, int isec) const { return gotchr[static_cast<std::size_t>(iper - 1 + MONTHS * (isec - 1))]; }
};

// The two sets, the period and sector of the last SITE_CHAR2 record that
// reached the order check (runstream and LUCHAR2 file alike; never reset),
// and whether the surface-characteristics file came from the prognostic
// meteorology tool (KOVADATA) with that tool's 40-character version.
struct SfcChars {
    SfcCharSet primary, secondary;
    int FREQ_PREV = 0, SECT_PREV = 0;
    int KOVADATA = 0;
    std::string KOVAVERS = std::string(40, ' ');
    std::string LUCHAR_FILE, LUCHAR2_FILE;  // the surface-characteristics files as named
};

// The 24 hours of a day, hour 1 to 24.
template <typename T>
struct Hourly {
    std::array<T, 24> v{};
    T& operator()(int ihr) { return v[static_cast<std::size_t>(ihr - 1)]; }
    const T& operator()(int ihr) const { return v[static_cast<std::size_t>(ihr - 1)]; }
    void fill(const T& x) { v.fill(x); }
};

// The METPREP day: its date (two-digit year, month, day, day of year,
// chronological day) and, for its 24 hours, the boundary-layer results,
// the reference-level inputs with the flags of where they came from, the
// hour type (PBL 1 convective, MFLAG "CBL" or "SBL"), the critical and
// actual solar elevations (degrees), the times of sunrise and sunset, and
// the day's counts of calm and missing-wind hours and of cloud-cover and
// temperature substitutions.
struct MetDay {
    int MPYR = 0, MPMO = 0, MPDY = 0, MPJDY = 0, MPCDAY = 0;
    Hourly<float> HFLUX, USTAR, MOL, THSTAR;  // W/m2, m/s, m, K
    Hourly<float> Z0, BOWEN, ALBEDO, RHO;  // m, -, -, kg/m3
    Hourly<float> ZICONV, ZIMECH, WSTAR, VPTG;  // m, m, m/s, K/m
    Hourly<float> T, WSPD, WDIR, P, ZREF, ZTREF;  // K, m/s, deg, mb, m, m
    Hourly<int> IPCODE;
    Hourly<float> PAMT, DEWPT, RH;  // mm, K, %
    Hourly<float> RN, QR;  // W/m2
    Hourly<int> CCVR;  // tenths
    int CCVRMISS = 99;  // the day's cloud-cover missing code
    Hourly<int> OSWNDFLG, A1WNDFLG, SFWNDFLG;  // the reference wind from onsite, 1-minute ASOS, NWS hourly data
    Hourly<int> ITMPSUB, ITMPNOPER, ICCVSUB, ICCVNOPER;  // substituted temperature, cloud cover
    Hourly<int> PBL;
    Hourly<std::string> MFLAG;
    Hourly<float> ACRT, ANGD;
    float TSR = 0.0F, TSS = 0.0F;  // hours
    int NCALM = 0, NMISSWND = 0, NCCSUB = 0, NTMPSUB = 0;
    // Where the hour's inputs stand: a reference wind (a calm included), a
    // calm, a wind without direction (a variable wind), a temperature and
    // whether it is the tower's, a cloud cover.
    Hourly<int> GOTWND, CALMFLG, MISSFLG, GOTTMP, GOTOSTMP, GOTSKY;
};

// What the hourly inputs carry from one day to the next: the cloud cover,
// temperature, its height and whether it was the tower's, of hours 23 and
// 24 as found before substitution (prev of the day before, next of the
// day just read); and the run's counts of one-minute winds below
// THRESH_1MIN, of one-minute hours before 2000 and of hours given the
// standard pressure.
struct Persistence {
    struct Hours {
        std::array<int, 2> CCVR = {99, 99};
        std::array<float, 2> T = {999.0F, 999.0F}, ZT = {0.0F, 0.0F};
        std::array<int, 2> ONSITE = {0, 0};
    };
    Hours prev_cc, next_cc, prev_tt, next_tt;
    int N1MINLOW = 0, NPRE2000 = 0, NPDEFAULT = 0;
};

// The day's morning sounding as a profile above its first level, with
// the layer areas of the potential-temperature profile, what the daily
// pass hands to the final pass (the sounding chosen, 0 for none, its
// level count after any extension and the height of its top level before
// it), the statistics of the gradients above the mixed layer and the
// state the smoothing of the mechanical mixing height carries from hour
// to hour and day to day.
struct SoundingDay {
    static constexpr int SOUNDINGS = 48, LEVELS = 300;
    common::Array<float> PRES, TMP, HT, PTMP;  // (sounding, level): mb, K, m, K
    std::array<float, LEVELS> AREA{}, PTSUM{};  // K m, level 1 first
    int ISDG = 0, NLEV = 0;
    float ZTOP = 0.0F;  // m
    int NGRAD = 0, NDEFGRAD = 0;  // gradients computed from the sounding, set to the default
    float SUMGRAD = 0.0F;  // K/m
    float ZIPREV = -999.0F;  // m
    int IHRPREV = 0;

    SoundingDay();
    float& area(int lev) { return AREA[static_cast<std::size_t>(lev - 1)]; }
    float& ptsum(int lev) { return PTSUM[static_cast<std::size_t>(lev - 1)]; }
};

struct State {
    platform::Io io;
    Units units;
    Card card;
    Position pos;
    RunStatus run;
    JobFiles job;
    Copies copies;
    AsosLookup asos;
    IshdNotes ishd;
    TextArchive textarc;
    Work work;
    Stations stations;
    SfcChars sfchar;
    MetDay day;
    SoundingDay sdg;
    Persistence persist;
    Archives archives;
    std::array<PathSetup, NPATH> paths;
    UpperAir upperair;
    SoundingReader uaread;
    Surface surface;
    SurfaceReader sfread;
    Onsite onsite;
    Day mrday;  // the merge's day arrays
    Metprep metprep;
    QaAudit qaaudit;  // the stage-1 QA counters

    // Unit of the message lines: the MESSAGES file once accepted, else the
    // screen.
    int message_unit() const { return run.STATUS(JOB, MESSAGES) == 2 ? units.IMSG : units.IPRT; }
    // Unit of the report pages: REPORT once accepted, else the screen.
    int report_unit() const { return run.STATUS(JOB, REPORT) == 2 ? units.IRPT : units.IPRT; }
    PathSetup& path(int ipath) { return paths[static_cast<std::size_t>(ipath - 1)]; }
    const PathSetup& path(int ipath) const { return paths[static_cast<std::size_t>(ipath - 1)]; }
};

}  // namespace skyvan
