#include "platform/machine/machine_part.h"
// Points up: the graphics library may not use a front-end.
#include "platform/frontend/frontend_part.h"
