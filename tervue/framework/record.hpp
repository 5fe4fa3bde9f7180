// The toolkit of tervue's keyword handlers: the framework's record toolkit
// (common/record.hpp) over tervue's message table, so that a message code
// that is in no slot of the table does not compile.
#pragma once

#include "common/record.hpp"
#include "tervue/framework/msgtable.hpp"

namespace tervue {

using Record = common::Record<ERRTAB>;

}  // namespace tervue
