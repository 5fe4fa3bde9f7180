// A stage-1 reader that names a header of its own folder without the
// folder: every product include is rooted at the top of the tree, so the
// include rule refuses it.
#include "uacard.hpp"
