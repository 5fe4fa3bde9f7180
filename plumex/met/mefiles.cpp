// ME SURFFILE, PROFFILE and SCIMBYHR: the names of the met files and of the
// files of the sampled met. The met files are opened at ME FINISHED by
// meopen; the SCIM files after them (open_scim_files), so that a SCIM name
// that is also an input of the run is refused before anything is emptied.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "plumex/framework/record.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

namespace {

// The met file name of field 3 into name, and W293 for a format that is
// not FREE: both files are read in free format whatever is given.
void met_file(Record& r, Text<200>& name)
{
    if (!r.fields(3, 4)) return;
    r.file_name(3, name);
    r.s.io.files.add_input(name.view(), common::trimr(r.s.rs.KEYWRD.view()));
    if (r.count() == 4 && !r.is(4, "FREE")) r.warning("293", "format");
}

bool digits_only(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether name is a met input of the run or a file the run holds open.
bool in_use(const State& s, const Text<200>& name)
{
    if (name == s.met.METINP || name == s.met.PROINP) return true;
    return s.io.units.inquire_file(std::string(name.trimmed())).opened;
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
    r.file_name(first, m.SCIM_SFCFIL);
    r.file_name(first + 1, m.SCIM_PROFIL);
}

void open_scim_files(State& s)
{
    Met& m = s.met;
    if (!s.opt.SCIMOUT) return;
    Record r(s, "SCIMIT");
    // A blank name is one that was too long (E291): that file is skipped.
    const std::array<std::pair<int, const Text<200>*>, 2> files = {
        {{s.fil.ISUNIT, &m.SCIM_SFCFIL}, {s.fil.IPUNIT, &m.SCIM_PROFIL}}};
    bool clash = !m.SCIM_SFCFIL.blank() && m.SCIM_SFCFIL == m.SCIM_PROFIL;
    for (const auto& [unit, name] : files) clash = clash || (!name->blank() && in_use(s, *name));
    if (clash) {
        r.error("550", "SCIMBYHR");
        s.opt.SCIMOUT = false;
        return;
    }
    for (const auto& [unit, name] : files) {
        if (name->blank()) continue;
        platform::OpenSpec opts;
        opts.file = std::string(name->trimmed());
        opts.status = platform::FileStatus::replace;
        opts.action = platform::Action::write;
        if (platform::ok(s.io.units.open(unit, opts))) continue;
        r.error("500", "SCIMBYHR");
        s.opt.SCIMOUT = false;
        for (const auto& f : files) s.io.units.close(f.first);
        return;
    }
}

}  // namespace plumex
