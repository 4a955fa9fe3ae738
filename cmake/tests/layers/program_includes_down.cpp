// A program including the screen library and the platform below it: compiles.
#include "platform/pc.h"
#include "screenlib/screenlib.h"
