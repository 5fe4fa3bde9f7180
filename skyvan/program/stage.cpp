/*
 * Settles the stage number in two steps: preset scans the runstream for pathway records and
 * rewinds it for setup to read again, and decide_stage chooses anew from the PATHREC values setup
 * left. When a step finds no pathway that selects a stage, istage stays as it came in.
 */
#include "skyvan/program/stage.hpp"

#include <array>
#include <string>

#include "common/text.hpp"
#include "skyvan/framework/fields.hpp"

namespace skyvan {

void preset(State& s, int& istage)
{
    s.pos.IPATH = 1;
    std::array<bool, NPATH> seen{};
    s.io.put(s.units.IPRT, "(/'   Pre-processing the Setup Information')");
    std::string line;
    for (int kount = 1;; ++kount) {
        if (!platform::ok(s.io.units.read_line(s.units.INUNIT, line, 500))) break;
        if (line.compare(0, 2, "**") == 0) continue;
        std::string image = common::fit(line, IRECLN);
        define(s, IRECLN, image);
        if (s.card.NFLD != 1) continue;
        int ipth = 0;
        fdpath(s, kount, image, ipth);
        if (ipth >= 1 && ipth <= NPATH) seen[static_cast<std::size_t>(ipth - 1)] = true;
    }
    platform::ignore(s.io.units.rewind(s.units.INUNIT),
                     "fails only on a refused write (recorded) or a closed unit");
    auto was = [&](int p) { return seen[static_cast<std::size_t>(p - 1)]; };
    if (was(METPREP)) istage = METPREP_STAGE;
    else if (was(MERGE)) istage = MERGE_STAGE;
    else if (was(UPPERAIR) || was(SURFACE) || was(ONSITE)) istage = EXTRACT_QA;
}

void decide_stage(const State& s, int& istage)
{
    // Stricter than preset, which also counts repeated records: a duplicated pathway holds 1 here
    // and is passed over, so the incoming istage may stand.
    auto once = [&](int p) { return s.run.PATHREC[static_cast<std::size_t>(p - 1)] == 2; };
    if (once(MERGE)) istage = MERGE_STAGE;
    else if (once(METPREP)) istage = METPREP_STAGE;
    else if (once(UPPERAIR) || once(SURFACE) || once(ONSITE)) istage = EXTRACT_QA;
}

}  // namespace skyvan
