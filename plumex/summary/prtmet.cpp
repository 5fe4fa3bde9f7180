// The meteorological page: the days selected for processing, the
// processing window, the note on the met file and the wind-speed
// categories.
#include <vector>

#include "plumex/framework/header.hpp"
#include "plumex/summary/pages.hpp"

namespace plumex {

namespace {

// Prints the meteorological page: prtmet pairs the formats here with a flag for each day of the
// year, a window line when a date differs from NO_START or NO_END, a fixed note and the five
// wind-speed bounds.
constexpr std::string_view DAYS =
    "(/44X,'*** METEOROLOGICAL DAYS SELECTED FOR PROCESSING ***'"
    "/63X,'(1=YES; 0=NO)'//8(11X,5(10I2,2X)/))";
constexpr std::string_view WINDOW =
    "(/23X,'METEOROLOGICAL DATA PROCESSED BETWEEN START DATE: ',I4,1X,3I3,"
    "/59X,'AND END DATE: ',I4,1X,3I3)";
constexpr std::string_view NOTE =
    "(/16X,'NOTE:  METEOROLOGICAL DATA ACTUALLY PROCESSED WILL',"
    "' ALSO DEPEND ON WHAT IS INCLUDED IN THE DATA FILE.'/)";
constexpr std::string_view CATEGORIES =
    "(//34X,'*** UPPER BOUND OF FIRST THROUGH FIFTH WIND SPEED',' CATEGORIES ***'"
    "/60X,'(METERS/SEC)'//46X,5(F7.2,','))";

constexpr int NO_START = 0;
constexpr int NO_END = 2147123124;

}  // namespace

void prtmet(State& s, int unit)
{
    const Met& m = s.met;
    header(s, unit);
    std::vector<platform::Value> flags;
    // A leap year reads 366 flags from IPROCL, another year 365 from IPROC; at 50 flags a line,
    // the eighth line holds 16 or 15.
    const int ndays = m.L_LEAPYEAR ? 366 : 365;
    for (int d = 0; d < ndays; ++d) {
        const auto k = static_cast<std::size_t>(d);
        flags.emplace_back(m.L_LEAPYEAR ? m.IPROCL[k] : m.IPROC[k]);
    }
    write_values(s, unit, DAYS, flags);
    // One differing date is enough to print both.
    if (m.ISDATE != NO_START || m.IEDATE != NO_END) {
        s.io.put(unit, WINDOW,
                 {m.ISYR, m.ISMN, m.ISDY, m.ISHR, m.IEYR, m.IEMN, m.IEDY, m.IEHR});
    }
    s.io.put(unit, NOTE);
    s.io.put(unit, CATEGORIES, {m.UCAT[0], m.UCAT[1], m.UCAT[2], m.UCAT[3], m.UCAT[4]});
}

}  // namespace plumex
