// The table of the run's phases that the main program calls, beyond the
// setup pass: the terrain-file checks, the datum-shift grids, the corners,
// the conversions and the assignment, the elevation scratch stores, the
// elevations and hill heights, the two output files and the input summary
// (each routine declared in the header of its own folder). The main
// program takes them, with the pre-scan and the pathway handlers, from a
// table (PHASES, the program's own), so that the run sequence can be shown
// with other routines in their place.
#pragma once

#include <string_view>

#include "tervue/framework/pathways.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/output/output.hpp"
#include "tervue/terrain/terrain.hpp"

namespace tervue {

struct Phases {
    // The pre-scan and the handlers of the setup pass.
    void (*preset)(State&);
    PathwayHandlers cards;
    // Terrain-file header checks: DEM and NED files.
    void (*demchk)(State&);
    void (*nedchk)(State&);
    // Opens the datum-shift grids: ngrids(s, nodata, use the default
    // areas, used length of the directory, directory).
    void (*ngrids)(State&, bool& nodata, int use_default, int length, std::string_view path);
    // Map-parameters file: corners and zones, adjacency.
    void (*cnrcnv)(State&);
    void (*chkadj)(State&);
    // Conversions and assignment.
    void (*domcnv)(State&);
    void (*reccnv)(State&);
    void (*srccnv)(State&);
    void (*chkext)(State&);
    void (*demrec)(State&);
    void (*demsrc)(State&);
    // The elevation scratch stores of every terrain file.
    void (*initer_dem)(State&);
    void (*initer_ned)(State&);
    // Elevation of one source or receptor from terrain file k; hill-height
    // scale of one receptor.
    void (*srcelv)(State&, int source, int k);
    void (*recelv)(State&, int receptor, int k);
    void (*calchc)(State&, int receptor);
    // The source and receptor output files, the input summary.
    void (*srcout)(State&);
    void (*writer)(State&);
    void (*inpsum)(State&);
};

// The table of the setup pass: cocard, socard, recard, oucard.
extern const PathwayHandlers CARDS;

// The routines of the program (the ones above).
extern const Phases PHASES;

}  // namespace tervue
