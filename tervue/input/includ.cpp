#include "tervue/input/includ.hpp"
#include "tervue/input/handlers.hpp"

#include <array>
#include <string>
#include <string_view>

#include "common/includ.hpp"
#include "tervue/framework/pathways.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/framework/setup.hpp"

namespace tervue {

namespace {

// The pathways whose records an included file may hold.
constexpr std::array<std::string_view, 2> INCLUDED_PATHWAYS = {"SO", "RE"};

// The INCLUDED record's one parameter, the file's name (a name with blanks
// in double quotes), and the file opened on INCUNT; false after E200 (none
// or two parameters), E202 (more), E210 (a name too long) or E500.
bool open_file(State& s)
{
    const Record r(s, "INCLUD");
    const int n = params(r);
    if (n == 0 || n == 2) {
        r.error("200");
        return false;
    }
    if (n > 2) {
        r.error("202");
        return false;
    }
    Files& f = s.fil;
    if (!file_name(r, 3, f.INCFIL)) return false;
    platform::OpenSpec o;
    o.file = std::string(f.INCFIL.trimmed());
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.regular_only = true;  // the receptor output file reads it again
    s.io.files.add_input(o.file, "INCLUDED");
    if (!platform::ok(s.io.units.open(f.INCUNT, o))) {
        r.error("500", "INCFILE");
        return false;
    }
    f.INCFILES.push_back(f.INCFIL);
    return true;
}

}  // namespace

void include_file(State& s)
{
    common::Runstream& r = s.rs;
    s.ctl.ILSAVE = r.ILINE;
    const Text<2> path = r.PATH;
    const int ipnum = r.IPNUM;
    const Text<8> keyword = r.KEYWRD;
    r.END_OF_FILE = false;
    if (open_file(s)) {
        const common::Inclusion how{
            .pathways = PATHWAYS,
            .keywords = KEYWD,
            .handed = INCLUDED_PATHWAYS,
            .order = [&] { setord(s); },
            .handle = [&] {
                check_field_limit(s);
                (r.PATH == "SO" ? socard : recard)(s);
            },
            .check_name = {},
        };
        common::read_included<ERRTAB>(s, how);
    }
    r.ILINE = s.ctl.ILSAVE;
    r.PATH = path;
    r.IPNUM = ipnum;
    r.KEYWRD = keyword;
}

}  // namespace tervue
