// ME SURFFILE, PROFFILE and SCIMBYHR: the names of the met files and of the
// files of the sampled met. The met files are opened at ME FINISHED by
// meopen; the SCIM files after them (open_scim_files), held until the end of
// setup, so that a SCIM name that is also a file of the run is refused and
// nothing is emptied by a setup that fails.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "plumex/framework/filelist.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

namespace {

// The met file name of field 3 into name, and W293 for a format that is
// not FREE: both files are read in free format whatever is given.
void met_file(Record& r, Text<200>& name)
{
    if (!r.fields(3, 4)) return;
    r.input_name(3, name);
    if (r.count() == 4 && !r.is(4, "FREE")) r.warning("293", "format");
}

bool digits_only(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void surfil(State& s)
{
    Record r(s, "SURFIL");
    met_file(r, s.met.METINP);
}

void profil(State& s)
{
    Record r(s, "PROFIL");
    met_file(r, s.met.PROINP);
}

void scimit(State& s)
{
    Record r(s, "SCIMIT");
    Met& m = s.met;
    const int n = r.count() - 2;  // parameters
    if (n > 6) {
        r.error("202");
        return;
    }
    if (n != 2 && n != 4 && n != 6) {
        r.error("201");
        return;
    }
    r.integer(3, m.NREGSTART);
    r.integer(4, m.NREGINT);
    if (m.NREGSTART < 1 || m.NREGSTART > 24) r.error("380", "StartHr");
    if (m.NREGINT < 1) r.error("380", "NRegInt");

    int first = 0;  // field of the SCIM surface file name, 0 for none
    if (n == 4) {
        if (digits_only(r.typed(5)) && digits_only(r.typed(6))) r.warning("157");
        else first = 5;
    } else if (n == 6) {
        r.warning("157");  // fields 5 and 6 are wet sampling parameters
        first = 7;
    }
    if (first == 0) return;
    s.opt.SCIMOUT = true;
    r.output_name(first, m.SCIM_SFCFIL);
    r.output_name(first + 1, m.SCIM_PROFIL);
}

void open_scim_files(State& s)
{
    Met& m = s.met;
    if (!s.opt.SCIMOUT) return;
    Record r(s, "SCIMIT");
    // A blank name is one that was too long (E291): that file is skipped.
    const std::array<std::pair<int, const Text<200>*>, 2> files = {
        {{s.fil.ISUNIT, &m.SCIM_SFCFIL}, {s.fil.IPUNIT, &m.SCIM_PROFIL}}};
    const auto give_up = [&] {
        s.opt.SCIMOUT = false;
        for (const auto& f : files) s.io.files.drop_unit(f.first);
    };
    // E550, and E501 naming the file it is, when there is one to name.
    const auto refuse = [&](std::string_view other) {
        r.error("550", "SCIMBYHR");
        if (!other.empty()) r.error("501", other);
        give_up();
    };
    if (!m.SCIM_SFCFIL.blank() && m.SCIM_SFCFIL == m.SCIM_PROFIL) {
        refuse({});
        return;
    }
    // Each is held on the run's file list: refused when it is a file the
    // run holds open or any file on that list, and emptied only at the end
    // of a clean setup, with the result files.
    for (const auto& [unit, name] : files) {
        if (name->blank()) continue;
        const std::string file(name->trimmed());
        if (s.io.units.inquire_file(file).opened) {
            refuse(holder_keyword(s, file));
            return;
        }
        platform::OpenSpec opts;
        opts.file = file;
        opts.status = platform::FileStatus::replace;
        opts.action = platform::Action::write;
        FileEntry other;
        if (platform::ok(s.io.files.hold(unit, opts, SCIM_FILE, platform::RunFiles::Role::result, &other)))
            continue;
        if (other.id >= 0) {
            refuse(file_keyword(s, other));
            return;
        }
        r.error("500", "SCIMBYHR");
        give_up();
        return;
    }
}

void close_scim_files(State& s)
{
    if (!s.opt.SCIMOUT) return;
    bool closed = true;
    for (const int unit : {s.fil.ISUNIT, s.fil.IPUNIT}) {
        if (s.io.units.is_open(unit)) closed = platform::ok(s.io.units.close(unit)) && closed;
    }
    if (!closed) Record(s, "METSUM").fatal("520", "SCIMBYHR");
}

}  // namespace plumex
