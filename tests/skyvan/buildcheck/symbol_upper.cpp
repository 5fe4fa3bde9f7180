// The higher folder's routine that the lower probe calls.
namespace skyvan {

void probe_lower();

void probe_upper() {}

void probe_again() { probe_lower(); }

}  // namespace skyvan
