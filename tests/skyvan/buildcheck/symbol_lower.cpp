// A lower folder's routine that calls a higher folder's routine through a
// declaration of its own (no header hides it): the symbol check must find
// the use.
namespace skyvan {

void probe_upper();

void probe_lower() { probe_upper(); }

}  // namespace skyvan
