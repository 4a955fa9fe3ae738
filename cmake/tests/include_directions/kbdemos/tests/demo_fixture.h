#include "kbdemos/demo.h"
