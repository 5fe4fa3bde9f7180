// The card routines of the UPPERAIR, SURFACE and MERGE pathways and the
// METPREP header step. The card routines make the checks of every pathway
// (a refused repeat, a keyword the pathway does not accept), take the DATA
// archive of UPPERAIR and SURFACE, store LOCATION (a header record's only
// when the run gave none) and XDATES in the pathway's settings, keep the
// RANGE, AUDIT and NO_MISSING of UPPERAIR and SURFACE in their QA tables,
// and open the QAOUT files and the merged file (ASOS1MIN is getasos). A
// METPREP run keeps the names of the QAOUT files and of the MERGE OUTPUT
// file and opens none of them. The other keywords are accepted without
// their values being read.
#include "skyvan/framework/stages.hpp"

#include <array>
#include <string>

#include "common/text.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/extract/sfcard.hpp"
#include "skyvan/extract/uacard.hpp"
#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/framework/gate.hpp"

namespace skyvan {

namespace {

// A LOCATION given earlier in the run (accepted or not) stands against
// one from a header record.
int location(State& s, int kount, std::string_view card, int ipath, int)
{
    if (s.run.STATUS(ipath, LOCATION) != 0) return s.run.STATUS(ipath, LOCATION);
    PathSetup& p = s.path(ipath);
    int istat = 0;
    loccrd(s, kount, card, p.SITEID, p.LATTXT, p.LONTXT, p.TADJ, istat);
    if (istat == 2 && ipath == UPPERAIR) s.upperair.UASTATION = common::fit(p.SITEID, 8);  // the readers' station
    // The SURFACE station is the one the archive's records must name.
    if (istat == 2 && ipath == SURFACE) s.asos.SF_STATION = p.SITEID;
    return istat;
}

int xdates(State& s, int kount, std::string_view card, int ipath, int)
{
    PathSetup& p = s.path(ipath);
    int istat = 0;
    xdtcrd(s, kount, card, p.YR1, p.MO1, p.DY1, p.YR2, p.MO2, p.DY2, istat);
    return istat;
}

// The file name of a file keyword in a run that neither reads nor writes
// that file: the name is kept in into, nothing is opened (a record without
// exactly one name is refused as getfil refuses it).
int keep_name(State& s, int kount, std::string_view card, int ipath, std::string& into)
{
    int istat = 0;
    if (s.card.NFLD != 2) {
        getfil(s, kount, card, pathwd(ipath), keywrd(s.pos.IKEY), 0, into, OLD, istat);
        return istat;
    }
    std::string name(96, ' ');
    getwrd(s, 2, kount, card, 2, 96, 2, "FILENAME", name, istat);
    if (istat == 2) into = name;
    return istat;
}

// QAOUT: the stage-1 file that a stage-1 run writes (REPLACE) and a merge
// reads (OLD); a run of another stage keeps its name and opens nothing.
template <int ISTAGE>
int qaout(State& s, int kount, std::string_view card, int ipath, int)
{
    if constexpr (ISTAGE != 1 && ISTAGE != 2) return keep_name(s, kount, card, ipath, s.path(ipath).QAOUT_FILE);
    const int unit = ipath == UPPERAIR ? s.units.UA_QAOUT : ipath == SURFACE ? s.units.SF_QAOUT : s.units.OS_QAOUT;
    int ierr = 0;
    getfil(s, kount, card, pathwd(ipath), keywrd(QAOUT), unit, s.path(ipath).QAOUT_FILE, ISTAGE == 1 ? REPLACE : OLD,
           ierr);
    return ierr;
}

// MERGE XDATES and OUTPUT: an error fails the pathway.
int merge_xdates(State& s, int kount, std::string_view card, int ipath, int ireread)
{
    const int istat = xdates(s, kount, card, ipath, ireread);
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
constexpr std::array<CardEntry, 9> SURFACE_HANDLERS = {{{DATA, sfdata},
                                                        {NO_MISSING, sftra},
                                                        {EXTRACT, sfextract},
                                                        {QAOUT, qaout<ISTAGE>},
                                                        {XDATES, xdates},
                                                        {LOCATION, location},
                                                        {RANGE, sfchk},
                                                        {AUDIT, saudit},
                                                        {ASOS1MIN, getasos}}};
// UPPERAIR: the same with its own QA table keywords.
template <int ISTAGE>
constexpr std::array<CardEntry, 8> UPPERAIR_HANDLERS = {{{DATA, uadata},
                                                         {LOCATION, location},
                                                         {XDATES, xdates},
                                                         {RANGE, uachk},
                                                         {AUDIT, uaudit},
                                                         {NO_MISSING, uatra},
                                                         {EXTRACT, uaextract},
                                                         {QAOUT, qaout<ISTAGE>}}};
template <int ISTAGE>
constexpr std::array<CardEntry, 2> MERGE_HANDLERS = {{{XDATES, merge_xdates}, {OUTPUT, merge_output<ISTAGE>}}};

// The handlers of a stage-1 pathway in a run of stage istage.
std::span<const CardEntry> surface_handlers(int istage)
{
    if (istage == 1) return SURFACE_HANDLERS<1>;
    if (istage == 2) return SURFACE_HANDLERS<2>;
    return SURFACE_HANDLERS<3>;
}

std::span<const CardEntry> upperair_handlers(int istage)
{
    if (istage == 1) return UPPERAIR_HANDLERS<1>;
    if (istage == 2) return UPPERAIR_HANDLERS<2>;
    return UPPERAIR_HANDLERS<3>;
}

}  // namespace

void uacard(State& s, int& kount, std::string_view card, int istage, int ireread)
{
    dispatch_card(s, kount, card, UPPERAIR, ireread, "UACARD  ", upperair_handlers(istage));
}

void sfcard(State& s, int& kount, std::string_view card, int istage, int ireread)
{
    dispatch_card(s, kount, card, SURFACE, ireread, "SFCARD  ", surface_handlers(istage));
}

void mrcard(State& s, int& kount, std::string_view card, int istage, int ireread)
{
    // Of a merged file's header records only XDATES is applied again.
    if (ireread == 1 && s.pos.IKEY != XDATES) return;
    dispatch_card(s, kount, card, MERGE, ireread, "MRCARD  ",
                  istage == 3 ? std::span<const CardEntry>(MERGE_HANDLERS<3>) : MERGE_HANDLERS<2>);
}

// The METPREP header step copies nothing: the surface file's only header
// record is its header line, which the stage driver writes before the
// first day, and the profile file has no header.
void mphead(State&) {}

}  // namespace skyvan
