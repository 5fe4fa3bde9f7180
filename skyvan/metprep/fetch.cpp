// The reader of the merged file: its header block during setup (mpproc),
// which hands the earlier stages' keyword records back to their card
// routines.
#include <string>

#include "common/text.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/stages.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/metprep/metprep.hpp"

namespace skyvan {

void mpproc(State& s, int& istat, int istage)
{
    istat = 0;
    int irec = 0;
    s.pos.IPATH = METPREP;
    s.stations.UADATA = false;
    s.stations.SFDATA = false;
    auto report = [&](std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {}) {
        Report{s, irec, "MPPROC  ", METPREP}(code, fmt, items);
    };
    if (!s.io.units.is_open(s.units.MERGED)) {
        report("E08", "(' MERGED MET DATA FILE NOT OPENED')");
        istat = 1;
        return;
    }
    s.io.units.rewind(s.units.MERGED);
    // A record that did not read loses what it held: the header block is
    // then refused even when its "***" record follows.
    bool unread = false, failed_before = false;
    for (;;) {
        ++irec;
        std::string prefix(3, ' '), image(IRECLN, ' ');
        const platform::Status st = s.io.read(s.units.MERGED, "(A3,A132)", {prefix, image});
        if (st == platform::Status::end_of_file) {
            report("E05", "(' E-O-F READING MERGE FILE HEADERS')");
            istat = 1;
            return;
        }
        if (!platform::ok(st)) {
            report("E20", "(' ERROR READING MERGE FILE HEADER # ',I3)", {irec});
            istat = 1;
            unread = true;
            // A file that fails twice running reads no further.
            if (failed_before) return;
            failed_before = true;
            continue;
        }
        failed_before = false;
        if (prefix == "***") {
            istat = unread ? 1 : 2;
            return;
        }
        if (prefix[0] != '*') {
            report("E05", "(' EOH (''***'') NOT FOUND IN MERGE FILE ')");
            errhdl(s, irec, "METPREP", " ", " ", common::write_text<120>(s.io.formats,
                   "(' - LOCATION IN FILE LOST AT RECORD ',I3)", {irec}).view());
            istat = 1;
            return;
        }
        s.card.RUNST = image;
        s.card.RUNST1 = image;
        define(s, IRECLN, s.card.RUNST1);
        if (prefix[1] == '%') {
            int ipth = 0;
            fdpath(s, irec, s.card.RUNST1, ipth);
            const bool earlier = ipth >= JOB && ipth <= MERGE;
            // Keyword records after a pathway record of no earlier stage
            // are only copied.
            s.pos.IPATH = earlier ? ipth : METPREP;
            wrtcrd(s, irec, prefix, s.card.RUNST1, s.units.DEV70);
            if (ipth == UPPERAIR) s.stations.UADATA = true;
            if (ipth == SURFACE) s.stations.SFDATA = true;
            if (!earlier) {
                report("E02", "(' INVALID PATHWAY IN MERGE FILE HEADER',' RECORDS')");
                istat = 1;
            }
            continue;
        }
        wrtcrd(s, irec, prefix, s.card.RUNST1, s.units.DEV70);
        if (prefix[1] != '$' && prefix[1] != '@') continue;
        const int ipath = s.pos.IPATH;
        if (ipath != UPPERAIR && ipath != SURFACE && ipath != ONSITE) continue;
        define(s, IRECLN, s.card.RUNST1);
        fdkey(s, irec, s.card.RUNST1, s.pos.IKEY);
        if (s.pos.IKEY < 1) continue;
        const int processed = s.pos.PROCESSED;
        s.pos.PROCESSED = ipath;
        const std::string card = s.card.RUNST;
        if (ipath == UPPERAIR) uacard(s, irec, card, istage, 1);
        else if (ipath == SURFACE) sfcard(s, irec, card, istage, 1);
        else oscard(s, irec, card, istage, 1);
        s.pos.PROCESSED = processed;
    }
}

}  // namespace skyvan
