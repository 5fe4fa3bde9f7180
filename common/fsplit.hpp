// The field split at a delimiter, with its messages recorded.
#pragma once

#include <string>
#include <string_view>

#include "common/context.hpp"
#include "common/parse.hpp"

namespace common {

// fsplit of the first len characters of field, recording E203 and E217
// (module "FSPLIT") on pathway pathwy with the keyword as detail.
void fsplit(Context c, std::string_view pathwy, std::string_view keywrd, std::string_view field,
            int len, char delim, bool& found, std::string& before, std::string& after);

}  // namespace common
