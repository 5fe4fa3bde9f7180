/*
 * Runs the context-free split with a callback that records each code it reports at once, before
 * the call returns its two parts.
 */
#include "common/fsplit.hpp"

#include "common/errhdl.hpp"

namespace common {

void fsplit(Context c, std::string_view pathwy, std::string_view keywrd, std::string_view field,
            int len, char delim, bool& found, std::string& before, std::string& after)
{
    fsplit(field, len, delim, found, before, after, [&](std::string_view code) {
        errhdl(c, pathwy, "FSPLIT", "E", code, keywrd);
    });
}

}  // namespace common
