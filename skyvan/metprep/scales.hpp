// The surface-layer scales of one hour: friction velocity u*, temperature
// scale theta* and Monin-Obukhov length L, by similarity iteration for a
// convective hour, by the closed-form stable scheme (with or without the
// ADJ_U* adjustment) or by the bulk Richardson scheme from a measured
// temperature difference; and the cubic solver of the stable heat-flux
// limit.
#pragma once

#include <array>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The hour's inputs: reference wind speed (m/s) and its height (m),
// reference temperature (K), roughness length (m), air density (kg/m3),
// sensible heat flux (W/m2) and cloud cover (tenths).
struct SurfaceHour {
    float WSPD = 0.0F, ZREF = 10.0F, T = 0.0F, Z0 = 0.0F, RHO = 0.0F, HFLUX = 0.0F;
    int CCVR = 0;
};

// The hour's results, missing until computed.
struct SurfaceScales {
    float USTAR = -9.0F, THSTAR = -9.0F, MOL = -99999.0F;
};

// The stable schemes' options: METHOD STABLEBL ADJ_U* and the onsite
// missing code of the tower wind speed.
struct StableOptions {
    bool ADJUST = false;
    float WS_MISSING = 99.0F;
};

// Convective u* and L of hour ihr (USTAR and MOL): 0 and 0 in a calm. When
// the iteration does not settle within 100 passes both are left missing
// and a W80 warning is written under key.
void ucalco(State& s, long long key, int ihr, const SurfaceHour& h, SurfaceScales& out);

// Stable u* and theta* of hour ihr (USTAR and THSTAR; MOL is left to the
// caller) at solar elevation angd below the critical elevation acrt
// (degrees). A missing wind speed gives an I87 note under key.
void ucalst(State& s, long long key, int ihr, const SurfaceHour& h, float angd, float acrt, const StableOptions& opt,
            SurfaceScales& out);

// The bulk Richardson scheme's passes under ADJ_U*: pass number, z/L, u*,
// theta* and L of each pass.
struct BulkriTable {
    std::array<int, 20> pass{};
    std::array<float, 20> z_over_l{}, ustar{}, thstar{}, mol{};
};

// Stable u*, theta* and L of hour ihr from the temperature difference dt
// (K) between heights zlo and zhi (m) at reference temperature tref (K).
// A missing wind speed gives an I87 note under key. With table, the passes
// under ADJ_U* are kept there.
void bulkri(State& s, long long key, int ihr, const SurfaceHour& h, float angd, float acrt, float dt, float tref,
            float zlo, float zhi, const StableOptions& opt, SurfaceScales& out, BulkriTable* table = nullptr);

// A real root of x^3 + a x^2 + b x + c = 0, -9.0 when the one real root is
// not usable.
float cubic(double a, double b, double c);

}  // namespace skyvan
