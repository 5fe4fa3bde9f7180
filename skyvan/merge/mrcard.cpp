// The card routine of MERGE: XDATES and OUTPUT, an error of either failing
// the pathway.
#include <array>
#include <span>
#include <string_view>

#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/gate.hpp"
#include "skyvan/merge/merge.hpp"

namespace skyvan {

namespace {

int merge_xdates(State& s, int kount, std::string_view card, int ipath, int ireread)
{
    const int istat = path_xdates(s, kount, card, ipath, ireread);
    if (istat == 1 && ireread == 0) s.run.PATHSTAT[MERGE - 1] = -1;
    return istat;
}

// MERGE OUTPUT in a runstream that also holds METPREP: the METPREP branch
// is the one processed and the merge is not run, so the merged file it
// would write is neither opened nor emptied (and the merged file METPREP
// reads keeps its unit).
template <int ISTAGE>
int merge_output(State& s, int kount, std::string_view card, int ipath, int)
{
    int ierr = 0;
    if constexpr (ISTAGE == 3) {
        ierr = keep_name(s, kount, card, ipath, s.path(MERGE).OUTPUT_FILE);
        if (ierr == 1) s.run.PATHSTAT[MERGE - 1] = -1;
        return ierr;
    }
    getfil(s, kount, card, "MERGE", keywrd(OUTPUT), s.units.MERGED, s.path(MERGE).OUTPUT_FILE, REPLACE, ierr);
    if (ierr == 1) s.run.PATHSTAT[MERGE - 1] = -1;
    return ierr;
}

template <int ISTAGE>
constexpr std::array<CardEntry, 2> MERGE_HANDLERS = {{{XDATES, merge_xdates}, {OUTPUT, merge_output<ISTAGE>}}};

}  // namespace

void mrcard(State& s, int& kount, std::string_view card, int istage, int ireread)
{
    // Of a merged file's header records only XDATES is applied again.
    if (ireread == 1 && s.pos.IKEY != XDATES) return;
    dispatch_card(s, kount, card, MERGE, ireread, "MRCARD  ",
                  istage == 3 ? std::span<const CardEntry>(MERGE_HANDLERS<3>) : MERGE_HANDLERS<2>);
}

}  // namespace skyvan
