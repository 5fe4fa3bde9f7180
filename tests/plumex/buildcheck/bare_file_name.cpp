// A keyword handler that reads a file name from its record without naming
// it as an input or an output: it must not build, so that no input keyword
// can be added that the run's file list does not record.
#include "plumex/framework/record.hpp"

namespace plumex {

void probe(State& s)
{
    Text<200> name;
    Record(s, "PROBE").file_name(3, name);
}

}  // namespace plumex
