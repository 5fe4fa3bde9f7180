// The record formats of the model's debug records (the model debug file,
// the METEOR debug file and the deposition debug files) and of the plume
// routines' message details. varini parses every one of them once, into
// State::dbgfmt.FMT; the routines name them by DebugFormat, so that no
// format is parsed while the sources are computed.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/format.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

enum class DebugFormat : int {
    // Plume-layer meteorology (iblval).
    ibl_values,       // the three effective values of a plume
    ibl_initial,      // "Initial effective parameters for the ...plume:"
    ibl_penetration,  // the penetration fraction
    ibl_layer,        // the layer of a plume at a receptor
    ibl_heading,      // "Effective parameters for ...plume:"
    // Dry deposition and scavenging (vdp, scavrat).
    vdp_ra,
    vdp_rd,
    vdp_vd,
    vdp_method1,
    vdp_method2,
    vdp_gas,
    scav_inputs,
    scav_results,
    scav_gas,
    scav_rate,
    scav_eff,
    scav_washout,
    // Message details.
    date8,  // a date YYMMDDHH with its leading zeros
    // The point-source driver and the distance-dependent rise.
    initial_rise,
    rise_pass,
    final_rise_failed,
    rise_failed,
    hour_header,
    effective_set_up,
    psrdeb_head,
    psrdeb_source,
    psrdeb_met,
    meander_qorval,  // the meander decomposition of QORVAL (point sources)
    meander_hrval,   // the same of HRVAL (volume sources)
    // The plume value at a receptor (qorcalc, volcalc, qor_pchi).
    component_source,  // "SRCID: " before each component
    component_head,    // the component's name and its initial UEFF, SVEFF, SWEFF
    type_conc,         // the factors of each output type and its value
    type_depos,
    type_ddep,
    type_wdep,
    // The receptor block (debout).
    blank,
    receptor,
    plume_head,
    gaussian_row,
    first_row,   // DIRECT #1, INDIRECT1
    second_row,  // DIRECT #2, INDIRECT2
    penetrated_row,
    // The METEOR debug file (metdeb).
    met_hour,          // the hour's scalars and averages
    met_grid_head,
    met_grid_row,      // one level of the gridded profiles
    met_effective_head,
    met_stable,        // a receptor: the stable (or single) plume
    met_penetrated,    // the penetrated plume alone
    met_direct,        // the direct and indirect plumes
    met_all,           // the direct, indirect and penetrated plumes
    // The AREA debug file (areain, pside).
    area_head,      // the date, the source and the clipped vertex count
    area_vertex,    // a vertex and two of its values
    area_vn_range,  // VNMIN, VNMAX and QGO
    area_cases,     // the edge cases of a side
    acalc_hour,     // the area driver: the hour
    acalc_receptor, // the source and the receptor
    acalc_event,    // the source and the event
    ardist_range,   // the extremes of the vertex distances
    ardist_vertex,  // a vertex's distances
    // The buoyant-line driver.
    bl_no_convergence,  // a receptor whose integration did not converge
    bl_failures,        // every hundredth such receptor of the hour
    // The open-pit blocks (piteff).
    pit_heading,      // the column names of the corners and their rule
    pit_user,         // the corners in the user's frame
    pit_wind,         // the corners in the wind's frame
    // The open-pit driver's particle block.
    pit_escape,     // the escape fraction of each particle size
    pit_rates,      // the escaping rate of each size
    pit_fractions,  // the mass fraction of each size in what escapes
    // The NO2 conversions' debug files (OLM, ARM2).
    olm_source,            // a source, alone or in an OLM group
    olm_background,
    olm_event_source,
    olm_event_background,
    arm2_source,
    arm2_background,
    arm2_event_source,
    arm2_event_background,
    // The relative-dispersion trace of the plume-volume conversion.
    pvmrm_reldisp,  // one distance step
    // The plume-volume conversion: its debug records and the hints of its
    // empty-volume warnings (a receptor or event up to 999, up to 9999,
    // beyond).
    pvmrm_source,
    pvmrm_source_event,
    pvmrm_background,
    pvmrm_hint3,
    pvmrm_hint4,
    pvmrm_hint_over,
    count
};

// A table of record formats named by the enum E (entry k names format k),
// parsed into fmt, indexed by E: the mechanism of the debug-format tables.
template <class E, std::size_t N>
void parse_formats(State& s, const std::array<std::pair<E, std::string_view>, N>& table,
                   std::vector<const platform::Format*>& fmt)
{
    fmt.assign(N, nullptr);
    for (const auto& [f, text] : table) fmt[static_cast<std::size_t>(f)] = s.io.format(text);
}

// Entry k of table names format k and holds a text.
template <class E, std::size_t N>
constexpr bool in_enum_order(const std::array<std::pair<E, std::string_view>, N>& table)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (static_cast<std::size_t>(table[k].first) != k || table[k].second.empty()) return false;
    }
    return true;
}

// Parses the table into s.dbgfmt.FMT (called by varini).
void debug_formats(State& s);

// The parsed format f, or nullptr before debug_formats.
const platform::Format* debug_format(const State& s, DebugFormat f);

}  // namespace plumex
