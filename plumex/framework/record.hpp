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

    // A file name is read from a record as the name of an input or of an
    // output, never as a bare name: an input is on the run's file list from
    // its record on (name_input, plumex/framework/filelist.hpp), and an
    // output is held when it is opened.
    //
    // Field i as the name of a file the run reads, case kept: false after
    // E291 (detail 200) when it is longer than the 200 characters of a file
    // name, name then unchanged; otherwise named under the record's
    // keyword. With def, a record that ends before field i takes def after
    // W207 (no parameters, default used).
    bool input_name(int i, Text<200>& name, std::string_view def = {}) const;
    // The same for the name of an output, which is not recorded here.
    bool output_name(int i, Text<200>& name, std::string_view def = {}) const;
    // Opens the input name on unit for formatted sequential reading
    // (status old, read only), named under the record's keyword first.
    // False after E501 with the keyword when a file of that name or the
    // unit is already open (a second E501 naming what holds it), or after
    // E500 with failed when the file cannot be opened.
    bool open_input(int unit, const Text<200>& name, Detail failed) const;

    bool file_name(int i, Text<200>& name) const = delete;
    bool name_or_default(int i, Text<200>& name, std::string_view def) const = delete;
};

}  // namespace plumex
