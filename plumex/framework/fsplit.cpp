/*
 * Passes the split on to common::fsplit and records each code it reports as an E message under
 * pathwy, with keywrd as the hint.
 */
#include "plumex/framework/fsplit.hpp"

#include "common/parse.hpp"
#include "plumex/framework/errhdl.hpp"

namespace plumex {

void fsplit(State& s, std::string_view pathwy, std::string_view keywrd, std::string_view field,
            int len, char delim, bool& found, std::string& before, std::string& after)
{
    common::fsplit(field, len, delim, found, before, after, [&](std::string_view code) {
        errhdl(s, pathwy, "FSPLIT", "E", code, keywrd);
    });
}

}  // namespace plumex
