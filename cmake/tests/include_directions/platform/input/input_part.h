#include "platform/machine/machine_part.h"
