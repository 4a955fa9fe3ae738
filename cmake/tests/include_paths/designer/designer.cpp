#include "designer.h"

#include "designer/designer.h"
#include "platform/console/console_part.h"
