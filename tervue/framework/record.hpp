// The toolkit of a tervue keyword handler: the framework's record toolkit
// (common/record.hpp) over tervue's message table, with the run's state. A
// handler makes one Record with its own name and does everything through
// it:
//
//     void flagdf(State& s)
//     {
//         Record r(s, "FLAGDF");
//         if (!r.fields(2, 3)) return;      // E200 / E201 / E202 with the keyword
//         double height = 0.0;
//         if (!r.real(3, height)) return;   // E208 with the keyword
//         ...
//     }
//
// A code is a literal ("208") checked against tervue's message table when
// the program is built: a code that is in no slot of the table does not
// compile. The toolkit is not built as a whole for tervue: its members
// that record plumex's messages (file names, input files) are not
// tervue's, and a member is built only where a handler uses it.
#pragma once

#include <string_view>

#include "common/record.hpp"
#include "tervue/framework/msgtable.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

using common::Detail;
using common::one_of;

class Record : public common::Record<ERRTAB> {
public:
    Record(State& s, std::string_view modnam) : common::Record<ERRTAB>(s, modnam), s(s) {}

    State& s;  // the state the handler works on
};

// The parameters of the record (fields after the keyword).
inline int params(const Record& r) { return r.count() - 2; }

// E200 below least parameters, E202 above most; false after either.
inline bool param_count(const Record& r, int least, int most)
{
    const int n = params(r);
    if (n < least) r.error("200");
    else if (n > most) r.error("202");
    return n >= least && n <= most;
}

// The unit word of an ELEVUNIT record (SO and RE): METERS or FEET into
// unit; E200 ("ElevUnit") without it, E202 with more, E203 (bad) for
// another word.
inline void elevation_unit(const Record& r, Text<6>& unit, std::string_view bad)
{
    if (params(r) == 0) {
        r.error("200", "ElevUnit");
        return;
    }
    if (!param_count(r, 1, 1)) return;
    if (r.is(3, "METERS") || r.is(3, "FEET")) unit = r.field(3).view();
    else r.error("203", bad);
}

// Field i as a file name or a path, case kept. False after E210 (detail
// 200) when it is longer than the 200 characters of a name; name is then
// unchanged.
inline bool file_name(const Record& r, int i, Text<200>& name)
{
    constexpr int LONGEST = 200;
    if (r.length(i) > LONGEST) {
        r.error("210", r.detail("(I8)", {LONGEST}));
        return false;
    }
    name = r.typed(i);
    return true;
}

}  // namespace tervue
