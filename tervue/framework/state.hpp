// The run state of tervue: one object for the whole run, in structs by
// concern. It converts to the runstream framework's context, so that the
// shared reader and recorder take the state itself.
//
// Scalars and fixed tables hold their starting values from the start of
// the program; varini (varini.hpp) gives the rest theirs. The arrays sized
// by the pre-scan (Sizes) are allocated once by allsetup (allsetup.hpp),
// column-major from 1 (common::Array), and live to the end of the run:
// per terrain file NDEM entries, per receptor NREC, per source NSRC, per
// network NNET; the loops run to the counts defined (NUMDEM, NUMREC,
// NUMSRC).
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "common/allocate.hpp"
#include "common/array.hpp"
#include "common/context.hpp"
#include "common/prenet.hpp"
#include "common/runstream.hpp"
#include "common/text.hpp"
#include "platform/io.hpp"
#include "tervue/framework/msgtable.hpp"
#include "tervue/framework/grids.hpp"
#include "tervue/framework/tiff.hpp"

namespace tervue {

using common::Array;
using common::Text;

// Fields of a record: pathway, keyword and 38 parameters; a record of more
// is E109 (check_field_limit, setup.hpp).
inline constexpr int MAXFLD = 40;
inline constexpr int NSTAT = 20;   // keyword counters per pathway: 1 STARTING, 20 FINISHED
inline constexpr double PI = 3.141592653589793;
inline constexpr double DTORAD = PI / 180.0;
inline constexpr double RTODEG = 180.0 / std::numbers::pi;
inline constexpr double MISSING_ELEV = -9999.0;
inline constexpr double MISSING_BELOW = -9998.99;  // an elevation below this is missing

// Name tables, indexed by the code they name: datum (NADN, 0 to 7),
// planimetric system (PLAN, 0 to 3), ground units (CUNITN, 0 to 3),
// elevation units (LVLN, 0 to 2); CDLVL[level - 1] names a DEM level 1 to
// 5 (5: NED).
inline constexpr std::array<std::string_view, 8> NADN = {
    "Undef: Assume NAD27-7.5min; WGS72-1deg", "North American Datum of 1927",
    "World Geodetic System of 1972",          "World Geodetic System of 1984",
    "North American Datum of 1983",           "Old Hawaiian Datum",
    "Puerto Rico Datum",                      "North American Datum 1983 Provisional"};
inline constexpr std::array<std::string_view, 4> PLAN = {
    "Geographic Coordinates", "UTM Coordinates", "State Plane Coordinates", "XYZ Coordinates"};
inline constexpr std::array<std::string_view, 4> CUNITN = {"radians", "feet", "meters", "arc-seconds"};
inline constexpr std::array<std::string_view, 3> LVLN = {"N.A.", "feet", "meters"};
inline constexpr std::array<std::string_view, 5> CDLVL = {"DEM-1", "DEM-2", "DEM-3", "DEM-4", " NED "};
// The record layout of the terrain files' index scratch files.
inline constexpr std::string_view IDXFRM = "(2(D24.15,1X),I6,1X,I3,F15.5)";

// The message recorder with tervue's record layout and warning limit.
struct Messages : common::Recorder {
    Messages() : common::Recorder(tervue::ERRTAB, 10)
    {
        LIMIT_WARNINGS = true;
        NAME_WIDTH = 6;
        WRITE_FORMAT = "(A2,1X,A1,A3,I8,1X,A6,':',A50,1X,A12)";
    }
};

// The sizes counted by the pre-scan (each at least 1 after it; NARC =
// NREC), and the bytes the arrays they size take.
struct Sizes : common::Memory {
    int NDEM = 0, NREC = 0, NSRC = 0, NNET = 0, IXM = 0, IYM = 0, NARC = 0;
};

// File names and units. The unit numbers are fixed; the names of the
// debug files are set by varini and may be replaced on the OU pathway.
struct Files {
    Text<200> INPFIL, OUTFIL;
    Text<300> ERRMSG_TMP;
    int INUNIT = 5;   // runstream
    int IOUNIT = 7;   // report
    int IRUNIT = 8;   // receptor output file
    int ISUNIT = 9;   // source output file
    int INCUNT = 14;  // INCLUDED files
    int RELVK = 51, RECK = 52, RECD = 53;  // receptor elevation, conversion, in-file debug files
    int SELVK = 61, SRCK = 62, SRCD = 63;  // the same for sources
    int MAPK = 71, DEMK = 72, DOMK = 73;   // map-parameter, map-detail, domain-detail files
    int HDBG = 81;                         // hill-height debug file
    Text<200> INCFIL, RECFIL, SRCFIL;
    std::vector<Text<200>> INCFILES;  // every INCLUDED file opened, in order
    Text<200> MAPPARAMS_FILE, MAPDET_FILE, DOMDET_FILE, CALCHC_FILE;
    Text<200> RECDET_FILE, RECNDEM_FILE, RECELV_FILE, SRCDET_FILE, SRCNDEM_FILE, SRCELV_FILE;
    // The folder of the terrain files' elevation and index stores, once the
    // run has made it; the end of the run removes it with the stores.
    Text<300> SCRATCH_DIR;
    bool SCRATCH_MADE = false;
    int SCRATCH_CLEANUP = -1;  // its slot on the signal-cleanup list, -1 when none
    bool KEEP_TEMP_FILES = false;  // set by the tests: the stores outlive the run
    // A setup-only run (RUNORNOT NOT), once its setup has ended: the outputs
    // opened from then on stay held, so that their files keep their bytes.
    bool SETUP_ONLY = false;
    // Test hooks: the n-th store opened, or the n-th elevation written, in
    // the run fails as a missing folder or a full device would (0: none).
    int FAIL_STORE_OPEN = 0, FAIL_STORE_WRITE = 0;
    int STORE_OPENS = 0, STORE_WRITES = 0;
};

struct Header {
    Text<5> VERSN{"18081"};
    Text<200> TITLE1, TITLE2;
    Text<8> RUNDAT, RUNTIM;
};

// The setup options of the CO, SO and RE pathways, and the copies of the
// CO records that head the output files.
struct Options {
    bool RUN = false;       // RUNORNOT RUN
    bool EXTRACT = true;    // TERRHGTS EXTRACT (false: PROVIDED)
    bool FLGPOL = false;    // FLAGPOLE given
    bool FILLGAPS = false;  // DATATYPE gap filling
    bool HILLDBG = false, RECDBG = false, SRCDBG = false;  // DEBUGOPT switches
    bool NADPATH = false;   // NADGRIDS given
    bool DOMFIX = false;    // domain longitudes adjusted at CO FINISHED
    Text<4> TYPDAT;         // "DEM" or "NED"
    Text<200> NADGRID_PATH;
    int ILEN_PATH = 0;
    Text<6> REELEV{"METERS"}, SOELEV{"METERS"};
    Text<200> DOMCARD, DOMADJ, ANCHCRD, HGTCARD;
};

// Run control beyond the recorder's flags.
struct Control {
    bool EOF1 = false;    // end of the setup pass's read loop
    int IFSTAT = 0;       // the FINISHED counts that E125 reports
    int ILSAVE = 0;       // ILINE of the runstream while an INCLUDED file is read
    bool DEMERR = false, NEDERR = false;  // a terrain file failed its checks
    bool L_NEEDNADCON = false;            // a datum shift is needed
};

// Keyword counters of the pathways' handlers (slots.hpp names them).
struct Counters {
    std::array<int, NSTAT> ICSTAT{}, ISSTAT{}, IRSTAT{}, IOSTAT{};
};

// The anchor point: user coordinates, UTM position and the datum of every
// user coordinate.
struct Anchor {
    double XAUSER = 0, YAUSER = 0, XATERR = 0, YATERR = 0;
    int ZATERR = 0;  // UTM zone, negative south
    int NADA = 0;    // datum code 0 to 7
    int IZDUM = 0;
};

// The user domain and its conversion.
struct Domain {
    bool GOTDOMFLG = false;
    Text<3> DOMTYP;  // "LAT" or "UTM"
    double XDMIN = 0, YDMIN = 0, XDMAX = 0, YDMAX = 0;
    int ZONMIN = 0, ZONMAX = 0;
    std::array<std::array<double, 4>, 2> DOMLL{};  // [0] latitude, [1] longitude of SW, NW, NE, SE
    double XDMNDIFS = 0, YDMNDIFS = 0, XDMXDIFS = 0, YDMXDIFS = 0;  // arc-seconds
    double XDMNDIFM = 0, YDMNDIFM = 0, XDMXDIFM = 0, YDMXDIFM = 0;  // metres
    int ZONMIN_SHFT = 0, ZONMAX_SHFT = 0;
    double XDMNSHFT = 0, YDMNSHFT = 0, XDMXSHFT = 0, YDMXSHFT = 0;
};

// The receptors in RE input order: their input (AXR .. ARCID), the grid
// rows being collected, and their geolocation and assignment (XRECU ..
// LREC_FILLED, NREC x NDEM where two-dimensional).
struct Receptors {
    int NUMREC = 0, NUMARC = 0;
    Array<double> AXR, AYR, AZELEV, AZHILL, AZFLAG;
    Array<Text<8>> RECNAM;
    Array<int> NDXARC;
    Array<Text<8>> ARCID;  // (NARC)
    Array<double> ZETMP1, ZETMP2, ZFTMP1, ZFTMP2;
    double RANGE = 0, DIRECT = 0;  // the last DISCPOLR distance and direction (degrees)
    Array<double> XRECU, YRECU, RLAT, RLON, XRDIFS, YRDIFS, XRDIFM, YRDIFM, DATUMSHFT;
    Array<int> IZONR, JDM;
    Array<int> IRIN;           // (NREC, NDEM)
    Array<bool> LREC_FILLED;   // (NREC, NDEM)
};

// The receptor networks and the network state that the pre-scan and the
// RE handlers share (the point counts and RECERR in NetPoints).
struct Networks : common::NetPoints {
    Array<Text<8>> NTID;     // (NNET)
    Array<double> XCOORD;    // (IXM, NNET)
    Array<double> YCOORD;    // (IYM, NNET)
    int INNET = 0;
    Text<8> NETIDT, PNETID;
    Text<5> KTYPE;
    bool NEWID = true, ISTA = false, IEND = false;
    int MITL = 0;
    int IRXR = 0, IRYR = 0, IRZE = 0, IRZF = 0, IRHZ = 0;
    int IZE = 0, IZF = 0, IEVSET = 0, IFGSET = 0, INCSET = 0, IXYSET = 0;
    int IORSET = 0, IDISET = 0, IDDSET = 0, IGDSET = 0;  // ORIG, DIST, DDIR, GDIR records
    int IRXT = 0, IRYT = 0, IRLAS = 0;
};

// The sources in SO input order, with their geolocation and assignment.
struct Sources {
    int NUMSRC = 0;
    Array<Text<12>> SRCID;
    Array<Text<8>> SRCTYP;
    Array<double> AXS, AYS, AZS;
    Array<double> XSRCU, YSRCU, SLAT, SLON, XSDIFS, YSDIFS, XSDIFM, YSDIFM, DATUMSHFTS;
    Array<int> IZONS, JDMS;
    Array<int> ISIN;           // (NSRC, NDEM)
    Array<bool> LSRC_FILLED;   // (NSRC, NDEM)
};

// Gap and missing counts of the assignment and the elevation phase.
struct Gaps {
    int NRGAP = 0, NSGAP = 0, NRGAP2 = 0, NSGAP2 = 0, NRGAP3 = 0, NSGAP3 = 0;
    int NSSUBS = 0, NRSUBS = 0, NSFILLED = 0, NRFILLED = 0;
    int NSMISS = 0, NRMISS = 0, NSGAP_IN = 0, NRGAP_IN = 0;
    bool GAPSFOUND = false, MISSFOUND = false, GAPSFOUND_IN = false;
};

// The terrain files: the catalog of the CO DATAFILE records and the
// headers that the terrain readers fill, one entry per file slot.
struct Terrain {
    int NUMDEM = 0;  // files that could be opened
    int IDEM = 0;    // the file at work (the loops over files use it as index)
    // Catalog.
    Array<Text<200>> DEMFIL, DIRFIL, IDXFIL, TIFFDBGFIL;
    Array<int> IDMUNT, IDRUNT, IDXUNT, ITIFFDBG_UNT, USERELEVUNITS;
    Array<bool> L_DEMCHECK, L_TIFFDEBUG, L_USERELEVUNITS, L_NEDSKIP;
    Array<double> USERDCI;
    Array<Text<11>> CHR_USERELEVUNITS;
    // Headers.
    Array<Text<40>> MAPN, FREEF, FLN;
    Array<Text<55>> FILR1;
    Array<Text<1>> PROCODE, FILR2, INSPF;
    Array<Text<3>> SECTNL;
    Array<Text<4>> MCTR;
    Array<int> DEMLVL, ELEVPAT, IPLAN, IZO, CUNIT, ELUNIT, SIDZ, ACCUC, NROW, NPROF;
    Array<int> LPRIM, LPINT, SPRIM, SPINT, DDATE, DINSP, DVALD, SUSF, VDAT, NADD, EDITN, PVOID, FT;
    Array<double> MPROJ;  // (NDEM, 15)
    Array<double> DMCNR;  // (NDEM, 2, 4)
    Array<double> ELEVMN, ELEVMX, CNTRC, DXM, DYM, DCI;
    Array<double> TIEPTX, TIEPTY, TIEPTZ, PXLSCALEX, PXLSCALEY, PXLSCALEZ;
    Array<std::int64_t> NCOLS, NROWS, ROWSPERSTRIP, TILEWID, TILELEN, BYTESPERSAMPLE;
    Array<Text<5>> TIFFTYPE;
    Array<bool> BYTESWAP;
    Array<std::vector<std::int64_t>> DATAOS;  // file offsets of each file's strips or tiles
};

// The corners and zones of the terrain files and their adjacency.
struct Corners {
    Array<double> SWLAT_DEGS, SWLON_DEGS, NWLAT_DEGS, NWLON_DEGS;
    Array<double> NELAT_DEGS, NELON_DEGS, SELAT_DEGS, SELON_DEGS;
    Array<double> SWLAT_ARCS, SWLON_ARCS, NWLAT_ARCS, NWLON_ARCS;
    Array<double> NELAT_ARCS, NELON_ARCS, SELAT_ARCS, SELON_ARCS;
    Array<double> SWE_MTRS, SWN_MTRS, NWE_MTRS, NWN_MTRS, NEE_MTRS, NEN_MTRS, SEE_MTRS, SEN_MTRS;
    Array<int> SW_UTMZ, NW_UTMZ, NE_UTMZ, SE_UTMZ, IZOND;
    Array<Text<40>> MAPNAME;  // (NDEM + 1)
    Array<int> ADJMAP;        // (NDEM + 1, 9)
    Array<int> MAPARRAY;      // the map-name grid (rows, columns), made by chkadj
    Text<4> TYPDEM;           // "UTM" or "LAT"
};

// The profiles of the terrain file at work and the four-node cell of an
// interpolation (the per-profile arrays are sized by the terrain readers).
struct Profiles {
    Array<int> NUMPRF;  // (NDEM)
    Array<double> XBASE, YBASE, MAXEL, MINEL, LOCEL;
    Array<int> NODES, IZONP, ZDEM;
    int MAXPRF = 0;
    int LOADED = 0;  // the terrain file whose index the arrays hold; 0: none
    // The work of the hill-height scans: nodes read, distances computed.
    std::int64_t NODES_READ = 0, DISTANCES = 0;
    // What the hill-height scans know of each terrain file's store once
    // they have read it whole (index i - 1; empty until then): per profile
    // its largest node, and per block of NODE_BLOCK nodes of each profile,
    // in store order, the block's largest node and the y of its first node
    // as the walk along the profile reaches it.
    struct NodeBlocks {
        std::vector<double> profile_max, block_max, block_y;
    };
    std::vector<NodeBlocks> BLOCKS;
    double XNODE = 0, YNODE = 0, RDIST = 0;
    std::array<int, 2> NX{}, NY1{}, NY2{};
    std::array<double, 4> X{}, Y{};
    std::array<int, 4> JREC{};
};

// The last datum shift: arc-seconds, metres, the point before and after in
// degrees, its size; NODATA: no datum-shift grid file could be opened. The
// grids themselves are NadconGrids (tervue/framework/grids.hpp).
struct DatumShift {
    double DLOS = 0, DLAS = 0, DLOM = 0, DLAM = 0;
    double XPT27 = 0, YPT27 = 0, XPT83 = 0, YPT83 = 0, AMAG = 0;
    bool NODATA = false;
};

struct State {
    State()
    {
        rs.MAXFLD = MAXFLD;
        rs.MAXFLD_E109 = false;  // recorded by setup, which knows the keyword
    }
    operator common::Context() { return {io, rs, msg, fil.IOUNIT, fil.INCUNT}; }

    platform::Io io;
    common::Runstream rs;
    Messages msg;
    Sizes sz;
    Files fil;
    Header hdr;
    Options opt;
    Control ctl;
    Counters kw;
    Anchor anc;
    Domain dom;
    Receptors rec;
    Networks net;
    Sources src;
    Gaps gap;
    Terrain dem;
    Corners cnr;
    Profiles prf;
    DatumShift shift;
    NadconGrids nad;
    TiffTags tif;  // the tags of the NED file last read
};

}  // namespace tervue
