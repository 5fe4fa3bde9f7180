// What the runstream framework works on: the program's file units and
// formats, its runstream record, its message recorder and the units of its
// report and of INCLUDED files. A program's state gives it (plumex::State
// converts to one); the context refers to the state, it holds nothing.
#pragma once

#include "common/recorder.hpp"
#include "common/runstream.hpp"
#include "platform/io.hpp"

namespace common {

struct Context {
    platform::Io& io;
    Runstream& rs;
    Recorder& msg;
    int IOUNIT;  // the report: the echo of the records, page headers
    int INCUNT;  // INCLUDED files
};

}  // namespace common
