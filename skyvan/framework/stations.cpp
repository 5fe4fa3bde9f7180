// The fill of the built-in ASOS station table.
#include "skyvan/framework/stations.hpp"

#include "common/text.hpp"

namespace skyvan {

namespace {

// Fills the runtime station table from constant rows compiled into the program. The whole table is
// blanked first, then each row goes to the slot its position names, with its texts brought to
// fixed widths.
struct StationConst {
    int position;
    unsigned given;
    const char *city, *stnname, *nametail, *state;
    int wban;
    const char *call4, *call3;
    float lat, lon;
    const char *commdate, *stnflag, *agency;
    float anemhtft, anemhtm;
};

constexpr StationConst STATIONS[] = {
#include "skyvan/framework/asos_stations.inc"
};

}  // namespace

void initasoscomminfo(StationTable& asoscommdates)
{
    // Clears what an earlier fill left, so a position without a row ends with PRESENT false and
    // GIVEN 0.
    for (StationRecord& r : asoscommdates) r = StationRecord{};
    for (const StationConst& c : STATIONS) {
        // Positions count from 1: position 1 goes to slot 0 and 886 to slot 885, the last.
        StationRecord& r = asoscommdates[static_cast<std::size_t>(c.position - 1)];
        r.PRESENT = true;
        r.GIVEN = c.given;
        r.CITY = common::fit(c.city, 40);
        r.STNNAME = common::fit(c.stnname, 56);
        r.NAMETAIL = common::fit(c.nametail, 4);
        r.STATE = common::fit(c.state, 2);
        r.WBAN = c.wban;
        r.CALL4 = common::fit(c.call4, 4);
        r.CALL3 = common::fit(c.call3, 3);
        r.LAT = c.lat;
        r.LON = c.lon;
        r.COMMDATE = common::fit(c.commdate, 8);
        r.STNFLAG = common::fit(c.stnflag, 3);
        r.AGENCY = common::fit(c.agency, 3);
        r.ANEMHTFT = c.anemhtft;
        r.ANEMHTM = c.anemhtm;
    }
}

}  // namespace skyvan
