/*
 * Binds the shared message-text lookup to ERRTAB, so callers pass only a code.
 */
#include "plumex/framework/errhdl.hpp"

#include "plumex/framework/msgtable.hpp"

namespace plumex {

std::string msgtext(std::string_view code)
{
    return common::msgtext(ERRTAB, code);
}

}  // namespace plumex
