// The header records of the stage files: each file that a stage writes for
// a later one begins with the runstream records of its stage and of the
// earlier stages ("*", marker, generation letter, 132-column image). The
// writer header and the reader hdproc are declared with the stage
// routines (stages.hpp); othhdr positions two stage files after their
// headers.
#pragma once

#include <string>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The generation letter after one more re-reading: blank and any
// character but a letter become "A", a letter the next one, "Z" stays.
char next_generation(char letter);

// The title record's 132-column text naming pathway (10 columns):
// "HEADER RECORDS FOR" from column 15.
std::string header_title(State& s, std::string_view pathway);

// Positions unit iout after its last header record and unit iin after its
// end-of-header record (from its first record when it has no header);
// ierr 1 after E20 under pathway name pathnm and routine name modnam.
void othhdr(State& s, std::string_view pathnm, std::string_view modnam, int ipath, int iin, int iout, int& ierr);

}  // namespace skyvan
