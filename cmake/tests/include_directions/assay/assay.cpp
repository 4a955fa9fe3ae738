// Points sideways.
#include "xorsprite/sprite.h"
