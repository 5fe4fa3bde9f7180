// The result files that the hour loop appends to: the failure messages of a
// write and of the append reopen that a run saving its state makes after
// every pass, so that a restart finds every record written so far whole.
#pragma once

#include <string_view>

#include "platform/units.hpp"
#include "plumex/framework/record.hpp"

namespace plumex {

// The hint of a result file's messages: the file's tag and its unit in
// three digits ("MAXFL101").
Text<12> unit_hint(const Record& r, std::string_view tag, int unit);

// A failed write on the unit: E520 with the unit's hint, RUNERR set.
void write_failed(const Record& r, std::string_view tag, int unit);

// Closes the unit and opens it again on file (trailing blanks dropped) in
// its form, positioned at the end. A close that loses records is E520; an
// open that fails is E500 "Fatal Error Occurs Opening the Data File of";
// each with the unit's hint and RUNERR set, and false.
bool reopen_append(const Record& r, int unit, std::string_view file, platform::Form form,
                   std::string_view tag);

}  // namespace plumex
