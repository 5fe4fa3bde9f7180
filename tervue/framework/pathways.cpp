/*
 * Turns the current record's pathway id into the number that selects its handler.
 */
#include "tervue/framework/pathways.hpp"

#include "common/card.hpp"

namespace tervue {

Pathway pathway(const State& s)
{
    // Relies on Pathway following the order of PATHWAYS: RE is third and has value 3.
    return static_cast<Pathway>(common::pathway_number(s.rs, PATHWAYS));
}

void card(State& s, const PathwayHandlers& handlers)
{
    common::hand_over(s, static_cast<int>(pathway(s)), handlers);
}

}  // namespace tervue
