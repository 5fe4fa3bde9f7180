#include "plumex/framework/pathways.hpp"

#include "common/runstream.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/includ.hpp"

namespace plumex {

bool lookup_path(State& s, int n, std::string_view modnam)
{
    Runstream& r = s.rs;
    int status = 0;
    common::expath(r.FIELD[0].view().substr(0, 2), PATHWAYS, n, r.PATH, r.IPNUM, r.PPATH,
                   r.IPPNUM, status);
    if (status == 0) return true;
    if (!modnam.empty()) errhdl(s, r.PPATH.view(), modnam, "E", "100", r.PATH.view());
    r.PATH = r.PPATH;
    return false;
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
