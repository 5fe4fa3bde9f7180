// The receptors or the sources as the conversion and the assignment see
// them: the twin routines (reccnv and srccnv, demrec and demsrc) run one
// engine on the arrays, labels, message codes and debug file of their
// kind.
#pragma once

#include <string>
#include <string_view>

#include "tervue/framework/state.hpp"

namespace tervue {

struct LocationSet {
    int count;
    // User coordinates, and the geolocation of every location.
    Array<double>&AX, &AY;
    Array<double>&XU, &YU, &LAT, &LON, &XDIFS, &YDIFS, &XDIFM, &YDIFM, &SHIFT;
    Array<int>& IZON;
    // The assignment: location codes (count, NDEM), chosen file, gap counts.
    Array<int>&IN, &JD;
    int &GAP, &GAP2;
    bool debug;
    const Array<Text<12>>* ids;  // the source ids; null for receptors
};

// The texts and codes of one kind.
struct LocationLabels {
    // Conversion.
    std::string_view cnv_routine;  // "RECCNV"
    std::string_view processing;   // "Processing Receptor Location Data in RECCNV:"
    std::string_view block;        // " REC# "
    int cnv_unit;
    const Text<200>& cnv_file;
    // Assignment.
    std::string_view asg_routine;  // "DEMREC"
    int asg_unit;
    const Text<200>& asg_file;
    std::string_view lower_res, multiple, first_pass, second_pass;  // message codes
    std::string_view for_label, num_label, latlon_label, nad_label;  // "s FOR REC: ", "REC#:", ...
    std::string_view dd_label, sec_label, utm_label, contains, also_contains;
    std::string_view not_assigned, line_label, still_looking;
    std::string_view plural, were, may_be;  // "Receptors!", " receptors were", the "may be" line
    std::string_view report_not_assigned;  // "*** RECEPTOR NOT ASSIGNED TO FILE - "
    std::string_view debug_key;            // detail of E500 for a debug file: "DEBUGREC"
};

// The receptors' and the sources' sets and labels.
LocationSet receptor_set(State& s);
LocationSet source_set(State& s);
LocationLabels receptor_labels(State& s);
LocationLabels source_labels(State& s);

// The detail of a location's message: the receptor number (I8) or the
// source id.
std::string location_detail(State& s, const LocationSet& set, int i);

// The engines of the twins.
void convert_locations(State& s, LocationSet& set, const LocationLabels& l);
void assign_locations(State& s, LocationSet& set, const LocationLabels& l);

}  // namespace tervue
