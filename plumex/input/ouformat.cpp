// OU FILEFORM: fixed-point or exponential values in the result files, and
// the exponential record formats of a run with one output type. The OU
// pathways of a normal and of an event-only run both take it.
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

namespace {

constexpr std::string_view THRFRM_EXP = "(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,E13.6)";
constexpr std::string_view RNKFRM_EXP = "(1X,I6,1X,E13.6,1X,I8.8,2(1X,F13.5),3(1X,F7.2),2X,A8)";
constexpr std::string_view PSTFRM_EXP =
    "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)";
constexpr std::string_view PLTFRM_EXP =
    "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),3X,A5,2X,A8,2X,A5,5X,A8,2X,I8)";
// The plot file of the design values: up to ten values, each with its date.
constexpr std::string_view PLTFRM_EXP_DESIGN =
    "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,10(E13.6,2X,I8.8,2X:))";
constexpr std::string_view MXDFRM_EXP =
    "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)";

}  // namespace

void fileform(State& s)
{
    Record r(s, "FILEFORM");
    if (!r.fields(3, 3)) return;
    Output& u = s.out;
    const std::string_view word = r.field(3).view().substr(0, 3);
    if (word == "FIX") {
        // The record formats stay as they are.
        u.FILE_FORMAT = "FIX";
    } else if (word == "EXP") {
        u.FILE_FORMAT = "EXP";
        if (s.opt.NUMTYP != 1) return;
        const Options& o = s.opt;
        u.THRFRM = THRFRM_EXP;
        u.RNKFRM = RNKFRM_EXP;
        u.PSTFRM = PSTFRM_EXP;
        u.PLTFRM = o.NO2AVE || o.SO2AVE || o.PM25AVE ? PLTFRM_EXP_DESIGN : PLTFRM_EXP;
        u.MXDFRM = MXDFRM_EXP;
    } else {
        r.error("203", " FORMAT ");
    }
}

}  // namespace plumex
