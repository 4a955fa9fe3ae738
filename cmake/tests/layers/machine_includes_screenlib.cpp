// The machine including the screen library: refused.
#include "screenlib/screenlib.h"
