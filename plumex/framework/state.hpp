// The global state of one plumex run (module MAIN1 and the buoyant-line
// module), kept in structs by concern and held in one State object. Every
// routine works on the State it is given; nothing lives outside it.
//
// Conventions: texts are fixed-length (common::Text<N>, blank-padded);
// fixed-size tables are std::array indexed from 0 (entry k of the text is
// element k-1); arrays sized by the input are common::Array, indexed from 1,
// unallocated until the allocation routines give them their bounds. Reals
// are double, except the storage estimate STORE (float).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/idindex.hpp"
#include "common/context.hpp"
#include "common/prenet.hpp"
#include "common/text.hpp"
#include "platform/io.hpp"
#include "common/allocate.hpp"
#include "common/array.hpp"
#include "plumex/framework/evalhold.hpp"
#include "plumex/framework/srctypes.hpp"

namespace plumex {

using common::Array;
using common::Text;

// Fixed sizes.
using common::IFMAX;     // fields of a record
using common::ILEN_FLD;  // field length
using common::IRSIZE;    // runstream record length
inline constexpr int NKEYWD = 96;    // keyword table
inline constexpr int NERRCOD = 299;  // message table
inline constexpr int NSTAT = 50;     // keyword counters per pathway
inline constexpr int NMODOPS = 30;   // option labels
inline constexpr int MXGLVL = 87;    // height grid levels
inline constexpr int MXPLVL = 50;    // profile levels
inline constexpr int NSECTS = 6;     // ozone and background sectors
inline constexpr int NHIANN = 10;    // PERIOD/ANNUAL high values kept
using common::NFATAL_LIMIT;

// The runstream record and the message recorder are the framework's
// (common/runstream.hpp, common/recorder.hpp); plumex counts its calm and
// missing hours with the messages.
using common::Runstream;
struct Messages : common::Recorder {
    Messages();
    int ICLM = 0, IMSG = 0;
};

// Array sizes found by the pre-scan, and the allocation outcome; the bytes
// that the run's arrays take are counted in the Memory it derives from.
struct Sizes : common::Memory {
    int NSRC = 0, NREC = 0, NGRP = 0, NAVE = 0, NTYP = 0, NQF = 0, NBF = 0;
    int NPDMAX = 0, NVMAX = 0, NVMAX2 = 0, NSEC = 0, NURB = 0, NOLM = 0, NPSD = 0;
    int NNET = 0, IXM = 0, IYM = 0, NEVE = 0, NARC = 0;
    int NPNT = 0, NVOL = 0, NAREA = 0, NPOLY = 0, NCIRC = 0, NLINE = 0, NPIT = 0;
    int NO3F = 0, NVAL = 0, NMAX = 0, NMXVAL = 0, NHIMXDLY = 0;
    bool EVONLY = false;
    bool L_MULTURB = false, L_PRESET_URBAN = false, L_URBAN_ALL = false;
    bool L_USERSVMIN = false, L_USERWSMIN = false, L_USERFRANMAX = false;
    bool ALLOC_ERR = false;
    float STORE = 0.0f;
    // Pre-scan working state: ids of the previous AREAVERT/PARTDIAM and
    // group records, running value counts, the SURFDATA year, and the ids of
    // the AREACIRC sources (without trailing blanks).
    Text<12> PREVSRCID;
    Text<8> PREVGRPID;
    int NVTEMP = 0, NPTEMP = 0, ISYEAR = 0;
    std::unordered_set<std::string> CIRCID;
};

// Run files and their fixed units.
struct Files {
    Text<200> INPFIL, OUTFIL;
    int RDISPUNT = 3;
    int INUNIT = 7;
    int IOUNIT = 8;
    int PVMDBG = 9, OLMDBG = 9, ARM2DBG = 9;
    int IERWRT = 11;
    int IDPUNT = 12;
    int IDPUN2 = 14;
    int IRSUNT = 15;
    int IHREMI = 16;
    int IEVUNT = 17;
    int ITEVUT = 18;
    int MFUNIT = 19;
    int INCUNT = 20;
    int MPUNIT = 21;
    int ISUNIT = 22;
    int IPUNIT = 23;
    int DBGUNT = 24;
    int DBMUNT = 25;
    int AREADBUNT = 26;
    int PRMDBUNT = 27;
    int ISUMUNT = 28;
    int GDEPDBG = 29;
    int PDEPDBG = 30;
    // Names of the temporary files of this run (from uninam).
    Text<300> ERRMSG_TMP, EVENT_TMP;
    // Test hook: the temporary files are kept at the end of the run, so
    // that a test can read them.
    bool KEEP_TEMP_FILES = false;
};

// Data of the report page header.
struct Header {
    Text<200> TITLE1, TITLE2;
    Text<8> RUNDAT, RUNTIM;
    Text<6> VERSN{" 18081"};
    Text<6> C_METVER;
    std::array<Text<12>, NMODOPS> MODOPS{};
    Text<250> MODOPS_STRING;
    int IPAGE = 0, IPGSUM = 0;
};

// Mathematical constants.
struct Constants {
    double PI = 0, TWOPI = 0, RTOFPI = 0, SRT2PI = 0, RTOF2 = 0;
    double DTORAD = 0, RTODEG = 0, THIRD = 0;
    double EXPLIM = -50.0;
};

// Model options, averaging periods and output types, pollutant, decay and
// NO2 settings.
struct Options {
    bool DFAULT = false, FLAT = false, ELEV = false, FLATSRCS = false;
    bool CONC = false, DEPOS = false, DDEP = false, WDEP = false;
    bool DDPLETE = false, WDPLETE = false, ARDPLETE = false;
    bool WETDPLT = false, DRYDPLT = false, NOWETDPLT = false, NODRYDPLT = false;
    bool ROMBERG = false, NOSTD = false, NOBID = false, NOWARN = false;
    bool NOCHKD = false, L_WARNCHKD = false, SCREEN = false;
    bool SCIM = false, SCIMOUT = false, SCIMHR = false;
    bool FASTAREA = false, FASTALL = false, L_EFFSIGY = false, PSDCREDIT = false;
    bool RURAL = false, L_URBANTRANSITION = false, L_VECTORWS = false, LOW_WIND = false;
    double SVMIN = 0, WSMIN = 0, FRANMAX = 0, SZCOEF = 0;
    bool L_ALPHA = false, BETA = false, PVMRM = false, OLM = false, ARM2 = false;
    bool L_NONDFAULT = false, RUN = false;
    bool MSGPRO = false, CLMPRO = false;
    // Averaging periods and output types.
    int NUMAVE = 0;
    Array<int> KAVE;
    Array<Text<5>> CHRAVE;
    bool PERIOD = false, ANNUAL = false, MONTH = false;
    int NUMTYP = 0, ITYP = 0;
    Array<Text<5>> OUTTYP;
    Array<Text<40>> OUTLBL, PERLBL, EMILBL;
    Array<double> EMIFAC;
    Array<Text<4>> CHIDEP;  // (6, NTYP)
    double EMICON = 0;      // concentration factor
    // Pollutant, decay and NO2 settings.
    Text<8> POLLUT;
    bool NO2AVE = false, SO2AVE = false, PM25AVE = false;
    bool L_NO_NO2AVE = false, L_NO_SO2AVE = false, L_NO_PM25AVE = false;
    Text<3> NO2_FIELD4, SO2_FIELD4, PM25_FIELD4;  // POLLUTID option words
    double HAFLIF = 0, DECOEF = 0, ARM2_MIN = 0, ARM2_MAX = 0;
    double NO2EQUIL = 0, NO2STACK = 0;
    Array<double> ANO2_RATIO;  // (NSRC)
};

// Run control, restart, event, detailed-message and debug files.
struct Control {
    bool EVENTS = false;
    Text<200> EVFILE;
    Text<6> EVPARM;
    bool RSTSAV = false, RSTINP = false, MULTYR = false;
    Text<200> SAVFIL, SAVFL2, INIFIL;
    int INCRST = 0, NDUMP = 0;
    bool ERRLST = false;
    Text<200> MSGFIL;
    bool DEBUG = false, METEORDBG = false, AREADBG = false, PRIMEDBG = false;
    bool METHDR = false;  // the METEOR debug block of the hour is still to be written
    bool PVMRMDBG = false, OLMDEBUG = false, ARM2DEBUG = false, DEPOSDBG = false;
    Text<200> DBGFIL, DBMFIL, DBAREAFIL, DBPRMFIL, DBPVFIL, DBOLMFIL, DBARM2FIL, RDISPFIL;
    // Records of the model trace written during setup (the deposition
    // set-up), kept until the trace file is emptied after the setup pass
    // and then written first.
    std::string DBGSETUP;
    bool FLGPOL = false;
    Text<200> INCFIL;
    bool INCLUDE = false;  // the record handled is an INCLUDED record whose file is to be read
    // Set by a routine that ends the program at once (the stops of the
    // main program); the main program returns when it finds it set.
    bool STOP = false;
};

// Keyword counters of the pathways (slot 50 counts FINISHED).
struct Keywords {
    std::array<int, NSTAT> ICSTAT{}, ISSTAT{}, IRSTAT{}, IMSTAT{}, IOSTAT{}, IESTAT{};
};

// Ozone inputs.
struct Ozone {
    bool L_O3SECTOR = false;
    int NUMO3SECTS = 0;
    std::array<double, NSECTS> O3SECT{}, O3BACK{};
    std::array<bool, NSECTS> L_O3VAL{}, L_O3VALUES{}, L_O3FILE{};
    bool L_O3HOURLY = false;
    Array<double> O3VARY;  // (NO3F, NUMO3SECTS)
    std::array<Text<8>, NSECTS> O3FLAG{};
    std::array<int, NSECTS> IO3SET{}, IO3MAX{}, IO3UNT{};
    Text<200> O3VALUNITS, OZONEUNITS;
    // Units of each sector's hourly file, set by its own OZONEFIL record.
    std::array<Text<200>, NSECTS> O3FILUNITS{};
    std::array<Text<200>, NSECTS> OZONFL{}, O3FORM{};
    // The read format of each sector's file, parsed once at setup; nullptr
    // for free-format reading (O3FORM "FREE") or no usable format.
    std::array<const platform::Format*, NSECTS> O3FMT{};
    int IO3SECT = 0;  // sector of the record being read
};

// Temporally varying scheme of a table of emission factors or background
// values: its text (QFLAG, BFLAG) decoded once at setup (decode_schemes).
// none: no scheme (a blank or HOURLY qualifier); other: a text that names
// no scheme.
enum class Scheme : std::uint8_t {
    none, annual, season, month, hrofdy, wspeed, seashr, hrdow, hrdow7, shrdow, shrdow7, mhrdow,
    mhrdow7, other
};

// Background concentrations.
struct Background {
    bool L_BACKGRND = false, L_BGSECTOR = false;
    int NUMBGSECTS = 0;
    std::array<double, NSECTS> BGSECT{};
    Array<double> BACKGRND;  // (NBF, NUMBGSECTS)
    std::array<Text<8>, NSECTS> BFLAG{};
    std::array<bool, NSECTS> L_BGVALUES{}, L_BGFILE{};
    bool L_BGHOURLY = false;
    std::array<Text<200>, NSECTS> BGFORM{}, BKGRND_FILE{};
    std::array<int, NSECTS> IBGUNT{}, IBGMAX{}, IBKGRD{};
    Text<200> BACKUNITS;
    // The read format of each sector's file, parsed once at setup; nullptr
    // for free-format reading (BGFORM "FREE") or no usable format.
    std::array<const platform::Format*, NSECTS> BGFMT{};
    int IBGSECT = 0;  // sector of the record being read
    // Decoded at setup: the scheme of each sector (BFLAG), and the conversion
    // of the values to micrograms per cubic metre, value / BGDIV * BGMUL
    // (both 1 when POLLUT and BACKUNITS ask for none).
    std::array<Scheme, NSECTS> BSCHEME{};
    double BGDIV = 1.0, BGMUL = 1.0;
};

// Urban areas and the urban boundary layer.
struct Urban {
    int NUMURB = 0;
    Array<Text<8>> URBID;
    Array<Text<200>> URBNAM;
    Array<double> URBPOP, URBZ0, ZIURB, URBWSTR, URBUSTR, URBOBULEN;  // (NURB)
    Array<double> GRDSWU, GRDSVU, GRDTGU, GRDPTU;                     // (87, NURB)
    Array<bool> L_MORNINGTRANS;                                       // (NURB)
    bool URBAN = false;
    Array<int> IURBGRP;  // (NSRC, NURB)
    int NURBSRC = 0;
    int IURB = 0;  // urban areas defined so far on the CO pathway
};

// Gas and particle deposition inputs and defaults.
struct Deposition {
    bool LUSERVD = false;
    double USERVD = 0;
    std::array<int, 36> ILAND_GD{};
    std::array<int, 12> ISEAS_GD{};
    double FO = 0, FSEAS2 = 0, FSEAS5 = 0;
    Text<40> REFSPE;  // reference species of GASDEPDF, stored only
    Array<int> INPD;                                     // (NSRC)
    Array<double> APDIAM, APHI, APDENS, AVGRAV, ATSTOP;  // (NPDMAX, NSRC)
    Array<double> SCF;                                   // (NPDMAX)
    Array<bool> L_METHOD2;                               // (NSRC)
    Array<double> FINEMASS;                              // (NSRC)
    Array<double> PDIFF, PDIFFW, RCLI, HENRY;            // (NSRC)
    bool LDPART = false, LWPART = false, LDGAS = false, LWGAS = false;
    double VAIRMS = 0, VDPHOR = 0;
};

// Source inventory, area-type geometry, building dimensions, emission
// factors, and the per-source work arrays of the setup pass.
struct Sources {
    int NUMSRC = 0;
    Array<Text<12>> SRCID;  // written only through set_source_id (srcindex.hpp)
    common::IdIndex SRCID_INDEX;  // the ids of SRCID, for find_source
    // Bench hook: find_source scans SRCID instead of using the index (the
    // reference of bench/source_setup).
    bool LINEAR_SRCID_SEARCH = false;
    Array<Text<8>> SRCTYP, QFLAG;
    Array<SourceKind> SRCKIND;  // SRCTYP decoded (set_source_kinds)
    Array<double> AXS, AYS, AZS, AQS, AHS, ATS, AVS, ADS, ASYINI, ASZINI, AFP;
    Array<double> AXS1, AYS1, AXS2, AYS2, AWIDTH, ADSFACT, AWDSIN, AWDCOS, AAFV;
    Array<int> NDXSTK;
    Array<bool> EVAL, L_HRLYSIG, L_FLATSRC, L_WAKEMESSAGE;
    Array<Text<1>> SOPCRD, SOGAS, URBSRC;
    int NUMPNT = 0, NUMVOL = 0, NUMAREA = 0, NUMLINE = 0, NUMPIT = 0;
    int NUMCAP = 0, NUMHOR = 0, NUMFLAT = 0;
    bool HOURLY = false;
    Text<200> HRFILE;
    Text<6> SOELEV;
    Array<Text<12>> WORKID;  // (NSRC+1)
    Array<int> IWRK2;        // (NSRC, 13)
    // Area-type geometry.
    Array<double> AXINIT, AYINIT, AANGLE, AXCNTR, AYCNTR, RADIUS, AVOLUM, APDEFF, AALPHA;
    Array<double> AXVERT, AYVERT;  // (NVMAX+1, NSRC)
    Array<int> NVERTS;
    // Building dimensions (NSEC, NSRC) and emission factors (NQF, NSRC).
    Array<double> ADSBH, ADSBW, ADSBL, ADSXADJ, ADSYADJ;
    Array<double> QFACT;
    Array<Scheme> QSCHEME;  // (NSRC): QFLAG decoded at setup
};

// Source groups, OLM groups and PSD groups.
struct Groups {
    int NUMGRP = 0;
    int IGRP = 0;  // index of the group defined last
    Array<int> IGROUP;  // (NSRC, NGRP)
    Array<Text<8>> GRPID;
    Array<bool> GRP_BACK;
    int INDX_GRPALL = 0;  // index of the group ALL, found under ARM2 (0 when absent)
    int NUMOLM = 0;
    int IOLM = 0;  // index of the OLM group defined last
    Array<int> IGRP_OLM;  // (NSRC, NOLM)
    Array<Text<8>> OLMID;
    Array<bool> L_OLMGRP;
    int NUMPSD = 0;
    int IPSD = 0;  // index of the PSD group defined last
    Array<int> IGRP_PSD;  // (NSRC, NPSD)
    Array<Text<8>> PSDID;
    Array<Text<2>> PSDSRCTYP;
    Array<bool> L_PSDGRP;
};

// One buoyant line: its source and end points, and the end points in the
// line frame.
struct BlineParms {
    int LN_SRCNUM = 0;
    Text<12> LN_SRCID;
    double LN_X1 = 0, LN_Y1 = 0, LN_X2 = 0, LN_Y2 = 0;
    double LN_X1R = 0, LN_Y1R = 0, LN_X2R = 0, LN_Y2R = 0;
    double LN_ELEV = 0, LN_QS = 0, LN_HS = 0;
};

// Buoyant-line module: inputs, receptor coordinates and working values.
struct BuoyantLine {
    bool L_BLSOURCE = false;
    int NBLINES = 0, NUMBL = 0;
    Array<double> XR_SCS, YR_SCS, XR_RCS, YR_RCS;  // (NREC)
    Array<bool> BL_RFLAG;
    Array<double> XR_SCS_SAV, YR_SCS_SAV;  // MAXDCONT pass copies (NREC)
    Array<bool> BL_RFLAG_SAV;
    Array<BlineParms> BLINEPARMS;         // (NBLINES)
    Array<double> XS_SCS, XS_RCS, YS_RCS;  // (NBLINES, 129)
    Array<double> YS_SCS;                  // (NBLINES)
    // SO BLPINPUT averages of the lines and the line frame of SO FINISHED.
    double BLAVGBLEN = 0, BLAVGBHGT = 0, BLAVGBWID = 0, BLAVGLWID = 0, BLAVGBSEP = 0;
    double BLAVGFPRM = 0;
    double XOR = 0, YOR = 0, TCOR = 0, SINTCOR = 0, COSTCOR = 0;
};

// Receptors, network tables and the network parsing state.
struct Receptors {
    int NUMREC = 0, NUMARC = 0;
    Array<double> AXR, AYR, AZELEV, AZHILL, AZFLAG;  // (NREC), or (NEVE) in an event-only run
    Array<Text<2>> RECTYP;
    Array<Text<8>> NETID, ARCID;
    Array<int> IREF, NDXARC;
    // Network tables (NNET; coordinates (IXM or IYM, NNET)), INNET of them
    // defined once the RE pathway has been read.
    Array<Text<8>> NTID, NTTYP;
    Array<int> NETSTA, NETEND, NUMXPT, NUMYPT;
    Array<double> XCOORD, YCOORD, XORIG, YORIG;
    int ITAB = 0, NXQRN = 0, NYQRN = 0;
    int INNET = 0;  // the current network; after the RE pathway, their number
    Text<6> REELEV;
};

// The parsing scratch of the keyword handlers (and of the pre-scan, which
// reads the same records): counters and values carried from one record to
// the next while the runstream is read, of no use once setup has ended.
struct Setup : common::NetPoints {
    // The source counter of the SO handlers (the source loop keeps its own
    // in Work).
    int ISRC = 0;
    // Receptor networks: the network being read (its point counts, RECERR
    // and the XYINC starts in NetPoints), its record counts and row stores,
    // and the receptor counters of every RE record.
    int IREC = 0;
    bool ISTA = false, IEND = false, NEWID = false;
    Text<8> NETIDT, PNETID, KTYPE;
    Text<12> PXSOID;
    int IRXR = 0, IRYR = 0, IRZE = 0, IRZH = 0, IRZF = 0;
    int IDC1 = 0;   // IRXR at the current network's STA
    int IZE = 0, IZH = 0, IZF = 0;  // values read into the row stores
    // Record counts of the current network: polar ORIG, DIST, DDIR, GDIR;
    // Cartesian XYINC, XPNTS and YPNTS; ELEV, HILL, FLAG of either kind.
    int IORSET = 0, IXRSET = 0, IDRSET = 0, IGRSET = 0, INCSET = 0, IXYSET = 0;
    int IEVSET = 0, IHLSET = 0, IFGSET = 0;
    Array<double> ZETMP1, ZETMP2, ZHTMP1, ZHTMP2, ZFTMP1, ZFTMP2;  // (NREC)
};

// The hour's meteorology that the MAXDCONT pass keeps for every hour and
// puts back when it replays one: the surface scalars, the stability class,
// the buoyant lines' temperature, the deposition inputs with the
// precipitation of the two hours before, the hour's kind and stability,
// the rural values, the averages below the mixing height and the gridded
// profiles that every run forms. Met is one, so that storing an hour and
// putting it back are one copy each way. The profiles that only some runs
// form (GRIDRHO with building sectors, GRIDEPS with PVMRM, the rural and
// urban copies with urban areas) and the urban areas' values keep stores
// of their own, so that a run stores only what it has.
struct MetHour {
    double SFCHF = 0, UREF = 0, UREFHT = 0, TA = 0, TREFHT = 0, WDREF = 0, USTAR = 0, WSTAR = 0;
    double ZICONV = 0, ZIMECH = 0, OBULEN = 0, VPTGZI = 0, SFCZ0 = 0;
    int KST = 0;      // Pasquill-Gifford class 1-6 of the hour
    double BLTA = 0;  // the hour's temperature for the buoyant lines (runs that have them)
    double BOWEN = 0, ALBEDO = 0, PRATE = 0, RH = 0, SFCP = 0, QSW = 0, WNEW = 0, F2 = 0, ESTA = 0;
    int IPCODE = 0, NCLOUD = 0;
    double PREC1 = 0, PREC2 = 0;  // the precipitation rates of the two hours before
    // Rural values kept while an urban boundary layer is in place.
    double RURUSTR = 0, RUROBULEN = 0;
    bool CLMHR = false, MSGHR = false, UNSTAB = false, STABLE = false, URBSTAB = false;
    // Mixing-height averages: the level of the mixing height, the values at
    // it and the averages below it.
    int NDX4ZI = 0;
    double UATZI = 0, SVATZI = 0, SWATZI = 0, UAVG = 0, SVAVG = 0, SWAVG = 0, PTATZI = 0;
    // Gridded profiles of the hour on GRIDHT.
    std::array<double, MXGLVL> GRIDWS{}, GRIDWD{}, GRIDSV{}, GRIDSW{}, GRIDTG{}, GRIDPT{};
};
static_assert(std::is_trivially_copyable_v<MetHour>);

// Meteorology: current date, processing window, file header state and the
// hourly values that the initial values touch; the hour's values that the
// MAXDCONT pass keeps are its MetHour.
struct Met : MetHour {
    int IYEAR = 0, IMONTH = 0, IDAY = 0, IHOUR = 0, IPDATE = 0, IPHOUR = 0;
    int ISYR = 0, ISMN = 0, ISDY = 0, ISHR = 0, IEYR = 0, IEMN = 0, IEDY = 0, IEHR = 0;
    int ISDATE = 0, IEDATE = 0, ISJDAY = 0, IEJDAY = 0;
    int IHR_NDX = 0, IYR_NDX = 0;
    int NYEARS = 0, ISTRT_CENT = 0, ISTRT_WIND = 0;
    bool ENDMON = false;
    std::array<int, 366> IPROC, IPROCL;
    bool L_OLDMETVER = false, L_ADJUSTAR = false, L_KOVA_DATA = false, L_KOVA_PROFILE = false;
    bool L_BULKRN = false, L_NAD_ADJ_FLAGS = false, L_TURBDATA = false, PFLERR = false;
    Text<200> METINP, PROINP, METFRM, PROFRM;
    double SFX = 0, SFY = 0, UAX = 0, UAY = 0, ROTANG = 0;
    double ZBASE = 0;  // base elevation of the profile data (PROFBASE), m above sea level
    int IMETMSG = 0;
    double WOLD = 0, TOTAL_PRECIP = 0;
    Text<10> ALAT;                    // latitude text of the surface-file header
    double XLAT = 0, TSIGN = 0;       // its degrees (unsigned) and hemisphere sign
    std::array<double, MXGLVL> GRIDHT;
    // For each 10 m step of height below the top of the grid, the highest
    // GRIDHT level (1-based) at or below it: the start of grid_level's
    // search (plumex/met/gridlevel.hpp).
    static constexpr int GRID_STEP = 10, GRID_STEPS = 500;
    std::array<int, GRID_STEPS> grid_floor;
    std::array<double, 5> UCAT{1.54, 3.09, 5.14, 8.23, 10.8};

    // The met reader (the surface file and its profile levels): the hours
    // it has read, 1 for the first, and whether it has met the end of the
    // data. The hour's messages carry its count as their line.
    int ILINE = 0;
    bool END_OF_FILE = false;
    // Date and time of the hour being processed.
    int IYR = 0, JDAY = 0, KURDAT = 0, FULLDATE = 0, KURPFL = 0;
    int KYEAR = 0, KMONTH = 0, KDAY = 0, KHOUR = 0, IPYEAR = 0;
    bool L_LEAPYEAR = false;
    int ISEAS = 0, IDAY_OF_WEEK = 0, IDAY_OF_WEEK7 = 0;
    int IUCAT = 0;  // wind-speed class 1-6 of UREF against UCAT
    int JDAY_PREV = 0;  // day of the year of the previous hour (0 before the first)
    int IENDMN = 0, IENDDY = 0, IENDHOUR = 0, NHOURS = 0;
    // Surface-file header state beyond the version and its flags.
    Text<27> KOVA_VERSION;  // "KOVA VERSION" and what follows it in the header
    bool L_CCVR_SUB = false, L_TEMP_SUB = false;
    Text<10> ALON;
    int IDSURF = 0, IDUAIR = 0, IDSITE = 0;
    // The version of the latest repeated surface-file header that carried one.
    Text<6> TEMP_METVER;
    // The met-file record being read, one buffer for the whole run (the
    // hour readers keep at most MET_RECORD_LENGTH characters of a record).
    std::string METREC;
    // Records read ahead of their hour, by unit: the next read of the unit
    // gives its record again (hold_met_record).
    std::vector<std::pair<int, std::string>> HELD;
    // The record formats of the met listings (the first-day listing and
    // the sampled met files), parsed at the first listing of the run.
    std::vector<const platform::Format*> LSTFMT;
    // Stations of the ME pathway: data years (ISYEAR also from the pre-scan),
    // names, and the onsite station's coordinates.
    int ISYEAR = 0, IUYEAR = 0, IOYEAR = 0;
    Text<40> SFNAME, UANAME, ONNAME;
    double ONX = 0, ONY = 0;
    // Sampled hours of the SCIM option and the files of the sampled met;
    // IFIRSTHR is the record number of the first sampled hour.
    int NREGSTART = 0, NREGINT = 0, IFIRSTHR = 0;
    Text<200> SCIM_SFCFIL, SCIM_PROFIL;
    // Observed profile levels of the hour.
    std::array<double, MXPLVL> PFLHT{}, PFLWD{}, PFLWS{}, PFLTA{}, PFLSA{}, PFLSW{}, PFLSV{};
    std::array<double, MXPLVL> PFLTG{}, PFLTGZ{};
    std::array<int, MXPLVL> IFLAG{};
    int NPLVLS = 0, NTGLVL = 0;
    bool L_GOT_SIGA = false, L_GOT_SIGW = false;
    // Levels converted so far in the run with sigma-theta and with sigma-w
    // data, and whether the once-a-run W402 has been recorded.
    int N_GOT_SIGA = 0, N_GOT_SIGW = 0;
    bool L_TURB_WARN = false;
    // Gridded profiles of the hour on GRIDHT beyond the MetHour's, with the
    // rural copies.
    std::array<double, MXGLVL> GRIDRHO{}, GRIDEPS{};
    std::array<double, MXGLVL> GRDSVR{}, GRDSWR{}, GRDTGR{}, GRDPTR{};
    // Mixing height.
    double ZI = 0;
    double SWRMAX = 0;
    // Stable-layer temperature scales: theta* (K), the gradient at and
    // below 2 m and the gradient scale above 100 m (K/m).
    double THSTAR = 0, TG4PFL = 0, TG4XTR = 0;
    double ZIRUR = 0;  // rural mixing height
    Met();
    // The hour's values that the MAXDCONT pass keeps.
    MetHour& hour() { return *this; }
    const MetHour& hour() const { return *this; }
};

// What the source calculations keep for the whole run. Their per-source
// and per-receptor working values are not here: they live in the Work
// object of the source loop (plumex/plume/work.hpp).
struct Calc {
    double MAXDIST = 0;  // largest source-receptor distance computed, m
    // The receptor loops may keep repeated values in memo tables (off:
    // every value computed, as the benchmarks' reference).
    bool MEMO = true;
    // The PVMRM conversion takes a receptor's plume steps once for both of
    // its volumes (off: each volume rebuilt, as the benchmarks' reference).
    bool PVMRM_STEPS_ONCE = true;
    double RATIOARM2 = 0;  // the ARM2 NO2/NOx ratio of the receptor converted last
    Array<double> CHI;  // (NREC, NSRC, NTYP)
    Array<double> CHIBL;  // the buoyant lines' value at each receptor (NREC)
    Array<double> PPFACT, HECNTR, HECNTR3, UEFFS, UEFF3S, EPSEF, EPSEF3, FOPTS;  // (NREC, NSRC)
    Array<double> ABVAL, BCVAL;  // (NREC, NTYP)
    std::array<double, 6> VIRTPNT_URB{3.5, 3.5, 5.5, 10.5, 15.5, 15.5};
    std::array<double, 6> VIRTPNT_RUR{3.5, 5.5, 7.5, 12.5, 15.5, 25.5};
};

// Constants of the building-downwash (PRIME) calculation, set once before
// the first hour (prime1, numpr1) and never changed afterwards, with the
// record formats of its debug lines, parsed once there.
struct Prime {
    // Wake dispersion and flow (prime1).
    double AFAC = 0, XBYRMAX = 0, WIZ0 = 0, WIY0 = 0, WFZ = 0, WFY = 0, DUA_UA = 0;
    double XDECAY = 0, XDECAYI = 0;
    // Numerical plume rise (numpr1). DS is the step length each integration
    // starts from; the integration works on its own copy (PrimeWork::DS).
    double GRAVI = 0, ZMIN = 0, DS = 0, SLAST = 0, RP = 0;
    int NSTEP = 0;
    double ADIA = 0;  // dry adiabatic lapse rate, K/m
    // Parsed debug formats, indexed by plumex::PrimeFormat (prime_debug.hpp).
    std::vector<const platform::Format*> FMT;
};

// The record formats of the model's debug records and of the plume
// routines' message details, parsed once at start-up (varini), indexed by
// plumex::DebugFormat (debug_formats.hpp).
struct DebugFormats {
    std::vector<const platform::Format*> FMT;
};

// Hour-loop counters, hourly background and ozone, and the receptor copies
// of the MAXDCONT pass.
struct HourLoop {
    int NTOTHRS = 0, NUMYRS = 0, NREMAIN = 0;
    // The restart date (YYYYMMDDHH) of a run that started from a restart
    // file, 0 otherwise: its hours up to it were modelled before.
    int IRSDATE = 0;
    bool CALCS = false;
    // The hourly emission, ozone and background files: the records each
    // reader has counted, and whether it has met the end of its file.
    int IQLINE = 0, IOLINE = 0, IBLINE = 0;
    bool HRQ_EOF = false, O3_EOF = false, BG_EOF = false;
    int FULLHRQ = 0;  // date of the hourly emission record read last, YYYYMMDDHH
    // The values of the hourly emission record read last: emission rate,
    // exit temperature and velocity, release height, initial sigma-y and
    // sigma-z, buoyancy parameter. A record that leaves one out keeps the
    // value of the record before it.
    double HRQS = 0, HRTS = 0, HRVS = 0, HRHS = 0, HRSY = 0, HRSZ = 0, HRFP = 0;
    double O3CONC = 0;
    bool O3MISS = false;
    double BGCONC = 0;  // background of the hour
    std::array<std::array<double, NSECTS>, 24> O3_MAX24HR;  // [hour-1][sector-1]
    int NSUBBGHOUR = 0;
    Array<double> AXR_SAV, AYR_SAV, AZELEV_SAV, AZFLAG_SAV, AZHILL_SAV;  // (NREC)
    Array<double> SUMVAL_MAXD;  // (NVAL, NGRP, NGRP, NREC)
    HourLoop();
};

// Result arrays read by the end-of-run steps of the main program.
struct Results {
    Array<double> ANNVAL, SUMANN;  // (NUMREC, NUMGRP, NUMTYP)
    Array<double> SUMHNH;          // (NUMREC, NUMGRP, NHIVAL)
    Array<double> HIVALU;          // (NUMREC, NHIVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<double> SHVALS;          // (NUMREC, NUMGRP, 4, 24, NUMTYP)
    Array<double> BACKAVE, BACKANN;       // (NUMGRP)
    // Evaluation-arc values (NUMARC).
    Array<double> ARCMAX, QMAX, DXMAX, UMAX, SVMAX, SWMAX, SYMAX, SY3MX, U3MAX, HEMAX, ARCCL;
    Array<double> SZMAX, CHIDMW, CHINMW, CHI3MW, CHIDML, CHINML, CHI3ML, HSBLMX;
    // Under an NO2 method, the evaluation-file records of each source held
    // for the hour's conversion (NUMSRC once a source holds any).
    std::vector<HeldEval> HELDEVAL;
    Array<double> AVEVAL;                 // (NUMREC, NUMGRP, NUMAVE, NUMTYP)
    Array<double> HMAX;                   // (NHIVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<int> HMLOC, HMDATE;             // (NHIVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<int> NHIDAT;                    // (NUMREC, NHIVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<double> AMXVAL;                 // (10, NUMGRP, NUMTYP)
    Array<int> IMXLOC;                    // (10, NUMGRP, NUMTYP)
    Array<double> RMXVAL;                 // (NMXVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<int> MXDATE, MXLOCA;            // (NMXVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<int> NUMHRS, NUMCLM, NUMMSG;    // (NUMAVE)
    Array<double> BACKSEASHR;             // (NUMGRP, 4, 24)
    Array<double> MXDVAL;                 // (NUMREC, NUMGRP)
    Array<double> HIMXDLY;                // (NUMREC, NUMGRP, NHIMXDLY)
    Array<double> HIMXDLY_BYYR;           // (NUMREC, NUMGRP, NHIMXDLY, NYEARS)
    Array<int> IMXDHR;                    // (NUMREC, NUMGRP)
    Array<int> NHIDATMXD;                 // (NUMREC, NUMGRP, NHIMXDLY)
    Array<int> NHIDATMXD_BYYR;            // (NUMREC, NUMGRP, NHIMXDLY, NYEARS)
    Array<Text<1>> HCLMSG;                // (NUMREC, NHIVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<Text<1>> MCLMSG;                // (NMXVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<Text<1>> HMCLM;                 // (NHIVAL, NUMGRP, NUMAVE, NUMTYP)
    Array<double> MXPMVAL;                // (10, NUMGRP, NHIVAL)
    Array<int> MXPMLOC;                   // (10, NUMGRP, NHIVAL)
    // Hour counts of the PERIOD/ANNUAL averages and of the season-by-hour
    // averages ([season-1][hour-1]), and the hours SCIM skipped.
    int IANHRS = 0, IANCLM = 0, IANMSG = 0, NSKIPTOT = 0;
    std::array<std::array<int, 24>, 4> NSEAHR{}, NSEACM{};
};

// Per-hour stores of the met and hourly inputs: one day (24, 1) in an
// event-only run, every hour of the year by year (8784, NYEARS) for the
// MAXDCONT pass; source values add NSRC, grid values 87 levels, profile
// values 50 levels, urban values NURB.
struct HourStores {
    // The MAXDCONT pass: the hour's MetHour, and the profiles and urban
    // values that only some runs form.
    Array<MetHour> AMETHOUR;                         // (8784, NYEARS)
    Array<double> AGRIDEPS, AGRIDRHO;                // (8784, 87, NYEARS)
    Array<double> AGRDSWR, AGRDSVR, AGRDTGR, AGRDPTR;     // (8784, 87, NYEARS)
    Array<double> AGRDSWU, AGRDSVU, AGRDTGU, AGRDPTU;     // (8784, 87, NYEARS, NURB)
    Array<double> AZIURB, AURBWSTR, AURBUSTR, AURBOBULEN;  // (8784, NYEARS, NURB)
    Array<bool> AL_MORNINGTRANS;                           // (8784, NYEARS, NURB)
    // The hourly inputs: background and ozone (hours, years), the values of
    // the hourly emission file by source.
    Array<double> AO3CONC, ABGCONC;
    Array<double> AAQS, AAHS, AAVS, AATS, AAFP, AASYINI, AASZINI;  // (hours, years, NSRC)
    // An event-only run's day of met.
    Array<double> ASFCHF, AUREF, AUREFHT, ATA, ATREFHT, AWDREF, AUSTAR, AWSTAR, AZICONV, AZIMECH;
    Array<double> AOBULEN, AVPTGZI, ASFCZ0, ABOWEN, AALBEDO, AWNEW, AWOLD, AESTA, AKST, ABLTA;
    Array<double> AF2, APREC1, AQSW, APRATE, ARH, ASFCP, APREC2;
    Array<int> IAPCODE, NACLOUD, ANPLVLS, ANTGLVL;
    Array<bool> ACLMHR, AMSGHR, AUNSTAB, ASTABLE, AURBSTAB;
    Array<int> AIFLAG;                                              // (24, 50, 1)
    Array<double> APFLHT, APFLWD, APFLWS, APFLTA, APFLSA, APFLSW, APFLSV, APFLTG, APFLTGZ;
    // The day reader's background and ozone sectors of each hour (0: no
    // valid direction), whether each hour was read from both files, and
    // the date of the last surface record it read (IYR * 1000000 + month *
    // 10000 + day * 100 + hour; 0 before the first).
    std::array<int, 24> ABGSECT{}, AO3SECT{};
    std::array<bool, 24> HOUR_READ{};
    long long LAST_SFCDATE = 0;
};

// Output options, result-file switches and record formats.
struct Output {
    int NHIVAL = 0;
    Array<int> NHIAVE;  // (NVAL, NAVE)
    Array<int> INHI, IDYTAB, MAXAVE, IMXVAL, IQRNFL, IQXUNT, IRNKFL, IRKVAL, IRKUNT;  // (NAVE)
    Array<double> QRNTHR;
    Array<Text<200>> QRNFIL, RNKFIL;
    Array<int> IDCONC;     // (NAVE, 100)
    Array<double> QXCONC;  // (NAVE, 100)
    Array<int> IPAIR;      // (NAVE): values held in each period's IDCONC/QXCONC buffer
    Array<int> MAXFLE, IPSTFL, IMXUNT, IPSUNT, IPSFRM;  // (NGRP, NAVE)
    Array<double> THRESH;
    Array<Text<200>> THRFIL, PSTFIL;
    Array<int> IPLTFL, IPLUNT;  // (NVAL, NGRP, NAVE)
    Array<Text<200>> PLTFIL;
    Array<int> IANPST, IANFRM, IANPLT, IAPUNT, IPPUNT, ISHUNT, ISEAHR;  // (NGRP)
    Array<int> IMXDLY, IMDUNT, IMXDLY_BYYR, IMDUNT_BYYR, MAXDCONT, IMXDCUNT;
    Array<Text<200>> ANNPST, ANNPLT, SEAHRS, MAXDLY, MAXDLY_BYYR, MAXDCONT_FILE;
    Array<int> MXD_RANK;  // (NGRP, 2)
    Array<double> MAXD_THRESH;
    Array<int> IELUNT;        // (NSRC)
    Array<Text<200>> EVLFIL;  // (NSRC)
    bool DAYTAB = false, MXFILE = false, PPFILE = false, PLFILE = false;
    bool ANPOST = false, ANPLOT = false, QXFILE = false, RKFILE = false;
    bool SEASONHR = false, SUMMFILE = false;
    Text<200> SUMFIL;
    bool MXDAILY = false, MXDAILY_BYYR = false, L_MAXDCONT = false;
    std::array<bool, 8> L_NOHEADER{};
    Text<3> FILE_FORMAT;
    Text<200> THRFRM, PSTFRM, PLTFRM, RNKFRM, MXDFRM;
    // Consistency warnings of the MAXDCONT pass and the event loop, and the
    // message switch that the MAXDCONT pass turns on.
    bool L_MAXDCONT_ORIGCONC_WARNING = false, L_EVENT_ORIGCONC_WARNING = false;
    bool L_SKIPMESSAGES = false;
    bool L_DAYOFWEEKOPTS = false;
};

// Event definitions and values.
struct Events {
    int NUMEVE = 0, IEVENT = 0;
    Array<int> EVAPER, EVDATE, EVJDAY, IDXEV;  // (NEVE)
    Array<Text<10>> EVNAME;
    Array<Text<8>> EVGRP;
    Array<double> EV_ORIGCONC;
    Array<double> EV_HRQS, EV_HRTS, EV_HRVS, EV_HRHS, EV_HRSY, EV_HRSZ, EV_HRFP;  // (NSRC, 24)
    Array<double> EV_AVEVAL;       // (NSRC)
    Array<double> HRVALS;          // (24, NSRC)
    Array<double> GRPVAL, BACKHR;  // (NGRP, 24)
    Array<double> GRPAVE;          // (NGRP)
    // The day's hourly background and ozone (ug/m3) by hour of day, from
    // the event run's day readers, and the hours without ozone or
    // substitute.
    std::array<double, 24> EV_BGCONC{}, EV_O3CONC{};
    std::array<bool, 24> L_AO3MISS{};
    // The hours of the day for which the event run's hourly files gave
    // their records: the hourly emission file every source with hourly
    // emissions its record, every background file, every ozone file; and
    // where the hourly emission, background or ozone file ended: the file
    // as its messages name it ("BGFILE SECT1"; empty while none has) and
    // the line of the read that first met its end.
    struct FileEnd {
        std::string file;
        int line = 0;
    };
    std::array<bool, 24> EMIS_READ{}, BG_READ{}, O3_READ{};
    FileEnd EMIS_END, BG_END, O3_END;
    bool SOCONT = false, DETAIL = false;
    // The current event's period: its hours processed (calm and missing
    // ones included), its calm and its missing hours, and its first and
    // last hour (1-24) within the day that holds its end.
    int EV_NUMHRS = 0, EV_NUMCLM = 0, EV_NUMMSG = 0, ISTAHR = 0, IENDHR = 0;
    bool NEWMET = false;  // the heading of the detailed report's met table is still to come
};

// One run of plumex: the file units and formats, and the global state.
// Built and destroyed in state.cpp only; never copied.
struct State {
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The framework's view of the run (reader, record toolkit, recorder).
    operator common::Context() { return {io, rs, msg, fil.IOUNIT, fil.INCUNT}; }

    platform::Io io;
    Runstream rs;
    Messages msg;
    Sizes sz;
    Files fil;
    Header hdr;
    Constants cst;
    Options opt;
    Control ctl;
    Keywords kw;
    Ozone o3;
    Background bg;
    Urban urb;
    Deposition dep;
    Sources src;
    Groups grp;
    BuoyantLine bl;
    Receptors rec;
    Setup setup;
    Met met;
    Calc calc;
    Prime prime;
    DebugFormats dbgfmt;
    HourLoop hr;
    Results res;
    HourStores hs;
    Output out;
    Events ev;
};

}  // namespace plumex
