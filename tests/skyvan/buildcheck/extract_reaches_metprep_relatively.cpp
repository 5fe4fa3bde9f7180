// A stage-1 reader that reaches the boundary-layer stage beside it by a
// path relative to its own folder, which the compiler looks up beside the
// file before any include root (from here the path climbs to the top of
// the tree; in skyvan/extract/ it would be "../metprep/metprep.hpp").
// It would build, and an inline function and constant leave no symbol for
// the symbol check: the include rule refuses it.
#include "../../../skyvan/metprep/metprep.hpp"

namespace skyvan {

long long probe(const MetDay& d) { return day_date(d) + static_cast<long long>(MODELS.size()); }

}  // namespace skyvan
