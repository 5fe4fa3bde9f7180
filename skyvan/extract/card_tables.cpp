// The card routines of UPPERAIR and SURFACE: the dispatcher tables of
// their keywords in a run of each stage. Each makes the checks of every
// pathway (a refused repeat, a keyword the pathway does not accept), takes
// the DATA archive (of a header record in stage 1, only what it names),
// stores LOCATION (a header record's only when the run
// gave none) and XDATES in the pathway's settings, keeps RANGE, AUDIT and
// NO_MISSING in the pathway's QA table and opens the QAOUT file (a run of
// another stage keeps its name); SURFACE takes ASOS1MIN (getasos).
#include "skyvan/extract/sfcard.hpp"

#include <array>
#include <string>

#include "common/text.hpp"
#include "skyvan/asos/asos.hpp"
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

// DATA in a run of stage ISTAGE. In stage 1 a DATA record read from a
// header (that of the extract the run assesses) tells what that file was
// made from and nothing more: its format and archive name are kept, the
// archive is not opened, and the keyword stays not given in this run, so
// that nothing is extracted and the file the record came from is only
// read, never replaced.
template <int ISTAGE, CardHandler HANDLER>
int data(State& s, int kount, std::string_view card, int ipath, int ireread)
{
    const int istat = HANDLER(s, kount, card, ipath, ireread);
    return ISTAGE == 1 && ireread != 0 && istat == 2 ? 0 : istat;
}

template <int ISTAGE>
constexpr std::array<CardEntry, 9> SURFACE_HANDLERS = {{{DATA, data<ISTAGE, sfdata>},
                                                        {NO_MISSING, sftra},
                                                        {EXTRACT, sfextract},
                                                        {QAOUT, qaout<ISTAGE>},
                                                        {XDATES, path_xdates},
                                                        {LOCATION, location},
                                                        {RANGE, sfchk},
                                                        {AUDIT, saudit},
                                                        {ASOS1MIN, getasos}}};
// UPPERAIR: the same with its own QA table keywords.
template <int ISTAGE>
constexpr std::array<CardEntry, 8> UPPERAIR_HANDLERS = {{{DATA, data<ISTAGE, uadata>},
                                                         {LOCATION, location},
                                                         {XDATES, path_xdates},
                                                         {RANGE, uachk},
                                                         {AUDIT, uaudit},
                                                         {NO_MISSING, uatra},
                                                         {EXTRACT, uaextract},
                                                         {QAOUT, qaout<ISTAGE>}}};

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

}  // namespace skyvan
