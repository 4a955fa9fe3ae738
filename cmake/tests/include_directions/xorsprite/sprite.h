#include "platform/graphics/graphics_part.h"
