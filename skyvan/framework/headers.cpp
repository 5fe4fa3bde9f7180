#include "skyvan/framework/headers.hpp"

#include <array>
#include <span>
#include <vector>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"

namespace skyvan {

namespace {

constexpr std::string_view RECORD = "(A3,A132)";

int pathstat(const State& s, int ipath) { return s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)]; }

std::string_view path_id(int ipath) { return PATH_ID[static_cast<std::size_t>(ipath - 1)]; }

// A runstream copy record: the 8-character key and the 132-column image.
struct Copy {
    std::string key = std::string(8, ' ');
    std::string image = std::string(IRECLN, ' ');
};

// The records of a runstream copy file from its start.
std::vector<Copy> copies(State& s, int unit)
{
    std::vector<Copy> out;
    platform::ignore(s.io.units.rewind(unit), "fails only on a refused write (recorded) or a closed unit");
    for (;;) {
        Copy c;
        if (!platform::ok(s.io.read(unit, "( A8,A132 )", {platform::Target(c.key), platform::Target(c.image)}))) break;
        out.push_back(std::move(c));
    }
    return out;
}

// A title record, written by the header writer before a group of records.
bool is_title(const Copy& c) { return c.image.substr(14, 6) == "HEADER"; }

void write_record(State& s, std::span<const int> units, std::string_view tag, std::string_view image)
{
    for (int u : units) s.io.put(u, RECORD, {tag, image});
}

void write_title(State& s, int unit, std::string_view pathway)
{
    const std::array<int, 1> one = {unit};
    write_record(s, one, "*T ", header_title(s, pathway));
}

void write_copy(State& s, std::span<const int> units, const Copy& c)
{
    const std::string tag = {'*', c.key[2], c.key[7]};
    write_record(s, units, tag, c.image);
}

void write_version(State& s, std::span<const int> units)
{
    for (int u : units) s.io.put(u, "('*    SKYVAN Version ',a6)", {VERSN});
}

// The merged file's header: the earlier stages' records under a title for
// each pathway group, then the whole runstream of the merge.
void merged_header(State& s)
{
    const int out = s.units.MERGED;
    const std::array<int, 1> units = {out};
    platform::ignore(s.io.units.rewind(out), "fails only on a refused write (recorded) or a closed unit");
    std::string last;
    for (const Copy& c : copies(s, s.units.DEV70)) {
        const std::string id = c.key.substr(0, 2);
        if (id == "JB" || is_title(c)) continue;
        if (id != last) write_title(s, out, "MERGE");
        last = id;
        write_copy(s, units, c);
    }
    for (const Copy& c : copies(s, s.units.DEV75)) write_copy(s, units, c);
}

// The header of an upper-air or surface stage file that this run writes:
// status 1 (and 5) the EXTRACT file, 2 (and 6) the QAOUT file, 3 and 7
// both; a file the run only reads is left as it is.
void stage1_header(State& s, int ipath)
{
    const int st = pathstat(s, ipath);
    const bool ua = ipath == UPPERAIR;
    const int extract = ua ? s.units.UA_EXTRACT : s.units.SF_EXTRACT;
    const int qaout = ua ? s.units.UA_QAOUT : s.units.SF_QAOUT;
    std::vector<int> units;
    if ((st & 1) != 0) units.push_back(extract);
    if ((st & 2) != 0) units.push_back(qaout);
    if (units.empty()) return;
    for (int u : units)
        platform::ignore(s.io.units.rewind(u), "fails only on a refused write (recorded) or a closed unit");
    bool first = true;
    for (const Copy& c : copies(s, s.units.DEV70)) {
        if (c.key.substr(0, 2) != path_id(ipath) || is_title(c)) continue;
        if (first) write_title(s, units.front(), pathwd(ipath));
        first = false;
        write_copy(s, units, c);
    }
    write_version(s, units);
    for (const Copy& c : copies(s, s.units.DEV75)) {
        if (c.key.substr(0, 2) == path_id(ipath)) write_copy(s, units, c);
    }
}

void onsite_header(State& s)
{
    const std::array<int, 1> units = {s.units.OS_QAOUT};
    platform::ignore(s.io.units.rewind(units[0]),
                     "fails only on a refused write (recorded) or a closed unit");
    write_version(s, units);
    bool first = true;
    for (const Copy& c : copies(s, s.units.DEV70)) {
        if (c.key.substr(0, 2) != "OS" || is_title(c)) continue;
        if (first) write_title(s, units[0], "ONSITE");
        first = false;
        write_copy(s, units, c);
    }
    for (const Copy& c : copies(s, s.units.DEV75)) {
        if (c.key.substr(0, 2) == "OS") write_copy(s, units, c);
    }
}

// The unit whose header hdproc re-reads for pathway ipath, 0 for none.
int header_input(const State& s, int ipath, int istage)
{
    const auto& r = s.run;
    if (ipath == METPREP) return istage == 3 && r.STATUS(METPREP, DATA) == 2 ? s.units.MERGED : 0;
    // A METPREP run opens no stage-1 file (their keywords keep the names
    // only): the merged file's header carries their records.
    if (istage == 3) return 0;
    if (r.STATUS(ipath, DATA) != 0 || r.STATUS(ipath, QAOUT) != 2) return 0;
    const int extract = r.STATUS(ipath, EXTRACT);
    switch (ipath) {
    case UPPERAIR: return extract == 0 ? s.units.UA_QAOUT : extract == 2 ? s.units.UA_EXTRACT : 0;
    case SURFACE: return extract == 0 ? s.units.SF_QAOUT : extract == 2 ? s.units.SF_EXTRACT : 0;
    case ONSITE: return extract == 0 ? s.units.OS_QAOUT : 0;
    default: return 0;
    }
}

// The header of the file on unit iunit, of pathway ipath; false after a
// read error.
bool reread(State& s, int ipath, int iunit, int istage, Reapply reapply)
{
    platform::ignore(s.io.units.rewind(iunit), "fails only on a refused write (recorded) or a closed unit");
    Card& c = s.card;
    int n = 0;
    for (;;) {
        std::string tag(3, ' '), image(IRECLN, ' ');
        const platform::Status st = s.io.read(iunit, "( A3,A )", {platform::Target(tag), platform::Target(image)});
        if (st == platform::Status::end_of_file) return true;
        ++n;
        if (!platform::ok(st)) {
            const std::string name = common::fit(pathwd(ipath), 10);
            errhdl(s, n, pathwd(ipath), "E20", "HDPROC  ",
                   common::write_text<80>(s.io.formats, "(' ERROR READING ',A10,' HEADER ON UNIT ',I3)",
                                          {std::string_view(name), iunit})
                       .view());
            return false;
        }
        if (tag[0] != '*' || tag == "***") return true;
        tag[2] = next_generation(tag[2]);
        c.RUNST = image;
        c.RUNST1 = image;
        define(s, IRECLN, c.RUNST1);
        if (tag[1] == '%') {
            int ipth = 0;
            fdpath(s, n, c.RUNST1, ipth);
            if (ipth >= 1) s.pos.IPATH = ipth;
        } else if ((tag[1] == '$' || tag[1] == '@') && c.NFLD > 0) {
            fdkey(s, n, c.RUNST1, s.pos.IKEY);
            if (s.pos.IKEY > 0) reapply(s, ipath, n, image, istage);
        }
        wrtcrd(s, n, tag, image, s.units.DEV70);
    }
}

// Reads unit iunit from its start to its end-of-header record (or, with
// stop_plain, to its first record that does not begin with "*"),
// counting the header records; the status of the read that ended it.
platform::Status skip_header(State& s, int iunit, int& count, bool& plain)
{
    platform::ignore(s.io.units.rewind(iunit), "fails only on a refused write (recorded) or a closed unit");
    count = 0;
    plain = false;
    for (;;) {
        std::string tag(3, ' '), image(IRECLN, ' ');
        const platform::Status st = s.io.read(iunit, RECORD, {platform::Target(tag), platform::Target(image)});
        if (!platform::ok(st)) return st;
        if (tag == "***") return st;
        if (tag[0] != '*') {
            plain = true;
            return st;
        }
        ++count;
    }
}

}  // namespace

char next_generation(char letter)
{
    if (letter == 'Z') return 'Z';
    if (letter >= 'A' && letter < 'Z') return static_cast<char>(letter + 1);
    return 'A';
}

std::string header_title(State& s, std::string_view pathway)
{
    const std::string name = common::fit(pathway, 10);
    return common::fit(
        common::write_text<IRECLN>(s.io.formats, "( 14X,'HEADER RECORDS FOR ',A10)", {std::string_view(name)}).view(),
        IRECLN);
}

void header(State& s, int&)
{
    for (int p : {JOB, UPPERAIR, SURFACE, ONSITE}) {
        if (pathstat(s, p) < 0) return;
    }
    bool merging = false, other = false;
    for (int p : {UPPERAIR, SURFACE, ONSITE}) {
        const int st = pathstat(s, p);
        merging = merging || st == 4;
        other = other || (st != 0 && st != 4);
    }
    if (merging && !other) {
        if (s.run.STATUS(MERGE, OUTPUT) == 2) merged_header(s);
        return;
    }
    for (int p : {UPPERAIR, SURFACE}) {
        const int st = pathstat(s, p);
        if (st != 0 && st != 4) stage1_header(s, p);
    }
    const int os = pathstat(s, ONSITE);
    if (os == 2 || os == 6) onsite_header(s);
}

void hdproc(State& s, int& istage, Reapply reapply)
{
    for (int p : {UPPERAIR, SURFACE, ONSITE, METPREP}) {
        const int unit = header_input(s, p, istage);
        if (unit != 0 && !reread(s, p, unit, istage, reapply)) return;
    }
}

void othhdr(State& s, std::string_view pathnm, std::string_view modnam, int, int iin, int iout, int& ierr)
{
    ierr = 0;
    const std::string name = common::fit(pathnm, 10);
    auto fail = [&](std::string_view fmt, std::initializer_list<platform::Value> items) {
        errhdl(s, 0, pathnm, "E20", modnam, common::write_text<80>(s.io.formats, fmt, items).view());
        ierr = 1;
    };
    int count = 0;
    bool plain = false;
    platform::Status st = skip_header(s, iout, count, plain);
    if (!platform::ok(st) && st != platform::Status::end_of_file) {
        return fail("(' ERROR READING ',A10,' FILE HEADER #',I3)", {std::string_view(name), count});
    }
    // A step back that fails leaves iout missing records: recorded on it,
    // the run fails.
    platform::ignore(s.io.units.backspace(iout), "a failed step back is recorded as a refused write");
    int in_count = 0;
    st = skip_header(s, iin, in_count, plain);
    if (st == platform::Status::end_of_file) return fail("(' E-O-F READING ',A10,' FILE HEADER')", {std::string_view(name)});
    if (!platform::ok(st)) return fail("(' ERROR READING ',A10,' FILE HEADER #',I3)", {std::string_view(name), count});
    if (plain)
        platform::ignore(s.io.units.rewind(iin), "fails only on a refused write (recorded) or a closed unit");
}

}  // namespace skyvan
