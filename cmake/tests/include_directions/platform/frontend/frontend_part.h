#include "platform/input/input_part.h"
#include "platform/machine/machine_part.h"
