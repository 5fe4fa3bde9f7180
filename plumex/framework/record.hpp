// The toolkit of a plumex keyword handler: the framework's record toolkit
// (common/record.hpp) on plumex's message table, with the run's state. A
// handler makes one Record with its own name and does everything through
// it:
//
//     void flagdf(State& s)
//     {
//         Record r(s, "FLAGDF");            // the name its messages carry
//         if (!r.fields(2, 3)) return;      // E200 / E201 / E202 with the keyword
//         double height = 0.0;
//         if (!r.real(3, height)) return;   // E208 with the keyword
//         if (!r.require(height >= 0.0, "209", "ZFLAG")) return;
//         ...
//         r.error("290", r.detail("('NAVE=',I7)", {s.sz.NAVE}));
//     }
//
// The pathway's dispatcher (dispatch.hpp) calls the handler after it has
// counted the keyword and applied the repeat, order and option rules. A
// code is a literal ("208") checked against plumex's message table when the
// program is built: a code that is in no slot of the table does not
// compile.
#pragma once

#include <string_view>

#include "common/record.hpp"
#include "plumex/framework/msgtable.hpp"
#include "plumex/framework/state.hpp"

// The toolkit of plumex's table is built once (record.cpp).
extern template class common::Record<plumex::ERRTAB>;

namespace plumex {

using common::Detail;
using common::one_of;

class Record : public common::Record<ERRTAB> {
public:
    Record(State& s, std::string_view modnam) : common::Record<ERRTAB>(s, modnam), s(s) {}

    State& s;  // the state the handler works on

    // An error that stops the run in its processing phase (sets RUNERR).
    void fatal(Code code, Detail detail = {}) const
    {
        error(code, detail);
        s.msg.RUNERR = true;
    }
};

}  // namespace plumex
