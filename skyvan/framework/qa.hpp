// The bound tests of quality assessment: one observation against its
// variable's missing code and range, with the "LB:" and "UB:" messages.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Results of the tests.
enum QaResult : int { QA_VALID = 0, QA_MISSING = 1, QA_BELOW = 2, QA_ABOVE = 3 };

// An integer observation of variable name on pathway ipath, range flag
// incl (1 or less exclusive, 2 inclusive bounds). itype is the message
// type on entry (5 class Q, 6 class I) and the result on return.
void inteqa(State& s, int ipath, int incl, int missing, int lower, int upper, int value,
            std::string_view name, int iyear, int imonth, int iday, int ihour, int& itype);

// A real observation, with its minute (printed for type 6) and level
// (printed when above 0). A value within 0.01 of the missing code is
// missing; a value more than half the range outside it draws a note that
// the missing code may be wrong.
void realqa(State& s, int ipath, int incl, float missing, float lower, float upper, float value,
            std::string_view name, int iyear, int imonth, int iday, int ihour, int iminute, int level,
            int& itype);

}  // namespace skyvan
