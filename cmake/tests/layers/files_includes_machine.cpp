// The host files including the machine: they stand on nothing, so refused.
#include "platform/machine/machine.h"
