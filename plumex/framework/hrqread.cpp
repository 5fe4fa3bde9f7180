#include "plumex/framework/hrqread.hpp"

#include <string>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/record.hpp"

namespace plumex {

void hrqread(State& s, int is)
{
    Runstream& rs = s.rs;
    rs.ILINE = s.hr.IQLINE;
    Record r(s, "HRQREAD");
    std::string line;
    const platform::Status st = s.io.units.read_line(s.fil.IHREMI, line);
    if (st == platform::Status::end_of_file) {
        rs.END_OF_FILE = true;
        return;
    }
    if (!platform::ok(st)) {
        r.fatal("510", "HOUREMIS");
        return;
    }
    rs.RUNST1 = line;  // its first 512 characters
    rs.RUNST = rs.RUNST1;
    lwrupr(s);
    define(s);
    getfld(s);

    if (rs.IFC < 7) {
        r.fatal("384", r.detail("(I8)", {s.met.KURDAT}));
        return;
    }
    int date[4] = {};
    for (int k = 0; k < 4; ++k) {
        float value = 0.0f;
        int status = 0;
        common::stonum(r.field(3 + k).view(), ILEN_FLD, value, status);
        if (status != 1) {
            r.fatal("208", "HOUREMIS");
            return;
        }
        date[k] = common::nint(value);
    }
    int year = date[0];
    if (year <= 99) {
        year += year >= s.met.ISTRT_WIND ? s.met.ISTRT_CENT * 100 : (s.met.ISTRT_CENT + 1) * 100;
    }
    s.hr.FULLHRQ = year * 1000000 + date[1] * 10000 + date[2] * 100 + date[3];
    if (!(s.src.SRCID(is) == r.field(7).view().substr(0, 12))) {
        r.fatal("342", s.src.SRCID(is));
    }
}

void hrqext(State&, int) {}

}  // namespace plumex
