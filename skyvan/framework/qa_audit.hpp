// The counters of the stage-1 quality assessment that the QA audit
// prints: for each audited variable how many values fell in each category
// (1 accepted, 2 missing, 3 below the lower bound, 4 above the upper
// bound), what the AUDIT keywords selected and the test values applied.
#pragma once

#include <array>
#include <string_view>

#include "common/array.hpp"
#include "skyvan/framework/tables.hpp"

namespace skyvan {

struct QaAudit {
    // Upper air: variables 1-12 (UAPR to UADD, then two that are never
    // audited), counters UAAUDT(variable 1-10, height layer 1-10,
    // category), test values in the scaled integer units of the soundings
    // and the depth of the height layers in whole metres.
    static constexpr int UAVARS = UA_VARS, UALAYERS = 10;
    std::array<int, UAVARS> UAAUD{};
    common::Array<int> UAAUDT;
    // The missing codes (which the METPREP soundings are also read with)
    // and bounds; RANGE changes them.
    std::array<int, UAVARS> UAMISS = upper_air_column(&UpperAirVariable::missing);
    std::array<int, UAVARS> UALB = upper_air_column(&UpperAirVariable::lower);
    std::array<int, UAVARS> UAUB = upper_air_column(&UpperAirVariable::upper);
    int UAINC = 500;
    // The variable names, inclusion flags (1 exclusive, 2 inclusive bounds)
    // and NO_MISSING flags of the same variables.
    static constexpr std::array<std::string_view, UAVARS> UAVAR = upper_air_column(&UpperAirVariable::name);
    std::array<int, UAVARS> UAINCL = upper_air_column(&UpperAirVariable::incl);
    std::array<int, UAVARS> UANOMS{};

    // Surface: variables 1-22 (the names 30 to 51), counters SFAUDT(variable,
    // category) and, for the packed variables 5-13, SFAUD1 and SFAUD2 of
    // the first and second part; integer test values with their inclusion
    // flags, the missing codes of the two parts of TSKC and ALC1 to ALC6,
    // and the NO_MISSING flags. RANGE, AUDIT and NO_MISSING change them.
    static constexpr int SFVARS = SF_VARS;
    std::array<int, SFVARS> SFAUD{};
    common::Array<int> SFAUDT, SFAUD1, SFAUD2;
    std::array<int, SFVARS> SFMISS = surface_column(&SurfaceVariable::missing);
    std::array<int, SFVARS> SFLB = surface_column(&SurfaceVariable::lower);
    std::array<int, SFVARS> SFUB = surface_column(&SurfaceVariable::upper);
    std::array<int, SFVARS> SFINCL = surface_column(&SurfaceVariable::incl);
    std::array<int, SFVARS> SFMIS1 = surface_column(&SurfaceVariable::missing1);
    std::array<int, SFVARS> SFMIS2 = surface_column(&SurfaceVariable::missing2);
    std::array<int, SFVARS> SFNOMS{};

    // Onsite: the audit flags OSAUD (AUDIT, NO_MISSING; TT, WD and WS by
    // default) and NO_MISSING flags OSNOMS by variable, the counters
    // OSAUDT(variable, category) of the scalars (names 1-14 and 30-34), the
    // tower flags OSVAUD(level, tower variable 1-15), set for each level at
    // which READ declares an audited tower variable, and counters
    // OSAUD2(level, tower variable, category).
    static constexpr int OSLEVELS = 50, OSTOWER = 15;
    std::array<int, 56> OSAUD{}, OSNOMS{};
    common::Array<int> OSAUDT, OSVAUD, OSAUD2;

    QaAudit();
    int& ua_flag(int v) { return UAAUD[static_cast<std::size_t>(v - 1)]; }
    int& sf_flag(int v) { return SFAUD[static_cast<std::size_t>(v - 1)]; }
    // Entry v (1-22) of a surface column by variable number (30-51).
    static std::size_t sf(int ivar) { return static_cast<std::size_t>(ivar - SF_FIRST); }
    int& os_flag(int v) { return OSAUD[static_cast<std::size_t>(v - 1)]; }
};

}  // namespace skyvan
