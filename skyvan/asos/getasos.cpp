// The ASOS1MIN keyword of SURFACE: the one-minute wind file, opened OLD;
// from a header record only its name is taken.
#include <string>

#include "common/text.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"

namespace skyvan {

// Takes the name of the one-minute wind file from its card, stores it in the pathway's settings
// and, unless the card is re-read from a header, opens the file on unit SF_ASOS1MIN. A wrong field
// count (E04), an unreadable name (E07) and a failed open (E08) are each reported and return 1 at
// once.
int getasos(State& s, int kount, std::string_view card, int ipath, int ireread)
{
    const std::string_view path = pathwd(ipath);
    const std::string key = common::fit(keywrd(ASOS1MIN), 12);
    if (s.card.NFLD != 2) {
        errhdl(s, kount, path, "E04", "GETASOS ",
               " Too " + std::string(s.card.NFLD < 2 ? "few" : "many") + " fields on " + key + " keyword.");
        return 1;
    }
    std::string name(96, ' ');
    int st = 0;
    getwrd(s, 2, kount, card, 2, 96, 2, "FILENAME", name, st);
    if (st != 2) {
        errhdl(s, kount, path, "E07", "GETASOS ", " ERROR FROM S.GETWRD: FILE NAME");
        return 1;
    }
    std::string& file = s.path(ipath).ASOS1MIN_FILE;
    // Stored before the ireread test, because a re-read record must still supply the name.
    file = name;
    if (ireread == 1) return 2;
    int ierr = 0;
    flopen(s, s.units.SF_ASOS1MIN, file, kount, card, OLD, FORMATTED, ierr);
    if (ierr != 2) {
        errhdl(s, kount, path, "E08", "GETASOS ",
               " Failed to open " + std::string(keywrd(ASOS1MIN)) + " file on the " + std::string(path) + " pathway");
        return 1;
    }
    return 2;
}

}  // namespace skyvan
