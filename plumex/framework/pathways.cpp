/*
 * Binds the shared record routines to this program's pathway table, and follows an INCLUDED record
 * after its handler returns.
 */
#include "plumex/framework/pathways.hpp"

#include "common/card.hpp"
#include "common/reader.hpp"
#include "plumex/framework/includ.hpp"

namespace plumex {

bool lookup_path(State& s, int n, std::string_view modnam)
{
    return common::lookup_path(s, PATHWAYS, n, modnam);
}

Pathway pathway(const State& s)
{
    return static_cast<Pathway>(common::pathway_number(s.rs, PATHWAYS));
}

void card(State& s, const PathwayHandlers& handlers)
{
    common::hand_over(s, static_cast<int>(pathway(s)), handlers);
    if (s.ctl.INCLUDE) {
        // Cleared before the file is read, so one request is served once.
        s.ctl.INCLUDE = false;
        include_file(s, handlers);
    }
}

}  // namespace plumex
