// The search of a source by its id: the answer of sindex over the NSRC
// entries of SRCID (the first source in input order whose id equals the
// text, trailing blanks not counting), from an index of the ids instead of
// a scan, so that a run of many sources does not spend its setup comparing
// ids.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// pos: the index of the first source whose id is id, found true; 0 and
// false when there is none. A blank id finds the first unused entry, as
// the scan does.
void find_source(State& s, std::string_view id, int& pos, bool& found);

// Gives source isrc the id. SRCID is written only through here, which
// keeps the index in step with it.
void set_source_id(State& s, int isrc, const Text<12>& id);

}  // namespace plumex
