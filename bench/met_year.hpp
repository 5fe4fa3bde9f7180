// A generated year (2010) of met hours in the layout of the met
// preprocessor's surface and profile files, for the benchmarks that read
// met data.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

inline constexpr int MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The hours of the first months months of 2010 (a whole year: 12), stable
// at night and convective by day, with levels levels an hour from 10 m up;
// every third level carries turbulence data. The header names upper-air
// station 54321 and surface station 14735. Returns the number of hours.
inline int generate_met(const std::filesystem::path& sfc, const std::filesystem::path& pfl, int levels,
                        int months = 12)
{
    std::ofstream s(sfc), p(pfl);
    s << "   42.750N   73.800W        "
         "  UA_ID:    54321  SF_ID:    14735  OS_ID:              VERSION: 18081    CCVR_Sub\n";
    char line[320];
    int jday = 0, n = 0;
    for (int mo = 1; mo <= months; ++mo) {
        for (int dy = 1; dy <= MONTH_DAYS[mo - 1]; ++dy) {
            ++jday;
            for (int hr = 1; hr <= 24; ++hr, ++n) {
                const bool day = hr >= 8 && hr <= 18;
                const double uref = 1.5 + 6.0 * std::fabs(std::sin(0.37 * n));
                const double wd = 1.0 + std::fmod(47.0 * n, 359.0);
                const double ta = 283.0 + 12.0 * std::sin(jday / 58.0) + (day ? 5.0 : 0.0);
                const double zic = day ? 200.0 + 120.0 * (hr - 7) : -999.0;
                std::snprintf(line, sizeof line,
                              "10 %02d %02d %3d %02d %7.1f %6.3f %6.3f %6.3f %5.0f. %5.0f. %8.1f %6.4f "
                              "%6.2f %6.2f %7.2f %6.1f %6.1f %6.1f %6.1f %5d %6.2f %6.0f. %6.0f. %5d "
                              "NAD-SFC NoSubs\n",
                              mo, dy, jday, hr, day ? 120.0 : -15.0, 0.15 + 0.05 * uref,
                              day ? 1.4 : -9.0, day ? 0.012 : -9.0, zic, 150.0 + 30.0 * uref,
                              day ? -25.0 - uref : 40.0 + 10.0 * uref, 0.12, 0.8, day ? 0.2 : 1.0,
                              uref, wd, 10.0, ta, 2.0, 0, 0.0, 70.0, 1002.0, 6);
                s << line;
                for (int k = 1; k <= levels; ++k) {
                    const double z = levels > 10 ? 10.0 * k * k / 5.0 : 10.0 * k;
                    const bool turb = k % 3 == 0;
                    std::snprintf(line, sizeof line,
                                  "10 %02d %02d %02d %7.1f %d %6.1f %6.2f %7.2f %6.2f %6.2f\n", mo, dy,
                                  hr, z, k == levels ? 1 : 0, std::fmod(wd + 0.2 * z, 360.0) + 0.5,
                                  uref * (1.0 + 0.002 * z), ta - 273.16 - 0.0065 * z,
                                  turb ? 12.0 : 99.0, turb ? 0.45 : 99.0);
                    p << line;
                }
            }
        }
    }
    return n;
}

// The ME pathway of a runstream reading the generated files in dir.
inline std::string me_pathway(const std::filesystem::path& dir)
{
    return "ME STARTING\n"
           "   SURFFILE  " + (dir / "met.sfc").string() + "\n"
           "   PROFFILE  " + (dir / "met.pfl").string() + "\n"
           "   SURFDATA  14735  2010\n"
           "   UAIRDATA  54321  2010\n"
           "   PROFBASE  0.0  METERS\n"
           "ME FINISHED\n";
}

}  // namespace bench
