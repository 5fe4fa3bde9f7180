/*
 * Runs the surface extraction: the DATA format selects a reader and record layout, the window is
 * turned into chronological hours, and the reader writes the extract, which is then shifted in
 * time if an adjustment is set. What set_up stores in the Surface state steers the later calls.
 * Archive headers are consumed during set_up, so it has to precede the reader. The count of
 * records decides at the end whether the extraction succeeded.
 */
#include "skyvan/extract/sfpath.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "common/parse.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/extract/pathcards.hpp"
#include "skyvan/extract/sfqasm.hpp"
#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

namespace {

void say(State& s, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {})
{
    errhdl(s, 0, "SURFACE", code, "SFEXT", common::write_text<120>(s.io.formats, fmt, items).view());
}

bool has(std::string_view word, std::string_view part) { return word.find(part) != std::string_view::npos; }

// The archive's reader.
enum class Reader { getsfc, ishd, huswo };

// The reader of the DATA format with its record layout; istat 1 when the
// SAMSON or HUSWO header is refused.
Reader set_up(State& s, int& istat)
{
    Surface& c = s.surface;
    const std::string& f = s.archives.SF_FORMAT;
    const int option = s.archives.SF_BLKF;
    auto layout = [&](int reclen, int blksiz, std::string_view blktyp, int hours) {
        c.RECLEN = reclen;
        c.BLKSIZ = blksiz;
        c.BLKTYP = blktyp;
        c.HRSREC = hours;
    };
    if (has(f, "VOKSA")) {
        layout(28, 28, "FB", 1);
    } else if (has(f, "ISHD")) {
        c.ISHD = true;
        return Reader::ishd;
    } else if (has(f, "CD144")) {
        layout(80, option == 0 ? 8000 : option * 80, "FB", 1);
    } else if (has(f, "HUSWO")) {
        layout(140, 140, "FB", 1);
        c.HUSWO = true;
        sethus(s, istat);
        return Reader::huswo;
    } else if (has(f, "SAMSON")) {
        layout(140, 140, "FB", 1);
        setsam(s, istat);
    } else if (has(f, "3280") && has(f, "FB")) {
        layout(318, option == 0 ? 6360 : option * 318, "FB", 24);
    } else {
        layout(1230, 12000, "VB", 24);
    }
    return Reader::getsfc;
}

}  // namespace

// West is positive: "93.2W" gives 93.2 and "93.2E" gives -93.2. Without a letter the sign stands
// as written, and text that is no number gives 0.
float surface_longitude(std::string_view text)
{
    std::size_t at = text.size();
    for (char letter : {'W', 'w', 'E', 'e'}) at = std::min(at, text.find(letter));
    // The text's size means that no letter was found; npos marks this for the test of east below,
    // and substr then takes the whole text.
    if (at == text.size()) at = std::string_view::npos;
    const std::string_view number = common::trimr(common::triml(text.substr(0, at)));
    float value = 0.0F;
    int status = 0;
    common::stonum(number, static_cast<int>(number.size()), value, status);
    if (status != 1) return 0.0F;
    const bool east = at != std::string_view::npos && (text[at] == 'E' || text[at] == 'e');
    return east ? -value : value;
}

void sfexst(State& s, int& ierr) { extract_checks(s, SURFACE, "SFEXST", ierr); }

void sfqast(State& s, int& ierr) { qa_checks(s, SURFACE, s.surface.EXTRACT_PENDING, "SFQAST", ierr); }

void sfpath(State& s) { stage1(s, SURFACE, sfext, sfqasm); }

void sfext(State& s, int& istat)
{
    istat = 0;
    const int iext = s.units.SF_EXTRACT;
    say(s, "I40", "(' *** SURFACE OBSERVATION EXTRACTION ***')");
    // The headers go out before any reader runs, so they precede the records in the extract.
    s.io.put(iext, "('*  SURFACE OBSERVATION EXTRACTION')");
    s.io.put(iext, "('*** EOH: END OF SURFACE EXTRACT HEADERS')");
    Surface& c = s.surface;
    const Reader reader = set_up(s, istat);
    if (istat == 1) return;

    flwrk1(s);
    flwrk2(s);
    fliwk1(s);
    fliwk2(s);
    QaAudit& q = s.qaaudit;
    for (int v = SF_FIRST; v <= SF_LAST; ++v) {
        q.SFMIS1[QaAudit::sf(v)] = surface_variable(v).missing1;
        q.SFMIS2[QaAudit::sf(v)] = surface_variable(v).missing2;
    }
    flsfc(s, 1);

    const PathSetup& p = s.path(SURFACE);
    chrond(s, "SURFACE", p.YR1, julian(p.YR1, p.MO1, p.DY1), c.WINDOW_START);
    chrond(s, "SURFACE", p.YR2, julian(p.YR2, p.MO2, p.DY2), c.WINDOW_END);
    // A negative hour means that the date could not be converted, and the readers would have no
    // valid window to compare with.
    if (c.WINDOW_START < 0 || c.WINDOW_END < 0) {
        istat = 1;
        return;
    }

    int nrec = 0;
    if (s.run.STATUS(SURFACE, DATA) == 2) {
        const float lon = surface_longitude(p.LONTXT);
        const int iadj = p.TADJ;
        bool read = true;
        if (reader == Reader::ishd) {
            // Expects about one hour per 15 degrees: 93.2 west rounds to 6, so an adjustment of 5
            // to 7 passes and 4 is warned about. The extraction goes on regardless.
            if (std::abs(static_cast<int>(std::lround(lon / 15.0F)) - iadj) >= 2) {
                say(s, "W06", "(' ISHD time adjustment may be incorrect for Longitude ',A8,'; ISHD data are reported in GMT.')",
                    {std::string_view(p.LONTXT)});
            }
            rdishd(s, nrec, istat);
        } else if (((lon > 0.0F && iadj > 0) || (lon < 0.0F && iadj < 0)) && iadj != 1 && iadj != -1) {
            say(s, "E06", "(' Time adjustment for hrly SURFACE obs > 1hr (=',I2,'); non-ISHD data in local time; up to 1hr allowed.')",
                {iadj});
            istat = 1;
            read = false;
        } else if (reader == Reader::huswo) {
            rdhusw(s, nrec, istat);
        } else {
            // Variable blocks pass zero for both fixed lengths and 12000 as the buffer size; fixed
            // blocks pass their own sizes.
            getsfc(s, istat, c.RECLEN, nrec, c.BLKTYP == "VB" ? 0 : c.RECLEN, c.BLKTYP == "VB" ? 0 : c.BLKSIZ,
                   c.BLKTYP == "VB" ? 12000 : c.BLKSIZ, c.HRSREC);
        }
        // A shift that fails leaves the extract as it was and fails the
        // extraction; an empty extract has nothing to shift, nor one whose
        // write was refused (it is not read back).
        if (read && iadj != 0 && nrec > 0 && platform::ok(s.io.units.first_write_error().status)) {
            sfqatm(s, iadj);
            if (s.run.PATHSTAT[SURFACE - 1] == -1) istat = 1;
        }
    }
    say(s, "I49", "(I6,' SURFACE records extracted')", {nrec});
    if (s.asos.NASOSHR > 0) say(s, "I48", "(' # ASOS wind data records based on commission date: ',I6 )", {s.asos.NASOSHR});
    // No records counts as failure even when the reader reported none, and also when DATA was not
    // accepted and nothing was read.
    if (nrec == 0) istat = 1;
}

}  // namespace skyvan
