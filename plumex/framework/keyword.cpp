/*
 * Holds the keyword table and matches a record's keyword field against it, leaving the result in
 * KEYWRD and a status.
 */
#include "plumex/framework/keyword.hpp"

#include "common/text.hpp"

namespace plumex {

// NKEYWD fixes the length: an entry too many does not compile, one too few leaves an empty entry
// at the end.
const std::array<std::string_view, NKEYWD> KEYWD = {
    // every pathway
    "STARTING", "FINISHED",
    // CO
    "TITLEONE", "TITLETWO", "MODELOPT", "AVERTIME", "POLLUTID", "HALFLIFE", "DCAYCOEF",
    "DEBUGOPT", "ELEVUNIT", "FLAGPOLE", "RUNORNOT", "EVENTFIL", "SAVEFILE", "INITFILE",
    "MULTYEAR", "ERRORFIL", "GASDEPDF", "GDSEASON", "GDLANUSE", "GASDEPVD", "URBANOPT",
    "NO2EQUIL", "NO2STACK", "OZONEVAL", "OZONEFIL", "O3VALUES", "OZONUNIT", "O3SECTOR",
    "LOW_WIND", "ARMRATIO",
    // SO
    "LOCATION", "SRCPARAM", "BUILDHGT", "BUILDWID", "BUILDLEN", "XBADJ   ", "YBADJ   ",
    "EMISFACT", "EMISUNIT", "PARTDIAM", "MASSFRAX", "PARTDENS", "METHOD_2", "CONCUNIT",
    "DEPOUNIT", "GASDEPOS", "HOUREMIS", "NO2RATIO", "AREAVERT", "URBANSRC", "SRCGROUP",
    "OLMGROUP", "PSDGROUP", "BACKGRND", "BACKUNIT", "BGSECTOR", "BLPINPUT", "INCLUDED",
    // EV
    "EVENTPER", "EVENTLOC",
    // RE
    "GRIDCART", "GRIDPOLR", "DISCCART", "DISCPOLR", "EVALCART",
    // ME
    "SURFFILE", "PROFFILE", "PROFBASE", "SURFDATA", "UAIRDATA", "SITEDATA", "STARTEND",
    "DAYRANGE", "SCIMBYHR", "WDROTATE", "WINDCATS", "NUMYEARS",
    // OU
    "RECTABLE", "MAXTABLE", "DAYTABLE", "SUMMFILE", "MAXIFILE", "POSTFILE", "PLOTFILE",
    "QRNXFILE", "SEASONHR", "EVENTOUT", "RANKFILE", "EVALFILE", "FILEFORM", "MAXDAILY",
    "MXDYBYYR", "MAXDCONT", "NOHEADER",
};

void exkey(State& s, std::string_view field, int& status)
{
    status = 1;
    // Only 8 characters count, so STARTINGX is looked up as STARTING.
    const std::string_view key = field.substr(0, 8);
    if (!common::is_blank(key)) {
        s.rs.KEYWRD = key;
        for (std::string_view k : KEYWD) {
            if (s.rs.KEYWRD.str() == common::fit(k, 8)) {
                status = 0;
                return;
            }
        }
        // An unknown word stays in KEYWRD, and status is still the 1 set at the top.
        return;
    }
    if (!(s.rs.PKEYWD == "STARTING")) {
        // Taken over without a search of the table, so PKEYWD must hold a keyword that was already
        // accepted.
        s.rs.KEYWRD = s.rs.PKEYWD;
        status = 0;
    } else {
        s.rs.KEYWRD = "blank";
    }
}

}  // namespace plumex
