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

}  // namespace tervue
