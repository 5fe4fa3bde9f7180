// The OU (output) pathway: the dispatcher oucard (output.hpp, oucard.cpp)
// and the keyword handlers it calls, by family, each family in a source
// file of its own. Each handler works on the current record through a
// Record (plumex/framework/record.hpp) and stores what it finds in the
// State; the file handlers take their files through the common rules of
// oufiles.hpp.
#pragma once

#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The checks of the pathway as a whole at FINISHED (outqa.cpp).
void outqa(State& s);

// Header switches of the result files (oucard.cpp).
void noheader(State& s);  // NOHEADER

// Report tables (outables.cpp).
void ouhigh(State& s);  // RECTABLE
void oumxvl(State& s);  // MAXTABLE
void oudaly(State& s);  // DAYTABLE

// Result files, each family in its file.
void oumxfl(State& s);        // MAXIFILE (oumxfl.cpp)
void oupost(State& s);        // POSTFILE (oupost.cpp)
void ouplot(State& s);        // PLOTFILE (ouplot.cpp)
void ouqrnx(State& s);        // QRNXFILE (oueval.cpp)
void oueval(State& s);        // EVALFILE (oueval.cpp)
void ouseas(State& s);        // SEASONHR (ouseas.cpp)
void ourank(State& s);        // RANKFILE (ourank.cpp)
void ousumm(State& s);        // SUMMFILE (ousumm.cpp)
void oumaxdly(State& s);      // MAXDAILY (oumaxdly.cpp)
void oumxdly_byyr(State& s);  // MXDYBYYR (oumaxdly.cpp)
void oumaxd_cont(State& s);   // MAXDCONT (oumaxdly.cpp)

// The averaging period of field i: the index (from 1) of the run's first
// period of its length, which goes to hours (720 for MONTH in a run with
// monthly averages, otherwise the field read as a number and taken to the
// nearest integer). 0 after E208, or after E203 with "AVEPER" when the run
// has no period of that length.
int period_field(const Record& r, int i, int& hours);
int period_field(const Record& r, int i);

// A PERIOD or ANNUAL field 3 (a long-term file): handed to long_term when
// the run has averages of that kind, else E203 with " AVEPER ". False
// when field 3 is neither, for the short-term form.
bool long_term_record(const Record& r, void (*long_term)(State& s));

// The index (from 1) of the first source group whose id is the first
// eight characters of field i; 0 after E203 with "GRPID" when none has it.
int group_field(const Record& r, int i);

// The rank of a rank word, FIRST to TENTH or 1ST to 10TH; 0 for any other
// text.
int rank_word(std::string_view text);

}  // namespace plumex
