/*
 * Runs the upper-air part of stage 1: stage1 is given uaext to extract the soundings and uaqasm to
 * assess them. uaext first writes the extract file's headers and closes them with the EOH line,
 * then works out the block layout and the date window, and last hands over to the reader of the
 * archive format. UAFMT and the window pass to the reader through the shared state.
 */
#include "skyvan/extract/uapath.hpp"

#include <initializer_list>

#include "common/text_io.hpp"
#include "skyvan/extract/pathcards.hpp"
#include "skyvan/extract/uaqasm.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

namespace {

void say(State& s, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {})
{
    errhdl(s, 0, "UPPERAIR", code, " UAEXT", common::write_text<120>(s.io.formats, fmt, items).view());
}

}  // namespace

void uaexst(State& s, int& ierr) { extract_checks(s, UPPERAIR, "UAEXST", ierr); }

void uaqast(State& s, int& ierr) { qa_checks(s, UPPERAIR, s.upperair.EXTRACT_PENDING, "UAQAST", ierr); }

void uapath(State& s) { stage1(s, UPPERAIR, uaext, uaqasm); }

void uaext(State& s, int& istat)
{
    const int iext = s.units.UA_EXTRACT;
    s.io.put(iext, "('*     *** UPPER AIR EXTRACTION')");
    say(s, "I30", "(' **** UPPER AIR EXTRACTION ****')");
    const bool data = s.run.STATUS(UPPERAIR, DATA) == 2;
    if (data && s.run.STATUS(UPPERAIR, MODIFY) == 2) {
        say(s, "I31", "('*     *** SOUNDING MODIFICATIONS ARE ''ON'' ')");
        s.io.put(iext, "('*     *** SOUNDING MODIFICATIONS ARE ''ON'' ')");
    }
    s.io.put(iext, "('*** EOH: END OF UPPERAIR EXTRACT HEADERS')");
    const std::string& format = s.archives.UA_FORMAT;
    UpperAir& ua = s.upperair;
    // UAFMT is changed only on a match; any other value it holds sends the run to getfsl below.
    if (format.find("6201") != std::string::npos) ua.UAFMT = 6201;
    // Fixed blocking: records of 2876 characters, the DATA factor of them
    // a block (two for a factor of 0).
    const int factor = s.archives.UA_BLKF > 0 ? s.archives.UA_BLKF : 2;
    // A factor of 3 gives blocks of 8628 characters, and a factor of 0 gives 5752.
    Blocking blocking = format.find("VB") != std::string::npos ? Blocking::variable(12000)
                                                                : Blocking::fixed(2876, factor * 2876);
    flwrk1(s);
    flwrk2(s);
    fliwk1(s);
    fliwk2(s);
    const PathSetup& p = s.path(UPPERAIR);
    chrond(s, "UPPERAIR", p.YR1, julian(p.YR1, p.MO1, p.DY1), ua.WINDOW_START);
    chrond(s, "UPPERAIR", p.YR2, julian(p.YR2, p.MO2, p.DY2), ua.WINDOW_END);
    // A negative bound means the date could not be converted, and the reader must not run with
    // such a window.
    if (ua.WINDOW_START < 0 || ua.WINDOW_END < 0) {
        istat = 1;
        return;
    }
    istat = 0;
    int nsdg = 0;
    if (!data) {
        istat = 1;
    } else if (ua.UAFMT == 6201) {
        get620(s, nsdg, blocking, istat);
    } else {
        getfsl(s, nsdg, istat);
    }
    say(s, "I39", "(I4,' SOUNDINGS EXTRACTED ')", {nsdg});
    // This comes after the reader so that a clean read with no sounding still counts as failure.
    if (nsdg == 0) istat = 1;
}

}  // namespace skyvan
