#pragma once
#include "designer/designer_state.h"

namespace designer {

// Start-up: the title until a key is pressed, then the empty work screen with
// its labels, the help prompt and a block cursor.
void start_designer(Designer& d);

// The key loop, until Alt-F10.
void run_designer(Designer& d);

// Clears the screen and leaves the termination line on it.
void end_designer(Designer& d);

}  // namespace designer
