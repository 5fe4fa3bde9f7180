/*
 * Writes the page header as fixed-column records, choosing the counter and the extra lines by
 * comparing unit with IOUNIT and ISUMUNT.
 */
#include "plumex/framework/header.hpp"

#include <string>

namespace plumex {

namespace {

constexpr std::size_t OPTION_LINE = 110;  // option text on the first line
// The largest number that fits the I8 field; IPAGE itself may go on counting.
constexpr int MAX_PAGE = 99999999;

// The page line of the report: "PAGE" moves left as the number grows.
void report_page_line(State& s, int unit)
{
    const int page = s.hdr.IPAGE;
    // Each form ends in column 127: 119 + 4 + 4, 117 + 4 + 6 and 115 + 4 + 8.
    if (page < 1000) s.io.put(unit, "(119X,'PAGE',I4)", {page});
    else if (page < 100000) s.io.put(unit, "(117X,'PAGE',I6)", {page});
    else s.io.put(unit, "(115X,'PAGE',I8)", {page > MAX_PAGE ? MAX_PAGE : page});
}

}  // namespace

void header(State& s, int unit)
{
    Header& h = s.hdr;
    const bool report = unit == s.fil.IOUNIT;
    const bool summary = unit == s.fil.ISUMUNT;
    // Counted before the lines are written, so the number printed is this page's own.
    if (report) ++h.IPAGE;
    else if (summary) ++h.IPGSUM;

    const std::string_view title1 = h.TITLE1.view().substr(0, 68);
    s.io.put(unit, "(A1,1X,'*** PLUMEX - VERSION ',A6,' ***',3X,'*** ',A68,' ***',8X,A8)",
             {"\f", h.VERSN.view(), title1, h.RUNDAT.view()});
    if (report || summary) {
        const std::string_view title2 = h.TITLE2.view().substr(0, 68);
        s.io.put(unit, "(1X,'*** SKYVAN - VERSION ',A6,' ***',3X,'*** ',A68,' ***',8X,A8)",
                 {h.C_METVER.view(), title2, h.RUNTIM.view()});
        if (report) report_page_line(s, unit);
        else s.io.put(unit, "(119X,'PAGE',I4)", {h.IPGSUM});
    }

    const std::string_view options = h.MODOPS_STRING.trimmed();
    s.io.put(unit, "(1X,'*** MODELOPTs: ',1X,A)", {options.substr(0, OPTION_LINE)});
    // Options of 150 characters give 110 here and 40 on a second line; exactly 110 need no second.
    if (options.size() > OPTION_LINE) {
        s.io.put(unit, "(4X,A)", {options.substr(OPTION_LINE)});
    }
}

}  // namespace plumex
