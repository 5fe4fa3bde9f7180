/*
 * Binds the run's routines into constant tables, by position: swapping two of the same signature
 * still compiles.
 */
#include "tervue/program/phases.hpp"

#include "tervue/framework/preset.hpp"
#include "tervue/geodesy/nadcon.hpp"
#include "tervue/input/handlers.hpp"

namespace tervue {

const PathwayHandlers CARDS = {cocard, socard, recard, oucard, nullptr};

// Copies CARDS, so it must stay defined after it.
const Phases PHASES = {
    preset, CARDS,
    demchk, nedchk, ngrids, cnrcnv, chkadj, domcnv, reccnv, srccnv, chkext, demrec, demsrc,
    initer_dem, initer_ned, srcelv, recelv, calchc, srcout, writer, inpsum,
};

}  // namespace tervue
