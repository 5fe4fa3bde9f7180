#include "plumex/framework/pathways.hpp"

#include "common/reader.hpp"
#include "plumex/framework/includ.hpp"

namespace plumex {

bool lookup_path(State& s, int n, std::string_view modnam)
{
    return common::lookup_path(s, PATHWAYS, n, modnam);
}

Pathway pathway(const State& s)
{
    for (std::size_t i = 0; i < PATHWAYS.size(); ++i) {
        if (s.rs.PATH == PATHWAYS[i]) return static_cast<Pathway>(i + 1);
    }
    return Pathway::none;
}

void card(State& s, const PathwayHandlers& handlers)
{
    const Pathway p = pathway(s);
    if (p == Pathway::none) return;
    void (*handler)(State&) = handlers[static_cast<std::size_t>(p) - 1];
    if (handler != nullptr) handler(s);
    if (s.ctl.INCLUDE) {
        s.ctl.INCLUDE = false;
        include_file(s, handlers);
    }
}

}  // namespace plumex
