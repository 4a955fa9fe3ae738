// Points up: the library may not use a program.
#include "kbdemos/demo.h"
