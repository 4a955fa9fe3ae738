// Points sideways: one program may not use another.
#include "kbdemos/demo.h"
