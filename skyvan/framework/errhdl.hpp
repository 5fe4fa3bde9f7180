// skyvan's message line: key, pathway, code, routine and text, to the
// MESSAGES file once it is accepted, else to the screen.
#pragma once

#include <string>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The 8-column key: blank for 0, clamped to 99999999 and -9999999.
std::string message_key(long long key);

void errhdl(State& s, long long key, std::string_view pathnm, std::string_view code,
            std::string_view modnam, std::string_view cmess);

}  // namespace skyvan
