// The run state of tervue: one object for the whole run, in structs by
// concern. It converts to the runstream framework's context, so that the
// shared reader and recorder take the state itself.
#pragma once

#include <array>
#include <numbers>

#include "common/context.hpp"
#include "common/runstream.hpp"
#include "common/text.hpp"
#include "platform/io.hpp"
#include "tervue/framework/msgtable.hpp"
#include "tervue/geodesy/nadcon.hpp"

namespace tervue {

using common::Text;

inline constexpr int MAXFLD = 40;  // fields of a record: pathway, keyword and 38 parameters
inline constexpr int NSTAT = 20;   // keyword counters per pathway: 1 STARTING, 20 FINISHED
inline constexpr double DTORAD = std::numbers::pi / 180.0;
inline constexpr double RTODEG = 180.0 / std::numbers::pi;
inline constexpr double MISSING_ELEV = -9999.0;
inline constexpr double MISSING_BELOW = -9998.99;  // an elevation below this is missing

// The message recorder with tervue's record layout and warning limit.
struct Messages : common::Recorder {
    Messages() : common::Recorder(tervue::ERRTAB, 10)
    {
        LIMIT_WARNINGS = true;
        NAME_WIDTH = 6;
        WRITE_FORMAT = "(A2,1X,A1,A3,I8,1X,A6,':',A50,1X,A12)";
    }
};

struct Files {
    Text<200> INPFIL, OUTFIL;
    Text<300> ERRMSG_TMP;
    int INUNIT = 5;   // runstream
    int IOUNIT = 7;   // report
    int INCUNT = 8;   // INCLUDED files
    int MAPK = 71;    // map-parameters file
    Text<200> MAPPARAMS_FILE;
};

struct Header {
    Text<5> VERSN{"18081"};
    Text<200> TITLE1, TITLE2;
    Text<8> RUNDAT, RUNTIM;
};

// Run control: what the CO pathway sets and the phases test.
struct Control {
    bool RUN = false;
    bool EXTRACT = true;
    Text<4> TYPDAT;
    bool DEMERR = false, NEDERR = false;
    int NADA = 0;
    bool L_NEEDNADCON = false;
    bool NADPATH = false;
    Text<200> NADGRID_PATH;
    int ILEN_PATH = 0;
    bool NODATA = false;
    bool GOTDOMFLG = false;
    bool EOF1 = false;
    int IFSTAT = 0;
    Text<200> DOMCARD, ANCHCRD, HGTCARD;
};

// Keyword counters of the pathways' handlers.
struct Counters {
    std::array<int, NSTAT> ICSTAT{}, ISSTAT{}, IRSTAT{}, IOSTAT{};
};

// The counts of the elevation phase's file loops.
struct ElevCounts {
    int NSSUBS = 0, NRSUBS = 0, NSFILLED = 0, NRFILLED = 0;
    int NSMISS = 0, NRMISS = 0, NSGAP_IN = 0, NRGAP_IN = 0;
    bool MISSFOUND = false, GAPSFOUND_IN = false;
};

struct Inventory {
    int NUMSRC = 0, NUMREC = 0, NUMDEM = 0;
    int IDEM = 0;
};

struct State {
    State()
    {
        rs.MAXFLD = MAXFLD;
        rs.MAXFLD_E109 = false;
    }
    operator common::Context() { return {io, rs, msg, fil.IOUNIT, fil.INCUNT}; }

    platform::Io io;
    common::Runstream rs;
    Messages msg;
    Files fil;
    Header hdr;
    Control ctl;
    Counters kw;
    Inventory inv;
    ElevCounts elev;
    NadconGrids nad;
};

}  // namespace tervue
