#pragma once
#include "platform/pc.h"

namespace assay {

// The whole program on a virtual PC: the keyboard, then the standard input for
// lines; the console, then the standard output for the screen.
void AssayFitMain(pc::Pc& pc);

}  // namespace assay
