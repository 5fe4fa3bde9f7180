// The stages' routines that are not built yet. The card routines make the
// checks of every pathway (a refused repeat, a keyword the pathway does not
// accept) and take the DATA archive of UPPERAIR and SURFACE; the other
// keywords are accepted without their values being read. The header steps,
// stage drivers and closing pages do nothing yet, except that the stage-3
// pages end with the message summary.
#include "skyvan/framework/stages.hpp"

#include "skyvan/framework/gate.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/report.hpp"

namespace skyvan {

namespace {

// A card routine of the pathway ipath: the checks, then DATA of UPPERAIR or
// SURFACE to datcrd; STATUS 2 or 1.
void card(State& s, int kount, std::string_view rec, int ipath, int ireread, std::string_view modnam)
{
    if (!keyword_gate(s, kount, ipath, ireread, modnam)) return;
    const int ikey = s.pos.IKEY;
    int istat = 2;
    if (ikey == DATA && (ipath == UPPERAIR || ipath == SURFACE)) {
        Archives& a = s.archives;
        const bool surface = ipath == SURFACE;
        datcrd(s, kount, rec, surface ? a.SF_FORMAT : a.UA_FORMAT, surface ? a.SF_BLKF : a.UA_BLKF, istat,
               ireread);
    }
    s.run.STATUS(ipath, ikey) = istat;
    if (istat != 2) s.run.SETERR = 1;
}

}  // namespace

void uacard(State& s, int& kount, std::string_view card_image, int, int ireread)
{
    card(s, kount, card_image, UPPERAIR, ireread, "UACARD  ");
}

void sfcard(State& s, int& kount, std::string_view card_image, int, int ireread)
{
    card(s, kount, card_image, SURFACE, ireread, "SFCARD  ");
}

void oscard(State& s, int& kount, std::string_view card_image, int, int ireread)
{
    card(s, kount, card_image, ONSITE, ireread, "OSCARD  ");
}

void mrcard(State& s, int& kount, std::string_view card_image, int ireread)
{
    // Of a merged file's header records only XDATES is applied again.
    if (ireread == 1 && s.pos.IKEY != XDATES) return;
    card(s, kount, card_image, MERGE, ireread, "MRCARD  ");
}

void mpcard(State& s, int& kount, std::string_view card_image)
{
    card(s, kount, card_image, METPREP, 0, "MPCARD  ");
}

void hdproc(State&, int&) {}
void header(State&, int&) {}
void mptest(State&) {}
void mphead(State&) {}

void uapath(State& s) { s.pos.PROCESSED = UPPERAIR; }
void sfpath(State& s) { s.pos.PROCESSED = SURFACE; }
void ospath(State& s) { s.pos.PROCESSED = ONSITE; }
void mrpath(State& s) { s.pos.PROCESSED = MERGE; }

void mpmet(State& s, int& ierr)
{
    s.pos.PROCESSED = METPREP;
    ierr = 0;
}

void ossmry(State&, int) {}

void audit(State&, int&, int& ierr) { ierr = 0; }

void mpfin(State& s, int& istage) { sumry2(s, istage); }

}  // namespace skyvan
