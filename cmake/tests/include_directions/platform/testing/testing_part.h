#include "platform/frontend/frontend_part.h"
