// Points sideways: DOS may not use the console.
#include "platform/console/console_part.h"
