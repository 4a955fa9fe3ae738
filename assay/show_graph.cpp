#include "assay/assay.h"
#include "assay/graph_scale.h"
#include "platform/graphics/graphics.h"

namespace assay {

namespace {

constexpr int16_t kAxisY = 190;

// A point without a logarithm is met before graphics start, and the menu follows
// with the table as it was. The graph itself waits for a key, not for a line, so
// its refusal waits as the others do: for Enter at the keyboard, for nothing in a
// batch.
void ShowPlotFailure(Dialogue& io, Fit fit, const GraphPlot& plot) {
  io.clear_screen();
  io.line();
  std::string name = FitName(fit);
  io.line((name.empty() ? std::string("THE") : name) +
          " GRAPH CANNOT BE DRAWN: " + FitFailureReason(plot.failure, plot.point));
  io.line();
  io.wait_for_enter();
}

}  // namespace

void ShowGraph(const AssayState& state, Dialogue& io, Fit fit) {
  GraphPlot plot = PlotPoints(state, fit);
  if (!plot.ok()) {
    ShowPlotFailure(io, fit, plot);
    return;
  }
  pc::Console& console = io.console();
  pc::Graphics graphics(console.machine());
  if (graphics.start() != pc::GraphicsStatus::ok) {
    io.line("------ NO GRAPHICS BOARD FOUND ! -------");
    io.line("-- YOUR PROGRAM HAS BEEN ABORTED -----");
    io.runtime().halt(1);
  }
  graphics.line(0, 0, 0, kAxisY);
  graphics.line(0, kAxisY, 320, kAxisY);
  for (int i = 1; i < plot.count; ++i) {
    graphics.line(plot.IX[i], static_cast<int16_t>(kAxisY - plot.IY[i]), plot.IX[i + 1],
                  static_cast<int16_t>(kAxisY - plot.IY[i + 1]));
  }
  // Below the 200 lines of a CGA the prompt is not seen; the wait is the same.
  graphics.text_at(0, 320, "==== PRESS ANY KEY TO CONTINUE ========");
  // The key is left for the menu's next line, as the key test does not read it.
  while (!console.key_pressed()) {
  }
  graphics.close();
}

}  // namespace assay
