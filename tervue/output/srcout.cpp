// The source output file: the comment block, then "SO ELEVUNIT METERS" and
// one LOCATION record per source, in source order, with its base
// elevation in metres.
#include "tervue/framework/outfile.hpp"
#include "tervue/output/output.hpp"

namespace tervue {

void srcout(State& s)
{
    if (!s.io.units.is_open(s.fil.ISUNIT)) return;  // no OU SOURCLOC file
    OutFile out(s, s.fil.ISUNIT, "SOURCLOC", "SRCOUT");
    const Gaps& g = s.gap;
    const HeaderCounts c{s.src.NUMSRC, 6,  "sources",  "  Source(s) ", 41, g.NSGAP2, g.NSGAP_IN, g.NSSUBS,
                         g.NSMISS,     g.NSFILLED, "assigned missing elevations (-9999.0)!", true};
    if (header_block(s, out, c) && !s.msg.RUNERR) {
        out.line("SO ELEVUNIT METERS");
        const Sources& src = s.src;
        for (int i = 1; i <= src.NUMSRC && !out.failed(); ++i) {
            out.write("('SO LOCATION  ',A12,2X,A8,2X,F12.2,2X,F12.2,2X,F12.2)",
                      {src.SRCID(i).str(), src.SRCTYP(i).str(), src.AXS(i), src.AYS(i), src.AZS(i)});
        }
    }
    out.finish();
}

}  // namespace tervue
