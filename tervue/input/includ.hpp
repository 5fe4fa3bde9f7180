// INCLUDED files of the SO and RE pathways: their records read in place of
// the INCLUDED record.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

// The file named on the current INCLUDED record, read through the
// framework's INCLUDED reader (common/includ.hpp): its SO and RE records go
// to socard and recard, with the file's own line numbers in their
// messages; its CO and OU records pass the order check and are otherwise
// ignored. The line number, the pathway and the keyword of the INCLUDED
// record are the current record's again afterwards. Every file opened is
// kept in INCFILES.
void include_file(State& s);

}  // namespace tervue
