#include "skyvan/framework/files.hpp"

#include <algorithm>
#include <optional>

#include "common/datime.hpp"
#include "common/text.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"

namespace skyvan {

namespace {

// The texts one after the other.
std::string join(std::initializer_list<std::string_view> parts)
{
    std::string r;
    for (auto p : parts) r.append(p);
    return r;
}

platform::FileStatus file_status(int istatus)
{
    switch (istatus) {
    case NEW: return platform::FileStatus::new_file;
    case OLD: return platform::FileStatus::old_file;
    case SCRATCH: return platform::FileStatus::scratch;
    case REPLACE: return platform::FileStatus::replace;
    default: return platform::FileStatus::unknown;
    }
}

// The keyword's copy-file marker on the current pathway.
char marker(int ipath, int ikey)
{
    if (ikey < 1 || ikey > NKEYS) return ' ';
    if (in(rules(ikey).dollar, ipath)) return '$';
    if (in(rules(ikey).at, ipath)) return '@';
    return ' ';
}

// A copy file's name: the fixed name when no file has it, else a stamped
// form of it, so that a user's file of that name is never replaced.
std::string copy_name(std::string_view name)
{
    common::Text<300> out;
    int len = 0;
    common::uninam("", name, out, len);
    return std::string(out.view().substr(0, static_cast<std::size_t>(len)));
}

}  // namespace

namespace {

// Outputs that the run reads back: only a regular file will do.
bool reads_back(const State& s, int iunit)
{
    const Units& u = s.units;
    for (int unit : {u.IMSG, u.UA_EXTRACT, u.UA_QAOUT, u.SF_EXTRACT, u.SF_QAOUT, u.OS_QAOUT, u.MERGED}) {
        if (unit == iunit) return true;
    }
    return false;
}

// The pathway whose keyword names the file of unit iunit (its scratch
// files count as the pathway's); the run's own files, the report, the
// messages, the runstream copies and the screen, are JOB's.
int file_pathway(const State& s, int iunit)
{
    const Units& u = s.units;
    auto any = [iunit](std::initializer_list<int> units) {
        return std::find(units.begin(), units.end(), iunit) != units.end();
    };
    if (any({u.UA_EXTRACT, u.UA_QAOUT})) return UPPERAIR;
    if (any({u.SF_EXTRACT, u.SF_QAOUT, u.SF_SCRATCH, u.SF_SHIFTED, u.ISHD_DISCARD})) return SURFACE;
    if (iunit == u.OS_QAOUT) return ONSITE;
    if (iunit == u.MERGED) return MERGE;
    if (any({u.MP_OUTPUT, u.MP_PROFILE})) return METPREP;
    return JOB;
}

// "PATHWAY KEYWORD", what the run calls a file in a message.
std::string file_label(const State& s, std::string_view keyword)
{
    return join({common::trimr(pathwd(s.pos.IPATH)), " ", common::trimr(keyword)});
}

// The keyword of the current record, as read.
std::string first_field(const State& s)
{
    const Card& c = s.card;
    if (c.NFLD < 1 || c.IC1[0] < 1 || c.IC2[0] < c.IC1[0] || static_cast<std::size_t>(c.IC2[0]) > c.RUNST1.size())
        return "";
    return c.RUNST1.substr(static_cast<std::size_t>(c.IC1[0] - 1), static_cast<std::size_t>(c.IC2[0] - c.IC1[0] + 1));
}

}  // namespace

platform::Status open_run_file(State& s, int iunit, platform::OpenSpec o, std::string_view label)
{
    if (o.status == platform::FileStatus::replace) {
        o.regular_only = o.regular_only || reads_back(s, iunit);
        // The report and the messages tell about the run, whatever it does.
        const bool report = iunit == s.units.IRPT || iunit == s.units.IMSG;
        return s.io.files.hold(iunit, o, label, report ? platform::RunFiles::Role::report
                                                       : platform::RunFiles::Role::result);
    }
    if (o.status == platform::FileStatus::old_file) {
        // An input is only read, and must be a regular file: the stage
        // files are rewound and read again past their headers, and a file
        // opened at setup may be read only in a later step, or not at all
        // in this run (ASOS1MIN in stage 1). A pipe would hold the open
        // until a writer came, or be read empty the second time; it is
        // refused before it is opened.
        o.action = platform::Action::read;
        o.regular_only = true;
    }
    const platform::Status st = s.io.units.open(iunit, o);
    if (platform::ok(st) && o.status == platform::FileStatus::old_file) s.io.files.add_input(o.file, label, iunit);
    return st;
}

bool refuse_run_file(State& s, int kount, std::string_view modnam, const std::string& file, bool output)
{
    std::optional<platform::RunFiles::Entry> e = s.io.files.same_as(file);
    if (e && !output && !e->output()) e.reset();  // two readers of one file
    if (!e && !s.io.units.inquire_file(file).opened) return false;
    const std::string_view path = pathwd(s.pos.IPATH);
    errhdl(s, kount, path, "E08", modnam, join({" FILE ALREADY IN USE: ", file}));
    if (e) errhdl(s, kount, path, "E08", modnam, join({" SAME FILE AS ", e->label, ": ", e->name}));
    return true;
}

void flopen(State& s, int iunit, std::string& devnam, int kount, std::string_view card,
            int istatus, int iform, int& ierr)
{
    const std::string_view path = pathwd(s.pos.IPATH);
    ierr = 0;
    platform::OpenSpec o;
    o.form = iform == UNFORMATTED ? platform::Form::unformatted : platform::Form::formatted;
    const bool copy_file = istatus == REPLACE && (iunit == s.units.DEV70 || iunit == s.units.DEV75);
    // A copy file's name was free when it was chosen: made new, so that
    // nothing put at that name since is written over or through.
    o.status = copy_file ? platform::FileStatus::new_file : file_status(istatus);
    if (istatus != SCRATCH) {
        if (!copy_file) {
            std::string name(96, ' ');
            int st = 0;
            getwrd(s, 2, kount, card, 2, 96, 2, "FILENAME", name, st);
            if (st != 2) {
                errhdl(s, kount, path, "E07", "FLOPEN  ",
                       join({" ERROR FROM S.GETWRD: FileName= ", common::fit(devnam, 86)}));
                ierr = 1;
                return;
            }
            devnam = name;
        }
        const std::string file(common::trimr(devnam));
        if (refuse_run_file(s, kount, "FLOPEN  ", file, !copy_file && istatus != OLD)) {
            // Still a file the run was to read: no output may be written
            // over it either.
            if (istatus == OLD) s.io.files.add_input(file, file_label(s, first_field(s)));
            ierr = 1;
            return;
        }
        o.file = file;
    }
    // The copy files are the run's own, removed on a stop.
    o.temporary = copy_file;
    const platform::Status st =
        copy_file ? s.io.units.open(iunit, o) : open_run_file(s, iunit, o, file_label(s, first_field(s)));
    s.pos.IOSTA = static_cast<int>(st);
    if (!platform::ok(st)) {
        errhdl(s, kount, path, "E08", "FLOPEN  ", join({" ERROR OPENING FILE: ", o.file}));
        ierr = 1;
        return;
    }
    ierr = 2;
}

void check_run_files(State& s)
{
    platform::RunFiles& files = s.io.files;
    // Each clash in turn: its output is dropped unwritten (a stage file
    // would be after a failed setup anyway), and the next one is looked for.
    while (const platform::RunFiles::Clash k = files.check()) {
        const int unit = k.output.unit;
        errhdl(s, 0, "JOB", "E08", "FLOPEN  ", join({" FILE ALREADY IN USE: ", k.output.name}));
        errhdl(s, 0, "JOB", "E08", "FLOPEN  ", join({" SAME FILE AS ", k.other.label, ": ", k.other.name}));
        s.run.SETERR = 1;
        if (unit == s.units.IMSG) {
            // The messages so far are shown on the screen instead.
            std::string line;
            if (platform::ok(s.io.units.rewind(unit))) {
                while (platform::ok(s.io.units.read_line(unit, line))) s.io.put_text(s.units.IPRT, line);
            }
            s.run.STATUS(JOB, MESSAGES) = 1;
        }
        if (unit == s.units.IRPT) s.run.STATUS(JOB, REPORT) = 1;
        files.drop(k.output.id);
    }
}

void end_setup_files(State& s)
{
    platform::RunFiles& files = s.io.files;
    const auto& p = s.run.PATHSTAT;
    // A run that only checks its runstream writes no stage file either:
    // every other output keeps the bytes of the last real run.
    const bool nothing_to_do = s.run.SETERR != 0 || std::any_of(p.begin(), p.end(), [](int v) { return v < 0; }) ||
                               s.run.STATUS(JOB, CHK_SYNTAX) != 0;
    if (nothing_to_do) {
        // The REPORT and MESSAGES files alone, which tell why.
        platform::ignore(files.release_reports(), "recorded on the unit, reported below");
    } else {
        // A stage file of a pathway that extracts (status bit 1) or
        // assesses (bit 2) nothing in this run is not written: it keeps
        // its bytes (a QAOUT whose header was only read, say).
        const struct {
            int ipath, unit, bit;
        } stage_files[] = {{UPPERAIR, s.units.UA_EXTRACT, 1}, {UPPERAIR, s.units.UA_QAOUT, 2},
                           {SURFACE, s.units.SF_EXTRACT, 1},  {SURFACE, s.units.SF_QAOUT, 2},
                           {ONSITE, s.units.OS_QAOUT, 2}};
        for (const auto& f : stage_files) {
            if ((p[static_cast<std::size_t>(f.ipath - 1)] & f.bit) == 0) files.leave_unit(f.unit);
        }
        platform::ignore(files.release(), "recorded on the unit, reported below");
    }
    if (write_failed(s, "FLOPEN  ")) s.run.SETERR = 1;
}

bool write_failed(State& s, std::string_view modnam)
{
    platform::ignore(s.io.units.flush_all(), "each failure is recorded, tested below");
    const platform::Units::WriteError& w = s.io.units.first_write_error();
    if (platform::ok(w.status)) return false;
    if (!s.run.WRITE_ERROR_TOLD) {
        s.run.WRITE_ERROR_TOLD = true;
        // A REPORT or MESSAGES file that takes no more lines: the rest go
        // to the screen.
        if (s.io.units.write_failed(s.units.IMSG)) s.run.STATUS(JOB, MESSAGES) = 1;
        if (s.io.units.write_failed(s.units.IRPT)) s.run.STATUS(JOB, REPORT) = 1;
        if (!s.io.units.is_open(s.units.IMSG)) s.run.STATUS(JOB, MESSAGES) = 1;  // closed at the end
        errhdl(s, 0, pathwd(file_pathway(s, w.unit)), "E09", modnam, join({" ERROR WRITING FILE: ", w.file}));
    }
    s.run.PRCERR = 1;
    return true;
}

void getfil(State& s, int kount, std::string_view card, std::string_view cpath,
            std::string_view ckey, int iunit, std::string& cname, int istatus, int& ierr)
{
    ierr = 0;
    if (s.card.NFLD < 2) {
        errhdl(s, kount, cpath, "E04", "GETFIL  ", join({" Too few fields on ", common::fit(ckey, 12), " keyword."}));
        ierr = 1;
    } else if (s.card.NFLD > 2) {
        errhdl(s, kount, cpath, "E04", "GETFIL  ", join({" Too many fields on ", common::fit(ckey, 12), " keyword."}));
        ierr = 1;
    } else {
        flopen(s, iunit, cname, kount, card, istatus, FORMATTED, ierr);
        if (ierr == 1) {
            errhdl(s, kount, cpath, "E08", "GETFIL  ",
                   join({" Failed to open ", common::trimr(ckey), " file on the ", common::trimr(cpath),
                         " pathway"}));
        }
    }
}

void jbcard(State& s, int& kount, std::string_view card)
{
    const int ikey = s.pos.IKEY;
    auto fail = [&](std::string_view text) {
        errhdl(s, kount, "JOB", "E03", "JBCARD  ", join({" ", common::fit(keywrd(ikey), 10), text}));
        s.run.PATHSTAT[JOB - 1] = -1;
        s.run.SETERR = 1;
    };
    if (s.run.STATUS(JOB, ikey) != 0) {
        fail(" keyword duplicated on JOB pathway");
        s.run.STATUS(JOB, ikey) = 1;
        return;
    }
    if (ikey == REPORT || ikey == MESSAGES) {
        const bool report = ikey == REPORT;
        int ierr = 0;
        getfil(s, kount, card, "JOB", keywrd(ikey), report ? s.units.IRPT : s.units.IMSG,
               report ? s.job.RPTNAM : s.job.MSGNAM, REPLACE, ierr);
        s.run.STATUS(JOB, ikey) = ierr;
        if (ierr == 1) {
            s.run.PATHSTAT[JOB - 1] = -1;
            s.run.SETERR = 1;
        }
    } else if (ikey == CHK_SYNTAX) {
        s.run.STATUS(JOB, ikey) = 2;
    } else {
        fail(" keyword invalid for JOB pathway");
    }
}

void datcrd(State& s, int kount, std::string_view card, std::string& datfmt, int& iblkf, int& istat,
            int ireread)
{
    const int ipath = s.pos.IPATH;
    const bool surface = ipath == SURFACE;
    const std::string_view path = pathwd(ipath);
    Archives& a = s.archives;
    auto say = [&](std::string_view code, const std::string& text) {
        errhdl(s, kount, path, code, "DATCRD  ", text);
        if (code[0] == 'E') istat = 1;
    };
    auto has = [](std::string_view word, std::string_view part) { return word.find(part) != std::string_view::npos; };
    istat = 0;
    std::string& file = s.path(ipath).DATA_FILE;
    file = std::string(96, ' ');
    const int nfld = s.card.NFLD;
    const std::string count = common::right(std::to_string(nfld), 2);
    if (nfld < 3) return say("E04", join({" Too few fields (", count, ") on 'DATA' keyword!"}));
    const std::string many = join({" Too many fields (", count, ") on 'DATA' keyword!", " Block factor and type not ",
                                   "used: BLKFAC=1, FTYPE=ASCII."});
    if ((!surface && nfld > 3) || (surface && nfld == 5)) say("W04", many);
    else if (surface && nfld > 5) say("E04", many);

    iblkf = 1;
    datfmt = std::string(8, ' ');
    int st = 0;
    getwrd(s, 3, kount, card, 3, 8, 2, "FILEFORM", datfmt, st);
    if (st != 2) say("E07", join({" ERROR FROM S.GETWRD: FILE FORMAT ", datfmt}));
    const std::string_view fmt(datfmt);
    const std::string format_error = join({" File format error (", common::fit(datfmt, 8), ") for ", path});
    bool ishd = false;
    const bool blocked = has(fmt, "FB") || has(fmt, "VB");
    if (!surface) {
        if (!has(fmt, "FSL") && !(has(fmt, "6201") && blocked)) return say("E06", format_error);
    } else {
        const bool known = has(fmt, "HUSWO") || has(fmt, "SAMSON") || has(fmt, "CD144") || has(fmt, "VOKSA") ||
                           (has(fmt, "3280") && blocked);
        if (!known && has(fmt, "ISHD")) {
            ishd = true;
            a.ISHD_ASOS = false;
        } else if (!known) {
            say("E06", format_error);
        }
        auto word = [&](int ifld, std::string& w) {
            w = std::string(8, ' ');
            int ws = 0;
            getwrd(s, ifld, kount, card, 1, 8, 2, "ASOS", w, ws);
            if (ws != 2) say("E07", join({" ERROR FROM S.GETWRD: 'ASOS' flag for ISHD data: ", w}));
            return ws == 2;
        };
        std::string w;
        if (nfld == 4 && word(4, w)) {
            if (!has(w, "ASOS")) {
                say("W06", join({" Invalid/obsolete entry on 'DATA' keyword: ", common::fit(w, 8),
                                 "; only valid option is 'ASOS' for ISHD data."}));
            } else if (ishd) {
                say("W06", " ASOS flag specified for ISHD on DATA keyword - use only if not in SKYVAN ASOS commission list.");
                a.ISHD_ASOS = true;
            } else {
                say("E06", " 'ASOS' flag specified on DATA keyword for non-ISHD data! This flag is only allowed for ISHD data.");
            }
        } else if (nfld == 5 && word(5, w) && has(w, "ASOS")) {
            say("E06", ishd ? " 'ASOS' flag specified in wrong position on DATA keyword for ISHD data!"
                            : " 'ASOS' flag specified for non-ISHD data and in wrong position on DATA keyword!");
        }
    }
    if (istat == 0 && ireread == 0) {
        int ierr = 0;
        flopen(s, surface ? a.SF_UNIT : a.UA_UNIT, file, kount, card, OLD, FORMATTED, ierr);
        if (ierr != 2) say("E08", join({" Failed to open 'DATA' file on ", path, " pathway."}));
    }
    if (istat == 0) istat = 2;
}

void wrtcrd(State& s, int kount, std::string_view prep, std::string record, int iunit)
{
    Copies& c = s.copies;
    if (!c.tried) {
        c.tried = true;
        c.DEV70NAM = copy_name("DEV70.TMP");
        c.DEV75NAM = copy_name("DEV75.TMP");
        int e70 = 0, e75 = 0;
        flopen(s, s.units.DEV70, c.DEV70NAM, kount, record, REPLACE, FORMATTED, e70);
        flopen(s, s.units.DEV75, c.DEV75NAM, kount, record, REPLACE, FORMATTED, e75);
        c.usable = e70 == 2 && e75 == 2;
        if (!c.usable) return;
    } else if (!c.usable) {
        errhdl(s, 0, pathwd(s.pos.IPATH), "E08", "WRTCRD  ", " A TEMPORARY FILE WAS NOT OPENED PROPERLY");
        s.run.SETERR = 1;
        return;
    }
    std::string prefix = join({PATH_ID[static_cast<std::size_t>(s.pos.IPATH - 1)], " ",
                               kount > 999 ? std::string("***") : common::right(std::to_string(kount), 3),
                               " ", prep.size() >= 3 ? prep.substr(2, 1) : std::string_view(" ")});
    define(s, IRECLN, record);
    int ipth = 0;
    fdpath(s, kount, record, ipth);
    if (ipth != 0) {
        prefix[2] = '%';
    } else {
        int key = 0;
        fdkey(s, kount, record, key);
        prefix[2] = marker(s.pos.IPATH, key);
    }
    s.io.put(iunit, "( A8,A132 )", {std::string_view(prefix), std::string_view(record)});
}

}  // namespace skyvan
