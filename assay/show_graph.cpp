#include "assay/assay.h"

namespace assay {

// Option (11) until the graph is drawn: the menu's line end is still pending, so
// the banner takes it and the wait falls on the line after, as after a fit.
void ShowGraph(const AssayState& /*state*/, Dialogue& io, int16_t /*fit*/) {
  io.line();
  io.line("THE GRAPH OF THE STANDARD CURVE IS NOT AVAILABLE IN THIS VERSION");
  io.press_any_key();
  io.end_line();
}

}  // namespace assay
