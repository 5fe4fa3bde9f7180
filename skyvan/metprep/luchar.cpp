// The surface-characteristics files that LUCHAR and LUCHAR2 name: the
// FREQ_SECT, SECTOR and SITE_CHAR records of the primary or the secondary
// set read from a file at the place of the LUCHAR record, with the
// version of the prognostic tool that a comment of the first file names.
#include <algorithm>
#include <string>

#include "common/text.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/metprep/sfchar.hpp"

namespace skyvan {

namespace {

using Handler = void (*)(State&, int, std::string_view, int&);

// What one reader takes: its keyword and routine name, the words of its
// messages, and for each keyword of the file the keyword it sets and the
// routine that handles it (a zero keyword: not taken).
struct Reader {
    int own_key;
    std::string_view modnam, word, opened;
    bool secondary;

    struct Taken {
        int ikey;
        Handler handler;
    };
    Taken taken(int ikey) const
    {
        if (!secondary) {
            switch (ikey) {
            case FREQ_SECT: return {FREQ_SECT, sfccrd};
            case SITE_CHAR: return {SITE_CHAR, chrcrd};
            case SECTOR: return {SECTOR, seccrd};
            default: return {0, nullptr};
            }
        }
        switch (ikey) {
        case FREQ_SECT: case FREQ_SECT2: return {FREQ_SECT2, sfccrd2};
        case SITE_CHAR: case SITE_CHAR2: return {SITE_CHAR2, chrcrd2};
        case SECTOR: case SECTOR2: return {SECTOR2, seccrd2};
        default: return {0, nullptr};
        }
    }
};

constexpr Reader PRIMARY{LUCHAR, "LUCHAR  ", "LUCHAR", " LUCHAR file opened successfully:  ", false};
constexpr Reader SECONDARY{LUCHAR2, "LUCHAR2 ", "LUCHAR2", " LUCHAR2 file opened successfully: ", true};

// The comment record of the prognostic tool: its version text from the
// word VERSION on (blank without that word).
void kova_comment(State& s, const std::string& rec)
{
    if (rec.find("KOVA") == std::string::npos) return;
    s.sfchar.KOVADATA = 1;
    const std::size_t at = rec.find("VERSION");
    s.sfchar.KOVAVERS = common::fit(at == std::string::npos ? "" : common::trimr(std::string_view(rec).substr(at)), 40);
}

void read_file(State& s, const Reader& r, int& kount, std::string_view card, int& istat)
{
    istat = 0;
    int count = 0;
    const int unit = s.units.SFCHAR;
    const Report file{s, 0, r.modnam, METPREP};
    std::string& name = r.secondary ? s.sfchar.LUCHAR2_FILE : s.sfchar.LUCHAR_FILE;
    std::string opened = name;
    int ierr = 0;
    getfil(s, kount, card, "METPREP", r.word, unit, opened, OLD, ierr);
    s.run.STATUS(METPREP, r.own_key) = ierr;
    if (ierr != 2) {
        istat = 1;
        return;
    }
    const int freq2 = s.sfchar.secondary.OSFREQ;
    if (r.secondary && freq2 >= 2 && freq2 <= 4) {
        file("E88", "(' LUCHAR2 file NOT opened: FREQ_SECT2 already defined in the runstream')");
        // Not read: the unit is free for a later file.
        platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
        istat = 2;
        return;
    }
    name = opened;
    const std::string_view shown = common::trimr(name);
    file("I88", "(A,A)", {r.opened, shown.substr(0, std::min<std::size_t>(shown.size(), 72))});

    int last_key = r.own_key;  // the keyword of the last keyword record
    bool failed_before = false;
    for (;;) {
        ++count;
        ++kount;
        std::string rec;
        const platform::Status st = s.io.units.read_line(unit, rec, IRECLN);
        if (st == platform::Status::end_of_file) {
            file("I19", "(' \"END OF FILE\" on unit ',I3,' after ',A,' file record # ',I3)", {unit, r.word, count - 1});
            break;
        }
        if (!platform::ok(st)) {
            file("E01", "(' Error reading ',A,' file at record # ',I3)", {r.word, count});
            s.run.SETERR = 1;
            // A file that fails twice running cannot be read on.
            if (failed_before) break;
            failed_before = true;
            continue;
        }
        failed_before = false;
        rec = common::fit(rec, IRECLN);
        if (rec.compare(0, 2, "**") == 0) {
            if (!r.secondary) kova_comment(s, rec);
            continue;
        }
        Card& c = s.card;
        c.RUNST = rec;
        c.RUNST1 = rec;
        define(s, IRECLN, c.RUNST1);
        if (c.NFLD == 0) continue;
        int ikey = 0;
        fdkey(s, kount, c.RUNST1, ikey);
        const Report keyword{s, kount, r.modnam, METPREP};
        if (ikey == 0) {
            const std::string field = c.RUNST1.substr(static_cast<std::size_t>(c.IC1[0] - 1),
                                                      static_cast<std::size_t>(c.IC2[0] - c.IC1[0] + 1));
            keyword("E03", "(' Keyword unknown: ',A)", {a_edit(field, 20)});
            istat = 1;
            last_key = r.own_key;
        } else if (const Reader::Taken t = r.taken(ikey); t.ikey != 0) {
            s.pos.IKEY = t.ikey;
            t.handler(s, kount, c.RUNST, istat);
            int& status = s.run.STATUS(METPREP, t.ikey);
            if (t.ikey == FREQ_SECT || t.ikey == FREQ_SECT2 || status != 1) status = istat;
            last_key = t.ikey;
        } else {
            keyword("E03", "(1X,A10,' keyword invalid for METPREP pathway')", {common::fit(keywrd(ikey), 12).substr(0, 10)});
            istat = 1;
            s.run.STATUS(METPREP, ikey) = 1;
            last_key = ikey;
        }
        // A refused record fails the setup as it does in the runstream.
        if (istat == 1) {
            s.run.PATHSTAT[METPREP - 1] = -1;
            s.run.SETERR = 1;
        }
    }
    platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
    s.pos.IKEY = last_key;
    if (istat == 0) istat = 2;
}

}  // namespace

void luchar(State& s, int& kount, std::string_view card, int& istat) { read_file(s, PRIMARY, kount, card, istat); }

void luchar2(State& s, int& kount, std::string_view card, int& istat) { read_file(s, SECONDARY, kount, card, istat); }

}  // namespace skyvan
