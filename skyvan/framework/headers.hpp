// The header records of the stage files: each file that a stage writes for
// a later one begins with the runstream records of its stage and of the
// earlier stages ("*", marker, generation letter, 132-column image). The
// writer header, the reader hdproc and othhdr, which positions two stage
// files after their headers.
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

// This run's records written at the head of its output files.
void header(State& s, int& istage);

// A marked header record of a file of pathway ipath applied again by the
// pathway's card routine (the keyword is in IKEY), record number kount.
using Reapply = void (*)(State& s, int ipath, int kount, std::string_view card, int istage);

// The earlier stages' records of the input files applied again through
// reapply.
void hdproc(State& s, int& istage, Reapply reapply);

}  // namespace skyvan
