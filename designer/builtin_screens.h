#pragma once
#include "designer/screen_image.h"

namespace designer {

// The screens the designer carries in its constant data: the title shown at
// start-up and the three help pages of Alt-H.
const ScreenImage& title_screen();
const ScreenImage& help_page(int page);  // page 1, 2 or 3

}  // namespace designer
