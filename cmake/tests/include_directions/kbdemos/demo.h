#include "platform/console/console_part.h"
#include "screenlib/library.h"
