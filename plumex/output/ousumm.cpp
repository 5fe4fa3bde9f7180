// OU SUMMFILE: the summary file, a copy of the report's summary pages on
// unit ISUMUNT.
#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

void ousumm(State& s)
{
    Record r(s, "OUSUMM");
    Output& u = s.out;
    u.SUMMFILE = true;
    if (!r.fields(3, 3)) return;
    if (!r.output_name(3, u.SUMFIL)) return;
    // A second record names the file of the same unit: the first file
    // stays as setup found it.
    s.io.files.drop_unit(s.fil.ISUMUNT);
    open_result(r, u.SUMFIL, s.fil.ISUMUNT, platform::Form::formatted, "SUMMFILE");
}

}  // namespace plumex
