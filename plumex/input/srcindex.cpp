#include "plumex/input/srcindex.hpp"

#include <cassert>

#include "common/parse.hpp"

namespace plumex {

void find_source(State& s, std::string_view id, int& pos, bool& found)
{
    Sources& c = s.src;
    if (c.LINEAR_SRCID_SEARCH) {
        common::sindex(c.SRCID, s.sz.NSRC, id, pos, found);
        return;
    }
    common::IdIndex& ix = c.SRCID_INDEX;
    if (!ix.mirrors(c.SRCID, s.sz.NSRC)) ix.build(c.SRCID, s.sz.NSRC);
    pos = ix.first(id);
    // An entry written past set_source_id leaves the index behind; a hit
    // that the array does not confirm builds it again.
    if (pos > 0 && !common::same(c.SRCID(pos).view(), id)) {
        ix.build(c.SRCID, s.sz.NSRC);
        pos = ix.first(id);
    }
    found = pos > 0;
#ifndef NDEBUG
    // Debug builds (the tests under the sanitizers) check every answer
    // against the scan itself.
    int scan = 0;
    bool scan_found = false;
    common::sindex(c.SRCID, s.sz.NSRC, id, scan, scan_found);
    assert(scan == pos);
#endif
}

void set_source_id(State& s, int isrc, const Text<12>& id)
{
    Sources& c = s.src;
    c.SRCID_INDEX.change(isrc, c.SRCID(isrc).view(), id.view());
    c.SRCID(isrc) = id;
}

}  // namespace plumex
