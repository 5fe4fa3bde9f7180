// The message table of plumex (codes and their texts).
#pragma once

#include <array>
#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

struct MessageEntry {
    std::string_view ERRCOD;  // three digits, or empty for an unused slot
    std::string_view ERRMSG;  // at most 50 characters
};

extern const std::array<MessageEntry, NERRCOD> ERRTAB;

}  // namespace plumex
