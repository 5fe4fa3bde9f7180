// The report page of the onsite settings in effect at the end of stage 1.
#include <algorithm>
#include <vector>

#include "skyvan/framework/report.hpp"
#include "skyvan/onsite/stage.hpp"

namespace skyvan {

void ossmry(State& s, int iunit)
{
    const Onsite& o = s.onsite;
    // A pathway with status 0 gets no page; leaving before PAGENO is raised keeps the page numbers
    // free of gaps.
    if (s.run.PATHSTAT[ONSITE - 1] == 0) return;
    platform::Io& io = s.io;
    ++s.pos.PAGENO;
    banner(s, s.pos.PAGENO, 1, VERSN, iunit);
    io.put(iunit, "(/,20X,'THE FOLLOWING ON-SITE VALUES ARE IN EFFECT'//)");
    io.put(iunit, "(' Number of OBS/HOUR: ',//,I6//)", {o.OSAVG});
    io.put(iunit, "(' Threshold wind speed (m/s): ',//,F8.2)", {o.OSCALM});
    // Caps the count so that the copy from OSHT stays inside the array; a zero or negative NLEV
    // takes the branch without heights.
    const int nlev = std::min(o.NLEV, Onsite::MAXLEV);
    if (nlev < 1) {
        io.put(iunit, "(//'  No tower heights specified. ')");
    } else {
        if (s.run.STATUS(ONSITE, 16) == 2) {
            io.put(iunit, "(//,' Heights for tower data (m), based on ','OSHEIGHTS keyword: ',/)");
        } else {
            io.put(iunit, "(//,' Heights for tower data (m), based on ','HTnn fields in data file: ',/)");
        }
        if (o.OSHTVARY == 1) {
            io.put(iunit, "('   ONSITE tower heights vary within the data file!',/"
                          "'   Heights listed below are based on the last hour read.'/)");
        }
        // nlev is at least 1 here, so the range is not empty. The format takes ten values a line
        // and starts again for the rest: 12 heights give a line of ten and a line of two.
        const std::vector<platform::Value> heights(o.OSHT.begin(), o.OSHT.begin() + nlev);
        if (const platform::Format* f = io.format("(10F8.2)")) io.put(iunit, *f, heights);
    }
    if (o.NDT >= 1) {
        io.put(iunit, "(//,' Temperature difference heights (m):',/,5X,'Index',7X,'Lower',5X,'Upper')");
        // There are three pairs, however many DT items READ declares.
        for (int i = 1; i <= std::min(o.NDT, Onsite::MAXDT); ++i) {
            // Pairs are shown by their number from 1 but stored from 0.
            const auto k = static_cast<std::size_t>(i - 1);
            io.put(iunit, "(7X,I2,5X,F8.2,2X,F8.2)", {i, o.OSLL[k], o.OSUL[k]});
        }
    }
}

}  // namespace skyvan
