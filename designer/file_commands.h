#pragma once
#include "designer/designer_state.h"

namespace designer {

// The four screen file commands of the main loop. A failing load or save is
// reported with ReportError; the design on the screen and the file already on
// disk stay as they were, and the designer goes on.
void load_screen_command(Designer& d);  // Alt-F2
void save_screen_command(Designer& d);  // Alt-F1
void load_ascii_command(Designer& d);   // Alt-L
void save_ascii_command(Designer& d);   // Alt-T

}  // namespace designer
