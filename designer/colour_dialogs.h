#pragma once
#include "designer/designer_state.h"

namespace designer {

// The colour commands of the main loop. Each keeps the work screen on the save
// page while it runs; only Enter leaves its number field, so the pen or the
// paint attribute is always set anew.
void foreground_dialog(Designer& d);   // Ctrl-F: the pen's foreground
void background_dialog(Designer& d);   // Ctrl-B: the pen's background, optionally the whole screen
void paint_colour_chart(Designer& d);  // Alt-C: the paint attribute

}  // namespace designer
