// The checks every pathway's card routine makes before it handles a
// keyword record: a repeat of a keyword that may not repeat there, and a
// keyword that the pathway does not accept.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// For the keyword in IKEY on pathway ipath, named modnam in messages:
// false after E03 when the keyword was seen before and may not repeat
// (ireread 1, a header record of an earlier-stage file applied again, lets
// more repeat; STATUS 1) or when the pathway does not accept it (STATUS
// left as it was); either sets the path status -1 and SETERR.
bool keyword_gate(State& s, int kount, int ipath, int ireread, std::string_view modnam);

}  // namespace skyvan
