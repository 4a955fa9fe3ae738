#pragma once
#include "designer/designer_state.h"

namespace designer {

// Alt-H: the three help pages in order. The space bar turns to the next page;
// any other key, and every key on the last page, goes back to the design.
void help_command(Designer& d);

}  // namespace designer
